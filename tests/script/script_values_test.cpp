/*
 * Tables of script value texts and what the parsers make of them. An empty optional means the text
 * is refused as a whole; no value is taken from its valid beginning.
 */
#include <gtest/gtest.h>

#include <optional>

#include "script/script_file.h"

namespace velt::script {

namespace {

struct IntegerCase {
  const char* text;
  std::optional<int16_t> value;
};

// Values are read as 32 bits and then cut to the low 16: 65537 becomes 1, and 2147483647,
// $7FFFFFFF, becomes -1. Decimals must fit a signed 32-bit number, while hexadecimal may use all
// 32 bits. A sign goes before the $, not after it.
TEST(ScriptValues, Integers) {
  const IntegerCase cases[] = {
      {"0", 0},
      {"200", 200},
      {"+7", 7},
      {"-12", -12},
      {"$10", 16},
      {"-$10", -16},
      {"$ff", 255},
      {"$FFFF", -1},
      {"65535", -1},
      {"65536", 0},
      {"65537", 1},
      {"-1", -1},
      {"2147483647", -1},
      {"-2147483648", 0},
      {"$FFFFFFFF", -1},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"12 13", std::nullopt},
      {"12 ", std::nullopt},
      {" 12", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"--1", std::nullopt},
      {"$-1", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

// A point needs digits on both sides. Results too large or too small for a double are refused, but
// a zero mantissa gives 0 whatever its exponent, and subnormal values such as 4e-320 are kept.
TEST(ScriptValues, Reals) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1.5", 1.5},
      {"15E-1", 1.5},
      {"2", 2.0},
      {"-0.25", -0.25},
      {"+3", 3.0},
      {"1e2", 100.0},
      {"1E+2", 100.0},
      {"", std::nullopt},
      {".5", std::nullopt},
      {"1.", std::nullopt},
      {"1,5", std::nullopt},
      {"1e", std::nullopt},
      {"1.5 x", std::nullopt},
      {"$10", std::nullopt},
      {"1e999", std::nullopt},
      {"1.7976931348623159e308", std::nullopt},
      {"1e-999", std::nullopt},
      {"0e999", 0.0},
      {"-0.000e-999", 0.0},
      {"4e-320", 3.999955468730732e-320},
      {"2.2250738585072011e-308", 2.2250738585072009e-308},
      {"0.1", 0.1},
  };
  for (const auto& c : cases) EXPECT_EQ(parseReal(c.text), c.value) << '"' << c.text << '"';
}

// parseSwitch doesn't trim: \"on \" is refused.
TEST(ScriptValues, SwitchesIgnoreCaseAndNothingElse) {
  EXPECT_EQ(parseSwitch("on"), true);
  EXPECT_EQ(parseSwitch("OFF"), false);
  EXPECT_EQ(parseSwitch("On"), true);
  EXPECT_EQ(parseSwitch("yes"), std::nullopt);
  EXPECT_EQ(parseSwitch("on "), std::nullopt);
  EXPECT_EQ(parseSwitch(""), std::nullopt);
}

// Only the ends are trimmed, spaces included; the space inside \"a b\" stays.
TEST(ScriptValues, TrimmingDropsEveryControlCharacter) {
  EXPECT_EQ(trimControls(" \t12\r \x01"), "12");
  EXPECT_EQ(trimControls("a b"), "a b");
  EXPECT_EQ(trimLeadingControls("  a b "), "a b ");
  EXPECT_EQ(trimControls("   "), "");
}

}  // namespace

}  // namespace velt::script
