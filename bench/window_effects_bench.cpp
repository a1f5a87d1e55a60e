// The window script's show and hide effects on a large window, in virtual time:
// every piece waits for a retrace, so the machine's clock runs on while the wall
// time is the copies' own work.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_machine.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "script/effects.h"
#include "script/window_script.h"

namespace {

// A window of twelve long lines in stretched letters, nearly as large as the
// window area of page 1 allows (175 rows).
struct LargeWindow {
  LargeWindow() {
    bench::startGraphics();
    ws.openSource(std::make_unique<velt::script::MemoryRecordSource>(""));
    for (int i = 0; i < 12; ++i) ws.lines.addString(cp("Большое окно: строка текста во всю ширину экрана"));
    ws.xsize = 2.4;
    ws.ysize = 1.3;
    ws.toneLow = 300;
    ws.toneHigh = 900;
    ws.renderWindow();
    ws.x = 8;
    ws.y = 40;
  }
  ~LargeWindow() {
    ws.lines.done();
    ws.commands.done();
  }
  velt::script::WindowScript ws;
};

using Effect = void (*)(velt::script::WindowScript&);

void run(benchmark::State& state, Effect show, Effect hide) {
  LargeWindow w;
  state.counters["width"] = w.ws.width;
  state.counters["height"] = w.ws.height;
  const platform::MachineTime start = platform::clock::peek();
  for (auto _ : state) {
    show(w.ws);
    hide(w.ws);
  }
  // Machine seconds per show and hide, for comparison with the wall time.
  state.counters["machine_s"] = benchmark::Counter(static_cast<double>(platform::clock::peek() - start) / 1e6 /
                                                   static_cast<double>(state.iterations()));
}

void showWindow(velt::script::WindowScript& w) { w.showWindow(); }
void hideWindow(velt::script::WindowScript& w) { w.hideWindow(); }

void ShowHide(benchmark::State& state) { run(state, showWindow, hideWindow); }
void ZigzagShowHide(benchmark::State& state) { run(state, velt::script::zigzagShow, velt::script::zigzagHide); }
void SpiralShowHide(benchmark::State& state) { run(state, velt::script::spiralShow, velt::script::spiralHide); }
BENCHMARK(ShowHide);
BENCHMARK(ZigzagShowHide);
BENCHMARK(SpiralShowHide);

}  // namespace
