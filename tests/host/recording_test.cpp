// What the headless host writes: the trace file, snapshots at times and on trace
// lines, the GIF recording and the WAV sound.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "host/options.h"
#include "host/run.h"
#include "host_test_support.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/speaker.h"
#include "platform/trace.h"
#include "png_picture.h"

namespace {

using namespace hosttest;
namespace graph = platform::graph;
namespace clk = platform::clock;

// A short program: a yellow bar on blue for a second, a palette change, then the
// text screen with a line of Russian text, marked twice in the trace.
void pictureProgram() {
  graph::initGraph(graph::kEga, graph::kEgaHi, "");
  graph::setFillStyle(graph::SolidFill, 1);
  graph::bar(0, 0, 639, 349);
  graph::setFillStyle(graph::SolidFill, 14);
  graph::bar(100, 100, 199, 149);
  clk::waitUntil(1'000'000);
  graph::setPalette(1, 0x04);  // the background turns red
  clk::waitUntil(1'500'000);
  graph::closeGraph();
  platform::dos::writeConsoleLine(cp("Привет, мир"));
  platform::trace::Event("marker").emit();
  clk::waitUntil(2'000'000);
  platform::trace::Event("marker").emit();
}

TEST(Snapshots, AtTimesAndOnTraceLines) {
  ScratchDir dir;
  host::Options o;
  o.headless = true;
  o.dir = dir.path().string();
  o.traceFile = dir.file("t.jsonl");
  o.snapAt = {{500'000, dir.file("bar.png")}, {1'200'000, dir.file("red.png")}, {9'000'000, dir.file("never.png")}};
  o.snapOn = {{"\"ev\":\"marker\"", dir.file("m%n.txt")}, {"\"ev\":\"marker\"", dir.file("first.png")}};
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::runHosted(o, {}, pictureProgram), 0);
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();

  const Picture bar = readPng(dir.file("bar.png"));
  ASSERT_EQ(bar.width, 640);
  ASSERT_EQ(bar.height, 350);
  EXPECT_EQ(bar.at(150, 125), 0xFFFF55u);  // yellow through the default palette
  EXPECT_EQ(bar.at(100, 100), 0xFFFF55u);
  EXPECT_EQ(bar.at(99, 100), 0x0000AAu);
  EXPECT_EQ(bar.at(200, 149), 0x0000AAu);
  EXPECT_EQ(readPng(dir.file("red.png")).at(10, 10), 0xAA0000u);

  // Every match with %n, numbered from 1; without it only the first.
  const std::string text = readFile(dir.file("m1.txt"));
  EXPECT_EQ(text.substr(0, text.find('\n')), "Привет, мир");
  EXPECT_EQ(countLines(text), 25);
  EXPECT_TRUE(fs::exists(dir.file("m2.txt")));
  EXPECT_FALSE(fs::exists(dir.file("m3.txt")));
  // The text screen as a picture: light grey glyphs on black in the top row.
  const Picture first = readPng(dir.file("first.png"));
  ASSERT_EQ(first.width, 640);
  int lit = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 88; ++x) lit += first.at(x, y) == 0xAAAAAAu;
  EXPECT_GT(lit, 50);
  // A snapshot that was never due is named, not written.
  EXPECT_FALSE(fs::exists(dir.file("never.png")));
  EXPECT_NE(err.find("never.png"), std::string::npos) << err;
}

TEST(TraceFile, EveryLineIsAnObjectWithTimeAndEvent) {
  ScratchDir dir;
  host::Options o;
  o.headless = true;
  o.dir = dir.path().string();
  o.traceFile = dir.file("t.jsonl");
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::runHosted(o, {}, pictureProgram), 0);
  testing::internal::GetCapturedStdout();
  auto trace = readTrace(o.traceFile);
  ASSERT_GE(trace.size(), 4u);
  double last = 0;
  for (const auto& e : trace) {
    ASSERT_TRUE(e.is_object());
    ASSERT_TRUE(e["t"].is_number());
    ASSERT_TRUE(e["ev"].is_string());
    const double t = e["t"].get<double>();
    EXPECT_GE(t, last);
    EXPECT_DOUBLE_EQ(std::round(t * 1000) / 1000, t);  // three decimals
    last = t;
  }
  EXPECT_EQ(trace.front()["ev"], "start");
  EXPECT_EQ(trace.back()["ev"], "exit");
  EXPECT_DOUBLE_EQ(trace.back()["t"].get<double>(), 2.0);
}

