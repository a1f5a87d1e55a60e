// The host's command line: the key list, the time of day, the snapshot specs.
#include "host/options.h"

#include <gtest/gtest.h>

#include "host/pc_keys.h"
#include "host/recording_kind.h"
#include "platform/cp866.h"

namespace {

using host::parseKeys;

// A key list as typed on the command line, with the strokes expected from it in the order written.
struct KeyCase {
  const char* text;
  std::vector<std::tuple<uint64_t, int, int>> expected;  // time (us), scan code, character
};

// Each entry is a time in seconds, a colon, and a key name or one character; times come out in
// microseconds, so 1.5 becomes 1'500'000. The word plus means the keypad key, scan code 0x4E,
// while the character + is the main row's key, 0x0D. Small and capital letters share a scan code
// and differ in the character alone.
TEST(KeysOption, NamesAndCharactersBecomePcStrokes) {
  const KeyCase cases[] = {
      {"0:space", {{0, 0x39, 32}}},
      {"1.5:esc", {{1'500'000, 0x01, 27}}},
      {"2:plus,2.25:minus", {{2'000'000, 0x4E, '+'}, {2'250'000, 0x4A, '-'}}},
      {"3:s,3:S", {{3'000'000, 0x1F, 's'}, {3'000'000, 0x1F, 'S'}}},
      // The Russian layout's letters on the S key, as code page 866 bytes.
      {"4:ы,4:Ы", {{4'000'000, 0x1F, 235}, {4'000'000, 0x1F, 155}}},
      // "," and ":" are keys too.
      {"5:,,6::", {{5'000'000, 0x33, ','}, {6'000'000, 0x27, ':'}}},
      {"7:+,7:-", {{7'000'000, 0x0D, '+'}, {7'000'000, 0x0C, '-'}}},
      {"0.001:enter", {{1000, 0x1C, 13}}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto keys = parseKeys(c.text, error);
    // Stops the test here on a refused list, since the lines below read through the result.
    ASSERT_TRUE(keys) << c.text << ": " << error;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(keys->size(), c.expected.size()) << c.text;
    for (size_t i = 0; i < keys->size(); ++i) {
      EXPECT_EQ((*keys)[i].time, std::get<0>(c.expected[i])) << c.text;
      EXPECT_EQ((*keys)[i].scanCode, std::get<1>(c.expected[i])) << c.text;
      EXPECT_EQ((*keys)[i].character, std::get<2>(c.expected[i])) << c.text;
      EXPECT_FALSE((*keys)[i].printScreen);
    }
  }
}

// The key still takes a place in the list, but is told apart by its flag, so code that feeds
// strokes to the program has to look at the flag first.
TEST(KeysOption, PrintScreenIsNoStroke) {
  std::string error;
  auto keys = parseKeys("1:prtsc", error);
  ASSERT_TRUE(keys);
  EXPECT_TRUE((*keys)[0].printScreen);
}

// One bad entry refuses the whole list, even when the entries before it are good, as in the
// trailing comma after 1:space. The euro sign fails because code page 866 has no such character.
TEST(KeysOption, MalformedListsAreRefused) {
  for (const char* text :
       {"", "space", "1:", "x:space", "-1:space", "1:space,", "1:spaces", "1:€", "1:space;2:esc", "1.2.3:esc"}) {
    std::string error;
    EXPECT_FALSE(parseKeys(text, error)) << text;
    // A refusal must also leave a message, as the caller has no other way to tell what was wrong.
    EXPECT_FALSE(error.empty()) << text;
  }
}

// The result is seconds since midnight, from 0 to 86399: 12:34:56 gives 43200 + 2040 + 56 = 45296.
// Midnight is a valid 0, so success has to be judged by whether there is a value, not by the
// number.
TEST(ClockOption, TimeOfDay) {
  std::string error;
  EXPECT_EQ(host::parseClock("00:00:00", error), 0u);
  EXPECT_EQ(host::parseClock("23:59:59", error), 86399u);
  EXPECT_EQ(host::parseClock("12:34:56", error), 12u * 3600 + 34 * 60 + 56);
  // Hours, minutes and seconds are each exactly two digits with nothing before or after, and
  // 24:00:00 is out of range rather than another midnight.
  for (const char* bad : {"24:00:00", "12:60:00", "1:02:03", "12:00", "12:00:00x", "ab:cd:ef", "+1:00:00"}) {
    EXPECT_FALSE(host::parseClock(bad, error)) << bad;
  }
}

// Parses the arguments as a program start would deliver them. The list is taken by value because
// the program's name is put in front, in the place of argv[0]; tests pass just what follows it.
// The exit code comes back through the last parameter.
std::optional<host::Options> parse(std::vector<const char*> args, int& code) {
  args.insert(args.begin(), "veltdemo");
  return host::parseOptions(static_cast<int>(args.size()), args.data(), code);
}

// A pattern may itself contain equals signs, so the split is at the last one: here the pattern
// ends in =1 and the file is shot%n.png. The %n stays in the name as written at this stage.
TEST(CommandLine, SnapshotSpecsKeepTheirFileAfterTheLastEquals) {
  int code = -1;
  auto o = parse({"--snap-on", "\"ev\":\"mode\",\"x\"=1=shot%n.png", "--snap-at", "2.5=b.txt", "--snap-at", "1=a.png",
                  "--keys", "3:esc", "--keys", "1:space"},
                 code);
  ASSERT_TRUE(o);
  ASSERT_EQ(o->snapOn.size(), 1u);
  EXPECT_EQ(o->snapOn[0].pattern, "\"ev\":\"mode\",\"x\"=1");
  EXPECT_EQ(o->snapOn[0].file, "shot%n.png");
  // Snapshots and keys are kept in time order, whatever order they were given in.
  ASSERT_EQ(o->snapAt.size(), 2u);
  EXPECT_EQ(o->snapAt[0].file, "a.png");
  // 2.5 seconds was given first but sorts behind 1 second.
  EXPECT_EQ(o->snapAt[1].time, 2'500'000u);
  // A repeated --keys adds to the list instead of replacing it, and the sort runs across both.
  ASSERT_EQ(o->keys.size(), 2u);
  EXPECT_EQ(o->keys[0].name, "space");
  EXPECT_EQ(o->keys[1].name, "esc");
}

// The ending of the file name decides the kind of recording, in capitals or small letters alike.
TEST(CommandLine, RecordingsAreChosenByTheirNames) {
  int code = -1;
  auto o = parse({"--record", "tour.MKV", "--record-size", "960x720", "--subtitles", "tour.srt", "--narrate"}, code);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->recordWidth, 960);
  EXPECT_EQ(o->recordHeight, 720);
  EXPECT_TRUE(o->narrate);
  // Without --record-size the picture is 1440 x 1080. The dot in the directory's name does not
  // disturb the ending.
  auto d = parse({"--record", "dir.v/tour.gif"}, code);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->recordWidth, 1440);
  EXPECT_EQ(d->recordHeight, 1080);
  EXPECT_EQ(host::recordingKindOf("tour.MKV"), host::RecordingKind::Matroska);
  // The one dot here belongs to the directory, so the file has no ending and no kind is found.
  EXPECT_EQ(host::recordingKindOf("dir.webm/tour"), std::nullopt);
}

