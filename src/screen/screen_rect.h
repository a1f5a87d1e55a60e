// Screen rectangle files: a raw copy of the EGA planes of a rectangle of page 0,
// one plane after the other, with a 4-byte header (rows - 1, bytes per row).
#pragma once

#include <cstdint>
#include <string_view>

namespace velt::screen {

void saveScreenRect(int x1, int y1, int x2, int y2, std::string_view name, bool& ok);
void loadScreenRect(int x, int y, std::string_view name, bool deleteAfter, bool& ok);

}  // namespace velt::screen
