// The two ready-made dialogs: the yes/no question and the one-field input box.
#include <vector>

#include "input/keys.h"
#include "platform/cp866.h"
#include "texts/texts.h"
#include "toolkit/dialog.h"

namespace velt::toolkit {

using texts::tr;

namespace {

constexpr uint16_t kBoxButtonDelay = 5;

// Always returns at least one piece, and neighbouring separators give empty ones: "a$$b" becomes
// "a", "" and "b".
std::vector<Str> splitAtDollars(const Str& message) {
  std::vector<Str> pieces;
  size_t start = 0;
  for (size_t dollar; (dollar = message.find('$', start)) != Str::npos; start = dollar + 1)
    pieces.push_back(message.substr(start, dollar - start));
  pieces.push_back(message.substr(start));
  return pieces;
}

void initBoxButton(Button& b, int16_t x, int16_t y, const Str& caption, uint16_t pressKey) {
  initButton(b, x, y, caption, ButtonColours, ButtonColours, pressKey, 0, 3);
  b.delay = kBoxButtonDelay;
}

}  // namespace

bool askYesNo(const Str& title, const Str& message) {
  PopupWindow window;
  initPopup(window, 0, 0, FrameStyle::Single, WindowColours, title, TitleColours, "", WindowColours);
  const std::vector<Str> lines = splitAtDollars(message);
  for (size_t n = 0; n < lines.size(); ++n)
    addPopupLine(window, 10, static_cast<int16_t>(n * 10 + 5), lines[n], WindowColours, 10, "", FieldColours, true,
                 NumericChars, 0, 0);
  // Follows the lines, which stand 10 apart from 5 on: three lines sit at 5, 15 and 25, the
  // buttons at 45.
  const auto buttonsY = static_cast<int16_t>(lines.size() * 10 + 15);
  Button yes, no;
  initBoxButton(yes, 10, buttonsY, tr("  Да  "), input::kEnterKey);
  initBoxButton(no, 110, buttonsY, tr(" Нет "), input::kEscKey);
  // The window keeps the button's address, not a copy, so both buttons must stay alive while it is
  // in use.
  addPopupButton(window, yes);
  addPopupButton(window, no);
  drawPopup(window);
  uint8_t key = 0;
  runDialog(window, key);
  doneButton(yes);
  doneButton(no);
  closePopup(window);
  return key == input::kEnter;
}

void inputBox(const Str& title, Str& text, uint8_t width, bool editable) {
  Button ok, cancel;
  initBoxButton(ok, 10, 30, cp("  Ok  "), input::kEnterKey);
  initBoxButton(cancel, 110, 30, cp("Cancel"), input::kEscKey);
  PopupWindow window;
  initPopup(window, 0, 0, FrameStyle::Single, WindowColours, " " + title + " ", WindowColours, "", WindowColours);
  addPopupButton(window, ok);
  addPopupButton(window, cancel);
  // The field shows width characters but holds up to 255, so a text longer than the box is kept
  // whole.
  addPopupLine(window, 0, 7, "", WindowColours, 10, text, FieldColours, !editable, AnyChar, width, 255);
  drawPopup(window);
  uint8_t key = 0;
  runDialog(window, key);
  // Has to come before closePopup, which releases the lines and the edited text with them.
  text = getPopupLineInput(window, 1);
  closePopup(window);
  doneButton(ok);
  doneButton(cancel);
  // Esc drops the caller's original text as well as the edits.
  if (key == input::kEsc) text.clear();
}

}  // namespace velt::toolkit