TEST(CommandLine, MachineSettings) {
  int code = -1;
  auto o = parse({"--headless", "--seed", "77", "--clock", "23:59:50", "--heap", "65536"}, code);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->seed, 77u);
  // 23:59:50 is ten seconds short of 86400.
  EXPECT_EQ(o->startSecondOfDay, 86390u);
  EXPECT_EQ(o->heapBytes, 65536u);
  // Neither --dir nor --lang was given above, so these two are the defaults.
  EXPECT_EQ(o->dir, ".");
  EXPECT_EQ(o->lang, "ru");
  auto english = parse({"--lang", "en"}, code);
  ASSERT_TRUE(english);
  EXPECT_EQ(english->lang, "en");
}

TEST(CommandLine, ScalingIsSharpUnlessAskedOtherwise) {
  int code = -1;
  EXPECT_EQ(parse({}, code)->scaling, host::Scaling::Sharp);
  EXPECT_EQ(parse({"--scaling", "pixel"}, code)->scaling, host::Scaling::Pixel);
  EXPECT_EQ(parse({"--scaling", "smooth"}, code)->scaling, host::Scaling::Smooth);
}

// A bare number is a time, and the prefixes section: and scene: choose the other two forms. The
// kind says which of the time, number and scene fields to read.
TEST(CommandLine, StartAtTakesATimeASectionOrAScene) {
  int code = -1;
  auto o = parse({"--start-at", "12.5", "--speed", "0.25"}, code);
  ASSERT_TRUE(o && o->startAt);
  EXPECT_EQ(o->startAt->kind, host::SeekTarget::Kind::Time);
  EXPECT_EQ(o->startAt->time, 12'500'000u);
  // 0.25 is exact in binary, so comparing for equality holds. This speed is accepted, while 0.2 is
  // refused in the test below.
  EXPECT_EQ(o->speed, 0.25);
  o = parse({"--start-at", "section:17"}, code);
  ASSERT_TRUE(o && o->startAt);
  EXPECT_EQ(o->startAt->kind, host::SeekTarget::Kind::Section);
  EXPECT_EQ(o->startAt->number, 17);
  o = parse({"--start-at", "scene:compile-2"}, code);
  ASSERT_TRUE(o && o->startAt);
  EXPECT_EQ(o->startAt->kind, host::SeekTarget::Kind::Scene);
  EXPECT_EQ(o->startAt->scene, "compile-2");
}

