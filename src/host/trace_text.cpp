/*
 * Turns the JSON of trace events into clean display text and classifies window events by their
 * "op". windowLines and statusLines both pass each piece through tidy() and drop what comes out
 * empty. Missing or wrongly typed fields count as empty instead of raising errors.
 */
#include "host/trace_text.h"

#include "platform/cp866.h"

namespace host::trace_text {
namespace {

// Covers code points up to 0xFFFF, at most three bytes: 0x2191 becomes E2 86 91.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string tidy(std::string_view utf8) {
  std::string out;
  bool gap = false;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == 0) {
      // A blank is only remembered and written before the next visible character, so " a  b "
      // gives "a b" with nothing at either end.
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    // The screen shows the other control codes as the PC's graphic characters
    // (the arrows of a status line, for one).
    if (byte < ' ' || byte == 0x7F) {
      appendUtf8(out, platform::cp866::toUnicode(byte));
    } else {
      // Bytes from 0x80 up pass unchanged, which keeps multi-byte UTF-8 sequences whole.
      out += c;
    }
  }
  return out;
}

std::string stringField(const nlohmann::json& event, const char* key) {
  auto it = event.find(key);
  return it != event.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> windowLines(const nlohmann::json& event) {
  std::vector<std::string> lines;
  auto it = event.find("text");
  if (it == event.end() || !it->is_array()) return lines;
  for (const auto& line : *it) {
    // Skipped entries leave no hole, so a result's index may differ from its index in the event.
    if (!line.is_string()) continue;
    std::string text = tidy(line.get<std::string>());
    if (!text.empty()) lines.push_back(std::move(text));
  }
  return lines;
}

std::vector<std::string> statusLines(const nlohmann::json& event) {
  std::vector<std::string> lines;
  const std::string text = stringField(event, "text");
  size_t from = 0;
  // Splitting comes before tidy(), which would turn code 1 into a graphic character. For "A\x01B"
  // `from` goes 0, 2, 4 and the loop ends past size 3.
  while (from <= text.size()) {
    size_t to = text.find('\x01', from);
    if (to == std::string::npos) to = text.size();
    std::string line = tidy(std::string_view(text).substr(from, to - from));
    if (!line.empty()) lines.push_back(std::move(line));
    from = to + 1;
  }
  return lines;
}

bool windowAppears(const nlohmann::json& event) {
  const std::string op = stringField(event, "op");
  return op == "show" || op == "zigzagshow" || op == "spiralshow";
}

// Not the negation of windowAppears: for any other op, or none, both are false.
bool windowGoes(const nlohmann::json& event) {
  const std::string op = stringField(event, "op");
  return op == "hide" || op == "zigzaghide" || op == "spiralhide";
}

}  // namespace host::trace_text
