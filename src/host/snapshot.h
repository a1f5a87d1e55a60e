// Screen snapshots: the picture as a PNG file (640 x 350, 16 colours) or the
// text screen as UTF-8 lines, chosen by the file's extension.
#pragma once

#include <string>

#include "host/screen_image.h"

namespace host {

// Writes `image` as a 4-bit palette PNG.  Returns false and sets `error` when the
// file cannot be written.
bool writePng(const std::string& file, const ScreenImage& image, std::string& error);

// Writes the screen as it is at `now`: ".txt" the text screen, anything else
// (".png") the picture.
bool writeSnapshot(const std::string& file, platform::MachineTime now, std::string& error);

// "%n" in a file name replaced by a number.
std::string numberedName(const std::string& pattern, int number);
bool isNumberedName(const std::string& pattern);

}  // namespace host
