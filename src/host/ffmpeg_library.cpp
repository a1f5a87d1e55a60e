/*
 * Loads four FFmpeg libraries with dlopen and fills one static table of function pointers from
 * them with dlsym. The name lists in the header drive both the table's fields and the lookups
 * here, so a function added to a list gets its pointer without further code. The table is handed
 * out only when every library and every function was found.
 */
#include "host/ffmpeg_library.h"

#include <dlfcn.h>

#include <mutex>

namespace host {
namespace {

// Two steps are needed because # does not expand its argument: the outer macro first turns the
// version macro into its number, the inner one quotes it.
#define VELT_STRINGIFY2(x) #x
#define VELT_STRINGIFY(x) VELT_STRINGIFY2(x)

// The libraries' run-time names for the headers built against: the major
// version is the ABI.
struct Library {
  const char* soname;
  void* handle = nullptr;
};

bool load(Library& library, std::string& error) {
  // RTLD_NOW resolves undefined functions at load, so an unusable library fails here and not in
  // the middle of a recording.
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
  // The outcome is kept either way: after a failure later calls do not try again but report the
  // same text.
  std::call_once(once, [] {
    Library avutil{"libavutil.so." VELT_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)};
    Library avcodec{"libavcodec.so." VELT_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)};
    Library avformat{"libavformat.so." VELT_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)};
    Library swscale{"libswscale.so." VELT_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)};
    bool ok = load(avutil, failure) && load(avcodec, failure) && load(avformat, failure) && load(swscale, failure);
// Once ok is false the remaining lookups are skipped, which keeps the first failure's message and
// never passes a null handle to dlsym.
#define VELT_FFMPEG_FIND(library) \
  [&](const char* name, auto& function) { ok = ok && find(library, name, function, failure); }
    auto fromAvutil = VELT_FFMPEG_FIND(avutil);
    auto fromAvcodec = VELT_FFMPEG_FIND(avcodec);
    auto fromAvformat = VELT_FFMPEG_FIND(avformat);
    auto fromSwscale = VELT_FFMPEG_FIND(swscale);
#undef VELT_FFMPEG_FIND
#define VELT_FFMPEG_AVUTIL_FIND(name) fromAvutil(#name, ffmpeg.name);
#define VELT_FFMPEG_AVCODEC_FIND(name) fromAvcodec(#name, ffmpeg.name);
#define VELT_FFMPEG_AVFORMAT_FIND(name) fromAvformat(#name, ffmpeg.name);
#define VELT_FFMPEG_SWSCALE_FIND(name) fromSwscale(#name, ffmpeg.name);
    VELT_FFMPEG_AVUTIL(VELT_FFMPEG_AVUTIL_FIND)
    VELT_FFMPEG_AVCODEC(VELT_FFMPEG_AVCODEC_FIND)
    VELT_FFMPEG_AVFORMAT(VELT_FFMPEG_AVFORMAT_FIND)
    VELT_FFMPEG_SWSCALE(VELT_FFMPEG_SWSCALE_FIND)
    // The libraries stay loaded for the rest of the run.
    loaded = ok;
  });
  if (!loaded) error = failure;
  return loaded ? &ffmpeg : nullptr;
}

}  // namespace host
