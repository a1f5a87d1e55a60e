// The open-file box: its entries, the underlined first item, and the two macros
// of the tour played on it.

#include "scenes/file_list.h"

#include "debugger_scene_fixture.h"

namespace velt::scenes {

namespace scenes_test {
namespace {

class FileListTest : public DebuggerSceneTest {
 protected:
  // The tour's entries, as it adds them both times.
  static void fillAsTheTourDoes() {
    addFileEntry("..");
    for (const char* name : {"test1", "table", "root", "prnio"}) addFileEntry(name);
    for (char drive : {'a', 'B', 'c'}) addDriveEntry(drive);
  }
};

TEST_F(FileListTest, DriveEntriesAreInCapitals) {
  addDriveEntry('c');
  addDriveEntry('A');
  ASSERT_EQ(fileList.count(), 2);
  EXPECT_EQ(fileList.stringAt(1), "[ - C - ]");
  EXPECT_EQ(fileList.stringAt(2), "[ - A - ]");
}

// The menu is centred: 144 pixels of content, 10 rows; row r's band starts at
// y 110 + 11 (r - 1) and the underline lies on its last line.
constexpr int kLeft = 237, kRowTop = 109;
bool underlined(int row) {
  const int y = kRowTop + (row - 1) * 11 + 10;
  for (int x = kLeft; x < kLeft + 40; ++x)  // "Новый" is 40 pixels wide
    if (ega::pixel(0, x, y) != 15) return false;
  return true;
}

TEST_F(FileListTest, TheTourChoosesNewThenRootWithTheSameItemsBothTimes) {
  fileListFirstItem = cp("Новый");
  std::vector<bool> firstUnderlined, secondUnderlined;
  onEvent_ = [&](const json& e) {
    if (e["ev"] == "menu" && e["op"] == "close") {
      firstUnderlined.push_back(underlined(1));
      secondUnderlined.push_back(underlined(2));
    }
  };
  const auto before = graph::getPixel(320, 175);

  fillAsTheTourDoes();
  input::macroText = "m,25 mb1 m,10 mb1 m,-30 mb1 mb1";
  runFileMenu("", "");
  EXPECT_EQ(fileList.count(), 0);
  fillAsTheTourDoes();
  input::macroText = "m,45 mb1 mb1";
  runFileMenu("", "");

  // "Новый" is item 1 and "root" item 5; both end with Enter.
  EXPECT_EQ(menuOutcomes(), (std::vector<std::pair<int, int>>{{13, 1}, {13, 5}}));
  const auto opened = events("menu", "open");
  ASSERT_EQ(opened.size(), 2u);
  const std::vector<std::string> items{"Новый", "..",        "test1",     "table",    "root",
                                       "prnio", "[ - A - ]", "[ - B - ]", "[ - C - ]"};
  EXPECT_EQ(opened[0]["items"].get<std::vector<std::string>>(), items);
  EXPECT_EQ(opened[1]["items"], opened[0]["items"]);
  EXPECT_EQ(firstUnderlined, (std::vector<bool>{true, true}));
  EXPECT_EQ(secondUnderlined, (std::vector<bool>{false, false}));
  EXPECT_EQ(graph::getPixel(320, 175), before);  // the box is gone again
  EXPECT_EQ(events("scene", "end").size(), 2u);
}

TEST_F(FileListTest, AnEmptyListEndsTheProgramAsAMalformedMacroDoes) {
  fileListFirstItem = cp("Новый");
  input::macroText = "mb1";
  try {
    runFileMenu("", "");
    FAIL() << "the menu ran";
  } catch (const dos::ProgramEnd& end) {
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.how, dos::EndHow::Error);
  }
  EXPECT_TRUE(events("menu").empty());
}

}  // namespace
}  // namespace scenes_test

}  // namespace velt::scenes
