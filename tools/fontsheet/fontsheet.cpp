// fontsheet: a contact sheet of the stand-in PC's fonts, drawn with its own
// graphics library: every printable code page 866 byte in the 8 x 8 bitmap font,
// in the small stroked font at sizes 3, 4 and 5 and in the triplex font, then
// the kinds of text the program sets in the stroked fonts.  Each section is
// drawn on the screen in turn and the sections are stacked into one PNG.
//
//   fontsheet OUT.png

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/ega.h"
#include "platform/fonts.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace {

namespace graph = platform::graph;
namespace ega = platform::ega;
namespace fonts = platform::fonts;

constexpr int kBackground = 0, kInk = 15, kTitle = 14, kLabel = 11, kGuide = 8;

// The sheet: rows of 0xRRGGBB, 640 wide.
struct Sheet {
  std::vector<uint32_t> pixels;
  int height = 0;

  // Appends rows [0, rows) of the page the monitor shows, through the palette.
  void take(int rows) {
    const int page = ega::visiblePage();
    const auto& palette = ega::palette();
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < ega::kWidth; ++x) pixels.push_back(ega::rgbOf(palette[ega::pixel(page, x, y)]));
    height += rows;
  }
};

void writePng(const std::string& path, const Sheet& sheet) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error(path + ": cannot create");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error(path + ": PNG write failed");
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, ega::kWidth, static_cast<png_uint_32>(sheet.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(3 * ega::kWidth);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < ega::kWidth; ++x) {
      const uint32_t c = sheet.pixels[static_cast<size_t>(y) * ega::kWidth + x];
      row[3 * x] = static_cast<png_byte>(c >> 16);
      row[3 * x + 1] = static_cast<png_byte>(c >> 8);
      row[3 * x + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) throw std::runtime_error(path + ": write error");
}

std::string hex2(int v) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

// A text style to show a font in: font and size, or user scaling when size is 0.
struct Style {
  const char* title;
  int font;
  int size;
  int multX = 1, divX = 1, multY = 1, divY = 1;
};

void apply(const Style& s) {
  graph::setTextStyle(s.font, graph::HorizDir, s.size);
  if (s.size == graph::kUserCharSize) graph::setUserCharSize(s.multX, s.divX, s.multY, s.divY);
}

void label(int x, int y, const std::string& text, int colour) {
  graph::setTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::setColour(colour);
  graph::outTextXY(x, y, text);
}

// Pixels per font unit of a stroked style, vertically, as the library scales it.
double unitsToPixels(const Style& s, const fonts::StrokeFont& f) {
  apply(s);
  return static_cast<double>(graph::textHeight("H")) / f.capHeight;
}

// The grid of the printable bytes (20h..FFh) in one style, `columns` to a row,
// as many pages as it takes.  A row of a stroked font shows the top of the
// capitals and the baseline as guides.
void drawGrid(Sheet& sheet, const Style& style, int columns, int cellWidth) {
  const bool stroked = style.font != graph::DefaultFont;
  int above = 0, capHeight = 8, below = 0;
  if (stroked) {
    const fonts::StrokeFont& f = style.font == graph::TriplexFont ? fonts::triplexFont() : fonts::smallFont();
    const double k = unitsToPixels(style, f);
    above = static_cast<int>(std::ceil((f.ascent - f.capHeight) * k));
    capHeight = static_cast<int>(std::lround(f.capHeight * k));
    below = static_cast<int>(std::ceil(f.descent * k));
  }
  const int pitch = above + capHeight + below + 4;
  const int left = 28;
  int byte = 0x20;
  bool first = true;
  while (byte < 0x100) {
    graph::clearDevice();
    int y = 2;
    label(4, y, std::string(style.title) + (first ? "" : " (continued)"), kTitle);
    y += 12;
    for (int c = 0; c < columns; ++c)
      label(left + c * cellWidth + cellWidth / 2 - 4, y, std::string(1, "0123456789ABCDEF"[c % 16]), kLabel);
    y += 12;
    while (byte < 0x100 && y + pitch <= ega::kHeight) {
      label(2, y + above, hex2(byte), kLabel);
      const int capTop = y + above;
      if (stroked) {
        graph::setColour(kGuide);
        graph::line(left, capTop, left + columns * cellWidth - 2, capTop);
        graph::line(left, capTop + capHeight, left + columns * cellWidth - 2, capTop + capHeight);
      }
      apply(style);
      graph::setTextJustify(graph::CenterText, graph::TopText);
      graph::setColour(kInk);
      for (int c = 0; c < columns && byte < 0x100; ++c, ++byte)
        graph::outTextXY(left + c * cellWidth + cellWidth / 2, capTop, std::string(1, static_cast<char>(byte)));
      y += pitch;
    }
    sheet.take(y);
    first = false;
  }
}

