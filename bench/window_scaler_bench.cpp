// The window's enlargement on the CPU: a whole frame (a palette change, a new
// screen) and the small rectangle of a pointer step, for each scaling at the
// window sizes of one and two units of scale.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "host/screen_image.h"
#include "host/window_scaler.h"

namespace {

using host::Scaling;

std::vector<uint32_t> picture() {
  std::mt19937 random(1);
  std::vector<uint32_t> p(host::kScreenWidth * host::kScreenHeight);
  for (auto& v : p) v = 0xFF000000u | (random() % 16) * 0x111111u;
  return p;
}

void Scale(benchmark::State& state) {
  const auto scaling = static_cast<Scaling>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = w * 3 / 4;
  const bool whole = state.range(2) != 0;
  host::WindowScaler s;
  s.configure(scaling, w, h);
  const auto source = picture();
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  const host::PixelRect region = whole ? host::PixelRect{0, 0, w, h} : s.outputOf({300, 160, 16, 16});
  for (auto _ : state) {
    s.scale(source.data(), region, out.data(), w);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Scale)
    ->ArgNames({"scaling", "width", "whole"})
    ->ArgsProduct({{static_cast<int>(Scaling::Sharp), static_cast<int>(Scaling::Smooth)}, {640, 1280}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

void ChangedRect(benchmark::State& state) {
  std::vector<uint8_t> a(host::kScreenWidth * host::kScreenHeight, 1), b = a;
  b[170 * host::kScreenWidth + 310] = 2;
  for (auto _ : state) benchmark::DoNotOptimize(host::changedRect(a, b));
}
BENCHMARK(ChangedRect)->Unit(benchmark::kMicrosecond);

}  // namespace
