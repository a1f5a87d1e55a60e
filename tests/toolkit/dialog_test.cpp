// Dialogs played from macros: the editing commands, focus moves, clicks, the
// scrolling field, and the two ready-made boxes.

#include "toolkit/dialog.h"

#include <functional>

#include "platform/bios.h"
#include "platform/cp866.h"
#include "toolkit_fixture.h"

namespace velt::toolkit {

namespace toolkit_test {
namespace {

namespace bios = platform::bios;

// The "C" token's hook: runs whatever the test put here, in the middle of a
// dialog, with the pointer taken off.
std::function<void()> onCall;
void callHook() { onCall(); }

// The pixels of a rectangle of a page.
std::vector<uint8_t> area(int page, int x, int y, int w, int h) {
  std::vector<uint8_t> a;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) a.push_back(ega::pixel(page, xx, yy));
  return a;
}

// A box like the input box: one field (or two) and the buttons "  Ok  " and
// "Cancel", drawn centred.
struct Box {
  PopupWindow window;
  Button ok, cancel;
};

struct FieldSpec {
  Str text = "OLD";
  uint8_t width = 10;
  uint8_t maxLength = 255;
  bool readOnly = false;
  const CharSet* chars = &AnyChar;
};

class DialogTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    input::macroHook = callHook;
  }
  void TearDown() override {
    onCall = nullptr;
    ToolkitTest::TearDown();
  }

  static void build(Box& b, const std::vector<FieldSpec>& fields) {
    initButton(b.ok, 10, 30, "  Ok  ", ButtonColours, ButtonColours, 0x1C0D, 0, 3);
    initButton(b.cancel, 110, 30, "Cancel", ButtonColours, ButtonColours, 0x011B, 0, 3);
    b.ok.delay = b.cancel.delay = 5;
    initPopup(b.window, 0, 0, FrameStyle::Single, WindowColours, " Box ", WindowColours, "", WindowColours);
    addPopupButton(b.window, b.ok);
    addPopupButton(b.window, b.cancel);
    int16_t y = 7;
    for (const FieldSpec& f : fields) {
      addPopupLine(b.window, 0, y, "", WindowColours, 10, f.text, FieldColours, f.readOnly, *f.chars, f.width,
                   f.maxLength);
      y = static_cast<int16_t>(y - 12);  // the second field above the first, clear of the buttons
    }
    drawPopup(b.window);
  }

  static uint8_t run(Box& b, const Str& macro) {
    input::macroText = macro;
    uint8_t key = 0;
    runDialog(b.window, key);
    return key;
  }

  static void close(Box& b) {
    closePopup(b.window);
    doneButton(b.ok);
    doneButton(b.cancel);
  }

  // The top-left of the box of field `line` (1-based line number).
  static graph::Point fieldBox(const Box& b, uint16_t line) {
    const PopupHeader h = popupHeader(b.window);
    const PopupLine l = popupLine(b.window, line);
    return {h.x + l.x + 10 + l.gap, h.y + l.y + 11};
  }

  // How the field's box looks showing `text`, rendered on the hidden page.
  static std::vector<uint8_t> fieldShowing(graph::Point at, int visibleWidth, const Str& text) {
    screen::pushGraphicsSettings();
    graph::setActivePage(1);
    graph::setFillStyle(FieldColours.pattern, FieldColours.fill);
    graph::bar(at.x, at.y, at.x + 8 * visibleWidth, at.y + 8);
    graph::setColour(FieldColours.ink);
    graph::setTextJustify(graph::LeftText, graph::TopText);
    graph::outTextXY(at.x, at.y + 1, text);
    graph::setActivePage(0);
    screen::popGraphicsSettings();
    return area(1, at.x, at.y, 8 * visibleWidth + 1, 9);
  }

  // A relative move token from (x1, y1) to (x2, y2).
  static Str move(int x1, int y1, int x2, int y2) {
    return "M" + std::to_string(x2 - x1) + "," + std::to_string(y2 - y1) + " ";
  }
};

struct EditCase {
  const char* macro;
  uint8_t key;
  const char* result;
};

