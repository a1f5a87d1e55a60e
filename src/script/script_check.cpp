// The checker follows the interpreter's own reader and layout; only the commands
// are simulated (positions), never played.
#include "script/script_check.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp866.h"
#include "platform/fonts.h"
#include "script/page_copy.h"
#include "script/script_source.h"
#include "script/window_script.h"

namespace velt::script {

namespace {

// A text line or command of the current block; the offset is kept so that a later warning can be
// traced to its line through lineOf.
struct Record {
  uint32_t offset;
  Str text;
};

// Collects what the reader saw of the current block.
struct BlockObserver : ScriptReader::Observer {
  explicit BlockObserver(ScriptCheck& check, const ScriptRecords& split) : check_(check), split_(split) {}

  int lineOf(uint32_t offset) const {
    auto it = std::lower_bound(split_.offsets.begin(), split_.offsets.end(), offset);
    return static_cast<int>(it - split_.offsets.begin()) + 1;
  }
  void warn(uint32_t offset, std::string message, int column = 0) {
    check_.warnings.push_back(CheckNote{lineOf(offset), column, std::move(message)});
  }

  // Both lists start afresh here, so after readWindowBlock they describe the block opened last and
  // no command of an earlier one is simulated again.
  void blockOpened(uint32_t offset) override {
    open = offset;
    text.clear();
    commands.clear();
  }
  void attribute(uint32_t offset, std::string_view record, AttributeResult result) override {
    std::string shown = platform::cp866::toUtf8(record);
    if (result == AttributeResult::UnknownKeyword) warn(offset, "unknown attribute \"" + shown + "\"");
    if (result == AttributeResult::BadValue) warn(offset, "value does not parse, nothing changes: \"" + shown + "\"");
  }
  void textLine(uint32_t offset, std::string_view record) override { text.push_back({offset, Str(record)}); }
  void command(uint32_t offset, std::string_view record) override { commands.push_back({offset, Str(record)}); }

  uint32_t open = 0;
  std::vector<Record> text;
  std::vector<Record> commands;

