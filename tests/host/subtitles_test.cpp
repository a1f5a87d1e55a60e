// Subtitles: cues from trace lines, the two file formats, and the whole tour's
// file against its trace.
#include "host/subtitles.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "host_test_support.h"

namespace {

using namespace hosttest;

// The text is pasted into the JSON as it stands, so it must hold no quote or backslash that isn't
// already a JSON escape. The window gets exactly one line.
std::string window(const char* op, const char* text) {
  return std::string(R"({"ev":"window","op":")") + op + R"(","text":[")" + text + R"("]})";
}

// Times are in microseconds. Cues are expected in order of their start, not of their end: the
// status text that ends at 5.5 s comes before the notice that ends at 6 s, and the window that
// ends at 5 s comes after both.
TEST(Subtitles, CuesLastWhileTheirTextIsOnTheScreen) {
  host::CueCollector c;
  c.take(window("zigzagshow", "Первое"), 1'000'000);
  c.take(window("move", "Первое"), 2'000'000);  // still the same window
  c.take(R"({"ev":"status","text":"A\u0001B"})", 2'500'000);
  c.take(window("zigzaghide", "Первое"), 3'000'000);
  // The blanks around the notice's text are not part of the expected cue.
  c.take(R"({"ev":"notice","op":"show","text":" Линкование "})", 3'500'000);
  c.take(window("show", "Второе"), 4'000'000);
  c.take(window("show", "Третье"), 5'000'000);  // the second was left on the screen
  c.take(R"({"ev":"status","text":""})", 5'500'000);
  c.take(R"({"ev":"notice","op":"hide","text":" Линкование "})", 6'000'000);
  c.take(R"({"ev":"status","text":"X"})", 6'000'000);
  c.take(R"({"ev":"status","text":"Y"})", 6'000'000);  // X was never seen
  // The third window and the status "Y" are still shown here, so finishing is what gives them
  // their end, 7 s.
  c.finish(7'000'000);
  const std::vector<host::Cue> cues = c.all();
  ASSERT_EQ(cues.size(), 6u);
  auto is = [&](size_t i, uint64_t start, uint64_t end, std::vector<std::string> lines) {
    EXPECT_EQ(cues[i].start, start) << i;
    EXPECT_EQ(cues[i].end, end) << i;
    EXPECT_EQ(cues[i].lines, lines) << i;
  };
  is(0, 1'000'000, 3'000'000, {"Первое"});
  is(1, 2'500'000, 5'500'000, {"A", "B"});
  is(2, 3'500'000, 6'000'000, {"Линкование"});
  is(3, 4'000'000, 5'000'000, {"Второе"});
  is(4, 5'000'000, 7'000'000, {"Третье"});
  is(5, 6'000'000, 7'000'000, {"Y"});
}

TEST(Subtitles, ReadyCuesComeInOrderOfStartWhileOthersAreStillShown) {
  host::CueCollector c;
  c.take(R"({"ev":"status","text":"long"})", 1'000);
  c.take(window("show", "a"), 2'000);
  c.take(window("hide", "a"), 3'000);
  // The window is done, but the status text began earlier and is still shown.
  EXPECT_TRUE(c.takeReady().empty());
  // Clearing the status ends "long" at 4'000 and releases both cues. "long" comes first because it
  // began at 1'000, although "a" was over earlier.
  c.take(R"({"ev":"status","text":""})", 4'000);
  c.take(window("show", "b"), 5'000);
  std::vector<host::Cue> ready = c.takeReady();
  ASSERT_EQ(ready.size(), 2u);
  EXPECT_EQ(ready[0].lines[0], "long");
  EXPECT_EQ(ready[1].lines[0], "a");
  c.finish(6'000);
  ready = c.takeReady();
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].lines[0], "b");
  // Cues already handed out by takeReady stay in the full list.
  EXPECT_EQ(c.all().size(), 3u);
}

TEST(Subtitles, OverlappingCuesFlattenIntoOnesThatShareTheScreen) {
  host::CueFlattener f;
  // A window from 1 to 5 s, a status text from 2 to 3 s, another window from 6 s.
  std::vector<host::Cue> out = f.add({{1'000, 5'000, {"W"}}, {2'000, 3'000, {"S"}}});
  // What each call gives back is joined and only the sum is checked, so the test doesn't fix when
  // a piece comes out.
  std::vector<host::Cue> rest = f.add({{6'000, 7'000, {"V"}}});
  out.insert(out.end(), rest.begin(), rest.end());
  rest = f.finish();
  out.insert(out.end(), rest.begin(), rest.end());
  ASSERT_EQ(out.size(), 4u);
  // Each start or end cuts the timeline: the window is split at 2'000 and 3'000, and the middle
  // piece carries both texts, the earlier cue's first. Nothing fills the gap from 5'000 to 6'000.
  const std::vector<std::tuple<uint64_t, uint64_t, std::vector<std::string>>> expected = {
      {1'000, 2'000, {"W"}}, {2'000, 3'000, {"W", "S"}}, {3'000, 5'000, {"W"}}, {6'000, 7'000, {"V"}}};
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(std::tie(out[i].start, out[i].end, out[i].lines), expected[i]) << i;
  }
}

TEST(Subtitles, WebVttAndSubRipText) {
  // 61'234'500 is 61.2345 s, which rounds up to 01.235; 3'723 s is 1 h 2 min 3 s. Only WebVTT
  // escapes the markup characters, and only SubRip puts a comma before the milliseconds.
  const std::vector<host::Cue> cues = {{61'234'500, 3'723'000'000, {"<Enter> - конфигурирование", "a & b"}}};
  EXPECT_EQ(host::formatSubtitles(cues, host::SubtitleFormat::WebVtt),
            "WEBVTT\n\n1\n00:01:01.235 --> 01:02:03.000\n&lt;Enter&gt; - конфигурирование\na &amp; b\n\n");
  EXPECT_EQ(host::formatSubtitles(cues, host::SubtitleFormat::SubRip),
            "1\n00:01:01,235 --> 01:02:03,000\n<Enter> - конфигурирование\na & b\n\n");
  // The format follows the last extension, whatever its case.
  EXPECT_EQ(host::subtitleFormatOf("a.VTT"), host::SubtitleFormat::WebVtt);
  EXPECT_EQ(host::subtitleFormatOf("a.vtt.txt"), std::nullopt);
}

// Takes a WebVTT stamp, with a point before the milliseconds: "01:02:03.500" gives 3723.5. The
// caller matches the stamp against a pattern first, so all four fields are there.
double seconds(const std::string& stamp) {
  int h = 0, m = 0, s = 0, ms = 0;
  std::sscanf(stamp.c_str(), "%d:%d:%d.%d", &h, &m, &s, &ms);
  return h * 3600 + m * 60 + s + ms / 1000.0;
}

TEST(Subtitles, TheToursFileHasACueForEveryWindowShown) {
  ScratchDir dir;
  // The program runs in a subdirectory, apart from the trace and the subtitles.
  fs::create_directory(dir.path() / "dos");
  const ProcessResult run =
      runProcess(VELT_BINARY_DIR "/veltdemo", {"--headless", "--seed", "7", "--dir", dir.file("dos"), "--trace",
                                               dir.file("t.jsonl"), "--subtitles", dir.file("tour.vtt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string vtt = readFile(dir.file("tour.vtt"));
  ASSERT_EQ(vtt.rfind("WEBVTT\n\n", 0), 0u);

  struct Parsed {
    double start, end;
    std::string text;
  };
  std::vector<Parsed> cues;
  // Skips the 8 characters of the header just checked.
  std::istringstream in(vtt.substr(8));
  std::string number, timing, line;
  const std::regex timingLine(R"((\d\d:\d\d:\d\d\.\d\d\d) --> (\d\d:\d\d:\d\d\.\d\d\d))");
  // Each pass reads one cue: its number, its timing, then text lines up to the blank line that
  // closes it.
  while (std::getline(in, number)) {
    ASSERT_TRUE(std::getline(in, timing));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(timing, m, timingLine)) << timing;
    Parsed cue{seconds(m[1]), seconds(m[2]), ""};
    EXPECT_LT(cue.start, cue.end) << timing;
    while (std::getline(in, line) && !line.empty()) cue.text += line + "\n";
    EXPECT_FALSE(cue.text.empty()) << number;
    if (!cues.empty()) {
      EXPECT_LE(cues.back().start, cue.start) << number;
    }
    cues.push_back(cue);
  }

  // Every window that appeared has the cue of its text, from the moment it
  // appeared; the windows' cues do not overlap.
  double lastWindowEnd = 0;
  size_t windows = 0;
  for (const auto& e : readTrace(dir.file("t.jsonl"))) {
    if (e["ev"] != "window") continue;
    const std::string op = e["op"];
    // Only these operations put up a new window; a move or a hide starts no cue.
    if (op != "show" && op != "zigzagshow" && op != "spiralshow") continue;
    ++windows;
    const double t = e["t"];
    // Stamps hold whole milliseconds while the trace's time may be finer, so the match allows 1.5
    // ms.
    auto cue = std::find_if(cues.begin(), cues.end(), [&](const Parsed& c) { return std::abs(c.start - t) < 0.0015; });
    ASSERT_NE(cue, cues.end()) << "no cue at " << t;
    const std::string first = e["text"][0];
    // Cue lines lose their leading blanks, so the window's first line is stripped the same way
    // before comparing. It must hold something other than blanks, or substr would throw.
    EXPECT_EQ(cue->text.substr(0, cue->text.find('\n')), first.substr(first.find_first_not_of(' ')));
    EXPECT_GE(cue->start, lastWindowEnd - 1e-9);
    lastWindowEnd = cue->end;
  }
  // Keeps the loop from passing on a trace with few windows or none.
  EXPECT_GT(windows, 30u);
  EXPECT_NE(run.err.find("subtitles written to"), std::string::npos);
}

}  // namespace
