/*
 * Feeds single attribute records of a window script to applyAttribute and checks both its result
 * and the fields it changes. A record is a dot, a keyword and a value, and one that is rejected
 * must leave the fields as they were. The fixture resets the program before each test, because the
 * preset slots used by save and restore outlive a single call. Within a test the records build on
 * each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "driver/program_reset.h"
#include "script/script_file.h"

namespace velt::script {

namespace {

class Attributes : public ::testing::Test {
 protected:
  void SetUp() override { velt::resetProgram(); }
  AttributeResult apply(const char* record) { return applyAttribute(record, a); }
  ScriptAttributes a;
};

// Near misses such as a missing letter, an added digit or a space after the dot match no keyword.
// The last two checks show that none of them touched a field.
TEST_F(Attributes, KeywordsIgnoreCaseButMustBeWhole) {
  EXPECT_EQ(apply(".XSIZE 2"), AttributeResult::Applied);
  EXPECT_EQ(a.xsize, 2.0);
  EXPECT_EQ(apply(".xsize2"), AttributeResult::UnknownKeyword);
  EXPECT_EQ(apply(".xsiz 3"), AttributeResult::UnknownKeyword);
  EXPECT_EQ(apply(".right 3"), AttributeResult::UnknownKeyword);  // the keyword is "rigth"
  EXPECT_EQ(apply(". x 3"), AttributeResult::UnknownKeyword);
  EXPECT_EQ(a.xsize, 2.0);
  EXPECT_EQ(a.rigth, 10);
}

TEST_F(Attributes, ValuesAreTrimmedButMustBeWhole) {
  EXPECT_EQ(apply(".bkcolor 12 "), AttributeResult::Applied);
  EXPECT_EQ(a.bkcolor, 12);
  EXPECT_EQ(apply(".bkcolor 12 13"), AttributeResult::BadValue);
  EXPECT_EQ(a.bkcolor, 12);
  EXPECT_EQ(apply(".txtcolor \t 3\t"), AttributeResult::Applied);
  EXPECT_EQ(a.txtcolor, 3);
  // A keyword without a value is a bad value, not a request for the default; 7 is simply what the
  // field held before.
  EXPECT_EQ(apply(".framecolor"), AttributeResult::BadValue);
  EXPECT_EQ(a.framecolor, 7);
}

TEST_F(Attributes, EveryKindParsesOrLeavesTheFieldAlone) {
  struct Case {
    const char* record;
    AttributeResult result;
  };
  const Case cases[] = {
      {".center yes", AttributeResult::BadValue}, {".center OFF", AttributeResult::Applied},
      {".x 65537", AttributeResult::Applied},     {".y -$10", AttributeResult::Applied},
      {".frame 300", AttributeResult::Applied},   {".verttab 2.5", AttributeResult::BadValue},
      {".ysize 15E-1", AttributeResult::Applied}, {".tshadow off", AttributeResult::Applied},
      {".left -4", AttributeResult::Applied},     {".wshadowcolor $F", AttributeResult::Applied},
  };
  // All records act on one set of attributes, checked afterwards. Integers wrap to 16 bits, so
  // 65537 becomes 1, and "$" marks hexadecimal, so -$10 is -16. The byte field keeps 300 - 256 =
  // 44, and 15E-1 is read as 1.5. The rejected 2.5 leaves verttab at 5.
  for (const auto& c : cases) EXPECT_EQ(apply(c.record), c.result) << c.record;
  EXPECT_FALSE(a.center);
  EXPECT_EQ(a.x, 1);
  EXPECT_EQ(a.y, -16);
  EXPECT_EQ(a.frame, 300 & 0xFF);  // a byte keeps its low 8 bits
  EXPECT_EQ(a.verttab, 5);
  EXPECT_EQ(a.ysize, 1.5);
  EXPECT_FALSE(a.tshadow);
  EXPECT_EQ(a.left, -4);
  EXPECT_EQ(a.wshadowcolor, 15);
}

// One switch drives two offsets: off sets both to 0, on sets 8 and 5. A word that is neither
// leaves them as the last valid record did.
TEST_F(Attributes, WindowShadowSwitchSetsTheOffsets) {
  apply(".wshadow off");
  EXPECT_EQ(a.shadowRight, 0);
  EXPECT_EQ(a.shadowDown, 0);
  EXPECT_EQ(apply(".wshadow maybe"), AttributeResult::BadValue);
  EXPECT_EQ(a.shadowRight, 0);
  apply(".wshadow ON");
  EXPECT_EQ(a.shadowRight, 8);
  EXPECT_EQ(a.shadowDown, 5);
}

TEST_F(Attributes, PresetsCarryEverythingButThePosition) {
  apply(".x 100");
  apply(".bkcolor 3");
  apply(".xsize 2");
  apply(".center off");
  apply(".wshadow off");
  apply(".bottom 20");
  EXPECT_EQ(apply(".save 2 and a note"), AttributeResult::Applied);  // the first word names the slot
  // Default comes between save and restore so that each restored value has to come from the slot.
  // The new x of 300 set afterwards must survive the restore.
  apply(".default");
  apply(".x 300");
  EXPECT_EQ(a.bkcolor, 9);
  EXPECT_EQ(a.shadowRight, 8);
  EXPECT_EQ(apply(".restore 2"), AttributeResult::Applied);
  EXPECT_EQ(a.x, 300);
  EXPECT_EQ(a.bkcolor, 3);
  EXPECT_EQ(a.xsize, 2.0);
  EXPECT_FALSE(a.center);
  EXPECT_EQ(a.shadowRight, 0);
  EXPECT_EQ(a.shadowDown, 0);
  EXPECT_EQ(a.bottom, 20);
}

TEST_F(Attributes, SlotsOutsideOneToThreeDoNothing) {
  apply(".bkcolor 3");
  apply(".save 1");
  apply(".bkcolor 4");
  // Slot numbers do not wrap as coordinates do: 65537 is refused and not taken as slot 1. Slot 1
  // still holding colour 3 while the live colour is 4 proves that nothing was saved there.
  for (const char* r : {".save 4", ".save 0", ".save 65537", ".restore 0", ".restore 4", ".restore x"})
    EXPECT_EQ(apply(r), AttributeResult::BadValue) << r;
  EXPECT_EQ(a.bkcolor, 4);
  apply(".restore 1");
  EXPECT_EQ(a.bkcolor, 3);
  // A slot never saved holds the defaults.
  apply(".restore 3");
  EXPECT_EQ(a.bkcolor, 9);
}

TEST_F(Attributes, DefaultKeepsThePositionAndIgnoresItsValue) {
  apply(".x 40");
  apply(".y 50");
  apply(".txtcolor 1");
  apply(".frame 3");
  EXPECT_EQ(apply(".DEFAULT whatever"), AttributeResult::Applied);
  EXPECT_EQ(a.x, 40);
  EXPECT_EQ(a.y, 50);
  EXPECT_EQ(a.txtcolor, 14);
  EXPECT_EQ(a.frame, 1);
}

}  // namespace

}  // namespace velt::script
