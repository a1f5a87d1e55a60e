// Pick menus played from macros: layout, the highlight under moves and clicks,
// scrolling long lists, the text window of fixed-width menus, item actions.

#include "toolkit/menu.h"

#include <functional>

#include "platform/bios.h"
#include "platform/cp866.h"
#include "toolkit/draw_bracket.h"
#include "toolkit_fixture.h"

namespace velt::toolkit {

namespace toolkit_test {
namespace {

std::function<void()> onCall;
void callHook() { onCall(); }

std::vector<uint8_t> area(int page, int x, int y, int w, int h) {
  std::vector<uint8_t> a;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) a.push_back(ega::pixel(page, xx, yy));
  return a;
}

class MenuTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    input::macroHook = callHook;
  }
  void TearDown() override {
    onCall = nullptr;
    ToolkitTest::TearDown();
  }

  // The demonstration's question: three items, the widest 21 characters.
  static void whoAreYou(PickMenu& m) {
    m.createMenu(0, 0, cp(" Кто Вы ? "), "");
    m.addMenuItem(cp(" Начинающий"));
    m.addMenuItem(cp(" Опытный пользователь"));
    m.addMenuItem(cp(" Профессионал"));
  }

  static void numbered(PickMenu& m, int n) {
    m.createMenu(0, 0, " Files ", "");
    for (int i = 1; i <= n; ++i) m.addMenuItem((i < 10 ? "Item 0" : "Item ") + std::to_string(i));
  }

  // Draws and plays the menu; returns the key and the item number.
  static std::pair<int, int> play(PickMenu& m, const Str& macro) {
    input::macroText = macro;
    m.drawMenu();
    uint8_t key = 0;
    uint16_t number = 0;
    m.runMenu(key, number);
    return {key, number};
  }

  static int rowTop(const PickMenu& m, int r) { return m.y + m.padY / 2 + (r - 1) * (m.rowSpacing + m.rowHeight); }

  // The highlighted row, by the fill at the right end of each row's band.
  static int highlighted(const PickMenu& m) {
    int found = 0;
    for (int r = 1; r <= m.visibleRows; ++r)
      if (px(m.x + m.padX / 2 + m.contentWidth, rowTop(m, r) + 1) == m.highlightRowColours.fill) found = found ? -1 : r;
    return found;
  }

  // How row r looks showing `text` in `colours`, rendered on the hidden page.
  static std::vector<uint8_t> rowShowing(const PickMenu& m, int r, const Str& text, const ColourSet& colours) {
    const int left = m.x + m.padX / 2, top = rowTop(m, r);
    screen::pushGraphicsSettings();
    graph::setActivePage(1);
    graph::setFillStyle(colours.pattern, colours.fill);
    graph::bar(left, top + 1, left + m.contentWidth, top + 10);
    graph::setColour(colours.ink);
    graph::setTextJustify(graph::LeftText, graph::TopText);
    graph::outTextXY(left, top + 2, text);
    graph::setActivePage(0);
    screen::popGraphicsSettings();
    return area(1, left, top + 1, m.contentWidth + 1, 10);
  }
  static std::vector<uint8_t> rowOnScreen(const PickMenu& m, int r) {
    return area(0, m.x + m.padX / 2, rowTop(m, r) + 1, m.contentWidth + 1, 10);
  }
};

