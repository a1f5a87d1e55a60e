// FFmpeg's libraries, loaded the first time a video is recorded rather than
// linked: they and the codecs they bring are a hundred shared libraries, which
// every start of the program would otherwise load and map.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace host {

// Every FFmpeg function the recorder calls, by library.
// clang-format off
#define VELT_FFMPEG_AVUTIL(X) \
  X(av_frame_alloc)           \
  X(av_frame_free)            \
  X(av_frame_get_buffer)      \
  X(av_frame_make_writable)   \
  X(av_opt_set)               \
  X(av_opt_set_int)           \
  X(av_channel_layout_copy)   \
  X(av_reduce)                \
  X(av_rescale_q)             \
  X(av_strerror)              \
  X(av_mallocz)               \
  X(av_dict_set)              \
  X(av_dict_free)             \
  X(av_log_set_level)
#define VELT_FFMPEG_AVCODEC(X)       \
  X(avcodec_find_encoder_by_name)    \
  X(avcodec_alloc_context3)          \
  X(avcodec_open2)                   \
  X(avcodec_parameters_from_context) \
  X(avcodec_free_context)            \
  X(avcodec_send_frame)              \
  X(avcodec_receive_packet)          \
  X(avcodec_encode_subtitle)         \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_rescale_ts)            \
  X(av_packet_move_ref)              \
  X(av_new_packet)
#define VELT_FFMPEG_AVFORMAT(X)     \
  X(avformat_alloc_output_context2) \
  X(avformat_new_stream)            \
  X(avformat_write_header)          \
  X(avformat_free_context)          \
  X(av_interleaved_write_frame)     \
  X(av_write_trailer)               \
  X(avio_open)                      \
  X(avio_closep)
#define VELT_FFMPEG_SWSCALE(X) \
  X(sws_getContext)            \
  X(sws_getCoefficients)       \
  X(sws_setColorspaceDetails)  \
  X(sws_scale)                 \
  X(sws_freeContext)
// clang-format on

struct FFmpeg {
#define VELT_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  VELT_FFMPEG_AVUTIL(VELT_FFMPEG_POINTER)
  VELT_FFMPEG_AVCODEC(VELT_FFMPEG_POINTER)
  VELT_FFMPEG_AVFORMAT(VELT_FFMPEG_POINTER)
  VELT_FFMPEG_SWSCALE(VELT_FFMPEG_POINTER)
#undef VELT_FFMPEG_POINTER
};

// The libraries of the version the program was built with, loaded once and
// kept; null, with `error` set, when one cannot be loaded.
const FFmpeg* loadFFmpeg(std::string& error);

}  // namespace host
