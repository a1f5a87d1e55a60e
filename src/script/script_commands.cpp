// Command lines: the keyword and the blank-separated integer arguments.
#include <array>

#include "script/script_file.h"

namespace velt::script {

namespace {

struct CommandName {
  std::string_view keyword;
  CommandKind kind;
};
constexpr std::array<CommandName, 10> kCommands = {{
    {"show", CommandKind::Show},
    {"hide", CommandKind::Hide},
    {"wait", CommandKind::Wait},
    {"pause", CommandKind::Pause},
    {"zigzagshow", CommandKind::ZigzagShow},
    {"zigzaghide", CommandKind::ZigzagHide},
    {"spiralshow", CommandKind::SpiralShow},
    {"spiralhide", CommandKind::SpiralHide},
    {"move", CommandKind::Move},
    {"break", CommandKind::Break},
}};

// Arguments one at a time: the text up to the next blank.  The text carries one
// appended blank, so the last argument ends like the others; an empty argument
// (two blanks in a row) and one past the end are missing.
class Arguments {
 public:
  explicit Arguments(std::string_view text) : text_(Str(text) + ' ') {}

  // The next argument: nullopt when missing; `bad` set when present but not an integer.
  std::optional<int16_t> next(bool& bad) {
    if (pos_ >= text_.size()) return std::nullopt;
    size_t blank = text_.find(' ', pos_);
    std::string_view word = std::string_view(text_).substr(pos_, blank - pos_);
    pos_ = blank + 1;
    if (word.empty()) return std::nullopt;
    auto v = parseInteger(word);
    if (!v) bad = true;
    return v;
  }

 private:
  Str text_;
  size_t pos_ = 0;
};

}  // namespace

ScriptCommand parseCommand(std::string_view record) {
  ScriptCommand c;
  size_t blank = record.find(' ', 1);
  std::string_view keyword = record.substr(std::min<size_t>(1, record.size()),
                                           blank == std::string_view::npos ? std::string_view::npos : blank - 1);
  std::string_view argText =
      blank == std::string_view::npos ? std::string_view() : trimLeadingControls(record.substr(blank + 1));
  Str lower = containers::lowerCase866(keyword);
  for (const auto& name : kCommands)
    if (name.keyword == lower) c.kind = name.kind;

  Arguments args(argText);
  bool bad = false;
  switch (c.kind) {
    case CommandKind::Unknown:
      return c;
    case CommandKind::Show:
    case CommandKind::Hide:
    case CommandKind::Wait:
    case CommandKind::Break:
      c.runs = true;
      return c;
    case CommandKind::Pause: {
      // The whole argument text is the one integer.
      auto ms = parseInteger(argText);
      c.runs = ms.has_value();
      c.a = ms.value_or(0);
      return c;
    }
    case CommandKind::ZigzagShow:
    case CommandKind::ZigzagHide:
    case CommandKind::SpiralShow:
    case CommandKind::SpiralHide:
      c.a = args.next(bad).value_or(0);
      c.b = args.next(bad).value_or(0);
      c.runs = true;
      c.defaulted = bad;
      return c;
    case CommandKind::Move: {
      auto x = args.next(bad);
      auto y = args.next(bad);
      c.steps = args.next(bad).value_or(1);
      c.delay = args.next(bad).value_or(0);
      c.runs = x && y;
      c.a = x.value_or(0);
      c.b = y.value_or(0);
      c.defaulted = bad;
      return c;
    }
  }
  return c;
}

}  // namespace velt::script
