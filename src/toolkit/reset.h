// The toolkit's state (the drawing bracket's viewport stack, the screen halves,
// the screen rectangle files held and their exit action, the menu item being
// set) lives on the stand-in PC.  A new power-on replaces the heap and the exit
// actions, so velt::resetProgram forgets that state with this.
#pragma once

namespace velt::toolkit {

void resetToolkit();

}  // namespace velt::toolkit
