// Writing an RGB picture as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgb` holds width x height pixels of 0xRRGGBB, row by row.  False on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);
