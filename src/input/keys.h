// The PC's keys as the program reads and stuffs them.  bios::readKey gives the
// character of a stroke, or 0 and then the stroke's scan code for an extended
// key; the keyboard buffer holds whole strokes, scan code x 256 + character.
#pragma once

#include <cstdint>

namespace velt::input {

// Characters.
constexpr uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kCtrlN = 14, kCtrlO = 15, kCtrlY = 25, kEsc = 27;

// The second byte of the extended keys (the scan code).
constexpr uint8_t kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kDown = 80, kPageDown = 81;

// Whole strokes.
constexpr uint16_t kEscKey = 0x011B;
constexpr uint16_t kEnterKey = 0x1C0D;
constexpr uint16_t kCtrlAKey = 0x1E01;
constexpr uint16_t kUpKey = 0x4800;
constexpr uint16_t kDownKey = 0x5000;

}  // namespace velt::input
