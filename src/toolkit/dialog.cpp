// The dialog run loop.  Each step draws the current field and the focus mark,
// pauses, then plays macro tokens until one of them yields a key, and acts on
// that key: an editing command, a character typed into the field, Enter or Esc.
#include "toolkit/dialog.h"

#include <string>
#include <vector>

#include "input/keys.h"
#include "input/macro.h"
#include "input/pointer.h"
#include "pacing/pacing.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/trace.h"
#include "toolkit/records.h"
#include "toolkit/strings.h"

namespace velt::toolkit {

namespace graph = platform::graph;
namespace bios = platform::bios;

namespace {

// One editable field: a line of the window whose visibleWidth is not 0.
struct DialogField {
  containers::ShortStr text;
  containers::ShortStr savedText;  // kept by Ctrl-Y for Ctrl-N
  int16_t x, y;                    // screen position after the label; the box starts gap pixels right of x
  ColourSet colours;
  uint16_t lineIndex;  // record of the line in the window's items
  uint8_t visibleWidth, maxLength;
  CharSet allowedChars;
  uint8_t gap;
  bool readOnly;
};

Str withoutTrailingSpaces(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return Str(s.substr(0, n));
}

Str padded(std::string_view s) {
  Str r(s.substr(0, 255));
  r.resize(255, ' ');
  return r;
}

class Dialog {
 public:
  explicit Dialog(PopupWindow& window) : w_(window) {}
  uint8_t run();

 private:
  bool isField(int item) const { return item >= 1 && item <= fieldCount_; }
  int itemCount() const { return fieldCount_ + buttonCount_; }
  DialogField field(int i) const { return readRecord<DialogField>(fields_, static_cast<uint16_t>(i)); }
  void storeField(int i, const DialogField& f) { writeRecord(fields_, static_cast<uint16_t>(i), f); }
  Button* button(int j) const { return popupButton(w_, static_cast<uint16_t>(j)); }
  // The button with the focus, or null when the focus is on a field.
  Button* focusedButton() const {
    return currentItem_ > fieldCount_ && currentItem_ <= itemCount() ? button(currentItem_ - fieldCount_) : nullptr;
  }
  int cursorPosition() const { return firstVisible_ + editColumn_ - 1; }

  void buildFields();
  void step();
  void waitForKey();
  void command();
  void type();
  void writeBack();

  void loadField(int i);
  void commitField();
  void drawField(int i, int from);
  void toggleFocus();
  void dialogClick(int buttonNumber, int px, int py);

  PopupWindow& w_;
  PopupHeader header_{};
  containers::RecordList fields_;
  int fieldCount_ = 0;
  int buttonCount_ = 0;

  int currentItem_ = 1;  // 1..F the fields, F + 1..F + B the buttons
  int editColumn_ = 1;   // cursor column in the visible part, 1..visibleWidth
  int firstVisible_ = 1;
  bool replaceOnType_ = true;
  Str editBuffer_;  // the current field's text, padded with spaces
  DialogField current_{};

