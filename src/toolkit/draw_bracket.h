// The drawing bracket of the toolkit and the text patch.
//
// beginDraw saves the caller's graphics settings and viewport and sets a known
// state (copy writes, solid thin lines, the 8 x 8 font, left/top text, the whole
// screen as viewport); endDraw puts both back.  The brackets nest.
#pragma once

#include <cstdint>
#include <string_view>

namespace velt::toolkit {

void beginDraw();
// Without a matching beginDraw: a bell and the end of the program (exit code 1).
void endDraw();
// Viewports saved by beginDraw and not yet put back.
int drawBracketDepth();
// Forgets the saved viewports without releasing them: for a freshly powered-on
// machine, whose heap no longer holds them.
void resetDrawBracket();

// Fills the text's box (pattern in the high byte's colour) and writes the text on
// it in the low byte's colour, with the justification in force.
void drawTextPatch(int16_t x, int16_t y, std::string_view text, uint8_t pattern, uint16_t colours);

}  // namespace velt::toolkit
