// The graphics library's primitives on the emulated EGA, and the byte-column
// page copies that bring windows on and off the screen.  Each figure is the wall
// time of one call (or one batch, as named) on the host.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "platform/cp866.h"
#include "platform/ega.h"
#include "platform/graph.h"
#include "script/page_copy.h"
#include "script/window_script.h"

namespace graph = platform::graph;

namespace {

void FullScreenBar(benchmark::State& state) {
  bench::startGraphics();
  graph::setFillStyle(static_cast<int>(state.range(0)), 9);
  state.SetLabel(state.range(0) == graph::SolidFill ? "solid" : "hatched");
  for (auto _ : state) graph::bar(0, 0, 639, 349);
  benchmark::DoNotOptimize(platform::ega::plane(0)[0]);
}
BENCHMARK(FullScreenBar)->Arg(graph::SolidFill)->Arg(graph::HatchFill);

// 1000 lines of every slope from a point near the centre.
void ThousandLines(benchmark::State& state) {
  bench::startGraphics();
  graph::setWriteMode(static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == graph::XorPut ? "xor" : "copy");
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      graph::setColour(i);
      const double a = i * 0.00628318;
      graph::line(320, 175, 320 + static_cast<int>(300 * std::cos(a)), 175 + static_cast<int>(170 * std::sin(a)));
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandLines)->Arg(graph::CopyPut)->Arg(graph::XorPut);

void CirclesAndEllipses(benchmark::State& state) {
  bench::startGraphics();
  for (auto _ : state) {
    for (int r = 10; r < 170; r += 10) graph::circle(320, 175, r);
    for (int r = 10; r < 300; r += 20) graph::ellipse(320, 175, 0, 360, r, 160 - r / 2);
    graph::fillEllipse(320, 175, 200, 120);
  }
}
BENCHMARK(CirclesAndEllipses);

// A 12-pointed star across most of the screen, filled with a pattern.
void FilledPolygon(benchmark::State& state) {
  bench::startGraphics();
  std::vector<graph::Point> star;
  for (int i = 0; i < 24; ++i) {
    const double a = i * 3.14159265 / 12;
    const double r = i % 2 ? 80 : 170;
    star.push_back({320 + static_cast<int>(r * 1.8 * std::cos(a)), 175 + static_cast<int>(r * std::sin(a))});
  }
  star.push_back(star.front());
  graph::setFillStyle(graph::LtSlashFill, 12);
  for (auto _ : state) graph::fillPoly(static_cast<int>(star.size()), star.data());
}
BENCHMARK(FilledPolygon);

// Twenty lines of 40 characters in each font: the bitmap font and the two
// stroked ones at the sizes the windows use.
void Text(benchmark::State& state) {
  bench::startGraphics();
  const auto font = static_cast<int>(state.range(0));
  graph::setTextStyle(font, graph::HorizDir, font == graph::DefaultFont ? 1 : 4);
  state.SetLabel(font == graph::DefaultFont ? "bitmap 8x8"
                 : font == graph::SmallFont ? "small, size 4"
                                            : "triplex, size 4");
  const std::string line = cp("Окна, меню и диалоги: схема программы 12");
  for (auto _ : state) {
    for (int row = 0; row < 20; ++row) {
      graph::setColour(row);
      graph::outTextXY(4, row * 17, line);
    }
  }
  state.SetItemsProcessed(state.iterations() * 20 * static_cast<int64_t>(line.size()));
}
BENCHMARK(Text)->Arg(graph::DefaultFont)->Arg(graph::SmallFont)->Arg(graph::TriplexFont);

// A 320 x 175 image: read from the screen, and put back at a byte-aligned and
// at a shifted position in every mode.
void ImageCapture(benchmark::State& state) {
  bench::startGraphics();
  std::vector<uint8_t> buffer(graph::imageSize(0, 0, 319, 174));
  for (auto _ : state) graph::getImage(100, 50, 419, 224, buffer.data());
  benchmark::DoNotOptimize(buffer.data());
}
BENCHMARK(ImageCapture);

void ImagePut(benchmark::State& state) {
  bench::startGraphics();
  std::vector<uint8_t> buffer(graph::imageSize(0, 0, 319, 174));
  graph::getImage(100, 50, 419, 224, buffer.data());
  const int x = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  state.SetLabel(std::string(x % 8 ? "shifted, " : "byte-aligned, ") + (mode == graph::CopyPut  ? "copy"
                                                                        : mode == graph::XorPut ? "xor"
                                                                                                : "not"));
  for (auto _ : state) graph::putImage(x, 120, buffer.data(), mode);
}
BENCHMARK(ImagePut)->ArgsProduct({{200, 203}, {graph::CopyPut, graph::XorPut, graph::NotPut}});

// The whole 640 x 175 window area of page 1 onto page 0 and back, through the
// latches, one byte column (all four planes) at a time.
void PageCopyFromPage(benchmark::State& state) {
  bench::startGraphics();
  for (auto _ : state) {
    setPageOrigin(0, 0, velt::script::PageArea::Window);
    velt::script::copyFromPage(0, 100, 80, 174);
  }
}
BENCHMARK(PageCopyFromPage);

void PageCopySaveToPage(benchmark::State& state) {
  bench::startGraphics();
  for (auto _ : state) {
    setPageOrigin(0, velt::script::kSavedAreaRow, velt::script::PageArea::Saved);
    velt::script::saveToPage(0, 100, 80, 174);
  }
}
BENCHMARK(PageCopySaveToPage);

}  // namespace
