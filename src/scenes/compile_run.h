// The compile and run scenes: the environment hands the sample program "ROOT"
// to the external compiler (a report at the bottom of the graphics screen) and
// runs it on the text screen, in debug mode with five stops (kind 1) or
// straight through (kind 2).
#pragma once

#include <cstdint>
#include <string_view>

#include "containers/lists.h"

namespace velt::scenes {

// The external compiler's first line: exactly 69 characters.
extern const char* const kCompilerBanner;

// The two builds of the sample program the tour makes: first with the debugger's
// stops, then optimised.
enum class Build { Debugging, Optimised };

// The debugging build with its progress counter, shown until 10 seconds after
// the report began; the optimised build, 4 seconds.
void compileScene(Build build);
// The debugging build: the program's dialogue with the debugger stops; the
// optimised one: two rounds of the dialogue straight through.  Ends on the
// rebuilt main screen.
void programRunScene(Build build);
// Writes the text character by character as a user would type it.
void typeOnConsole(std::string_view text);

}  // namespace velt::scenes
