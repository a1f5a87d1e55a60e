// Modal dialogs played from the input macro, and the two ready-made boxes.
//
// runDialog makes a drawn popup window modal: its input fields become editable
// and its buttons can be chosen; it ends on Enter (13: the fields' texts are
// written back into the window's lines) or Esc (27).  On return the screen
// beneath the window has been restored; the caller still closes the window and
// releases its buttons.
#pragma once

#include <cstdint>

#include "containers/lists.h"
#include "toolkit/popup.h"

namespace velt::toolkit {

void runDialog(PopupWindow& window, uint8_t& key);

// A message (pieces separated by "$" become lines) with the buttons "  Да  " and
// " Нет "; true when the first was chosen (or Enter pressed).
bool askYesNo(const Str& title, const Str& message);

// One field `width` characters wide with the buttons "  Ok  " and "Cancel".  On
// Ok (or Enter) text becomes the edited text; otherwise it becomes empty.
void inputBox(const Str& title, Str& text, uint8_t width, bool editable);

}  // namespace velt::toolkit
