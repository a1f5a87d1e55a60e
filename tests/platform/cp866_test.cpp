// Code page 866: every byte survives the trip through UTF-8, the Russian letters
// and box characters sit where DOS has them, and conversion errors say where.
#include "platform/cp866.h"

#include <gtest/gtest.h>

namespace cp866 = platform::cp866;

namespace {

std::string allBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

TEST(Cp866, EveryByteRoundTripsWithAndWithoutGraphics) {
  const std::string bytes = allBytes();
  for (bool graphics : {false, true}) {
    auto back = cp866::fromUtf8(cp866::toUtf8(bytes, graphics));
    ASSERT_TRUE(back.has_value()) << "graphics=" << graphics;
    EXPECT_EQ(*back, bytes) << "graphics=" << graphics;
  }
}

TEST(Cp866, LettersAndSymbolsSitOnTheirDosPositions) {
  struct Case {
    const char* utf8;
    uint8_t byte;
  };
  const Case cases[] = {{"А", 0x80}, {"Я", 0x9F}, {"а", 0xA0}, {"п", 0xAF}, {"р", 0xE0}, {"я", 0xEF}, {"Ё", 0xF0},
                        {"ё", 0xF1}, {"░", 0xB0}, {"╬", 0xCE}, {"█", 0xDB}, {"№", 0xFC}, {"■", 0xFE}, {"\u00A0", 0xFF}};
  for (const auto& c : cases) {
    EXPECT_EQ(cp(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    EXPECT_EQ(cp866::toUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
  EXPECT_EQ(cp("Текст 1"), "\x92\xA5\xAA\xE1\xE2 1");
}

TEST(Cp866, ControlBytesAreGraphicsOnlyWhenAsked) {
  EXPECT_EQ(cp866::toUtf8("\x01\x1F\x7F"), "\x01\x1F\x7F");
  EXPECT_EQ(cp866::toUtf8("\x01\x1F\x7F", true), "☺▼⌂");
  EXPECT_EQ(cp866::toUnicode(0x1E), U'▲');
  EXPECT_EQ(cp866::fromUnicode(U'☺'), 0x01);
  EXPECT_EQ(cp866::fromUnicode(0x07), 0x07);
}

TEST(Cp866, ConversionFailuresGiveTheOffendingOffset) {
  struct Case {
    std::string input;
    size_t at;
  };
  const Case cases[] = {
      {"ab\u20ACc", 2},                   // the euro sign is not in code page 866
      {"Жж\u00E9", 4},                    // nor é; offsets count bytes, not characters
      {std::string("a\xC3"), 1},          // truncated sequence
      {std::string("\xC0\x80"), 0},       // overlong NUL
      {std::string("x\xED\xA0\x80"), 1},  // a surrogate
      {std::string("\xFF"), 0},
  };
  for (const auto& c : cases) {
    size_t at = 999;
    EXPECT_FALSE(cp866::fromUtf8(c.input, &at).has_value()) << c.input;
    EXPECT_EQ(at, c.at) << c.input;
  }
  EXPECT_FALSE(cp866::fromUtf8("\u20AC").has_value());  // no position asked for
}

TEST(Cp866DeathTest, LiteralOutsideTheCodePageAborts) { EXPECT_DEATH(cp("€"), "not in code page 866"); }

}  // namespace
