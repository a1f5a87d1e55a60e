#include "toolkit/strings.h"

#include <array>

namespace velt::toolkit {

namespace {

// Code page 437's own pairs of small and capital letters above 127.
constexpr std::array<uint8_t, 256> makeUpperTable() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<uint8_t>(c - 'a' + 'A');
  constexpr uint8_t pairs[][2] = {
      {0x81, 0x9A},  // ü Ü
      {0x82, 0x90},  // é É
      {0x84, 0x8E},  // ä Ä
      {0x86, 0x8F},  // å Å
      {0x87, 0x80},  // ç Ç
      {0x91, 0x92},  // æ Æ
      {0x94, 0x99},  // ö Ö
      {0xA4, 0xA5},  // ñ Ñ
  };
  for (const auto& p : pairs) t[p[0]] = p[1];
  return t;
}

constexpr std::array<uint8_t, 256> kUpper = makeUpperTable();

// Position of the extension's dot, or npos.
size_t extensionDot(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return dot;
  if (name.find('\\', dot) != std::string_view::npos) return std::string_view::npos;
  return dot;
}

}  // namespace

uint8_t upCase437(uint8_t c) { return kUpper[c]; }

Str upCase437(std::string_view s) {
  Str r(s);
  for (char& c : r) c = static_cast<char>(kUpper[static_cast<uint8_t>(c)]);
  return r;
}

Str upCaseLatin(std::string_view s) {
  Str r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

bool hasExtension(std::string_view name) { return extensionDot(name) != std::string_view::npos; }

Str forceExtension(std::string_view name, std::string_view ext) {
  size_t dot = extensionDot(name);
  Str r(dot == std::string_view::npos ? name : name.substr(0, dot));
  r += '.';
  r += ext;
  return r;
}

}  // namespace velt::toolkit
