// The script checker: walks a script file as the interpreter plays it, without
// pages, pauses or sound, lists its windows with the sizes the interpreter will
// compute, and collects what an author should know before playing it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velt::script {

class WindowScript;

struct CheckedWindow {
  int section = 0, window = 0;  // both from 1
  int line = 0;                 // the record of its "{" (records count as source lines)
  int16_t x = 0, y = 0;
  uint16_t width = 0, height = 0;
  uint8_t shadowRight = 0, shadowDown = 0;
  int lines = 0;
};

struct CheckNote {
  int line = 0;    // 0: the file as a whole
  int column = 0;  // 0: the whole record
  std::string message;
};

struct ScriptCheck {
  std::vector<std::string> listing;  // one line per section and window
  std::vector<CheckedWindow> windows;
  std::vector<CheckNote> warnings;
  int sections = 0;
};

// Needs a powered machine with the graphics library started: the sizes come from
// the window font.  `onWindow` sees every window with text, laid out (not yet
// rendered) at the position its block starts at, before its commands.
using WindowVisitor = std::function<void(WindowScript&, const CheckedWindow&)>;
ScriptCheck checkScript(std::string_view winBytes, const WindowVisitor& onWindow = {});

}  // namespace velt::script