// Every one of these command lines must give no options and exit code 2. Among them, --cache-dir
// followed by --dir shows that an option is not taken as another's value, EN that language names
// must be in small letters, and a.png.gif that the last ending of a snapshot file counts.
TEST(CommandLine, UsageErrorsEndWithTwo) {
  for (std::vector<const char*> args : std::vector<std::vector<const char*>>{{"--keys", "1:nokey"},
                                                                             {"--clock", "25:00:00"},
                                                                             {"--snap-at", "soon=a.png"},
                                                                             {"--snap-on", "=a.png"},
                                                                             {"--snap-at", "5=a.bmp"},
                                                                             {"--snap-at", "5=shots/"},
                                                                             {"--snap-on", "x=a.png.gif"},
                                                                             {"--scale", "0"},
                                                                             {"--scaling", "blurry"},
                                                                             {"--cache-dir", "--dir", "."},
                                                                             {"--dir", "/no/such/directory"},
                                                                             {"--record", "run.avi"},
                                                                             {"--subtitles", "run.txt"},
                                                                             {"--record-size", "1441x1080"},
                                                                             {"--record-size", "1440x"},
                                                                             {"--record-size", "100x100"},
                                                                             {"--lang", "de"},
                                                                             {"--lang", "EN"},
                                                                             {"--bogus"},
                                                                             {"--speed", "0.2"},
                                                                             {"--speed", "17"},
                                                                             {"--start-at", "soon"},
                                                                             {"--start-at", "section:0"},
                                                                             {"--start-at", "section:x"},
                                                                             {"--start-at", "scene:nowhere"},
                                                                             {"stray"}}) {
    // Starts at a value no case expects, so a 2 afterwards must have been set by the parser.
    int code = -1;
    // Both streams are caught so that the messages do not mix with the test report. They are
    // released before the next round, because GoogleTest allows one capture of a stream at a time.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(parse(args, code)) << args[0];
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << args[0];
  }
}

}  // namespace
