/*
 * Checks the pointer, record and string lists and the code page 866 lower-casing they compare
 * with, on the emulated DOS heap. The fixture powers the machine on before each of its tests, so
 * free memory can be compared exactly before and after list operations. Most tests load a
 * StringList through fill and read it back through walk, which drives a cursor, so a whole list is
 * compared in one step. Indexes count from 1, and an absent index must give a null, empty or
 * unchanged result rather than an error.
 */
#include "containers/lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace velt::containers {

namespace dos = platform::dos;

namespace {

class Lists : public ::testing::Test {
 protected:
  void SetUp() override { platform::powerOn(); }
};

// startAt places the cursor and each nextString call copies one text and moves on, until it
// returns false at the end. The position is in the local cursor, so the list can stay const.
std::vector<Str> walk(const StringList& list, uint16_t from = 1) {
  std::vector<Str> out;
  ListCursor cursor;
  list.startAt(from, cursor);
  Str s;
  while (list.nextString(cursor, s)) out.push_back(s);
  return out;
}

void fill(StringList& list, std::initializer_list<const char*> texts) {
  for (const char* t : texts) list.addString(t);
}

}  // namespace

TEST_F(Lists, EmptyListFindsNothing) {
  StringList list;
  list.init();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.itemAt(1), nullptr);
  EXPECT_EQ(list.stringAt(1), "");
  EXPECT_EQ(list.recordSize(1), 0);
  ListCursor cursor;
  cursor.node = reinterpret_cast<ListNode*>(&cursor);  // must be overwritten
  list.startAt(1, cursor);
  EXPECT_EQ(cursor.node, nullptr);
  void* item = nullptr;
  EXPECT_FALSE(list.next(cursor, item));
  // Both ways of removing an item must be harmless on an empty list and leave the count at 0.
  list.deleteRecord(1);
  list.removeNode(1);
  EXPECT_EQ(list.count(), 0);
}

TEST_F(Lists, IndexesOutsideTheListAreAbsent) {
  StringList list;
  fill(list, {"a", "b", "c"});
  EXPECT_EQ(list.itemAt(0), nullptr);
  EXPECT_EQ(list.itemAt(4), nullptr);
  EXPECT_EQ(list.stringAt(0), "");
  EXPECT_EQ(list.stringAt(4), "");
  EXPECT_EQ(list.stringAt(3), "c");
  // With three items the valid indexes are 1 to 3, so 4 and 0 lie just outside at either end and
  // must delete nothing.
  list.deleteRecord(4);
  list.deleteRecord(0);
  EXPECT_EQ(walk(list), (std::vector<Str>{"a", "b", "c"}));
}

TEST_F(Lists, StartAtBeyondTheTailStopsOnTheLastItem) {
  StringList list;
  fill(list, {"one", "two", "three"});
  // The start is clamped to the list: 5 of 3 becomes item 3, so one text comes out, and 0 becomes
  // item 1, so all three do.
  EXPECT_EQ(walk(list, 5), std::vector<Str>{"three"});
  EXPECT_EQ(walk(list, 2), (std::vector<Str>{"two", "three"}));
  EXPECT_EQ(walk(list, 0), (std::vector<Str>{"one", "two", "three"}));
}

TEST_F(Lists, TwoWalksRunIndependently) {
  StringList list;
  fill(list, {"a", "b"});
  ListCursor c1, c2;
  list.startAt(1, c1);
  list.startAt(1, c2);
  Str s1, s2;
  ASSERT_TRUE(list.nextString(c1, s1));
  // The first cursor is now two items on. If the position were kept in the list, the second cursor
  // would find the end here instead of "a".
  ASSERT_TRUE(list.nextString(c1, s1));
  ASSERT_TRUE(list.nextString(c2, s2));
  EXPECT_EQ(s1, "b");
  EXPECT_EQ(s2, "a");
}

