// Where a seek goes: a machine time, a section of the window script, a scene
// chapter of the tour, the n-th chapter of this run, or the first chapter after
// a moment (the next chapter).
#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"

namespace host {

struct SeekTarget {
  enum class Kind { Time, Section, Scene, Chapter, After };
  Kind kind = Kind::Time;
  platform::MachineTime time = 0;  // Time; After: the moment the chapter must come after
  int number = 0;                  // Section: its number; Chapter: its index in the run
  std::string scene;               // Scene: the chapter's name

  static SeekTarget at(platform::MachineTime t) { return {Kind::Time, t, 0, {}}; }
};

// "SECONDS", "section:N" or "scene:NAME" (a name of sceneChapters()).
std::optional<SeekTarget> parseSeekTarget(const std::string& text, std::string& error);

}  // namespace host
