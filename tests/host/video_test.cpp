// Video recordings read back with FFmpeg's libraries: their streams, length,
// picture against the snapshot of the same moment, and sound against the
// trace's tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "host_test_support.h"
#include "png_picture.h"
#include "video_decoding.h"

namespace {

using namespace hosttest;

ProcessResult runTour(const ScratchDir& dir, std::vector<std::string> args) {
  fs::create_directories(dir.path() / "dos");
  std::vector<std::string> all = {"--headless", "--seed",           "7", "--dir", dir.file("dos"),
                                  "--trace",    dir.file("t.jsonl")};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess(VELT_BINARY_DIR "/veltdemo", all);
}

const StreamInfo* streamOf(const std::vector<StreamInfo>& streams, AVMediaType type) {
  for (const auto& s : streams) {
    if (s.type == type) return &s;
  }
  return nullptr;
}

double endOf(const std::vector<nlohmann::json>& trace) { return eventsOf(trace, "exit").at(0)["t"]; }

// The root mean square of the sound from `from` to `to` seconds.
double loudness(const std::vector<float>& sound, int rate, double from, double to) {
  const size_t a = static_cast<size_t>(from * rate), b = std::min(sound.size(), static_cast<size_t>(to * rate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += sound[i] * sound[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

// The first moment after `from` that the sound is louder than a whisper.
double soundStartsAfter(const std::vector<float>& sound, int rate, double from) {
  for (size_t i = static_cast<size_t>(std::max(0.0, from) * rate); i < sound.size(); ++i) {
    if (std::fabs(sound[i]) > 0.05f) return static_cast<double>(i) / rate;
  }
  return 1e9;
}

// The first 101 seconds of the tour as MP4, with subtitles: the picture at 100 s
// against its snapshot, the length, and sound and picture in step with the
// trace's tones.
TEST(VideoRecording, AnMp4ShowsWhatTheSnapshotShowsAndSoundsWithItsPictures) {
  ScratchDir dir;
  const ProcessResult run = runTour(dir, {"--keys", "101:esc", "--record", dir.file("v.mp4"), "--subtitles",
                                          dir.file("v.vtt"), "--snap-at", "100=" + dir.file("at100.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("recording written to " + dir.file("v.mp4") + " (101.0 s, 1440x1080)"), std::string::npos)
      << run.err;
  const auto trace = readTrace(dir.file("t.jsonl"));

  VideoFile video(dir.file("v.mp4"));
  ASSERT_TRUE(video.ok());
  const auto streams = video.streams();
  const StreamInfo* picture = streamOf(streams, AVMEDIA_TYPE_VIDEO);
  const StreamInfo* sound = streamOf(streams, AVMEDIA_TYPE_AUDIO);
  const StreamInfo* text = streamOf(streams, AVMEDIA_TYPE_SUBTITLE);
  ASSERT_TRUE(picture && sound && text);
  EXPECT_EQ(picture->codec, "h264");
  EXPECT_EQ(picture->width, 1440);
  EXPECT_EQ(picture->height, 1080);
  EXPECT_EQ(sound->codec, "aac");
  EXPECT_EQ(sound->sampleRate, 48000);
  EXPECT_EQ(text->codec, "mov_text");
  EXPECT_NEAR(video.seconds(), endOf(trace), 0.1);
  EXPECT_NEAR(picture->seconds, endOf(trace), 0.1);

  // The picture at 100 s scaled back to the screen: each screen pixel's middle,
  // to the nearest of the snapshot's colours, matches the snapshot there or in
  // its 3 x 3 neighbourhood (4:2:0 colour smears one-pixel lines).
  std::vector<double> frameTimes;
  const DecodedPicture at100 = video.pictureAt(100.0, &frameTimes);
  const Picture snap = readPng(dir.file("at100.png"));
  ASSERT_EQ(snap.width, 640);
  ASSERT_GT(at100.seconds, 99.0);
  std::set<uint32_t> paletteSet(snap.rgb.begin(), snap.rgb.end());
  const std::vector<uint32_t> palette(paletteSet.begin(), paletteSet.end());
  ASSERT_LE(palette.size(), 16u);
  auto nearest = [&](uint32_t c) {
    auto distance = [&](uint32_t p) {
      const int dr = int(c >> 16) - int(p >> 16), dg = int(c >> 8 & 255) - int(p >> 8 & 255),
                db = int(c & 255) - int(p & 255);
      return dr * dr + dg * dg + db * db;
    };
    return *std::min_element(palette.begin(), palette.end(),
                             [&](uint32_t a, uint32_t b) { return distance(a) < distance(b); });
  };
  int matching = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint32_t seen = nearest(at100.at((2 * x + 1) * 1440 / 1280, (2 * y + 1) * 1080 / 700));
      bool match = false;
      for (int dy = -1; dy <= 1 && !match; ++dy)
        for (int dx = -1; dx <= 1 && !match; ++dx)
          match = snap.at(std::clamp(x + dx, 0, 639), std::clamp(y + dy, 0, 349)) == seen;
      matching += match;
    }
  }
  EXPECT_GE(matching, 0.97 * 640 * 350);

  // Sound and picture both keep machine time: every run of tones after a
  // silence is heard from its first tone and ends with its silence within
  // 20 ms, and every window an effect brought has its frame within 20 ms.
  int rate = 0;
  const std::vector<float> samples = video.sound(rate);
  ASSERT_EQ(rate, 48000);
  double quietSince = 0, toneSince = -1;
  int onsets = 0, ends = 0, windows = 0;
  for (const auto& e : trace) {
    const double t = e["t"];
    if (t > 100) break;
    if (e["ev"] == "tone" && toneSince < 0) {
      toneSince = t;
      if (t - quietSince > 0.2) {
        ++onsets;
        EXPECT_NEAR(soundStartsAfter(samples, rate, t - 0.1), t, 0.02) << "tones from " << t;
      }
    } else if (e["ev"] == "silence" && toneSince >= 0) {
      if (t - toneSince > 0.1) {
        ++ends;
        EXPECT_LT(loudness(samples, rate, t + 0.02, t + 0.04), 0.01) << "silence at " << t;
        EXPECT_GT(loudness(samples, rate, t - 0.04, t - 0.02), 0.05) << "silence at " << t;
      }
      toneSince = -1;
      quietSince = t;
    } else if (e["ev"] == "window" && (e["op"] == "spiralshow" || e["op"] == "zigzagshow")) {
      ++windows;
      auto frame = std::lower_bound(frameTimes.begin(), frameTimes.end(), t - 0.0015);
      ASSERT_NE(frame, frameTimes.end());
      EXPECT_LE(*frame - t, 0.02) << "window at " << t;
    }
  }
  EXPECT_GT(windows, 5);
  EXPECT_GE(ends, 2);
  EXPECT_GE(onsets, 2);
}

// A WebM with its sound switched off by "S", at a size of its own, and its
// subtitle track.
TEST(VideoRecording, AWebmIsSilentAfterSAndCarriesTheSubtitles) {
  ScratchDir dir;
  const ProcessResult run = runTour(dir, {"--keys", "12:s,20:esc", "--record", dir.file("v.webm"), "--record-size",
                                          "640x480", "--subtitles", dir.file("v.vtt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto trace = readTrace(dir.file("t.jsonl"));
  VideoFile video(dir.file("v.webm"));
  ASSERT_TRUE(video.ok());
  const auto streams = video.streams();
  ASSERT_EQ(streams.size(), 3u);
  const StreamInfo* picture = streamOf(streams, AVMEDIA_TYPE_VIDEO);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->codec, "vp9");
  EXPECT_EQ(picture->width, 640);
  EXPECT_EQ(picture->height, 480);
  // 640 x 480 is the monitor's 4:3 too: square pixels.
  EXPECT_TRUE(picture->aspect.num == 0 || av_cmp_q(picture->aspect, AVRational{1, 1}) == 0);
  EXPECT_EQ(streamOf(streams, AVMEDIA_TYPE_AUDIO)->codec, "opus");
  EXPECT_EQ(streamOf(streams, AVMEDIA_TYPE_SUBTITLE)->codec, "webvtt");
  // One subtitle packet for every cue of the file.
  const std::string vtt = readFile(dir.file("v.vtt"));
  size_t cues = 0;
  for (size_t at = vtt.find(" --> "); at != std::string::npos; at = vtt.find(" --> ", at + 1)) ++cues;
  EXPECT_GT(cues, 2u);
  EXPECT_EQ(video.packets(AVMEDIA_TYPE_SUBTITLE), static_cast<int>(cues));
  EXPECT_NEAR(video.seconds(), endOf(trace), 0.1);

  int rate = 0;
  const std::vector<float> samples = video.sound(rate);
  // The spiral's tones at 0.16..0.43 s and 9.32..9.63 s, nothing after S, while
  // the effects go on.
  EXPECT_GT(loudness(samples, rate, 0.17, 0.42), 0.1);
  EXPECT_GT(loudness(samples, rate, 9.33, 9.6), 0.1);
  EXPECT_LT(loudness(samples, rate, 1.0, 9.0), 0.01);
  EXPECT_LT(loudness(samples, rate, 12.05, 19.9), 0.01);
  EXPECT_EQ(eventsOf(trace, "tone").back()["t"].get<double>() < 12.0, true);
}

// A run started at 100 s: the stretch before passes unseen, and the video and
// its cues begin where the viewer's run begins.
TEST(VideoRecording, ARunStartedLaterIsRecordedFromWhereItStarts) {
  ScratchDir dir;
  const ProcessResult run = runTour(dir, {"--start-at", "100", "--keys", "110:esc", "--record", dir.file("v.mkv"),
                                          "--record-size", "720x540", "--subtitles", dir.file("v.srt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("(10.0 s, 720x540)"), std::string::npos) << run.err;
  VideoFile video(dir.file("v.mkv"));
  ASSERT_TRUE(video.ok());
  EXPECT_NEAR(video.seconds(), 10.0, 0.1);
  EXPECT_EQ(streamOf(video.streams(), AVMEDIA_TYPE_SUBTITLE)->codec, "subrip");
  const std::string srt = readFile(dir.file("v.srt"));
  EXPECT_EQ(srt.rfind("1\n00:00:0", 0), 0u) << srt;
}

TEST(VideoRecording, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  ScratchDir dir;
  const ProcessResult run = runTour(dir, {"--record", dir.file("no/such/dir/v.mkv")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("v.mkv"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir.file("t.jsonl")) && fs::file_size(dir.file("t.jsonl")) > 0);
}

}  // namespace
