/*
 * Turns trace lines into chapters. feed() keeps a stack of open scenes and a count of top-level
 * begins per name, and looks the operation, name and count up in the rules table; a match appends
 * a scene chapter, while a section's begin appends one directly. Lines must arrive in emission
 * order, since both the nesting and the counts build up from line to line. chapterAt() and
 * sceneOf() then search the resulting list, which they expect in time order.
 */
#include "host/chapters.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace host {
namespace {

// Where each scene chapter begins: the begin or the end of the n-th top-level
// occurrence of one of the program's scenes.
struct Rule {
  const char* op;
  const char* scene;
  int occurrence;
  SceneChapter chapter;
};

// For an "end" rule the occurrence is the number of top-level begins seen so far, so the first
// titleScreen gives "title" at its begin and "main" at its end, and its second begin gives
// "closing". The order here is also the order of sceneChapters().
const std::vector<Rule>& rules() {
  static const std::vector<Rule> table = {
      {"begin", "titleScreen", 1, {"title", "Title screen"}},
      {"end", "titleScreen", 1, {"main", "Main screen"}},
      {"begin", "userLevelScene", 1, {"user-level", "User level question"}},
      {"begin", "quickHelpScene", 1, {"quick-help", "Quick help"}},
      {"begin", "runFileMenu", 1, {"file-list", "File list"}},
      {"end", "runFileMenu", 1, {"new-program", "Drawing the new program"}},
      {"begin", "keywordHelpScene", 1, {"keyword-help", "Keyword help"}},
      {"begin", "runFileMenu", 2, {"sample", "Loading the sample"}},
      {"begin", "compileScene", 1, {"compile", "First compilation"}},
      {"begin", "programRunScene", 1, {"debug-run", "Run with debugging"}},
      {"begin", "configurationScene", 1, {"configuration", "Configuration"}},
      {"begin", "compileScene", 2, {"compile-2", "Second compilation"}},
      {"begin", "programRunScene", 2, {"run", "The run"}},
      {"begin", "statisticsScene", 1, {"statistics", "Statistics"}},
      {"begin", "titleScreen", 2, {"closing", "Closing title"}},
  };
  return table;
}

bool contains(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

}  // namespace

std::string Chapter::argument() const { return section ? "section:" + std::to_string(section) : "scene:" + scene; }

const std::vector<SceneChapter>& sceneChapters() {
  static const std::vector<SceneChapter> list = [] {
    std::vector<SceneChapter> out;
    for (const Rule& r : rules()) out.push_back(r.chapter);
    return out;
  }();
  return list;
}

void ChapterTracker::clear() {
  chapters_.clear();
  open_.clear();
  seen_.clear();
}

// The returned pointer is into chapters_, so it holds only until the next chapter is added or
// clear() is called.
const Chapter* ChapterTracker::feed(const std::string& line, platform::MachineTime now) {
  // A cheap substring test spares the parser all other trace lines; it matches only JSON written
  // without a space after the colon.
  const bool scene = contains(line, "\"ev\":\"scene\"");
  if (!scene && !contains(line, "\"ev\":\"section\"")) return nullptr;
  // With exceptions off, malformed text yields a discarded value, which is not an object and so is
  // turned away by the next check.
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("op") || !j["op"].is_string()) return nullptr;
  const std::string op = j["op"].get<std::string>();

  if (!scene) {
    if (op != "begin" || !j.contains("n") || !j["n"].is_number_integer()) return nullptr;
    const int n = j["n"].get<int>();
    chapters_.push_back({now, "", n, "Section " + std::to_string(n)});
    return &chapters_.back();
  }
  if (!j.contains("name") || !j["name"].is_string()) return nullptr;
  const std::string name = j["name"].get<std::string>();
  int occurrence = 0;
  if (op == "begin") {
    const bool topLevel = open_.empty();
    open_.push_back(name);
    // A nested scene goes on the stack so that its end balances, but it is not counted and begins
    // no chapter.
    if (!topLevel) return nullptr;
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == name; });
    if (it == seen_.end()) it = seen_.insert(seen_.end(), {name, 0});
    occurrence = ++it->second;
  } else if (op == "end") {
    if (open_.empty()) return nullptr;
    open_.pop_back();
    // Only the end that empties the stack closes a top-level scene.
    if (!open_.empty()) return nullptr;
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == name; });
    if (it == seen_.end()) return nullptr;
    occurrence = it->second;
  } else {
    return nullptr;
  }
  for (const Rule& r : rules()) {
    if (op == r.op && name == r.scene && occurrence == r.occurrence) {
      chapters_.push_back({now, r.chapter.name, 0, r.chapter.title});
      return &chapters_.back();
    }
  }
  return nullptr;
}

std::optional<size_t> chapterAt(const std::vector<Chapter>& chapters, platform::MachineTime now) {
  std::optional<size_t> at;
  // Stops at the first later chapter, so of several at the same time the last wins: times 0, 5, 5
  // at now 5 give index 2.
  for (size_t i = 0; i < chapters.size() && chapters[i].time <= now; ++i) at = i;
  return at;
}

std::optional<size_t> sceneOf(const std::vector<Chapter>& chapters, size_t index) {
  // An index past the end is clamped to the last chapter, and the decrement inside the test lets
  // the unsigned counter reach 0 without wrapping.
  for (size_t i = std::min(index + 1, chapters.size()); i-- > 0;) {
    if (chapters[i].section == 0) return i;
  }
  return std::nullopt;
}

}  // namespace host