TEST_F(DialogTest, EditingCommands) {
  const EditCase cases[] = {
      {"_a _b _\r", 13, "AB"},     // the first character replaces, the next is inserted
      {"_\b _\r", 13, "OLD"},      // Backspace at position 1 deletes nothing...
      {"_\b _A _\r", 13, "AOLD"},  // ...but typing then inserts
      {"_A _B _\b _C _\r", 13, "AC"},
      {"_\x19 _\r", 13, ""},                // Ctrl-Y clears
      {"_\x19 _X _\x0e _\r", 13, "OLD"},    // Ctrl-N brings back what Ctrl-Y cleared
      {"_A _\t _\x0f _B _\r", 13, "B"},     // back in the field, typing replaces again
      {"_A _\t _\t _\t _B _\r", 13, "B"},   // Tab from the last button wraps to the field
      {"_A _\x0f _\r _\x0f _\r", 13, "A"},  // Ctrl-O wraps to Cancel: Enter there goes on; then Ok
      {"_A _\x1b", 27, "OLD"},              // Esc keeps the old input
      {"_A", 27, "OLD"},                    // a macro that runs out is Esc
      {"_A _\r", 13, "A"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.macro)));
    Box b;
    build(b, {FieldSpec{}});
    EXPECT_EQ(run(b, c.macro), c.key);
    EXPECT_EQ(getPopupLineInput(b.window, 1), c.result);
    close(b);
  }
}

TEST_F(DialogTest, EnterOnAFieldEndsAtOnce) {
  Box b;
  build(b, {FieldSpec{}});
  EXPECT_EQ(run(b, "_\r _X"), 13);
  EXPECT_EQ(input::macroText, " _X");  // the rest is left for the next control
  EXPECT_EQ(getPopupLineInput(b.window, 1), "OLD");
  close(b);
}