TEST_F(MenuTest, TheCentredThreeItemMenu) {
  const auto before = screenPixels();
  PickMenu m;
  whoAreYou(m);
  std::vector<int> rows;
  std::vector<std::pair<int, int>> pointer;
  onCall = [&] {
    rows.push_back(highlighted(m));
    pointer.emplace_back(input::pointerX, input::pointerY);
  };
  const auto [key, number] = play(m, "C M,25 mb1 C m,-20 mb1 C mb1");
  EXPECT_EQ(m.visibleRows, 3);
  EXPECT_FALSE(m.scrollMarks);
  EXPECT_EQ(m.contentWidth, 168);
  EXPECT_EQ(m.contentHeight, 33);
  EXPECT_EQ(m.x, 213);
  EXPECT_EQ(m.y, 138);
  EXPECT_EQ(m.contentWidth + m.padX, 192);
  EXPECT_EQ(m.contentHeight + m.padY, 53);
  ASSERT_EQ(pointer.size(), 3u);
  EXPECT_EQ(pointer[0], std::make_pair(309, 152));
  EXPECT_EQ(rows, (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(key, 13);
  EXPECT_EQ(number, 1);
  const auto menus = events("menu");
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_NE(
      menus[0].find("\"op\":\"open\",\"title\":\" Кто Вы ? \",\"items\":[\" Начинающий\",\" Опытный пользователь\","
                    "\" Профессионал\"]"),
      std::string::npos)
      << menus[0];
  EXPECT_NE(menus[1].find("\"op\":\"close\",\"key\":13,\"item\":1"), std::string::npos) << menus[1];
  m.closeMenu();
  EXPECT_EQ(screenPixels(), before);
  EXPECT_EQ(drawBracketDepth(), 0);
}

TEST_F(MenuTest, TheBoxHasItsFrameShadowAndTitleBand) {
  PickMenu m;
  whoAreYou(m);
  m.drawMenu();
  const int W = 192, H = 53;
  EXPECT_EQ(px(m.x, m.y + 20), m.boxColours.fill);
  EXPECT_EQ(px(m.x + 4, m.y + 20), m.boxColours.ink);  // frame
  EXPECT_EQ(px(m.x + 20, m.y + 5), m.boxColours.ink);  // its top at half a row
  EXPECT_EQ(px(m.x + 20, m.y + H - 5), m.boxColours.ink);
  EXPECT_EQ(px(m.x + W + 7, m.y + H + 7), m.boxColours.extra);  // shadow
  EXPECT_EQ(px(m.x + W + 8, m.y + H + 7), kDesktop);
  // No marks on a short list: the corner is plain box.
  EXPECT_NE(px(m.x + W - 13, m.y + 4), m.boxColours.ink);
  m.closeMenu();
}

TEST_F(MenuTest, LongListsShowTenRowsWithMarksAndScroll) {
  PickMenu m;
  numbered(m, 12);
  std::vector<std::vector<uint8_t>> seen, expected;
  onCall = [&] {
    for (int r : {1, 9, 10}) seen.push_back(rowOnScreen(m, r));
    expected.push_back(rowShowing(m, 1, "Item 02", m.rowColours));
    expected.push_back(rowShowing(m, 9, "Item 10", m.rowColours));
    expected.push_back(rowShowing(m, 10, "Item 11", m.highlightRowColours));
  };
  Str macro;
  for (int i = 0; i < 10; ++i) macro += "KD ";
  const auto [key, number] = play(m, macro + "C _\r");
  EXPECT_EQ(m.visibleRows, 10);
  EXPECT_TRUE(m.scrollMarks);
  const int W = m.contentWidth + m.padX, H = m.contentHeight + m.padY;
  EXPECT_EQ(px(m.x + W - 13, m.y + 4), m.boxColours.ink);      // the up mark
  EXPECT_EQ(px(m.x + W - 13, m.y + H - 4), m.boxColours.ink);  // the down mark
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(key, 13);
  EXPECT_EQ(number, 11);
  m.closeMenu();
}

TEST_F(MenuTest, KeysMoveTheHighlightThroughALongList) {
  struct Case {
    const char* macro;
    int number;
  };
  const Str down10 = "KD KD KD KD KD KD KD KD KD KD ";
  const Str up9 = "KU KU KU KU KU KU KU KU KU ";
  const std::vector<std::pair<Str, int>> cases = {
      {"KU _\r", 1},  // Up on the first row with the first item shown: nothing
      {"KD KD _\r", 3},
      {"_Q _Q _\r", 12},          // Page Down twice: items 3 to 12, the highlight on 12
      {"_Q _I _\r", 1},           // Page Up to the first row
      {"_Q KD _I _I _\r", 1},     // scrolled: Page Up to row 1, then to the first item
      {down10 + up9 + "_\r", 2},  // back up to row 1, item 2 still at the top
      {down10 + up9 + "KU _\r", 1},
      {"_P _H _\r", 1},  // keys by code: P is Down, H is Up
      {"_p _\r", 2},     // upper-cased on entry
      {"KD", 2},         // the macro runs out: Esc, on item 2
  };
  for (const auto& [macro, number] : cases) {
    SCOPED_TRACE(macro);
    PickMenu m;
    numbered(m, 12);
    const auto [key, got] = play(m, macro);
    EXPECT_EQ(key, macro == "KD" ? 27 : 13);
    EXPECT_EQ(got, number);
    m.closeMenu();
  }
}

TEST_F(MenuTest, AFixedWidthShowsAWindowOfTheTextThatLeftAndRightMove) {
  PickMenu m;
  const Str text = "ABCDEFGHIJKLMNOPQRST";
  m.createMenu(0, 0, " Fixed ", "");
  m.addMenuItem(text);
  m.addMenuItem("Second");
  m.fixedWidth = 144;
  std::vector<std::vector<uint8_t>> seen, expected;
  int step = 0;
  onCall = [&] {
    seen.push_back(rowOnScreen(m, 1));
    const Str shown[] = {text.substr(3, 17), text.substr(2, 17), text.substr(0, 17)};
    expected.push_back(rowShowing(m, 1, shown[step], step < 2 ? m.highlightRowColours : m.rowColours));
    ++step;
  };
  // Four Rights: the window stops once the last character shows.
  const auto [key, number] = play(m, "_M _M _M _M C _K C _P C _\r");
  EXPECT_EQ(m.contentWidth, 144);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], expected[0]);
  EXPECT_EQ(seen[1], expected[1]);
  EXPECT_EQ(seen[2], expected[2]);  // another row: back to the first character
  EXPECT_EQ(number, 2);
  EXPECT_EQ(key, 13);
  m.closeMenu();
}

