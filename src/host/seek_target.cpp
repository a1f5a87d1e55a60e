/*
 * Tries the two prefixes first and takes whatever has neither as a time in seconds. Each failure
 * returns nullopt with a message quoting the user's text.
 */
#include "host/seek_target.h"

#include <algorithm>

#include "host/chapters.h"
#include "host/options.h"

namespace host {

std::optional<SeekTarget> parseSeekTarget(const std::string& text, std::string& error) {
  const std::string sectionPrefix = "section:", scenePrefix = "scene:";
  if (text.rfind(sectionPrefix, 0) == 0) {
    const std::string n = text.substr(sectionPrefix.size());
    // Four digits at most keep std::stoi in range, and the digit test rules out signs and blanks.
    // "section:0012" gives 12; "section:0" fails the last test.
    if (n.empty() || n.size() > 4 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(n) < 1) {
      error = "'" + text + "': a section is a number from 1";
      return std::nullopt;
    }
    return SeekTarget{SeekTarget::Kind::Section, 0, std::stoi(n), {}};
  }
  if (text.rfind(scenePrefix, 0) == 0) {
    const std::string name = text.substr(scenePrefix.size());
    std::string names;
    // The names are gathered during the search, so a miss can list them all.
    for (const SceneChapter& s : sceneChapters()) {
      if (name == s.name) return SeekTarget{SeekTarget::Kind::Scene, 0, 0, name};
      names += names.empty() ? "" : ", ";
      names += s.name;
    }
    error = "'" + text + "': no such scene (scenes: " + names + ")";
    return std::nullopt;
  }
  auto seconds = parseSeconds(text, error);
  if (!seconds) {
    // Replaces whatever parseSeconds() reported, since the text may have been meant as another
    // form.
    error = "'" + text + "' is neither SECONDS, section:N nor scene:NAME";
    return std::nullopt;
  }
  return SeekTarget::at(*seconds);
}

}  // namespace host
