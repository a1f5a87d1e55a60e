// Popup windows: size and position from the contents, frames, shadow, lines and
// fields, button layout, and the background kept in memory or in a file.

#include "toolkit/popup.h"

#include <fstream>

#include "platform/cp866.h"
#include "toolkit_fixture.h"

namespace velt::toolkit {

namespace toolkit_test {
namespace {

// Builds popup windows on the EGA test screen and checks their stored data, their pixels and what
// closing them leaves behind. A test sets a window up, adds its lines and buttons, and then calls
// drawPopup, which also saves the background; sizes and positions are read after that, with pixel
// checks relative to the header's corner. The fixture further down starts with a small heap, so
// that the same calls save to files in the test's directory. A few tests call the functions for
// saving areas, ending a draw and drawing text patches directly.
class PopupTest : public ToolkitTest {
 protected:
  // The window goes first because its background may lie in a file in the scratch directory, which
  // the base class removes. Tests that close window_ themselves come here too, so closing twice
  // has to work.
  void TearDown() override {
    closePopup(window_);
    ToolkitTest::TearDown();
  }

  void open(FrameStyle frameStyle = FrameStyle::Single, const Str& title = "") {
    initPopup(window_, 0, 0, frameStyle, WindowColours, title, TitleColours, "", WindowColours);
  }

