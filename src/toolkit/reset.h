// The toolkit's global state (the drawing bracket's viewport stack, the screen
// halves, the screen rectangle files held and their exit action) lives on the
// stand-in PC.  A new power-on replaces the heap and the exit actions, so code
// that powers the machine on again (the tests) forgets that state with this.
#pragma once

namespace velt::toolkit {

void resetToolkit();

}  // namespace velt::toolkit
