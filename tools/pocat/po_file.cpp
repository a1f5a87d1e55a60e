/*
 * Turns the text of a catalogue into a list of messages in a single pass over its lines. Each line
 * is trimmed, then handled as a blank, a comment, a continuation string or a keyword with its
 * string. Quoted strings are decoded straight into the message being built, which is added to the
 * list when the next msgid or the end of the text closes it. The first error stops the pass with a
 * line number and a reason, and nothing collected so far is returned.
 */
#include "po_file.h"

#include <cctype>

namespace pocat {

namespace {

// Dropping '\r' as well lets files with CRLF line ends parse. The result is a view into the
// caller's text, not a copy.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The -1 for any other character is what ends the digit loop in unquote.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One quoted C string of the catalogue, appended to `out` without its quotes.
bool unquote(std::string_view s, std::string& out, std::string& why) {
  // The size test keeps a lone quote from counting as both the opening and the closing one. On a
  // later failure `out` may already hold part of the string.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    why = "expected a quoted string";
    return false;
  }
  s = s.substr(1, s.size() - 2);
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      why = "unescaped quote inside a string";
      return false;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // Reached by input such as "abc\", whose last quote was taken as the closing one.
    if (++i == s.size()) {
      why = "string ends with a backslash";
      return false;
    }
    c = s[i];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case '"':
      case '\\':
      case '\'':
      case '?':
        out += c;
        break;
      case 'x': {
        int value = 0, digits = 0;
        // At most two digits are taken: \x41 gives 4 * 16 + 1 = 65, 'A', and in \x414 the last 4
        // is plain text.
        while (i + 1 < s.size() && hexDigit(s[i + 1]) >= 0 && digits < 2)
          value = value * 16 + hexDigit(s[++i]), ++digits;
        if (digits == 0) {
          why = "\\x without hex digits";
          return false;
        }
        out += static_cast<char>(value);
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          int value = c - '0', digits = 1;
          // Up to three octal digits: \101 goes 1, 8, 65 and gives 'A'.
          while (i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' && digits < 3)
            value = value * 8 + (s[++i] - '0'), ++digits;
          out += static_cast<char>(value);
          break;
        }
        why = std::string("unknown escape \\") + c;
        return false;
    }
  }
  return true;
}

// The flags tell an absent keyword from an empty string, since the header has a msgid that is
// present but empty.
struct Entry {
  std::string id, str;
  int idLine = 0;
  bool haveId = false, haveStr = false, fuzzy = false;
};

}  // namespace

std::optional<std::vector<Message>> parsePo(std::string_view text, PoError& error) {
  std::vector<Message> messages;
  Entry entry;
  std::string* target = nullptr;  // where continuation lines go
  // Kept outside the entry because the flag comment comes before its msgid, while the previous
  // message is still open.
  bool nextFuzzy = false;

  // Closes the current message; with none begun it does nothing, so the first msgid and an empty
  // catalogue pass.
  auto finish = [&](int line) -> bool {
    if (!entry.haveId && !entry.haveStr) return true;
    if (!entry.haveId || !entry.haveStr) {
      error = {entry.haveId ? entry.idLine : line, "a message needs both msgid and msgstr"};
      return false;
    }
    if (!entry.id.empty() && !entry.str.empty() && !entry.fuzzy)
      messages.push_back({std::move(entry.id), std::move(entry.str), entry.idLine});
    entry = Entry{};
    target = nullptr;
    return true;
  };

  int lineNumber = 0;
  size_t pos = 0;
  // With <=, text after the last newline, even if empty, counts as a line.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNumber;

    if (line.empty()) continue;
    if (line.front() == '#') {
      if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) nextFuzzy = true;
      // "#~" marks an obsolete message: it is a comment to the program.
      continue;
    }
    std::string why;
    if (line.front() == '"') {
      if (target == nullptr) {
        error = {lineNumber, "a string continues no keyword"};
        return std::nullopt;
      }
      if (!unquote(line, *target, why)) {
        error = {lineNumber, why};
        return std::nullopt;
      }
      continue;
    }
    const size_t space = line.find_first_of(" \t");
    const std::string_view keyword = line.substr(0, space);
    // A bare keyword gets an empty rest, as substr(npos) would throw; unquote then refuses it.
    const std::string_view rest = space == std::string_view::npos ? "" : trimmed(line.substr(space));
    if (keyword == "msgid") {
      if (!finish(lineNumber)) return std::nullopt;
      entry.haveId = true;
      entry.idLine = lineNumber;
      entry.fuzzy = nextFuzzy;
      nextFuzzy = false;
      target = &entry.id;
    } else if (keyword == "msgstr") {
      if (!entry.haveId || entry.haveStr) {
        error = {lineNumber, "msgstr without its msgid"};
        return std::nullopt;
      }
      entry.haveStr = true;
      target = &entry.str;
    } else if (keyword == "msgctxt" || keyword == "msgid_plural" || keyword.starts_with("msgstr[")) {
      error = {lineNumber, std::string(keyword) + " is not supported: the program's texts have no contexts or plurals"};
      return std::nullopt;
    } else {
      error = {lineNumber, "unknown keyword " + std::string(keyword)};
      return std::nullopt;
    }
    if (!unquote(rest, *target, why)) {
      error = {lineNumber, why};
      return std::nullopt;
    }
  }
  // No msgid follows the last message, so it is closed here.
  if (!finish(lineNumber)) return std::nullopt;
  return messages;
}

}  // namespace pocat