TEST_F(DialogTest, FieldsTakeOnlyWhatTheyAllow) {
  struct Case {
    FieldSpec field;
    const char* macro;
    const char* result;
  };
  const Case cases[] = {
      {{"0", 10, 255, false, &NumericChars}, "_1 _A _- _2 _\r", "1-2"},
      {{"OLD", 10, 255, true, &AnyChar}, "_A _\b _B _\r", "OLD"},
      // At the full length each further character takes the last place.
      {{"", 10, 5, false, &AnyChar}, "_A _B _C _D _E _F _G _\r", "ABCDG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    Box b;
    build(b, {c.field});
    EXPECT_EQ(run(b, c.macro), 13);
    EXPECT_EQ(getPopupLineInput(b.window, 1), c.result);
    close(b);
  }
}

TEST_F(DialogTest, TabVisitsEveryFieldAndButtonInOrder) {
  // Items: field 1, field 2, Ok, Cancel.  Four Tabs come back to field 1.
  Box b;
  build(b, {FieldSpec{"ONE"}, FieldSpec{"TWO"}});
  EXPECT_EQ(run(b, "_\t _B _\t _\t _\t _A _\r"), 13);
  EXPECT_EQ(getPopupLineInput(b.window, 1), "A");
  EXPECT_EQ(getPopupLineInput(b.window, 2), "B");
  close(b);
}

TEST_F(DialogTest, ClicksChooseButtonsOrCancel) {
  struct Case {
    const char* macro;
    uint8_t key;
  };
  const Case cases[] = {
      {"MB1", 13},                        // the pointer starts on Ok
      {"GB2 MB1", 27},                    // Cancel
      {"GB2 GB1 MB1", 13},  {"MB2", 27},  // the right button anywhere
      {"M,-100 MB1", 27},                 // outside the window
      {"MB _\r", 13},                     // a click with no button number does nothing
      {"M,-5 MB1 _\r", 13},               // inside, on nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    Box b;
    build(b, {FieldSpec{}});
    EXPECT_EQ(run(b, c.macro), c.key);
    EXPECT_FALSE(bios::keyPressed());
    close(b);
  }
}

TEST_F(DialogTest, AClickOnAFieldPutsTheCursorOnTheClickedCell) {
  Box b;
  build(b, {FieldSpec{"ABCDEFGH"}});
  const graph::Point f = fieldBox(b, 1);
  // From the centre of Ok, where the dialog puts the pointer, to the fourth
  // cell; Backspace first so that typing inserts.
  const Str click = move(b.ok.x + 27, b.ok.y + 7, f.x + 8 * 3 + 5, f.y + 4);
  EXPECT_EQ(run(b, "_\b " + click + "MB1 _X _\r"), 13);
  EXPECT_EQ(getPopupLineInput(b.window, 1), "ABCXDEFGH");
  close(b);
}

TEST_F(DialogTest, TypingPastTheVisibleWidthScrollsTheField) {
  Box b;
  build(b, {FieldSpec{"", 25, 255}});
  const graph::Point f = fieldBox(b, 1);
  std::vector<std::vector<uint8_t>> seen;
  onCall = [&] { seen.push_back(area(0, f.x, f.y, 8 * 25 + 1, 9)); };
  const Str letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Str macro;
  for (size_t i = 0; i < letters.size(); ++i) {
    macro += "_" + letters.substr(i, 1) + " ";
    if (i + 1 >= 24) macro += "C ";
  }
  EXPECT_EQ(run(b, macro + "_\r"), 13);
  EXPECT_EQ(getPopupLineInput(b.window, 1), letters);
  ASSERT_EQ(seen.size(), 3u);
  // 24 characters fit with the cursor on the 25th cell; each one more moves the
  // text one place to the left.
  EXPECT_EQ(seen[0], fieldShowing(f, 25, letters.substr(0, 24)));
  EXPECT_EQ(seen[1], fieldShowing(f, 25, letters.substr(1, 24)));
  EXPECT_EQ(seen[2], fieldShowing(f, 25, letters.substr(2, 24)));
  close(b);
}

TEST_F(DialogTest, TheFocusMarkUnderlinesTheCursorCell) {
  Box b;
  build(b, {FieldSpec{"AB"}});
  const graph::Point f = fieldBox(b, 1);
  std::vector<int> marked;  // the first cell whose underline is drawn
  onCall = [&] {
    int cell = -1;
    for (int c = 0; c < 10 && cell < 0; ++c)
      if (px(f.x + 8 * c + 4, f.y + 9) == (WindowColours.fill ^ 15) &&
          px(f.x + 8 * c + 4, f.y + 10) != WindowColours.fill)
        cell = c + 1;
    marked.push_back(cell);
  };
  EXPECT_EQ(run(b, "C _\b C _Z C _\r"), 13);
  // Start on cell 1; Backspace at 1 stays; typing inserts and moves on.
  EXPECT_EQ(marked, (std::vector<int>{1, 1, 2}));
  close(b);
}

TEST_F(DialogTest, AnEmptyMacroIsAMacroError) {
  Box b;
  build(b, {FieldSpec{}});
  testing::internal::CaptureStdout();
  int code = -1;
  try {
    run(b, "");
  } catch (const dos::ProgramEnd& end) {
    code = end.code;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a\a\a");
  EXPECT_EQ(code, 1);
  velt::resetProgram();  // the dialog did not get to close its drawing bracket
}

TEST_F(DialogTest, GoingToAButtonThatIsNotThereIsAMacroError) {
  Box b;
  build(b, {FieldSpec{}});
  testing::internal::CaptureStdout();
  int code = -1;
  try {
    run(b, "GB3");
  } catch (const dos::ProgramEnd& end) {
    code = end.code;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a\a\a");
  EXPECT_EQ(code, 1);
  velt::resetProgram();
}

// ---------------------------------------------------------------------------

TEST_F(DialogTest, TheInputBoxTypesFirst) {
  const auto before = screenPixels();
  Str text = "NONAME";
  input::macroText = "MS D400 _F _i _r _s _t D200 MR mb1";
  inputBox(cp("Задайте имя файла"), text, 25, true);
  EXPECT_EQ(text, "FIRST");
  EXPECT_EQ(input::stepDelay, 200);
  EXPECT_TRUE(input::macroText.empty());
  EXPECT_EQ(screenPixels(), before);
  const auto dialogs = events("dialog");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_NE(dialogs[0].find("\"op\":\"open\",\"title\":\" Задайте имя файла \""), std::string::npos) << dialogs[0];
  EXPECT_NE(dialogs[1].find("\"op\":\"close\",\"key\":13,\"fields\":[\"FIRST\"]"), std::string::npos) << dialogs[1];
}

TEST_F(DialogTest, TheInputBoxGivesNothingWhenCancelled) {
  const char* macros[] = {"_A GB2 MB1", "_A M,-100 MB1", "_A _\x1b", "MB2"};
  for (const char* m : macros) {
    SCOPED_TRACE(m);
    Str text = "NONAME";
    input::macroText = m;
    inputBox("Name", text, 10, true);
    EXPECT_EQ(text, "");
  }
}

TEST_F(DialogTest, AReadOnlyInputBoxGivesItsText) {
  Str text = "FIXED";
  input::macroText = "_A _B MB1";
  inputBox("Name", text, 10, false);
  EXPECT_EQ(text, "FIXED");
}

TEST_F(DialogTest, YesNoAnswers) {
  struct Case {
    const char* macro;
    bool yes;
  };
  const Case cases[] = {{"_\r", true}, {"MB1", true}, {"GB2 MB1", false}, {"_\t _\r", false}, {"_\x1b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    input::macroText = c.macro;
    EXPECT_EQ(askYesNo(" Question ", "Line one$Line two"), c.yes);
  }
}

TEST_F(DialogTest, YesNoLaysOutOneLinePerPieceAndTheButtonsBelow) {
  std::vector<uint8_t> during;
  onCall = [&] { during = screenPixels(); };
  input::macroText = "C _\r";
  const auto before = screenPixels();
  EXPECT_TRUE(askYesNo(" Question ", "Line one$Line two"));
  EXPECT_EQ(screenPixels(), before);
  ASSERT_FALSE(during.empty());
  auto at = [&](int x, int y) { return during[static_cast<size_t>(y) * 640 + x]; };
  // Width: " Нет " at 110 is the widest thing: 110 + 46 + 20 = 176; height:
  // the buttons at 35 + 14 + 22 = 71.  Centred at (231, 129).
  const int x = (639 - 176) / 2, y = (349 - 71) / 2 - 10;
  EXPECT_EQ(at(x, y), WindowColours.fill);
  EXPECT_EQ(at(x + 176 + 1, y + 1), 0);  // the shadow
  EXPECT_EQ(at(x + 176, y + 71), WindowColours.fill);
  // Lines at y 5 and 15 inside: white ink in both text rows.
  auto inkIn = [&](int top) {
    int n = 0;
    for (int yy = top; yy < top + 8; ++yy)
      for (int xx = x + 20; xx < x + 20 + 64; ++xx) n += at(xx, yy) == 15;
    return n;
  };
  EXPECT_GT(inkIn(y + 11 + 5 + 1), 20);
  EXPECT_GT(inkIn(y + 11 + 15 + 1), 20);
  EXPECT_EQ(inkIn(y + 11 + 25 + 1), 0);
  // Buttons spread: spacing (176 - 54 - 46 - 20) div 3 = 18.
  const int by = y + 11 + 35 - 3, yesX = x + 10 + 18 - 3, noX = yesX + 54 + 18;
  // The focus frame (white drawn over with exclusive-or) is on "  Да  ".
  EXPECT_EQ(at(yesX + 10, by), 0);
  EXPECT_EQ(at(yesX + 10, by + 14), 0);
  EXPECT_EQ(at(yesX + 1, by + 1), 0);
  EXPECT_EQ(at(yesX + 54 + 3, by + 14 + 3), 8);
  EXPECT_EQ(at(noX + 10, by), 15);
  EXPECT_EQ(at(noX + 1, by + 1), 0);
  EXPECT_EQ(at(noX - 1, by), WindowColours.fill);
}

}  // namespace
}  // namespace toolkit_test

}  // namespace velt::toolkit
