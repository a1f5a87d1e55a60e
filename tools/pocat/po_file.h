// Reading a GNU gettext catalogue (.po) for the build: the translated messages of
// one language, as translators' tools write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pocat {

struct Message {
  std::string id;   // msgid, UTF-8
  std::string str;  // msgstr, UTF-8
  int line = 0;     // of the msgid
};

struct PoError {
  int line = 0;
  std::string message;
};

// The catalogue's messages that a program should use: the header (empty msgid),
// untranslated (empty msgstr) and fuzzy messages are left out, as gettext leaves
// them out.  Contexts and plural forms are refused: the program has none.
std::optional<std::vector<Message>> parsePo(std::string_view text, PoError& error);

}  // namespace pocat
