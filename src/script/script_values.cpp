// The value syntax shared by attribute and command lines.
#include <cmath>
#include <cstdlib>
#include <string>

#include "containers/lists.h"
#include "script/script_file.h"

namespace velt::script {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int32_t> parseInteger32(std::string_view t) {
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i >= t.size()) return std::nullopt;
  uint64_t v = 0;
  if (t[i] == '$') {
    if (++i >= t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
      int d = hexDigit(t[i]);
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<unsigned>(d);
      if (v > 0xFFFFFFFFull) return std::nullopt;  // more than 32 bits
    }
  } else {
    for (; i < t.size(); ++i) {
      if (!isDigit(t[i])) return std::nullopt;
      v = v * 10 + static_cast<unsigned>(t[i] - '0');
      if (v > 0x80000000ull) return std::nullopt;  // outside the signed 32-bit range
    }
    if (v == 0x80000000ull && !negative) return std::nullopt;
  }
  uint32_t u = static_cast<uint32_t>(v);
  if (negative) u = 0u - u;
  return static_cast<int32_t>(u);
}

std::optional<int16_t> parseInteger(std::string_view t) {
  auto v = parseInteger32(t);
  if (!v) return std::nullopt;
  // Only the low 16 bits count: 65537 reads as 1.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(*v) & 0xFFFFu));
}

std::optional<double> parseReal(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digitsFrom = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  if (i == digitsFrom) return std::nullopt;
  if (i < t.size() && t[i] == '.') {
    size_t fractionFrom = ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == fractionFrom) return std::nullopt;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exponentFrom = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == exponentFrom) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  // The text is a plain decimal number now, which strtod reads correctly rounded
  // (the program never changes the C locale's decimal point).  A number too
  // large for a double, or one that is not zero but rounds to zero, is refused;
  // subnormal values are kept.
  const std::string number(t);
  const double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) return std::nullopt;
  if (value == 0) {
    const size_t mantissaEnd = number.find_first_of("eE");
    if (number.substr(0, mantissaEnd).find_first_of("123456789") != std::string::npos) return std::nullopt;
  }
  return value;
}

std::optional<bool> parseSwitch(std::string_view text) {
  Str lower = containers::lowerCase866(text);
  if (lower == "on") return true;
  if (lower == "off") return false;
  return std::nullopt;
}

std::string_view trimLeadingControls(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<uint8_t>(text[i]) <= 32) ++i;
  return text.substr(i);
}

std::string_view trimControls(std::string_view text) {
  text = trimLeadingControls(text);
  size_t n = text.size();
  while (n > 0 && static_cast<uint8_t>(text[n - 1]) <= 32) --n;
  return text.substr(0, n);
}

}  // namespace velt::script
