// The graphics settings stack, graphics start-up, the notice box and coloured
// console-like output through the BIOS teletype.
#pragma once

#include <string_view>

namespace velt::screen {

// Back to the state before start-up: no settings stack (the heap it lived on is
// gone), no notice shown, the mouse handler installed by startGraphics.
void resetScreen();

void initGraphicsSettingsStack();
void pushGraphicsSettings();
void popGraphicsSettings();
int graphicsSettingsDepth();  // pushes not yet popped (0 between drawing calls)

// Tells startGraphics not to install the mouse movement handler.
extern bool leaveOutMouseHandler;
// Starts EGA 640 x 350 in 16 colours; on failure writes the report on the text
// screen and ends the program (exit code 1).
void startGraphics();

void showNotice(std::string_view text, int style);  // style 1: alert (light red), 0: information (grey)
void hideNotice();
void showNoticeAndWait(std::string_view text);
void writeColouredLine(std::string_view text, int colour);

}  // namespace velt::screen