  PopupWindow window_;
};

TEST_F(PopupTest, AnEmptyWindowIs21By23AndCentred) {
  open();
  drawPopup(window_);
  EXPECT_EQ(window_.width, 21);
  EXPECT_EQ(window_.height, 23);
  const PopupHeader h = popupHeader(window_);
  // Gives x = 309 and y = 153. Width 21 covers 22 pixel columns, h.x to h.x + 21, so the shadow's
  // seven columns are h.x + 22 to h.x + 28.
  EXPECT_EQ(h.x, (639 - 21) / 2);
  EXPECT_EQ(h.y, (349 - 23) / 2 - 10);
  // Body, frame at inset 4, and the shadow band of 7 below and to the right.
  EXPECT_EQ(px(h.x, h.y), 3);
  EXPECT_EQ(px(h.x + 4, h.y + 10), 15);
  EXPECT_EQ(px(h.x + 21, h.y + 23), 3);
  EXPECT_EQ(px(h.x + 22, h.y + 1), 0);
  EXPECT_EQ(px(h.x + 28, h.y + 30), 0);
  EXPECT_EQ(px(h.x + 29, h.y + 30), kDesktop);
  EXPECT_EQ(px(h.x + 10, h.y + 31), kDesktop);
  EXPECT_EQ(px(h.x, h.y + 24), kDesktop);  // the band starts one pixel in
}

TEST_F(PopupTest, AWideTitleSetsTheWidth) {
  const Str title(30, 'T');
  const ColourSet titleColours{14, 5, 1, 0};
  initPopup(window_, 0, 0, FrameStyle::Single, WindowColours, title, titleColours, "", WindowColours);
  addPopupLine(window_, 0, 0, "short", LabelColours, 0, "", FieldColours, false, AnyChar, 0, 0);
  drawPopup(window_);
  // Thirty title characters of 8 pixels plus 20 make 260; the label alone would give 5 * 8 + 20 =
  // 60.
  EXPECT_EQ(window_.width, 30 * 8 + 20);
  const PopupHeader h = popupHeader(window_);
  EXPECT_EQ(h.title.str(), title);
  // The title bar sits in the top edge, in the title's fill.
  const int cx = h.x + window_.width / 2;
  // The bar runs from cx - 120 to cx + 120, one column more than the 240 pixels of text.
  EXPECT_EQ(px(cx - 120, h.y), titleColours.fill);
  EXPECT_EQ(px(cx + 120, h.y + 8), titleColours.fill);
  EXPECT_EQ(px(cx - 121, h.y), WindowColours.fill);
}

TEST_F(PopupTest, TitlesAndFootersAreCutTo80Characters) {
  initPopup(window_, 0, 0, FrameStyle::Single, WindowColours, Str(100, 'a'), TitleColours, Str(90, 'b'), WindowColours);
  EXPECT_EQ(popupHeader(window_).title.len, 80);
  EXPECT_EQ(popupHeader(window_).footer.len, 80);
}

TEST_F(PopupTest, FrameStylesDrawTheirLinesAtInsetsThreeToFive) {
  struct Case {
    FrameStyle style;
    bool at3, at4, at5;
  };
  const Case cases[] = {{FrameStyle::Single, false, true, false},
                        {FrameStyle::Double, true, false, true},
                        {FrameStyle::Triple, true, true, true},
                        {FrameStyle::None, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    paint(kDesktop);
    // TearDown closes window_ but not this one, so each round closes its own window before the
    // next paint.
    PopupWindow w;
    initPopup(w, 0, 0, c.style, WindowColours, "", TitleColours, "", WindowColours);
    addPopupLine(w, 0, 0, "some text", LabelColours, 0, "", FieldColours, false, AnyChar, 0, 0);
    drawPopup(w);
    const PopupHeader h = popupHeader(w);
    // The text starts 10 pixels in from the left edge, so none of its ink can reach the columns
    // probed here.
    const int midY = h.y + w.height / 2;
    EXPECT_EQ(px(h.x + 2, midY), 3);
    EXPECT_EQ(px(h.x + 3, midY), c.at3 ? 15 : 3);
    EXPECT_EQ(px(h.x + 4, midY), c.at4 ? 15 : 3);
    EXPECT_EQ(px(h.x + 5, midY), c.at5 ? 15 : 3);
    EXPECT_EQ(px(h.x + w.width - 4, midY), c.at4 ? 15 : 3);
    EXPECT_EQ(px(h.x + 6, midY), 3);
    closePopup(w);
  }
}

TEST_F(PopupTest, LinesSizeTheWindowAndShowTheirFields) {
  open();
  // A label without a field still counts; a field's text is cut to its length
  // and shows only its visible width.
  addPopupLine(window_, 0, 0, Str(12, 'L'), LabelColours, 0, "ignored", FieldColours, false, AnyChar, 0, 10);
  // The last two arguments are the visible width and the greatest length: eight letters are stored
  // as six, and four of them are shown.
  addPopupLine(window_, 5, 20, "Name:", LabelColours, 6, "ABCDEFGH", FieldColours, false, AnyChar, 4, 6);
  EXPECT_EQ(getPopupLineInput(window_, 2), "ABCDEF");
  EXPECT_EQ(popupLine(window_, 2).visibleWidth, 4);
  EXPECT_EQ(popupLine(window_, 1).visibleWidth, 0);
  drawPopup(window_);
  EXPECT_EQ(window_.width, 12 * 8 + 20);  // line 1: 96; line 2: 5 + 40 + 32 + 6 = 83
  EXPECT_EQ(window_.height, 20 + 8 + 22);
  const PopupHeader h = popupHeader(window_);
  // The field starts after the line's x of 5, the margin of 10, the 40 pixels of "Name:" and the
  // gap of 6, so at h.x + 61. The vertical margin is 11.
  const int fx = h.x + 5 + 10 + 40 + 6, ly = h.y + 20 + 11;
  EXPECT_EQ(px(fx, ly), FieldColours.fill);
  EXPECT_EQ(px(fx + 32, ly + 8), FieldColours.fill);
  EXPECT_EQ(px(fx + 33, ly), WindowColours.fill);
  EXPECT_EQ(px(fx - 1, ly), WindowColours.fill);  // the gap
  // No ink beyond the field: "EF" is not drawn.
  for (int x = fx + 33; x < fx + 45; ++x)
    for (int y = ly; y <= ly + 8; ++y) ASSERT_EQ(px(x, y), WindowColours.fill) << x << "," << y;
  // A field with visible width 0 still keeps its text. Lines count from 1, and asking past the
  // last one gives an empty string.
  EXPECT_EQ(getPopupLineInput(window_, 1), "ignored");
  EXPECT_EQ(getPopupLineInput(window_, 3), "");
}

TEST_F(PopupTest, ButtonsAreSpreadEvenlyAcrossTheWidth) {
  open();
  addPopupLine(window_, 0, 0, Str(30, 'x'), LabelColours, 0, "", FieldColours, false, AnyChar, 0, 0);
  Button ok, cancel;
  initButton(ok, 10, 30, "  Ok  ", ButtonColours, ButtonColours, 0x1C0D, 0, 3);
  initButton(cancel, 110, 30, "Cancel", ButtonColours, ButtonColours, 0x011B, 0, 3);
  // The window keeps the button's address, and drawing writes the final position into the button
  // itself. The x values 10 and 110 are replaced by the spreading, while y is kept.
  addPopupButton(window_, ok);
  addPopupButton(window_, cancel);
  drawPopup(window_);
  const PopupHeader h = popupHeader(window_);
  ASSERT_EQ(window_.width, 260);
  // Each face is 6 * 8 + 6 = 54 wide, so (260 - 108 - 20) / 3 = 44 pixels go before, between and
  // after the two buttons.
  const int spacing = (260 - 2 * 54 - 20) / 3;
  // The face is moved left and up by the last argument of initButton, here 3, which puts ok at h.x
  // + 51 and cancel at h.x + 149.
  EXPECT_EQ(ok.x, h.x + 10 + spacing - 3);
  EXPECT_EQ(cancel.x, ok.x + 54 + spacing);
  EXPECT_EQ(ok.y, h.y + 11 + 30 - 3);
  EXPECT_EQ(cancel.y, ok.y);
  // The faces are shown where they were put.
  EXPECT_EQ(px(ok.x, ok.y), 15);
  EXPECT_EQ(px(ok.x + 1, ok.y + 1), 0);
  EXPECT_EQ(px(cancel.x + 54 + 3, cancel.y + 14 + 3), 8);
  EXPECT_EQ(popupButton(window_, 2), &cancel);
  // The window must be closed while the buttons still exist: it points to these locals, and
  // TearDown runs after they are gone.
  closePopup(window_);
  doneButton(ok);
  doneButton(cancel);
}

TEST_F(PopupTest, UnspreadButtonsKeepTheirOwnPlaces) {
  open();
  window_.spreadButtons = false;
  Button b;
  initButton(b, 40, 5, "B", ButtonColours, ButtonColours, 0, 0, 2);
  addPopupButton(window_, b);
  drawPopup(window_);
  const PopupHeader h = popupHeader(window_);
  // Without spreading, the button's own right edge sets the width: 40 + 14 for the one-letter
  // face, plus 20.
  EXPECT_EQ(window_.width, 40 + 14 + 20);
  EXPECT_EQ(b.x, h.x + 40 + 10 - 2);
  EXPECT_EQ(b.y, h.y + 5 + 11 - 2);
  closePopup(window_);
  doneButton(b);
}

TEST_F(PopupTest, ClosingPutsTheScreenBack) {
  // Scattered pixels make a shifted or incomplete restore visible, which a plain desktop would
  // hide.
  for (int x = 0; x < 640; x += 7) graph::putPixel(x, (x * 3) % 350, 14);
  const auto before = screenPixels();
  open(FrameStyle::Triple, "Title");
  addPopupLine(window_, 0, 0, "text", LabelColours, 0, "", FieldColours, false, AnyChar, 0, 0);
  drawPopup(window_);
  EXPECT_NE(screenPixels(), before);
  // A second save would take the window itself as background, and closing would then leave it on
  // the screen.
  drawPopup(window_);  // drawn again: the background is not saved a second time
  closePopup(window_);
  EXPECT_EQ(screenPixels(), before);
  EXPECT_EQ(window_.items.count(), 0);
}

TEST_F(PopupTest, AWindowWhoseBackgroundWasNotSavedStaysOnTheScreen) {
  open();
  window_.saveBackground = false;
  drawPopup(window_);
  const auto drawn = screenPixels();
  closePopup(window_);
  EXPECT_EQ(screenPixels(), drawn);
}

TEST_F(PopupTest, DrawingKeepsTheCallersSettingsAndViewport) {
  // These values differ from the graphics library's defaults, so resetting the state instead of
  // restoring it would fail the checks below.
  graph::setViewPort(10, 20, 300, 200, false);
  graph::setColour(9);
  graph::setTextJustify(graph::RightText, graph::BottomText);
  open(FrameStyle::Single, "Title");
  drawPopup(window_);
  closePopup(window_);
  const graph::ViewPort vp = graph::getViewSettings();
  EXPECT_EQ(vp.x1, 10);
  EXPECT_EQ(vp.y2, 200);
  EXPECT_FALSE(vp.clip);
  EXPECT_EQ(graph::getColour(), 9);
  EXPECT_EQ(graph::getTextSettings().horiz, graph::RightText);
  EXPECT_EQ(drawBracketDepth(), 0);
  EXPECT_EQ(screen::graphicsSettingsDepth(), 0);
}

TEST_F(PopupTest, EndDrawWithoutBeginDrawRingsAndEndsTheProgram) {
  testing::internal::CaptureStdout();
  // Stays -1 if endDraw returns normally, so the last check fails even though the catch block is
  // skipped.
  int code = -1;
  try {
    endDraw();
  } catch (const dos::ProgramEnd& end) {
    code = end.code;
    EXPECT_EQ(end.how, dos::EndHow::Error);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a");
  EXPECT_EQ(code, 1);
}

TEST_F(PopupTest, TextPatchFillsTheTextsBox) {
  graph::setColour(9);
  // The high byte of the last argument is the fill colour, 4, and the low byte the text colour,
  // 14.
  drawTextPatch(100, 100, "Hi", graph::SolidFill, 0x0400 | 14);
  EXPECT_EQ(px(116, 100), 4);  // the column after the text is fill only
  EXPECT_EQ(px(116, 107), 4);
  EXPECT_EQ(px(117, 100), kDesktop);
  EXPECT_EQ(px(100, 108), kDesktop);
  int ink = 0;
  for (int y = 100; y < 108; ++y)
    for (int x = 100; x < 116; ++x) ink += px(x, y) == 14;
  EXPECT_GT(ink, 10);
  EXPECT_EQ(graph::getColour(), 9);
}

TEST_F(PopupTest, ScreenHalvesComeBackWhole) {
  for (int x = 0; x < 640; x += 3) graph::putPixel(x, (x * 7) % 350, 12);
  const auto before = screenPixels();
  // At four bits a pixel, each half of 640 by 175 takes about 56000 bytes; the whole screen would
  // need twice that, more than a 64K block.
  ASSERT_TRUE(saveRect(0, 0, 639, 174, screenUpperHalf));
  ASSERT_TRUE(saveRect(0, 175, 639, 349, screenLowerHalf));
  paint(0);
  restoreScreenHalves();
  EXPECT_EQ(screenPixels(), before);
  EXPECT_EQ(screenUpperHalf.image, nullptr);
  EXPECT_EQ(screenLowerHalf.image, nullptr);
}

// ---------------------------------------------------------------------------
// Memory short: the background goes to a screen rectangle file.

class ShortMemoryTest : public PopupTest {
 protected:
  // Replaces the base class's SetUp and its larger heap; the inherited TearDown still applies.
  void SetUp() override { start(24 * 1024); }

  // A window whose background image needs more than half of the largest block.
  void openLarge() {
    // Makes a window of 36 * 8 + 20 = 308 by 70 + 8 + 22 = 100 pixels, about 15400 bytes at four
    // bits a pixel, against a heap of 24576. The caller still has to draw it.
    open(FrameStyle::Single, "Large");
    for (int i = 0; i < 8; ++i)
      addPopupLine(window_, 0, static_cast<int16_t>(i * 10), Str(36, 'w'), LabelColours, 0, "", FieldColours, false,
                   AnyChar, 0, 0);
  }

  // The name that the next saveRect draws from the generator.
  static std::string nextRandomName() {
    // Putting the seed back lets the next saveRect draw the same eight letters. The prediction
    // holds only if nothing else uses the generator in between.
    const uint32_t seed = dos::randSeed();
    std::string name(8, ' ');
    for (char& c : name) c = static_cast<char>('B' + dos::random(25));
    dos::setRandSeed(seed);
    return name;
  }
};

TEST_F(ShortMemoryTest, TheBackgroundGoesToAFileThatClosingDeletes) {
  for (int x = 0; x < 640; x += 5) graph::putPixel(x, (x * 3) % 350, 14);
  const auto before = screenPixels();
  const std::string name = nextRandomName();
  openLarge();
  drawPopup(window_);
  ASSERT_TRUE(window_.backgroundSaved);
  // A saved area holds either an image or a file name; a null image shows that the file was used.
  EXPECT_EQ(window_.background.image, nullptr);
  EXPECT_EQ(window_.background.fileName, "C:\\" + name + ".ptr");
  EXPECT_EQ(ptrFiles(), std::vector<std::string>{name + ".ptr"});
  for (const char c : name) EXPECT_TRUE(c >= 'B' && c <= 'Z') << name;
  closePopup(window_);
  EXPECT_EQ(screenPixels(), before);
  EXPECT_TRUE(ptrFiles().empty());
  EXPECT_EQ(ownedScreenRectFiles(), 0);
}

TEST_F(ShortMemoryTest, FreeingAnAreaDeletesItsFile) {
  SaveArea area;
  ASSERT_TRUE(saveRect(0, 0, 639, 349, area));  // too large for one image block
  EXPECT_EQ(ptrFiles().size(), 1u);
  freeSaveArea(area);
  EXPECT_TRUE(area.fileName.empty());
  EXPECT_TRUE(ptrFiles().empty());
}

TEST_F(ShortMemoryTest, NoFileIsLeftWhenTheProgramEndsWithAWindowOpen) {
  openLarge();
  drawPopup(window_);
  SaveArea area;
  ASSERT_TRUE(saveRect(0, 0, 639, 349, area));
  EXPECT_EQ(ptrFiles().size(), 2u);
  // Neither the window nor the area has been released yet. The cleanup calls that follow, here and
  // in TearDown, therefore meet areas whose files are already gone.
  dos::runExitActions();
  EXPECT_TRUE(ptrFiles().empty());
  freeSaveArea(area);
}

TEST_F(ShortMemoryTest, ANameThatIsTakenIsNeverOverwrittenNorFollowed) {
  // The generator's next two names exist already: a file and a symbolic link.
  const uint32_t seed = dos::randSeed();
  const std::string first = nextRandomName();
  // nextRandomName leaves the seed unchanged, so eight draws are needed to step past the first
  // name; otherwise both names would be equal.
  for (int i = 0; i < 8; ++i) dos::random(25);
  const std::string second = nextRandomName();
  dos::setRandSeed(seed);
  { std::ofstream(dir_ / (first + ".ptr")) << "keep"; }
  { std::ofstream(dir_ / "target.txt") << "target"; }
  // Writing through this link would change target.txt, which is why the target's contents are
  // checked as well as the link.
  fs::create_symlink(dir_ / "target.txt", dir_ / (second + ".ptr"));

  SaveArea area;
  ASSERT_TRUE(saveRect(0, 0, 639, 349, area));
  EXPECT_NE(area.fileName, "C:\\" + first + ".ptr");
  EXPECT_NE(area.fileName, "C:\\" + second + ".ptr");
  // Restoring also deletes the area's file, so the count at the end sees just the two planted
  // entries.
  restoreRect(0, 0, area);
  std::ifstream keep(dir_ / (first + ".ptr")), target(dir_ / "target.txt");
  std::string k, t;
  keep >> k;
  target >> t;
  EXPECT_EQ(k, "keep");
  EXPECT_EQ(t, "target");
  EXPECT_TRUE(fs::is_symlink(dir_ / (second + ".ptr")));
  EXPECT_EQ(ptrFiles().size(), 2u);  // only the two that were there before
}

}  // namespace
}  // namespace toolkit_test

}  // namespace velt::toolkit