TEST_F(MenuTest, ClicksAboveBelowOnAndOutsideTheRows) {
  // The three-item menu with the highlight starting on row 2, pointer at (309, 163).
  const std::vector<std::tuple<Str, int, int>> cases = {
      {"MB1", 13, 2},            // on the highlighted row: chosen
      {"M,-11 MB1 MB1", 13, 1},  // another row: highlighted, then chosen
      {"M,-20 MB1 _\r", 13, 1},  // above the rows: Up
      {"M,20 MB1 _\r", 13, 3},   // below them: Down
      {"M,40 MB1", 27, 2},       // below the box
      {"M-200,0 MB1", 27, 2},    // left of it
      {"MB2", 27, 2},            // the right button
  };
  for (const auto& [macro, key, number] : cases) {
    SCOPED_TRACE(macro);
    PickMenu m;
    whoAreYou(m);
    m.initialItem = 2;
    const auto got = play(m, macro);
    EXPECT_EQ(got, std::make_pair(key, number));
    EXPECT_FALSE(platform::bios::keyPressed());
    m.closeMenu();
  }
}

int actionRuns = 0;
void renameItem() {
  ++actionRuns;
  activeMenuItem->text.assign("Changed");
}

TEST_F(MenuTest, AnItemActionKeepsTheMenuOpenWithItsNewText) {
  PickMenu m;
  whoAreYou(m);
  m.setItemAction(1, renameItem);
  actionRuns = 0;
  std::vector<uint8_t> seen, expected;
  onCall = [&] {
    seen = rowOnScreen(m, 1);
    expected = rowShowing(m, 1, "Changed", m.highlightRowColours);
  };
  const auto [key, number] = play(m, "_\r C _\x1b");
  EXPECT_EQ(actionRuns, 1);
  EXPECT_EQ(activeMenuItem, nullptr);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(m.item(1).text.str(), "Changed");
  EXPECT_EQ(m.item(1).number, 1);
  EXPECT_EQ(key, 27);
  EXPECT_EQ(number, 1);
  m.closeMenu();
}

TEST_F(MenuTest, ARowIsNotDrawnAgainUnchanged) {
  PickMenu m;
  whoAreYou(m);
  m.setItemUnderline(2, 4);
  m.drawMenu();
  const int left = m.x + m.padX / 2, right = left + m.contentWidth;
  m.drawMenuRow(1, m.highlightRowColours);
  graph::putPixel(right, rowTop(m, 1) + 1, 5);
  m.drawMenuRow(1, m.highlightRowColours);
  EXPECT_EQ(px(right, rowTop(m, 1) + 1), 5);
  m.drawMenuRow(1, m.rowColours);
  EXPECT_EQ(px(right, rowTop(m, 1) + 1), m.rowColours.fill);
  // An underlined item: a line under its text.
  m.drawMenuRow(2, m.rowColours);
  const int width = graph::textWidth(m.item(2).text.view());
  EXPECT_EQ(px(left, rowTop(m, 2) + 10), 4);
  EXPECT_EQ(px(left + width, rowTop(m, 2) + 10), 4);
  EXPECT_EQ(px(left + width + 1, rowTop(m, 2) + 10), m.rowColours.fill);
  m.closeMenu();
}

TEST_F(MenuTest, AnEmptyMacroIsAMacroError) {
  PickMenu m;
  whoAreYou(m);
  testing::internal::CaptureStdout();
  int code = -1;
  try {
    play(m, "");
  } catch (const dos::ProgramEnd& end) {
    code = end.code;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a\a\a");
  EXPECT_EQ(code, 1);
  m.closeMenu();
}

}  // namespace
}  // namespace toolkit_test

}  // namespace velt::toolkit
