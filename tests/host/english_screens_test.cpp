// The English edition's own texts on the screens: the whole tour in English shows
// no Cyrillic letter in its trace or on its text screens, where the original
// shows Russian in the same places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_test_support.h"

namespace {

using namespace hosttest;
using nlohmann::json;

// Code points U+0400..U+04FF are two bytes in UTF-8 with a lead byte D0..D3.
bool hasCyrillic(const std::string& utf8) {
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]), next = static_cast<unsigned char>(utf8[i + 1]);
    if (lead >= 0xD0 && lead <= 0xD3 && (next & 0xC0) == 0x80) return true;
  }
  return false;
}

// Every text of an event (its strings, and strings in its lists) that has a
// Cyrillic letter.
void cyrillicTexts(const json& value, std::vector<std::string>& found) {
  if (value.is_string()) {
    if (hasCyrillic(value.get<std::string>())) found.push_back(value.get<std::string>());
  } else if (value.is_array() || value.is_object()) {
    for (const auto& v : value) cyrillicTexts(v, found);
  }
}

// One whole tour of an edition with the text screen written at each debugger
// stop (the program's output so far) and at the end of each run of the program
// (its last line too).
struct EditionScreens {
  explicit EditionScreens(const std::string& language) {
    fs::create_directory(scratch.path() / "dos");
    const ProcessResult result =
        runProcess(veltdemo(), {"--headless", "--lang", language, "--seed", "7", "--clock", "09:07:05", "--dir",
                                (scratch.path() / "dos").string(), "--trace", scratch.file("trace.jsonl"), "--snap-on",
                                "\"name\":\"debugStep\"=" + scratch.file("stop%n.txt"), "--snap-on",
                                "\"wait\",\"seconds\":3}=" + scratch.file("wait%n.txt")});
    exitCode = result.exitCode;
    error = result.err;
    trace = readTrace(scratch.file("trace.jsonl"));
    for (const auto& entry : fs::directory_iterator(scratch.path()))
      if (entry.path().extension() == ".txt") screens.push_back(entry.path().filename().string());
  }

  ScratchDir scratch;
  int exitCode = -1;
  std::string error;
  std::vector<json> trace;
  std::vector<std::string> screens;  // file names of the text screens
};

TEST(EnglishScreens, NoCyrillicLetterInTheTraceOrOnTheTextScreens) {
  const EditionScreens original("ru"), english("en");
  ASSERT_EQ(original.exitCode, 0) << original.error;
  ASSERT_EQ(english.exitCode, 0) << english.error;
  ASSERT_FALSE(english.trace.empty());
  EXPECT_EQ(english.trace.back().value("how", ""), "complete");

  // The same moments: the original speaks Russian there, so the checks look at
  // the texts that matter.
  size_t russianEvents = 0;
  for (const auto& e : original.trace) {
    std::vector<std::string> found;
    cyrillicTexts(e, found);
    russianEvents += !found.empty();
  }
  EXPECT_GT(russianEvents, 50u);
  for (const auto& e : english.trace) {
    std::vector<std::string> found;
    cyrillicTexts(e, found);
    for (const auto& text : found) ADD_FAILURE() << "\"" << text << "\" in " << e.dump();
  }

  ASSERT_EQ(english.screens.size(), original.screens.size());
  ASSERT_GE(english.screens.size(), 7u);  // five debugger stops and two ends of a run at least
  size_t russianScreens = 0;
  for (const auto& name : original.screens) russianScreens += hasCyrillic(readFile(original.scratch.file(name)));
  EXPECT_GE(russianScreens, 7u);
  for (const auto& name : english.screens) {
    const std::string screen = readFile(english.scratch.file(name));
    EXPECT_FALSE(hasCyrillic(screen)) << name << ":\n" << screen;
  }
}

}  // namespace
