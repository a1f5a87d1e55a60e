#include "host/ffmpeg_library.h"

#include <dlfcn.h>

#include <mutex>

namespace host {
namespace {

#define VELT_STRINGIFY2(x) #x
#define VELT_STRINGIFY(x) VELT_STRINGIFY2(x)

// The libraries' run-time names for the headers built against: the major
// version is the ABI.
struct Library {
  const char* soname;
  void* handle = nullptr;
};

bool load(Library& library, std::string& error) {
  library.handle = ::dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
  if (!library.handle) error = std::string("cannot load FFmpeg's ") + library.soname + ": " + ::dlerror();
  return library.handle != nullptr;
}

template <typename Function>
bool find(Library& library, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(::dlsym(library.handle, name));
  if (!function) error = std::string("FFmpeg's ") + library.soname + " has no " + name;
  return function != nullptr;
}

}  // namespace

const FFmpeg* loadFFmpeg(std::string& error) {
  static std::once_flag once;
  static FFmpeg ffmpeg;
  static bool loaded = false;
  static std::string failure;
  std::call_once(once, [] {
    Library avutil{"libavutil.so." VELT_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)};
    Library avcodec{"libavcodec.so." VELT_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)};
    Library avformat{"libavformat.so." VELT_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)};
    Library swscale{"libswscale.so." VELT_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)};
    bool ok = load(avutil, failure) && load(avcodec, failure) && load(avformat, failure) && load(swscale, failure);
#define VELT_FFMPEG_FIND(library, name) ok = ok && find(library, #name, ffmpeg.name, failure)
    VELT_FFMPEG_FIND(avutil, av_frame_alloc);
    VELT_FFMPEG_FIND(avutil, av_frame_free);
    VELT_FFMPEG_FIND(avutil, av_frame_get_buffer);
    VELT_FFMPEG_FIND(avutil, av_frame_make_writable);
    VELT_FFMPEG_FIND(avutil, av_opt_set);
    VELT_FFMPEG_FIND(avutil, av_opt_set_int);
    VELT_FFMPEG_FIND(avutil, av_channel_layout_copy);
    VELT_FFMPEG_FIND(avutil, av_reduce);
    VELT_FFMPEG_FIND(avutil, av_rescale_q);
    VELT_FFMPEG_FIND(avutil, av_strerror);
    VELT_FFMPEG_FIND(avutil, av_mallocz);
    VELT_FFMPEG_FIND(avutil, av_dict_set);
    VELT_FFMPEG_FIND(avutil, av_dict_free);
    VELT_FFMPEG_FIND(avutil, av_log_set_level);
    VELT_FFMPEG_FIND(avcodec, avcodec_find_encoder_by_name);
    VELT_FFMPEG_FIND(avcodec, avcodec_alloc_context3);
    VELT_FFMPEG_FIND(avcodec, avcodec_open2);
    VELT_FFMPEG_FIND(avcodec, avcodec_parameters_from_context);
    VELT_FFMPEG_FIND(avcodec, avcodec_free_context);
    VELT_FFMPEG_FIND(avcodec, avcodec_send_frame);
    VELT_FFMPEG_FIND(avcodec, avcodec_receive_packet);
    VELT_FFMPEG_FIND(avcodec, avcodec_encode_subtitle);
    VELT_FFMPEG_FIND(avcodec, av_packet_alloc);
    VELT_FFMPEG_FIND(avcodec, av_packet_free);
    VELT_FFMPEG_FIND(avcodec, av_packet_rescale_ts);
    VELT_FFMPEG_FIND(avcodec, av_packet_move_ref);
    VELT_FFMPEG_FIND(avcodec, av_new_packet);
    VELT_FFMPEG_FIND(avformat, avformat_alloc_output_context2);
    VELT_FFMPEG_FIND(avformat, avformat_new_stream);
    VELT_FFMPEG_FIND(avformat, avformat_write_header);
    VELT_FFMPEG_FIND(avformat, avformat_free_context);
    VELT_FFMPEG_FIND(avformat, av_interleaved_write_frame);
    VELT_FFMPEG_FIND(avformat, av_write_trailer);
    VELT_FFMPEG_FIND(avformat, avio_open);
    VELT_FFMPEG_FIND(avformat, avio_closep);
    VELT_FFMPEG_FIND(swscale, sws_getContext);
    VELT_FFMPEG_FIND(swscale, sws_getCoefficients);
    VELT_FFMPEG_FIND(swscale, sws_setColorspaceDetails);
    VELT_FFMPEG_FIND(swscale, sws_scale);
    VELT_FFMPEG_FIND(swscale, sws_freeContext);
#undef VELT_FFMPEG_FIND
    // The libraries stay loaded for the rest of the run.
    loaded = ok;
  });
  if (!loaded) error = failure;
  return loaded ? &ffmpeg : nullptr;
}

}  // namespace host