  uint8_t key_ = 1;
  bool isCommand_ = false, done_ = false, itemChanged_ = false, buttonClicked_ = false;
};

uint8_t Dialog::run() {
  if (input::macroText.empty()) input::macroError();
  input::macroText = upCaseLatin(input::macroText);
  input::flushInput();
  beginDraw();
  header_ = popupHeader(w_);
  platform::trace::Event("dialog").str("op", "open").str("title", header_.title.view()).emit();

  buildFields();
  buttonCount_ = w_.buttons.count();
  currentItem_ = 1;
  editColumn_ = 1;
  firstVisible_ = 1;
  replaceOnType_ = true;
  loadField(1);
  if (buttonCount_ > 0) {
    const Button* b = button(1);
    input::showPointerAt(static_cast<int16_t>(b->x + b->width / 2), static_cast<int16_t>(b->y + b->height / 2));
  }

  do step();
  while (key_ != input::kEnter && key_ != input::kEsc);

  std::vector<std::string> texts;
  for (int i = 1; i <= fieldCount_; ++i) {
    const DialogField f = field(i);
    texts.push_back(withoutTrailingSpaces(f.text.view()).substr(0, f.maxLength));
  }
  if (key_ == input::kEnter) writeBack();
  fields_.done();
  input::hidePointerAt(input::pointerX, input::pointerY);
  if (w_.backgroundSaved) {
    restoreRect(header_.x, header_.y, w_.background);
    w_.backgroundSaved = false;
  }
  const uint8_t key = key_;
  endDraw();
  input::flushInput();
  platform::trace::Event("dialog").str("op", "close").num("key", key).strs("fields", texts).emit();
  return key;
}

void Dialog::buildFields() {
  const uint16_t records = w_.items.count();
  for (uint16_t i = 2; i <= records; ++i) {
    const PopupLine l = readRecord<PopupLine>(w_.items, i);
    if (l.visibleWidth == 0) continue;
    DialogField f{};
    f.text = l.input;
    f.x = static_cast<int16_t>(header_.x + l.x + 10 + graph::textWidth(l.label.view()));
    f.y = static_cast<int16_t>(header_.y + l.y + 11);
    f.colours = l.inputColours;
    f.lineIndex = i;
    f.visibleWidth = l.visibleWidth;
    f.maxLength = l.maxLength;
    f.allowedChars = l.allowedChars;
    f.gap = l.gap;
    f.readOnly = l.readOnly;
    addTypedRecord(fields_, f);
    ++fieldCount_;
    drawField(fieldCount_, 1);
  }
}

void Dialog::step() {
  input::showPointerAt(input::pointerX, input::pointerY);
  drawField(currentItem_, firstVisible_);
  if (isField(currentItem_)) loadField(currentItem_);
  toggleFocus();
  pacing::pauseMs(input::stepDelay);

  isCommand_ = done_ = itemChanged_ = buttonClicked_ = false;
  key_ = 1;
  waitForKey();

  switch (key_) {
    case input::kBackspace:
    case input::kTab:
    case input::kEnter:
    case input::kCtrlN:
    case input::kCtrlO:
    case input::kCtrlY:
      isCommand_ = true;
      break;
    default:
      break;
  }
  if (isCommand_) command();
  type();
  if (isField(currentItem_) && !itemChanged_) {
    current_.text.assign(withoutTrailingSpaces(editBuffer_));
    storeField(currentItem_, current_);
  }
}

// Plays tokens until one of them gives a key.
void Dialog::waitForKey() {
  while (!done_) {
    const input::MacroToken t = input::readMacroToken();
    using input::MacroKind;
    if (input::playPointerMove(t)) {
      // the pointer has glided
    } else if (t.kind == MacroKind::Click) {
      // The focus mark stays on around a click.
      input::hidePointerAt(input::pointerX, input::pointerY);
      dialogClick(t.a, input::pointerX, input::pointerY);
      input::showPointerAt(input::pointerX, input::pointerY);
      if (bios::keyPressed()) {
        key_ = bios::readKey();
        if (key_ == 0) key_ = bios::readKey();
        done_ = true;
      }
    } else if (t.kind == MacroKind::GoToButton) {
      if (t.a < 1 || t.a > buttonCount_) input::macroError();
      const Button* b = button(t.a);
      input::movePointer(input::pointerX, input::pointerY, b->x + b->width / 2, b->y + b->height / 2);
    } else if (t.kind == MacroKind::End) {
      key_ = input::kEsc;
      done_ = true;
    } else if (t.kind == MacroKind::Pause) {
      pacing::pauseMs(static_cast<uint16_t>(t.a));
    } else if (t.kind == MacroKind::Key) {
      key_ = t.key;
      toggleFocus();  // the mark goes
      done_ = true;
    }
  }
}

void Dialog::command() {
  switch (key_) {
    case input::kTab:
      commitField();
      currentItem_ = currentItem_ + 1 > itemCount() ? 1 : currentItem_ + 1;
      itemChanged_ = true;
      replaceOnType_ = true;
      break;
    case input::kCtrlO:
      commitField();
      currentItem_ = currentItem_ - 1 < 1 ? itemCount() : currentItem_ - 1;
      itemChanged_ = true;
      replaceOnType_ = true;
      break;
    case input::kBackspace:
      if (isField(currentItem_) && !current_.readOnly) {
        const int p = cursorPosition();
        if (p > 1 && static_cast<size_t>(p - 2) < editBuffer_.size()) editBuffer_.erase(static_cast<size_t>(p - 2), 1);
        if (editColumn_ > 1)
          --editColumn_;
        else if (firstVisible_ > 1)
          --firstVisible_;
        replaceOnType_ = false;
      }
      break;
    case input::kCtrlY:
      if (isField(currentItem_)) {
        current_.savedText.assign(editBuffer_);
        storeField(currentItem_, current_);
        editBuffer_.clear();
        editColumn_ = firstVisible_ = 1;
      }
      break;
    case input::kCtrlN:
      if (isField(currentItem_)) {
        editBuffer_ = current_.savedText.str();
        editColumn_ = firstVisible_ = 1;
      }
      break;
    case input::kEnter:
      if (Button* b = focusedButton(); !buttonClicked_ && b != nullptr) {
        pressButton(*b);
        releaseButton(*b);
        key_ = (b->pressKey == input::kEnterKey || b->pressKey == input::kEnter) ? input::kEnter : 1;
      }
      break;
    default:
      break;
  }
}

void Dialog::type() {
  if (!isField(currentItem_) || key_ <= 31 || isCommand_ || !current_.allowedChars.has(key_) || current_.readOnly)
    return;
  const char c = static_cast<char>(key_);
  if (replaceOnType_) {
    editColumn_ = 1;
    firstVisible_ = 1;
    editBuffer_ = Str(1, c);
  } else {
    const size_t at = static_cast<size_t>(cursorPosition() - 1);
    editBuffer_.insert(at < editBuffer_.size() ? at : editBuffer_.size(), 1, c);
  }
  if (editColumn_ < current_.visibleWidth)
    ++editColumn_;
  else if (firstVisible_ + editColumn_ < current_.maxLength)
    ++firstVisible_;
  replaceOnType_ = false;
  editBuffer_ = editBuffer_.substr(0, current_.maxLength);
}

// Enter: the fields' texts become the lines' inputs.
void Dialog::writeBack() {
  for (int i = 1; i <= fieldCount_; ++i) {
    const DialogField f = field(i);
    PopupLine l = readRecord<PopupLine>(w_.items, f.lineIndex);
    l.input.assign(withoutTrailingSpaces(f.text.view()).substr(0, f.maxLength));
    writeRecord(w_.items, f.lineIndex, l);
  }
}

void Dialog::loadField(int i) {
  if (!isField(i)) return;
  current_ = field(i);
  editBuffer_ = padded(current_.text.view());
}

void Dialog::commitField() {
  editColumn_ = 1;
  firstVisible_ = 1;
  if (isField(currentItem_)) {
    current_.text.assign(editBuffer_);
    storeField(currentItem_, current_);
  }
}

// The pointer stays hidden until the next toggleFocus.
void Dialog::drawField(int i, int from) {
  input::hidePointerAt(input::pointerX, input::pointerY);
  if (!isField(i)) return;
  const DialogField f = field(i);
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::setFillStyle(f.colours.pattern, f.colours.fill);
  const int left = f.x + f.gap;
  graph::bar(left, f.y, left + 8 * f.visibleWidth, f.y + 8);
  graph::setColour(f.colours.ink);
  const std::string_view text = f.text.view();
  const size_t start = static_cast<size_t>(from - 1);
  if (start < text.size()) graph::outTextXY(left, f.y + 1, text.substr(start, f.visibleWidth));
}

// The focus mark, drawn with exclusive-or so that a second call takes it off:
// a double underline of the cursor's cell, or a frame around the button.
void Dialog::toggleFocus() {
  input::hidePointerAt(input::pointerX, input::pointerY);
  graph::setColour(15);
  graph::setWriteMode(graph::XorPut);
  if (isField(currentItem_)) {
    const DialogField f = field(currentItem_);
    const int left = f.x + f.gap + 8 * (editColumn_ - 1);
    graph::line(left, f.y + 9, left + 8, f.y + 9);
    graph::line(left, f.y + 10, left + 8, f.y + 10);
  } else if (const Button* b = focusedButton()) {
    const int bx = b->x, by = b->y, bw = b->width, bh = b->height;
    graph::line(bx, by, bx + bw, by);
    graph::line(bx, by + bh, bx + bw, by + bh);
    graph::line(bx, by + 1, bx, by + bh - 1);
    graph::line(bx + bw, by + 1, bx + bw, by + bh - 1);
  }
  graph::setWriteMode(graph::CopyPut);
  input::showPointerAt(input::pointerX, input::pointerY);
}

// A click: outside the window or with the right button it cancels (Esc into
// the keyboard buffer); on a field it moves the cursor there; on a button it
// presses the button, which puts the button's key into the buffer.
void Dialog::dialogClick(int buttonNumber, int px, int py) {
  input::flushInput();
  if (px < header_.x || px > header_.x + w_.width || py < header_.y || py > header_.y + w_.height) {
    bios::stuffKey(input::kEscKey);
    return;
  }
  if (buttonNumber == 1) {
    for (int i = 1; i <= fieldCount_; ++i) {
      const DialogField f = field(i);
      const int left = f.x + f.gap;
      if (left <= px && px <= left + 8 * f.visibleWidth && f.y <= py && py <= f.y + 8) {
        commitField();
        currentItem_ = i;
        loadField(i);
        editColumn_ = (px - left) / 8 + 1;
        itemChanged_ = false;
        return;
      }
    }
    for (int j = 1; j <= buttonCount_; ++j) {
      Button* b = button(j);
      if (buttonHit(static_cast<int16_t>(px), static_cast<int16_t>(py), *b)) {
        pressButton(*b);
        releaseButton(*b);
        buttonClicked_ = true;
      }
    }
  }
  if (buttonNumber == 2) bios::stuffKey(input::kEscKey);
}

}  // namespace

void runDialog(PopupWindow& window, uint8_t& key) {
  Dialog dialog(window);
  key = dialog.run();
}

}  // namespace velt::toolkit
