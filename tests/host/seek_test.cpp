// Starting the tour part-way: what a run shows and traces from its target on is
// what the whole run shows and traces there; the chapter list matches the trace.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/chapters.h"
#include "host_test_support.h"

namespace {

using namespace hosttest;
using nlohmann::json;

std::vector<std::string> lines(const std::string& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class Seek : public testing::Test {
 protected:
  // One run of the tour with seed 7; `extra` adds options.
  ProcessResult run(const std::string& trace, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless",         "--seed",  "7",  "--clock", "09:07:05", "--dir",
                                     dir_.path().string(), "--trace", trace};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProcess(veltdemo(), args);
  }
  ScratchDir dir_, out_;
};

TEST_F(Seek, FromItsTargetOnARunIsTheWholeRun) {
  ASSERT_EQ(run(out_.file("whole.jsonl"), {"--snap-at", "250=" + out_.file("whole.png")}).exitCode, 0);
  const auto whole = lines(out_.file("whole.jsonl"));
  // Where each target begins in the whole run.
  auto firstLine = [&](auto matches) {
    for (size_t i = 0; i < whole.size(); ++i) {
      if (matches(json::parse(whole[i]))) return i;
    }
    return whole.size();
  };
  struct Case {
    std::string target;
    size_t from;
  };
  const std::vector<Case> cases = {
      {"200", firstLine([](const json& e) { return e["t"].get<double>() >= 200.0; })},
      {"section:17",
       firstLine([](const json& e) { return e["ev"] == "section" && e["op"] == "begin" && e["n"] == 17; })},
      {"scene:compile-2", firstLine([](const json& e) {
         static int seen = 0;
         return e["ev"] == "scene" && e["op"] == "begin" && e["name"] == "compileScene" && ++seen == 2;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_LT(c.from, whole.size());
    const std::string trace = out_.file("part.jsonl"), png = out_.file("part.png");
    ASSERT_EQ(run(trace, {"--start-at", c.target, "--snap-at", "250=" + png}).exitCode, 0);
    const auto part = lines(trace);
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(json::parse(part[0])["ev"], "start");
    // After the host's start line, exactly the whole run's lines from the target.
    EXPECT_EQ(std::vector<std::string>(part.begin() + 1, part.end()),
              std::vector<std::string>(whole.begin() + static_cast<std::ptrdiff_t>(c.from), whole.end()));
    if (json::parse(whole[c.from])["t"].get<double>() <= 250.0) {
      EXPECT_EQ(readFile(png), readFile(out_.file("whole.png")));
    }
  }
}

TEST_F(Seek, TheViewersKeysBeforeTheTargetPlayUnseen) {
  // "+" halves every pause from 100 s on, Space cuts one short at 150 s: the run
  // from 200 s on is that run's, not the plain tour's.
  const std::vector<std::string> keys = {"--keys", "100:plus,150:space"};
  ASSERT_EQ(run(out_.file("whole.jsonl"), keys).exitCode, 0);
  auto withStart = keys;
  withStart.insert(withStart.end(), {"--start-at", "200"});
  ASSERT_EQ(run(out_.file("part.jsonl"), withStart).exitCode, 0);
  const auto whole = lines(out_.file("whole.jsonl")), part = lines(out_.file("part.jsonl"));
  ASSERT_GT(part.size(), 2u);
  ASSERT_GE(whole.size(), part.size());
  EXPECT_EQ(std::vector<std::string>(part.begin() + 1, part.end()),
            std::vector<std::string>(whole.end() - static_cast<std::ptrdiff_t>(part.size() - 1), whole.end()));
  EXPECT_GE(json::parse(part[1])["t"].get<double>(), 200.0);
}

TEST_F(Seek, ATargetAfterTheEndIsSaidAndTheRunEndsInOrder) {
  const auto r = run(out_.file("t.jsonl"), {"--start-at", "section:31"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("ended before"), std::string::npos) << r.err;
  // Nothing of the unseen run is traced, only the host's lines.
  const auto trace = readTrace(out_.file("t.jsonl"));
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[1]["ev"], "exit");
}

TEST_F(Seek, TheChaptersAreTheToursScenesAndSectionsAtTheirTraceTimes) {
  ASSERT_EQ(run(out_.file("whole.jsonl"), {}).exitCode, 0);
  const auto listed =
      runProcess(veltdemo(), {"--chapters", "--seed", "7", "--clock", "09:07:05", "--dir", dir_.path().string()});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  std::vector<std::string> scenes;
  std::vector<std::pair<int, std::string>> sections;  // number, time as listed
  std::istringstream in(listed.out);
  for (std::string time, name; in >> time >> name;) {
    if (name.rfind("scene:", 0) == 0) {
      scenes.push_back(name.substr(6));
      std::string title;
      std::getline(in, title);
    } else {
      ASSERT_EQ(name.rfind("section:", 0), 0u) << name;
      sections.push_back({std::stoi(name.substr(8)), time});
    }
  }
  std::vector<std::string> expected;
  for (const auto& s : host::sceneChapters()) expected.push_back(s.name);
  EXPECT_EQ(scenes, expected);
  // Every section once, in order, at the time its first line has in the trace.
  std::vector<std::pair<int, std::string>> traced;
  for (const auto& e : readTrace(out_.file("whole.jsonl"))) {
    if (e["ev"] == "section" && e["op"] == "begin") {
      char t[32];
      std::snprintf(t, sizeof t, "%.3f", e["t"].get<double>());
      traced.push_back({e["n"].get<int>(), t});
    }
  }
  ASSERT_EQ(traced.size(), 30u);
  EXPECT_EQ(sections, traced);
}

}  // namespace
