// The window script file: masked records, the window attributes with their
// defaults and the three presets, the value syntax of attribute and command lines,
// and the block reader that walks a script strictly forwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "containers/lists.h"
#include "platform/dos.h"

namespace velt::script {

// Every byte of every record's text is stored exclusive-or this mask; the length
// byte is stored plainly.  Whatever writes script files (wincomp) uses the same.
constexpr uint8_t kScriptMask = 0xA7;

// The markers that decide what a record is.
constexpr char kBlockOpen = '{';
constexpr char kBlockClose = '}';
constexpr char kSectionEnd = ';';
constexpr char kAttributeMarker = '.';
constexpr char kCommandMarker = '_';

// The window attributes but the position, as "save" and "restore" copy them,
// with their defaults; named as their keywords ("rigth" included).
struct ScriptPreset {
  uint8_t shadowRight = 8, shadowDown = 5;
  double xsize = 1.2, ysize = 1.2;
  uint8_t tshadowcolor = 0, wshadowcolor = 1, bkcolor = 9, txtcolor = 14, framecolor = 7, frame = 1;
  int16_t verttab = 5, left = 10, rigth = 10, top = 10, bottom = 10;
  bool center = true, tshadow = true;
};

// The window attributes: the position and the preset part.  They belong to the
// script, not to one window: a block starts with what the previous blocks left.
struct ScriptAttributes : ScriptPreset {
  int16_t x = 0, y = 0;
};

// Every attribute that has a default goes back to it; "x" and "y" stay.
void applyDefaults(ScriptAttributes& a);
ScriptPreset presetOf(const ScriptAttributes& a);
void applyPreset(ScriptAttributes& a, const ScriptPreset& p);

// The three shared preset slots (1..3 in the script, 0..2 here).  Before a slot is
// first saved it holds the defaults.
extern std::array<ScriptPreset, 3> presets;
void resetPresets();

// ---------------------------------------------------------------------------
// Values.  An integer is an optional sign and decimal digits or "$" and hex
// digits, nothing else, read as 32 bits of which the low 16 count.
std::optional<int16_t> parseInteger(std::string_view text);
// The same at its full 32 bits.
std::optional<int32_t> parseInteger32(std::string_view text);
// A decimal number with an optional fraction and exponent: 1.5, -2, 15E-1.
std::optional<double> parseReal(std::string_view text);
// "on" or "off", letter case ignored.
std::optional<bool> parseSwitch(std::string_view text);
// Drops the characters of code 32 or below from both ends.
std::string_view trimControls(std::string_view text);
std::string_view trimLeadingControls(std::string_view text);

// The marker of a record, or -1 for an empty record.
inline int markerOf(std::string_view record) { return record.empty() ? -1 : static_cast<uint8_t>(record[0]); }

// ---------------------------------------------------------------------------
// Attribute lines.
enum class AttributeResult { Applied, UnknownKeyword, BadValue };
// Applies ".keyword value" to `a` (and to the presets for "save" and "restore").
AttributeResult applyAttribute(std::string_view record, ScriptAttributes& a);

// ---------------------------------------------------------------------------
// Command lines.
enum class CommandKind {
  Unknown,
  Show,
  Hide,
  Wait,
  Pause,
  ZigzagShow,
  ZigzagHide,
  SpiralShow,
  SpiralHide,
  Move,
  Break
};
struct ScriptCommand {
  CommandKind kind = CommandKind::Unknown;
  // false when the arguments leave the command doing nothing ("pause" without one
  // integer, "move" without x and y).
  bool runs = false;
  // Arguments given that did not parse and took their default instead.
  bool defaulted = false;
  int16_t a = 0, b = 0;          // pause: ms; effects: low, high; move: x, y
  int16_t steps = 1, delay = 0;  // move only
};
ScriptCommand parseCommand(std::string_view record);

// ---------------------------------------------------------------------------
// Where records come from.  next() is called only while atEnd() is false and
// returns the record unmasked.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual bool atEnd() const = 0;
  virtual Str next() = 0;
  // Byte offset of the next record (for messages).
  virtual uint32_t position() const = 0;
};

// The script file through DOS.  A record longer than the rest of the file, or
// any other read failure, ends the program with run-time error 100.
class DosRecordSource final : public RecordSource {
 public:
  explicit DosRecordSource(platform::dos::File file) : file_(std::move(file)) {}
  bool atEnd() const override { return file_.eof(); }
  Str next() override;
  uint32_t position() const override { return file_.position(); }

 private:
  platform::dos::File file_;
};

// A script held in memory (tools, tests).  A truncated last record is returned
// with what there is and remembered in truncated().
class MemoryRecordSource final : public RecordSource {
 public:
  explicit MemoryRecordSource(std::string bytes) : bytes_(std::move(bytes)) {}
  bool atEnd() const override { return pos_ >= bytes_.size(); }
  Str next() override;
  uint32_t position() const override { return static_cast<uint32_t>(pos_); }
  bool truncated() const { return truncated_; }

 private:
  std::string bytes_;
  size_t pos_ = 0;
  bool truncated_ = false;
};

// "veltdemo.win" -> "veltdemo.WIN"; "a.b\c" -> "a.b\c.WIN".
std::string forceWinExtension(std::string_view name);
// Opens a script through DOS.  A missing file, a directory or a volume label:
// "Window file not found." and the end of the program (exit code 1); a file that
// cannot be opened: the run-time error of its DOS code.
std::unique_ptr<RecordSource> openScriptFile(std::string_view name);

// Masking both ways (the same operation).
std::string maskRecordText(std::string_view text);
// One record as stored: length byte, masked text (at most 255 bytes).
std::string encodeRecord(std::string_view text);

// ---------------------------------------------------------------------------
// The block reader.  It keeps the current record and whether the source was at
// its end right after reading it: a record is interpreted only when another one
// follows, except for a section separator.
class ScriptReader {
 public:
  // What reading a block saw, each record with its byte offset (for the checker).
  struct Observer {
    virtual ~Observer() = default;
    virtual void blockOpened(uint32_t /*offset*/) {}
    virtual void attribute(uint32_t /*offset*/, std::string_view /*record*/, AttributeResult /*result*/) {}
    virtual void textLine(uint32_t /*offset*/, std::string_view /*record*/) {}
    virtual void command(uint32_t /*offset*/, std::string_view /*record*/) {}
  };

  void attach(RecordSource* source);
  void setObserver(Observer* observer) { observer_ = observer; }
  // Reads the next window block of the section into `lines` and `commands`
  // (emptied first), applying its attribute lines to `a`.  False at the end of the
  // section (the separator or the end of the file).
  bool readBlock(containers::StringList& lines, containers::StringList& commands, ScriptAttributes& a);
  bool atEnd() const { return atEnd_; }
  const Str& current() const { return record_; }

 private:
  void read();

  RecordSource* source_ = nullptr;
  Observer* observer_ = nullptr;
  Str record_;
  uint32_t offset_ = 0;
  bool atEnd_ = true;
};

}  // namespace velt::script
