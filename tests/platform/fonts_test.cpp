// The font tables: every letter draws in every font, the small font's size suits
// the program's captions and titles, and the bitmap fonts are in code page 866
// order.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace fonts = platform::fonts;
namespace graph = platform::graph;

namespace {

// The bytes that must draw: ASCII letters, digits and punctuation, and the 66
// Cyrillic letters.
std::vector<uint8_t> drawnBytes() {
  std::vector<uint8_t> bytes;
  for (int b = 0x21; b < 0x7F; ++b) bytes.push_back(static_cast<uint8_t>(b));
  for (char c : cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"))
    bytes.push_back(static_cast<uint8_t>(c));
  return bytes;
}

bool inked(const fonts::BitmapFont& f, uint8_t c) {
  const uint8_t* g = f.glyph(c);
  return std::any_of(g, g + f.height, [](uint8_t row) { return row != 0; });
}

// Draws at least one line, and every point lies inside the font's ascent and descent.
::testing::AssertionResult drawsWithinMetrics(const fonts::StrokeFont& f, uint8_t c) {
  const fonts::StrokeGlyph& g = f.glyphs[c];
  bool draws = false;
  for (int k = g.first; k < g.first + g.count; ++k) {
    const fonts::StrokeOp& op = f.ops[k];
    draws = draws || op.draw;
    if (op.y < f.capHeight - f.ascent || op.y > f.capHeight + f.descent)
      return ::testing::AssertionFailure() << f.name << " byte " << int(c) << " reaches y " << int(op.y);
  }
  if (!draws || g.advance <= 0) return ::testing::AssertionFailure() << f.name << " byte " << int(c) << " is blank";
  return ::testing::AssertionSuccess();
}

TEST(Fonts, EveryLetterDigitAndPunctuationMarkDrawsInEveryFont) {
  for (uint8_t c : drawnBytes()) {
    EXPECT_TRUE(inked(fonts::bitmap8x8(), c)) << "8x8 byte " << int(c);
    EXPECT_TRUE(inked(fonts::bitmap8x14(), c)) << "8x14 byte " << int(c);
    EXPECT_TRUE(drawsWithinMetrics(fonts::smallFont(), c));
    EXPECT_TRUE(drawsWithinMetrics(fonts::triplexFont(), c));
  }
  // A space takes room without drawing.
  for (const fonts::StrokeFont* f : {&fonts::smallFont(), &fonts::triplexFont()}) {
    EXPECT_EQ(f->glyphs[uint8_t{' '}].count, 0);
    EXPECT_GT(f->glyphs[uint8_t{' '}].advance, 0);
  }
}

// Cyrillic letters that look alike must still be different glyphs: Ё is not Е,
// Й is not И, Ш is not Щ, and lowercase is not uppercase.
TEST(Fonts, LookAlikeCyrillicLettersAreDistinctStrokedGlyphs) {
  const std::string pairs = cp("ЁЕёеЙИйиШЩшщЪЬъьЕеШшЖжЯя");
  for (const fonts::StrokeFont* f : {&fonts::smallFont(), &fonts::triplexFont()})
    for (size_t i = 0; i < pairs.size(); i += 2) {
      const auto& a = f->glyphs[static_cast<uint8_t>(pairs[i])];
      const auto& b = f->glyphs[static_cast<uint8_t>(pairs[i + 1])];
      const bool same = a.count == b.count && std::equal(f->ops + a.first, f->ops + a.first + a.count, f->ops + b.first,
                                                         [](const auto& p, const auto& q) {
                                                           return p.x == q.x && p.y == q.y && p.draw == q.draw;
                                                         });
      EXPECT_FALSE(same) << f->name << " draws bytes " << int(uint8_t(pairs[i])) << " and "
                         << int(uint8_t(pairs[i + 1])) << " alike";
    }
}

class FontMetrics : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::powerOn();
    graph::registerFont(graph::SmallFont);
    graph::registerFont(graph::TriplexFont);
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    ASSERT_EQ(graph::graphResult(), graph::grOk);
  }
};

// At size 4 the small font's capitals are 5 to 6 pixels high and a letter
// advances about 5 pixels, which is what the palette captions and title lines
// are laid out for.
TEST_F(FontMetrics, SmallFontAtSizeFourFitsTheCaptionsAndTitles) {
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 4);
  const int cap = graph::textHeight("H");
  EXPECT_GE(cap, 5);
  EXPECT_LE(cap, 6);
  const std::string latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::string cyrillic = cp("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
  for (const std::string* letters : {&latin, &cyrillic}) {
    const double advance = static_cast<double>(graph::textWidth(*letters)) / letters->size();
    EXPECT_GE(advance, 4.0);
    EXPECT_LE(advance, 6.0);
  }
  // Captions written from the left edge of a 40-pixel palette slot.
  for (const char* caption : {"Compile", "Redraw", "Show", "debug"})
    EXPECT_LE(graph::textWidth(caption), 40) << caption;

  // The title, written from x 17 at 4/1 x 10/1, stays in the left half of the screen.
  graph::setUserCharSize(4, 1, 10, 1);
  EXPECT_LE(17 + graph::textWidth("TESSELLARIUM"), 320);
}

TEST_F(FontMetrics, TriplexFontIsAboutTwoAndAHalfTimesTheSmallFont) {
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 4);
  const double small = graph::textHeight("H");
  graph::setTextStyle(graph::TriplexFont, graph::HorizDir, 4);
  const double triplex = graph::textHeight("H");
  EXPECT_GE(triplex / small, 2.1);
  EXPECT_LE(triplex / small, 2.9);
}

// Rows of a bitmap glyph as runs of ink, for shape checks.
int runs(uint8_t row) {
  int n = 0;
  for (int b = 7; b >= 0; --b)
    if ((row >> b & 1) && (b == 7 || !(row >> (b + 1) & 1))) ++n;
  return n;
}
std::vector<uint8_t> inkedRows(const fonts::BitmapFont& f, uint8_t c) {
  std::vector<uint8_t> rows;
  for (int r = 0; r < f.height; ++r)
    if (f.glyph(c)[r]) rows.push_back(f.glyph(c)[r]);
  return rows;
}

// The Cyrillic block stands where code page 866 puts it (other Russian code
// pages and code page 437 hold other characters there).
TEST(Fonts, BitmapFontsAreInCodePage866Order) {
  for (const fonts::BitmapFont* f : {&fonts::bitmap8x8(), &fonts::bitmap8x14()}) {
    SCOPED_TRACE(f->height);
    // М Н О С share their Latin twins' glyphs.
    const std::string cyr = cp("МНОС");
    const std::string lat = "MHOC";
    for (size_t i = 0; i < cyr.size(); ++i)
      EXPECT_TRUE(
          std::equal(f->glyph(uint8_t(cyr[i])), f->glyph(uint8_t(cyr[i])) + f->height, f->glyph(uint8_t(lat[i]))))
          << lat[i];
    // Ш: three stems standing on a base.
    std::vector<uint8_t> sha = inkedRows(*f, uint8_t(cp("Ш")[0]));
    ASSERT_GE(sha.size(), 4u);
    for (size_t r = 0; r + 1 < sha.size(); ++r) EXPECT_EQ(runs(sha[r]), 3);
    EXPECT_EQ(runs(sha.back()), 1);
    // Ё and ё: two dots above the letter.
    for (const char* yo : {"Ё", "ё"}) {
      std::vector<uint8_t> rows = inkedRows(*f, uint8_t(cp(yo)[0]));
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(runs(rows.front()), 2) << yo;
    }
  }
}

}  // namespace
