// The text form of a window script, for the people who write them: UTF-8, one
// record per line.  A few bytes cannot stand in a line as they are, so the form
// has one escape: "\xHH" (two hex digits) is the byte HH, "\\" is one backslash,
// and a backslash followed by anything else is itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt::script {

struct SourceError {
  int line = 0;    // 1-based
  int column = 0;  // 1-based, in characters; 0 when the whole line is meant
  std::string message;
};

// UTF-8 source -> the bytes of a script file (records masked).  A line that ends
// in CR (a CRLF file) loses the CR; a leading byte order mark is skipped.
bool compileScriptSource(std::string_view utf8, std::string& winBytes, SourceError& error);

// Script file bytes -> its UTF-8 source, which compiles back to the same bytes.
// False (with the message) when a record is longer than the rest of the file.
bool decompileScript(std::string_view winBytes, std::string& utf8, std::string& error);

// One record's text (code page 866, unmasked) in source form, and back.
std::string recordToSource(std::string_view record);
bool recordFromSource(std::string_view line, std::string& record, int& errorColumn, std::string& message);

// The unmasked records of script file bytes; `truncated` tells whether the last
// one promised more bytes than the file held.
struct ScriptRecords {
  std::vector<std::string> records;
  std::vector<uint32_t> offsets;
  bool truncated = false;
  size_t promised = 0, available = 0;  // of the truncated record
};
ScriptRecords splitRecords(std::string_view winBytes);

}  // namespace velt::script