 private:
  ScriptCheck& check_;
  const ScriptRecords& split_;
};

// All arguments are passed as long, so fmt may use only long conversions such as %ld and %lX;
// arguments beyond those it names are ignored. A result over 159 characters is cut.
std::string format(const char* fmt, long a, long b, long c = 0, long d = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

// Drives a real WindowScript over the script bytes while seen_ listens to its reader. Each block
// is read and laid out by the interpreter's code, then listed, checked and shown to the visitor,
// and last its commands are worked through on ws_.x and ws_.y alone.
class Walker {
 public:
  Walker(std::string_view bytes, ScriptCheck& check)
      : split_(splitRecords(bytes)), check_(check), seen_(check, split_) {}
  // The lists hold DOS heap blocks, which only done() gives back.
  ~Walker() {
    ws_.lines.done();
    ws_.commands.done();
  }
  // A copied seen_ would still refer to the split_ and the result of the original.
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;

  void run(std::string_view bytes, const WindowVisitor& onWindow) {
    ws_.openSource(std::make_unique<MemoryRecordSource>(std::string(bytes)));
    // Has to be in place before the first readWindowBlock, or that block's text and commands would
    // go unseen.
    ws_.reader().setObserver(&seen_);
    while (!ws_.reader().atEnd()) {
      int section = ++check_.sections;
      check_.listing.push_back("section " + std::to_string(section));
      int windows = 0;
      while (ws_.readWindowBlock()) {
        // Skipped before the window number is raised, so such a block is not counted. One that has
        // no commands either passes without a warning.
        if (ws_.lines.count() == 0) {
          if (!seen_.commands.empty())
            seen_.warn(seen_.open, "window block without a text line: it is not shown and its commands do not run");
          continue;
        }
        // The sizes copied into w below come from this layout, so it must run first.
        ws_.layoutWindow();
        CheckedWindow w{section,   ++windows,  seen_.lineOf(seen_.open), ws_.x,          ws_.y,
                        ws_.width, ws_.height, ws_.shadowRight,          ws_.shadowDown, ws_.lines.count()};
        check_.windows.push_back(w);
        check_.listing.push_back(format("  window %ld (line %ld): x %ld, y %ld", w.window, w.line, w.x, w.y) +
                                 format(", %ld x %ld, with its shadow %ld x %ld", w.width, w.height,
                                        w.width + w.shadowRight, w.height + w.shadowDown) +
                                 ", " + std::to_string(w.lines) + (w.lines == 1 ? " line" : " lines"));
        checkSize(w);
        checkText();
        // The visitor runs before the commands because a simulated move overwrites ws_.x and
        // ws_.y.
        if (onWindow) onWindow(ws_, w);
        simulateCommands();
      }
      // With no window in the section nothing was listed after its heading, so back() is still
      // that heading.
      if (windows == 0) check_.listing.back() += ": no windows";
    }
    checkEnd();
  }

 private:
  void checkSize(const CheckedWindow& w) {
    int across = w.width + w.shadowRight, down = w.height + w.shadowDown;
    // A copy takes h + 1 rows, so a height of 174 with the shadow fills rows 0 to 174 of the
    // window area exactly, and 175 would need a row of the saved screen.
    if (across > 640 || down > kSavedAreaRow - 1)
      seen_.warn(seen_.open, format("window with its shadow is %ld x %ld pixels, over the 640 x 175 limit "
                                    "(width + shadow at most 640, height + shadow at most 174)",
                                    across, down));
  }

  void checkText() {
    const auto& font = platform::fonts::smallFont();
    for (const auto& line : seen_.text) {
      for (size_t i = 0; i < line.text.size(); ++i) {
        // Plain char may be signed; without the cast a byte from 128 up could become a negative
        // glyph index.
        auto b = static_cast<uint8_t>(line.text[i]);
        bool control = b < 32 || b == 127;
        // Both blanks are exempt from the glyph test, since an empty glyph is right for them.
        bool blank = b == ' ' || b == 255;
        if (control || (!blank && font.glyphs[b].count == 0))
          seen_.warn(line.offset,
                     format(control ? "byte 0x%02lX is a control character, which the window font does not draw"
                                    : "byte 0x%02lX has no glyph in the window font",
                            b, 0),
                     static_cast<int>(i) + 1);
      }
    }
  }

  // Whether the window at (x, y) stays on the screen, shadow included.
  void checkPlacement(uint32_t offset, int x, int y) {
    // The window is drawn from a whole byte column, so x is rounded down first: x 13 with width 96
    // and shadow 8 ends at 8 + 96 + 8 = 112. The bottom row itself is drawn, hence 349 as the last
    // allowed value: y 200 with height 144 and shadow 5 just fits.
    int right = byteColumnOf(x) * 8 + ws_.width + ws_.shadowRight;
    int bottom = y + ws_.height + ws_.shadowDown;
    if (x < 0 || y < 0 || right > 640 || bottom > 349)
      seen_.warn(offset, format("window at x %ld, y %ld reaches past the screen's edge (to x %ld, y %ld)", x, y, right,
                                bottom));
  }

  // The position carries over from one command to the next, so a show after a move is checked
  // where the move ended.
  void simulateCommands() {
    for (const auto& c : seen_.commands) {
      ScriptCommand cmd = parseCommand(c.text);
      std::string shown = platform::cp866::toUtf8(c.text);
      if (cmd.kind == CommandKind::Unknown) {
        seen_.warn(c.offset, "unknown command \"" + shown + "\"");
        continue;
      }
      if (!cmd.runs) {
        seen_.warn(c.offset,
                   cmd.kind == CommandKind::Pause
                       ? "pause needs one integer of milliseconds, the command does nothing: \"" + shown + "\""
                       : "move needs x and y, the command does nothing: \"" + shown + "\"");
        continue;
      }
      // Unlike the cases above, this command still runs, so it is simulated with the default.
      if (cmd.defaulted) seen_.warn(c.offset, "an argument does not parse and takes its default: \"" + shown + "\"");
      switch (cmd.kind) {
        case CommandKind::Show:
        case CommandKind::ZigzagShow:
        case CommandKind::SpiralShow:
          checkPlacement(c.offset, ws_.x, ws_.y);
          break;
        case CommandKind::Move: {
          // Zero steps count as one, which also keeps the divisions below from dividing by zero.
          int steps = cmd.steps == 0 ? 1 : cmd.steps;
          // The division drops the remainder: from x 0 to 100 in 8 steps, dx is 12 and seven steps
          // reach 84. The last step goes straight to the target, which is why the target is
          // checked apart from the loop.
          int dx = (cmd.a - ws_.x) / steps, dy = (cmd.b - ws_.y) / steps;
          int x = ws_.x, y = ws_.y;
          bool edge = false;
          // Must use the same limits as checkPlacement, which writes the warning; if they
          // differed, a step could end the loop without a warning.
          auto past = [&](int px, int py) {
            int right = byteColumnOf(px) * 8 + ws_.width + ws_.shadowRight;
            return px < 0 || py < 0 || right > 640 || py + ws_.height + ws_.shadowDown > 349;
          };
          // Stops at the first step past the edge, so one move gives at most one placement
          // warning.
          for (int i = 1; i <= steps - 1 && !edge; ++i) {
            x += dx, y += dy;
            edge = past(x, y);
            if (edge) checkPlacement(c.offset, x, y);
          }
          if (!edge) checkPlacement(c.offset, cmd.a, cmd.b);
          // Taken over even when the target is off the screen, as later commands start from there.
          ws_.x = cmd.a;
          ws_.y = cmd.b;
          break;
        }
        // Only the listing records it; the commands and windows that follow are still checked.
        case CommandKind::Break:
          check_.listing.push_back("  break (line " + std::to_string(seen_.lineOf(c.offset)) +
                                   "): the program ends here");
          break;
        default:
          break;
      }
    }
  }

  void checkEnd() {
    if (split_.truncated)
      check_.warnings.push_back(
          CheckNote{static_cast<int>(split_.records.size()), 0,
                    format("record promises %ld bytes but only %ld remain: "
                           "the program stops with run-time error 100 here",
                           static_cast<long>(split_.promised), static_cast<long>(split_.available))});
    // Guards the back() below, which needs at least one record.
    if (split_.records.empty()) return;
    int last = markerOf(split_.records.back());
    if (last == kSectionEnd) return;
    int line = static_cast<int>(split_.records.size());
    // A file ending in a block close gets only the note about the missing separator; one ending in
    // any other record gets both notes.
    if (last != kBlockClose)
      check_.warnings.push_back(CheckNote{line, 0, "the last record is never interpreted: nothing follows it"});
    check_.warnings.push_back(CheckNote{0, 0, "the file does not end with a section separator (\";\")"});
  }

  ScriptRecords split_;
  ScriptCheck& check_;
  // Holds references to split_ and the result, and the reader in ws_ points to it. Declared
  // between them, it is destroyed after ws_ and before split_.
  BlockObserver seen_;
  WindowScript ws_;
};

}  // namespace

// The bytes are used twice: the Walker's constructor splits them into records for line numbers,
// and run plays its own copy through the interpreter's reader.
ScriptCheck checkScript(std::string_view winBytes, const WindowVisitor& onWindow) {
  ScriptCheck check;
  Walker walker(winBytes, check);
  walker.run(winBytes, onWindow);
  return check;
}

}  // namespace velt::script
