// Code page 866: the program's character set.  The source files are UTF-8; the
// program's strings are code page 866 bytes held in std::string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp866 {

// The Unicode code point of a code page 866 byte (0..31 and 127 are the PC's
// graphic characters, as the video hardware shows them).
char32_t toUnicode(uint8_t byte);
// The byte for a code point, if code page 866 has one.  Control characters
// U+0000..U+001F and U+007F map to themselves.
std::optional<uint8_t> fromUnicode(char32_t cp);

// Whole strings.  toUtf8 maps 0..31 to themselves (not to graphics) unless
// `graphics` is set, which a text-screen dump wants.
std::string toUtf8(std::string_view bytes, bool graphics = false);
// Converts UTF-8 to code page 866.  On a character that code page 866 cannot
// represent (or malformed UTF-8) returns nullopt and, if `errorAt` is given,
// the byte offset of the offending character.
std::optional<std::string> fromUtf8(std::string_view utf8, size_t* errorAt = nullptr);

}  // namespace platform::cp866

// The program's string literals: cp("Версия ") is the code page 866 string.
// Aborts on a character outside code page 866 (a programming error).
std::string cp(std::string_view utf8);
