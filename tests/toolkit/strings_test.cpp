// The string helpers: the two upper-case conversions, trimming, extensions.

#include "toolkit/strings.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"

namespace velt::toolkit {

namespace {

TEST(UpCase437, MapsLatinLettersAndCodePage437sLetterPairs) {
  const std::pair<uint8_t, uint8_t> pairs[] = {
      {'a', 'A'},
      {'z', 'Z'},
      {0x81, 0x9A},
      {0x82, 0x90},
      {0x84, 0x8E},
      {0x86, 0x8F},
      {0x87, 0x80},
      {0x91, 0x92},
      {0x94, 0x99},
      {0xA4, 0xA5},
      // Unchanged: capitals, signs, and small letters without a capital in 437.
      {'A', 'A'},
      {'{', '{'},
      {'@', '@'},
      {0x83, 0x83},
      {0xA0, 0xA0},
      {0x98, 0x98},
      {0xE0, 0xE0},
      {0, 0},
  };
  for (const auto& [in, out] : pairs) EXPECT_EQ(upCase437(in), out) << int(in);
}

TEST(UpCase437, ChangesSomeCyrillicLettersOfCodePage866) {
  // The table works on bytes: in code page 866 Б becomes Ъ and д becomes е.
  EXPECT_EQ(upCase437(cp("ne.com Бд ж")), cp("NE.COM Ъе ж"));
}

TEST(UpCaseLatin, MapsOnlyAToZ) { EXPECT_EQ(upCaseLatin(cp("_f _i mb1 Бд") + "\x84"), cp("_F _I MB1 Бд") + "\x84"); }

TEST(StringHelpers, Extensions) {
  EXPECT_TRUE(hasExtension("NE.COM"));
  EXPECT_FALSE(hasExtension("NE"));
  EXPECT_FALSE(hasExtension("C:\\DIR.X\\NE"));  // a dot followed by a backslash is not one
  EXPECT_EQ(forceExtension("veltdemo.win", "WIN"), "veltdemo.WIN");
  EXPECT_EQ(forceExtension("NE", "EXE"), "NE.EXE");
  EXPECT_EQ(forceExtension("C:\\DIR.X\\NE", "COM"), "C:\\DIR.X\\NE.COM");
  EXPECT_EQ(forceExtension("A.B.C", "EXE"), "A.B.EXE");
}

}  // namespace

}  // namespace velt::toolkit