TEST_F(Lists, DeleteInTheMiddleKeepsTheOthersInOrder) {
  StringList list;
  fill(list, {"first", "second", "third"});
  const uint32_t before = dos::memAvail();
  list.deleteRecord(2);
  EXPECT_EQ(walk(list), (std::vector<Str>{"first", "third"}));
  EXPECT_EQ(list.stringAt(2), "third");
  EXPECT_GT(dos::memAvail(), before);  // node and record were given back
  // Later items move down by one after a deletion, so deleting index 1 twice removes "first" and
  // then "third".
  list.deleteRecord(1);
  list.deleteRecord(1);
  EXPECT_EQ(list.count(), 0);
}

TEST_F(Lists, DoneEmptiesForReuseAndFreesEverything) {
  // Taken before anything is added: done must bring free memory back to exactly this figure,
  // counting nodes as well as records.
  const uint32_t start = dos::memAvail();
  StringList list;
  list.init();
  fill(list, {"x", "yy", "zzz"});
  list.done();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(dos::memAvail(), start);
  // The list is usable straight after done, without another init.
  list.addString("again");
  EXPECT_EQ(walk(list), std::vector<Str>{"again"});
  list.done();
  EXPECT_EQ(dos::memAvail(), start);
}

TEST_F(Lists, AListMayOutliveItsHeap) {
  // A list filled before a new power-on is destroyed afterwards: its blocks are
  // unknown to the new heap and must not be handed to it.
  {
    StringList strings;
    fill(strings, {"a", "b"});
    PointerList pointers;
    pointers.append(&strings);
    // The heap is replaced while both lists still hold nodes; their destructors run at the closing
    // brace below.
    platform::powerOn();
  }
  // A fully free heap shows that the destructors gave nothing back to it; the allocation and
  // release that follow show that it still works.
  EXPECT_EQ(dos::memAvail(), dos::heapSize());
  void* block = dos::getMem(64);
  dos::freeMem(block, 64);
}

TEST_F(Lists, PointerListHoldsItemsWithoutOwningThem) {
  int a = 1, b = 2, c = 3;
  PointerList list;
  list.init();
  list.append(&a);
  list.append(&b);
  list.append(&c);
  // The list now holds a, c, c: the same pointer may appear twice, and removing one node later
  // leaves the other in place.
  list.setItemAt(2, &c);
  EXPECT_EQ(list.itemAt(2), &c);
  list.setItemAt(9, &a);  // nowhere to put it
  EXPECT_EQ(list.count(), 3);

  list.removeNode(1);
  EXPECT_EQ(list.itemAt(1), &c);
  list.removeNode(2);
  EXPECT_EQ(list.count(), 1);
  list.removeNode(5);
  EXPECT_EQ(list.count(), 1);

  // A pointer list's copy of an item is the pointer itself, in contrast to the record list, whose
  // copy is a new block.
  EXPECT_EQ(list.copyItem(&a), &a);
  EXPECT_TRUE(list.itemsEqual(&a, &a));
  EXPECT_FALSE(list.itemsEqual(&a, &b));
  EXPECT_EQ(a + b + c, 6);  // items untouched by the list
}

TEST_F(Lists, RecordsAreOwnedCopies) {
  struct Rec {
    int16_t x, y;
    uint8_t kind;
  };
  RecordList list;
  list.init();
  Rec r{10, -20, 7};
  list.addRecord(&r, sizeof r);
  r.x = 99;  // the list kept its own copy
  Rec out{};
  list.getRecord(1, &out);
  EXPECT_EQ(out.x, 10);
  EXPECT_EQ(out.y, -20);
  EXPECT_EQ(out.kind, 7);
  EXPECT_EQ(list.recordSize(1), sizeof(Rec));
  EXPECT_EQ(static_cast<Rec*>(list.recordData(1))->y, -20);
  EXPECT_EQ(list.recordData(2), nullptr);

  Rec untouched{1, 2, 3};
  list.getRecord(2, &untouched);  // absent: nothing copied
  EXPECT_EQ(untouched.x, 1);

  const char longer[] = "a longer record";
  // The new record is 16 bytes long with its terminating zero, against the size of Rec before, so
  // replacing must change the stored size too. The zero is needed by the string comparison below.
  list.replaceRecord(1, longer, sizeof longer);
  EXPECT_EQ(list.recordSize(1), sizeof longer);
  EXPECT_STREQ(static_cast<const char*>(list.recordData(1)), longer);
  EXPECT_EQ(list.count(), 1);

  void* copy = list.copyItem(list.itemAt(1));
  EXPECT_NE(copy, list.itemAt(1));
  EXPECT_TRUE(list.itemsEqual(copy, list.itemAt(1)));
  RecordList other;
  other.append(copy);  // owned by `other` now
  // Only the case of the last letter differs, yet the records must compare unequal: a plain record
  // list does not fold case as StringList does.
  other.replaceRecord(1, "a longer recorD", sizeof longer);
  EXPECT_FALSE(list.itemsEqual(other.itemAt(1), list.itemAt(1)));
}

