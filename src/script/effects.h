// The animated show and hide effects: every piece is one page copy (so one piece
// per displayed frame) with a random tone.
#pragma once

namespace velt::script {

class WindowScript;

// Horizontal bands of at most 10 byte columns by 9 rows, alternating direction.
void zigzagShow(WindowScript& w);
void zigzagHide(WindowScript& w);
// From the centre outwards in a rectangular spiral, and back from the edges in.
void spiralShow(WindowScript& w);
void spiralHide(WindowScript& w);

}  // namespace velt::script
