// Code page 866 <-> Unicode.  The upper half is the Russian DOS code page; the
// control range 1..31 and 127 carry the PC's graphic characters (the glyphs the
// video hardware shows for them), which only text-screen dumps want.
#include "platform/cp866.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace platform::cp866 {
namespace {

// Bytes 0..31: what the character generator draws for them.  Byte 0 draws a
// blank cell; it stays U+0000 so that it survives a round trip.
constexpr std::array<char32_t, 32> kLowGraphics = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                                   0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                                   0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                                   0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kHouse = 0x2302;  // byte 127

// Bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> kHigh = {
    // 0x80..0x9F: А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0..0xAF: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D,
    0x043E, 0x043F,
    // 0xB0..0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C,
    0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518,
    0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
    0x044E, 0x044F,
    // 0xF0..0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4,
    0x25A0, 0x00A0};

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i`; nullopt for anything malformed (overlong
// forms, surrogates, values past U+10FFFF, truncated sequences).
std::optional<char32_t> decodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra;
  char32_t cp;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + extra >= s.size()) return std::nullopt;  // truncated
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += extra + 1;
  return cp;
}

}  // namespace

char32_t toUnicode(uint8_t byte) {
  if (byte < 0x20) return kLowGraphics[byte];
  if (byte == 0x7F) return kHouse;
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

std::optional<uint8_t> fromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<uint8_t>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<uint8_t>(0x80 + i);
  }
  // The graphic characters of the control range (a text-screen dump read back).
  for (size_t i = 1; i < kLowGraphics.size(); ++i) {
    if (kLowGraphics[i] == cp) return static_cast<uint8_t>(i);
  }
  if (cp == kHouse) return 0x7F;
  return std::nullopt;
}

std::string toUtf8(std::string_view bytes, bool graphics) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80 && !(graphics && (b < 0x20 || b == 0x7F))) {
      out += c;
    } else {
      appendUtf8(out, toUnicode(b));
    }
  }
  return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8, size_t* errorAt) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t at = i;
    const auto cp = decodeUtf8(utf8, i);
    const auto byte = cp ? fromUnicode(*cp) : std::nullopt;
    if (!byte) {
      if (errorAt) *errorAt = at;
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace platform::cp866

std::string cp(std::string_view utf8) {
  size_t at = 0;
  auto bytes = platform::cp866::fromUtf8(utf8, &at);
  if (!bytes) {
    std::fprintf(stderr, "cp(): character at byte %zu of \"%.*s\" is not in code page 866\n", at,
                 static_cast<int>(utf8.size()), utf8.data());
    std::abort();
  }
  return std::move(*bytes);
}
