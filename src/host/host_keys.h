// The host's own keys: the viewer's time controls, the screenshot and the
// volume.  They never reach the stand-in PC (a key that reached it could be
// taken by a menu or a dialog of the tour).  The table is what --help, README
// and the web page show; each host maps its own key events onto the commands.
#pragma once

#include <string>
#include <vector>

namespace host {

enum class HostCommand {
  Pause,
  NextChapter,
  PreviousChapter,
  TourStart,
  Faster,
  Slower,
  NormalSpeed,
  Screenshot,
  VolumeUp,
  VolumeDown,
  Mute,
};

struct HostKey {
  HostCommand command;
  const char* keys;      // as a person reads them: "P, Pause"
  const char* domCodes;  // the same keys as KeyboardEvent.code values, space-separated
  const char* effect;
};
const std::vector<HostKey>& hostKeys();

// The table as lines for --help.
std::string hostKeysHelp();

}  // namespace host
