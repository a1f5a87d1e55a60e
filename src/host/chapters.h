// The tour's chapters, read from its trace as it runs: the scenes in the order
// of the tour (a scene chapter begins where a tour scene begins, or, for the
// main screen and the drawing of the new program, where the scene before ends)
// and, within them, the window script's sections.  The same run gives the same
// chapters at the same machine times, so a chapter found once can be sought again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace host {

struct Chapter {
  platform::MachineTime time = 0;
  std::string scene;  // a scene chapter's name ("compile"); empty for a section
  int section = 0;    // a section's number; 0 for a scene chapter
  std::string title;  // "First compilation", "Section 17"

  // How --start-at names it: "scene:compile", "section:17".
  std::string argument() const;
};

// The scene chapters of the tour, in its order: the names --start-at takes.
struct SceneChapter {
  const char* name;
  const char* title;
};
const std::vector<SceneChapter>& sceneChapters();

class ChapterTracker {
 public:
  // Reads one trace line emitted at machine time `now`; returns the chapter it
  // begins, if any (it is then the last of chapters()).
  const Chapter* feed(const std::string& line, platform::MachineTime now);
  const std::vector<Chapter>& chapters() const { return chapters_; }
  void clear();

 private:
  std::vector<Chapter> chapters_;
  std::vector<std::string> open_;                  // the scenes begun and not yet ended
  std::vector<std::pair<std::string, int>> seen_;  // top-level scene begins by name
};

// The chapter in force at `now` (the last one begun by then), if any.
std::optional<size_t> chapterAt(const std::vector<Chapter>& chapters, platform::MachineTime now);
// The scene chapter that `index` belongs to (itself, or the last scene before it).
std::optional<size_t> sceneOf(const std::vector<Chapter>& chapters, size_t index);

}  // namespace host
