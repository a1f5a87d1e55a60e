// String helpers of the toolkit: the two upper-case conversions that the
// controls apply to their input macros, trimming, and file-name extensions.
#pragma once

#include <cstdint>
#include <string_view>

#include "containers/lists.h"

namespace velt::toolkit {

// The general upper-casing: "a".."z" and the accented letters of code page 437
// that have a capital there (ü é ä å ç æ ö ñ).  The table works on bytes, so in
// code page 866 it also turns some Cyrillic letters into others (Б becomes Ъ,
// д becomes е, ...): the menus and the configuration scene's editor name see
// exactly that.
uint8_t upCase437(uint8_t c);
Str upCase437(std::string_view s);

// Only "a".."z" become capitals; every other byte is kept.
Str upCaseLatin(std::string_view s);

// The extension is the text after the last "." when no backslash follows that
// dot.  forceExtension replaces it (or appends "." and ext when there is none).
bool hasExtension(std::string_view name);
Str forceExtension(std::string_view name, std::string_view ext);

}  // namespace velt::toolkit