// Texts as the program sets them: palette captions in slots 40 pixels wide, the
// window texts, the title lines.
void drawSamples(Sheet& sheet) {
  graph::clearDevice();
  int y = 2;
  label(4, y, "Small font 4 in 40-pixel palette slots; key labels", kTitle);
  y += 14;
  const char* captions[] = {"Compile", "Redraw", "Show", "debug", "ON", "F9", "Alt-R", "^F9"};
  for (int i = 0; i < 8; ++i) {
    const int x = 4 + i * 44;
    graph::setColour(kGuide);
    graph::rectangle(x, y, x + 39, y + 27);
    graph::setColour(kInk);
    graph::setTextStyle(graph::SmallFont, graph::HorizDir, 4);
    graph::setTextJustify(graph::LeftText, graph::TopText);
    graph::outTextXY(x, y + 5, captions[i]);
  }
  y += 34;

  label(4, y, "Window text: small font, user scaling 120/100", kTitle);
  y += 14;
  const std::string window[] = {
      cp("Программа рисуется как диаграмма из символов, затем"),
      cp("превращается в текст на Паскале и компилируется."),
      cp("СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК, ДА ВЫПЕЙ ЧАЮ."),
      cp("съешь же ещё этих мягких французских булок, да выпей чаю. 0123456789"),
  };
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 4);
  graph::setUserCharSize(120, 100, 120, 100);
  graph::setTextJustify(graph::LeftText, graph::TopText);
  graph::setColour(kInk);
  for (const auto& line : window) {
    graph::outTextXY(8, y, line);
    y += graph::textHeight(line) + 4;
  }
  y += 4;

  label(4, y, "Triplex font, size 1", kTitle);
  y += 16;
  graph::setTextStyle(graph::TriplexFont, graph::HorizDir, 1);
  graph::setColour(kInk);
  graph::outTextXY(8, y, cp("Съешь же ещё этих мягких булок. Ёлка, ЙОД, ЩИТ."));
  y += graph::textHeight("X") + 10;

  label(4, y, "Title lines: small font 5 at 7/4 x 6/4; 4/1 x 10/1 (guide at x 320)", kTitle);
  y += 14;
  graph::setTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::setUserCharSize(7, 4, 6, 4);
  graph::setColour(2);
  graph::outTextXY(21, y, "The part of Korvane Computer");
  graph::outTextXY(20, y, "The part of Korvane Computer");
  y += graph::textHeight("T") + 8;
  graph::setUserCharSize(4, 1, 10, 1);
  graph::setColour(kGuide);
  graph::line(320, y, 320, y + graph::textHeight("T"));
  for (int i = 1; i <= 3; ++i) {
    graph::setColour(i < 3 ? 4 : 3);
    graph::outTextXY(20 - i, y, "TESSELLARIUM");
  }
  y += graph::textHeight("T") + 4;
  sheet.take(y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fontsheet OUT.png\n");
    return 2;
  }
  try {
    platform::powerOn();
    graph::registerDriver(graph::kEga);
    graph::registerFont(graph::SmallFont);
    graph::registerFont(graph::TriplexFont);
    graph::initGraph(graph::kEga, graph::kEgaHi, "");
    if (int r = graph::graphResult(); r != graph::grOk) throw std::runtime_error(graph::graphErrorMsg(r));

    Sheet sheet;
    drawGrid(sheet, {"Default 8 x 8 bitmap font", graph::DefaultFont, 1}, 32, 19);
    drawGrid(sheet, {"Small font (LITT), size 3", graph::SmallFont, 3}, 32, 19);
    drawGrid(sheet, {"Small font (LITT), size 4", graph::SmallFont, 4}, 32, 19);
    drawGrid(sheet, {"Small font (LITT), size 5", graph::SmallFont, 5}, 32, 19);
    drawGrid(sheet, {"Triplex font (TRIP), size 4", graph::TriplexFont, 4}, 16, 38);
    drawSamples(sheet);
    graph::closeGraph();
    writePng(argv[1], sheet);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontsheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