TEST(Recording, GifHoldsTheChangedFramesWithTheirTrueDelays) {
  ScratchDir dir;
  host::Options o;
  o.headless = true;
  o.dir = dir.path().string();
  o.recordFile = dir.file("run.gif");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::runHosted(o, {},
                            [] {
                              graph::initGraph(graph::kEga, graph::kEgaHi, "");
                              // A bar that grows every 10 ms for half a second: faster than the frames.
                              for (int i = 0; i < 50; ++i) {
                                graph::setFillStyle(graph::SolidFill, 14);
                                graph::bar(0, 0, i * 4, 10);
                                clk::waitUntil((i + 1) * 10'000ull);
                              }
                              clk::waitUntil(3'000'000);  // a long still picture: no frames
                              graph::closeGraph();
                            }),
            0);
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("recording written to " + o.recordFile), std::string::npos) << err;

  int error = 0;
  GifFileType* gif = DGifOpenFileName(o.recordFile.c_str(), &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->SWidth, 640);
  EXPECT_EQ(gif->SHeight, 350);
  // At most one frame per 20 ms of the growing bar, plus the start and the end.
  EXPECT_GE(gif->ImageCount, 10);
  EXPECT_LE(gif->ImageCount, 30);
  int total = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock gcb;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
    if (i + 1 < gif->ImageCount) total += gcb.DelayTime;
    // Later frames carry only the rectangle that changed.
    if (i > 1 && i + 1 < gif->ImageCount) {
      EXPECT_LE(gif->SavedImages[i].ImageDesc.Height, 11);
    }
  }
  // The delays add up to the time until the last change (the text mode at 3 s).
  EXPECT_EQ(total, 300);
  DGifCloseFile(gif, &error);
}

std::vector<int16_t> readWavSamples(const std::string& file, std::string& header) {
  const std::string bytes = readFile(file);
  header = bytes.substr(0, 44);
  std::vector<int16_t> samples((bytes.size() - 44) / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

TEST(Recording, WavHoldsTheSpeakersSquareWave) {
  ScratchDir dir;
  host::Options o;
  o.headless = true;
  o.dir = dir.path().string();
  o.audioFile = dir.file("run.wav");
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::runHosted(o, {},
                            [] {
                              clk::waitUntil(100'000);
                              platform::speaker::sound(1000);
                              clk::waitUntil(600'000);
                              platform::speaker::noSound();
                              clk::waitUntil(1'000'000);
                            }),
            0);
  testing::internal::GetCapturedStderr();
  std::string header;
  auto samples = readWavSamples(o.audioFile, header);
  ASSERT_EQ(header.substr(0, 4), "RIFF");
  ASSERT_EQ(header.substr(8, 8), "WAVEfmt ");
  uint32_t dataBytes = 0;
  std::memcpy(&dataBytes, header.data() + 40, 4);
  EXPECT_EQ(dataBytes, samples.size() * 2);
  EXPECT_NEAR(static_cast<double>(samples.size()), 1.005 * 44100, 2);
  auto window = [&](double from, double to) {
    return std::vector<int16_t>(samples.begin() + static_cast<long>(from * 44100),
                                samples.begin() + static_cast<long>(to * 44100));
  };
  // Silence before the tone; 1000 Hz is 2000 sign changes a second; silence after.
  for (int16_t s : window(0.0, 0.099)) ASSERT_EQ(s, 0);
  int changes = 0, peak = 0;
  auto tone = window(0.15, 0.55);
  for (size_t i = 1; i < tone.size(); ++i) {
    changes += (tone[i - 1] < 0) != (tone[i] < 0);
    peak = std::max(peak, std::abs(static_cast<int>(tone[i])));
  }
  EXPECT_NEAR(changes, 800, 4);
  EXPECT_GT(peak, 6000);   // clearly audible
  EXPECT_LT(peak, 16000);  // and not at full scale
  for (int16_t s : window(0.61, 1.0)) ASSERT_EQ(s, 0);
}

TEST(Recording, UnwritableOutputIsRefusedBeforeTheRun) {
  host::Options o;
  o.headless = true;
  o.traceFile = "/no/such/directory/t.jsonl";
  bool ran = false;
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::runHosted(o, {}, [&] { ran = true; }), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("/no/such/directory/t.jsonl"), std::string::npos);
  EXPECT_FALSE(ran);
}

}  // namespace
