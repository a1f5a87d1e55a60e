// wincomp's decompiler on arbitrary script file bytes.  A file it accepts must
// come back byte for byte when its source is compiled; a file it refuses must be
// one whose last record promises more bytes than the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "script/script_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view win(reinterpret_cast<const char*>(data), size);
  const velt::script::ScriptRecords split = velt::script::splitRecords(win);
  std::string text, message;
  if (!velt::script::decompileScript(win, text, message)) {
    if (!split.truncated || message.empty()) {
      std::fprintf(stderr, "refused a whole file: %s\n", message.c_str());
      std::abort();
    }
    return 0;
  }
  if (split.truncated) {
    std::fprintf(stderr, "accepted a truncated file\n");
    std::abort();
  }
  std::string again;
  velt::script::SourceError error;
  if (!compileScriptSource(text, again, error) || again != win) {
    std::fprintf(stderr, "source does not compile back to the same bytes (line %d: %s)\n", error.line,
                 error.message.c_str());
    std::abort();
  }
  return 0;
}
