/*
 * Holds the one table that ties each host command to its key names, browser key codes and
 * description, and formats it as help text. The table is built on first use and keeps its order in
 * the help.
 */
#include "host/host_keys.h"

#include <algorithm>

namespace host {

const std::vector<HostKey>& hostKeys() {
  static const std::vector<HostKey> table = {
      {HostCommand::Pause, "P, Pause", "KeyP Pause", "pause and go on"},
      {HostCommand::NextChapter, "Right, Page Down", "ArrowRight PageDown", "the next chapter"},
      {HostCommand::PreviousChapter, "Left, Page Up", "ArrowLeft PageUp",
       "the start of this chapter, or the previous one within its first two seconds"},
      {HostCommand::TourStart, "Home", "Home", "the start of the tour"},
      {HostCommand::Faster, "]", "BracketRight", "twice as fast (up to 16 times)"},
      {HostCommand::Slower, "[", "BracketLeft", "half as fast (down to a quarter)"},
      {HostCommand::NormalSpeed, "Backspace", "Backspace", "normal speed"},
      {HostCommand::Screenshot, "F12", "F12", "the picture as a PNG in the pictures directory"},
      {HostCommand::VolumeUp, "Up", "ArrowUp", "volume up"},
      {HostCommand::VolumeDown, "Down", "ArrowDown", "volume down"},
      {HostCommand::Mute, "M", "KeyM", "sound off and on (the window's; S is the program's tones)"},
  };
  return table;
}

std::string hostKeysHelp() {
  std::string out;
  for (const HostKey& k : hostKeys()) {
    std::string keys = k.keys;
    // Pads the key names to 18 columns so the effects line up; the max keeps a longer name from
    // being cut. "Right, Page Down" has 16 characters and gets two spaces.
    keys.resize(std::max<size_t>(keys.size(), 18), ' ');
    out += "  " + keys + k.effect + "\n";
  }
  return out;
}

}  // namespace host
