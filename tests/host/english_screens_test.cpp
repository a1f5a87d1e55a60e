// The English edition's own texts on the screens: the whole tour in English shows
// no Cyrillic letter in its trace or on its text screens, where the original
// shows Russian in the same places; and every menu, popup and notice holds its
// texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host_test_support.h"
#include "png_picture.h"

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
  size_t endsOfARun = 0;
  for (const auto& name : english.screens) {
    const std::string screen = readFile(english.scratch.file(name));
    EXPECT_FALSE(hasCyrillic(screen)) << name << ":\n" << screen;
    // The last line of a run fits its 79 columns: the screen did not scroll,
    // so the program's first line is still at the top.
    if (screen.find("Run time") != std::string::npos) {
      ++endsOfARun;
      EXPECT_EQ(screen.substr(0, screen.find('\n')), "Solving quadratic equations of the form A*X^2+B*X+C=0")
          << name << ":\n"
          << screen;
    }
  }
  EXPECT_GE(endsOfARun, 2u);
}

struct Rect {
  int x1, y1, x2, y2;
  bool inside(const Rect& r) const { return x1 >= r.x1 && y1 >= r.y1 && x2 <= r.x2 && y2 <= r.y2; }
};

Rect rectAt(const json& numbers, size_t i) {
  return {numbers.at(i).get<int>(), numbers.at(i + 1).get<int>(), numbers.at(i + 2).get<int>(),
          numbers.at(i + 3).get<int>()};
}

// Each box of an edition's tour, with the trace's geometry and the picture at
// the moment it was drawn: on the screen, its texts inside it and drawn where
// the trace says, a menu's rows whole (not cut by a fixed width).
void expectBoxesWellFormed(const std::string& language) {
  SCOPED_TRACE(language);
  ScratchDir scratch;
  fs::create_directory(scratch.path() / "dos");
  const ProcessResult result =
      runProcess(veltdemo(), {"--headless", "--lang", language, "--seed", "7", "--clock", "09:07:05", "--dir",
                              (scratch.path() / "dos").string(), "--trace", scratch.file("trace.jsonl"),
                              "--trace-geometry", "--snap-on", "\"ev\":\"box\"=" + scratch.file("box%n.png")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<json> trace = readTrace(scratch.file("trace.jsonl"));

  const Rect screen{0, 0, 639, 349};
  int n = 0;
  std::map<std::string, int> kinds;
  for (size_t i = 0; i < trace.size(); ++i) {
    const json& e = trace[i];
    if (e["ev"] != "box") continue;
    ++n;
    ++kinds[e["of"].get<std::string>()];
    const Rect box = rectAt(e["box"], 0);
    EXPECT_TRUE(box.inside(screen)) << e.dump();
    const auto& texts = e["texts"];
    ASSERT_EQ(e["at"].size(), 4 * texts.size()) << e.dump();
    // A menu's rows are drawn after its box, and follow its title if it has one
    // (the next trace line opens the menu with its title and items).
    const json* open = nullptr;
    for (size_t j = i + 1; e["of"] == "menu" && j < trace.size() && !open; ++j)
      if (trace[j]["ev"] == "menu") open = &trace[j];
    ASSERT_TRUE(open || e["of"] != "menu") << e.dump();
    const size_t firstRow = !open ? texts.size() : (*open)["title"].get<std::string>().empty() ? 0 : 1;

    const Picture picture = readPng(scratch.file("box" + std::to_string(n) + ".png"));
    ASSERT_EQ(picture.width, 640);
    const uint32_t fill = picture.at(box.x1 + 1, box.y2 - 1);
    for (size_t t = 0; t < texts.size(); ++t) {
      const std::string text = texts[t].get<std::string>();
      const Rect at = rectAt(e["at"], 4 * t);
      EXPECT_TRUE(at.inside(box)) << "\"" << text << "\" outside its box: " << e.dump();
      if (t >= firstRow || text.find_first_not_of(' ') == std::string::npos) continue;
      bool drawn = false;
      for (int y = at.y1; y <= at.y2 && !drawn; ++y)
        for (int x = at.x1; x <= at.x2 && !drawn; ++x) drawn = picture.at(x, y) != fill;
      EXPECT_TRUE(drawn) << "\"" << text << "\" is not on the picture: " << e.dump();
    }
    if (open) {
      const auto& items = (*open)["items"];
      for (size_t t = firstRow; t < texts.size() && t - firstRow < items.size(); ++t)
        EXPECT_EQ(texts[t], items[t - firstRow]) << "a row shows less than its item: " << e.dump();
    }
  }
  EXPECT_GE(kinds["menu"], 10);
  EXPECT_GE(kinds["popup"], 4);
  EXPECT_GE(kinds["notice"], 10);
}

TEST(EnglishScreens, EveryMenuPopupAndNoticeHoldsItsTexts) {
  expectBoxesWellFormed("en");
  expectBoxesWellFormed("ru");
}

}  // namespace
