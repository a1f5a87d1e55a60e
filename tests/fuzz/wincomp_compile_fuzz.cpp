// wincomp's compiler on arbitrary source text.  What it accepts must decompile,
// and the decompiled text must compile back to the very same script bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "script/script_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::string win;
  velt::script::SourceError error;
  if (!compileScriptSource(source, win, error)) {
    if (error.line < 1 || error.message.empty()) {
      std::fprintf(stderr, "compile failed without a place or a message\n");
      std::abort();
    }
    return 0;
  }
  std::string text, message;
  if (!velt::script::decompileScript(win, text, message)) {
    std::fprintf(stderr, "compiled bytes do not decompile: %s\n", message.c_str());
    std::abort();
  }
  std::string again;
  if (!compileScriptSource(text, again, error) || again != win) {
    std::fprintf(stderr, "decompiled source does not compile back to the same bytes\n");
    std::abort();
  }
  return 0;
}