TEST_F(Lists, ZeroLengthRecordIsStoredAndCounted) {
  StringList list;
  list.addString("");
  list.addString("b");
  EXPECT_EQ(list.count(), 2);
  EXPECT_NE(list.itemAt(1), nullptr);
  // Size 0 is returned both for the empty first item and for the absent third one; only itemAt
  // tells them apart.
  EXPECT_EQ(list.recordSize(1), 0);
  EXPECT_EQ(list.recordSize(3), 0);
  EXPECT_EQ(walk(list), (std::vector<Str>{"", "b"}));
}

TEST(LowerCase866, MapsLatinAndCyrillicCapitalsOnly) {
  struct Case {
    uint8_t in, out;
  };
  // Capitals move by a different offset in each range: 65 to 90 and 128 to 143 go up by 32, 144 to
  // 159 by 80. The cases sit on the borders of the ranges, where a wrong limit would show.
  const Case cases[] = {
      {64, 64},   {65, 97},   {90, 122},  {91, 91},   {97, 97},    // @ A Z [ a
      {127, 127}, {128, 160}, {143, 175}, {144, 224}, {159, 239},  // А П Р Я
      {160, 160}, {224, 224}, {240, 240}, {241, 241}, {255, 255},  // а р Ё ё
  };
  for (const Case& c : cases) {
    const Str in(1, static_cast<char>(c.in));
    EXPECT_EQ(static_cast<uint8_t>(lowerCase866(in)[0]), c.out) << "byte " << int{c.in};
  }
  EXPECT_EQ(lowerCase866(cp("ВЫХОД Exit")), cp("выход exit"));
}

TEST_F(Lists, StringEqualityIgnoresCaseExceptYo) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"Show", "sHOW", true},  {"ПАУЗА", "пауза", true},  // П and А from the first half
      {"РЯД", "ряд", true},                               // Р..Я map to the second half
      {"ЁЛКА", "ёлка", false},                            // Ё is not mapped
      {"ЁЛКА", "Ёлка", true},  {"wait", "wait ", false},  // different lengths
      {"", "", true},
  };
  // A new list for each pair keeps the two texts at indexes 1 and 2.
  for (const Case& c : cases) {
    StringList list;
    list.addString(cp(c.a));
    list.addString(cp(c.b));
    EXPECT_EQ(list.itemsEqual(list.itemAt(1), list.itemAt(2)), c.equal) << c.a << " / " << c.b;
  }
}

TEST_F(Lists, FullHeapEndsWithHeapOverflowAndLeavesTheListWhole) {
  dos::Config config;
  config.heapBytes = 2048;
  // Replaces the heap from SetUp with one small enough to fill after a few texts.
  platform::powerOn(config);
  StringList list;
  const Str text(100, 'x');
  int added = 0;
  int code = 0;
  try {
    for (;;) {
      list.addString(text);
      // Reached only when the add succeeded, so the failing one is not counted. The list's own
      // count must agree, which shows that no half-made node was linked in.
      ++added;
    }
  } catch (const dos::ProgramEnd& end) {
    code = end.code;
  }
  EXPECT_EQ(code, 203);
  ASSERT_GT(added, 0);
  EXPECT_EQ(list.count(), added);
  const std::vector<Str> all = walk(list);
  ASSERT_EQ(static_cast<int>(all.size()), added);
  for (const Str& s : all) EXPECT_EQ(s, text);
}

}  // namespace velt::containers
