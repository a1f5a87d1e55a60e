// Where the screenshot key writes: the user's pictures directory (as
// xdg-user-dir names it), else the working directory, in numbered files that
// never replace an earlier one.
#pragma once

#include <string>

namespace host {

// The pictures directory, or "." when there is none.
std::string picturesDirectory();
// The first "veltdemo-NNN.png" in `directory` that does not exist yet.
std::string nextScreenshotPath(const std::string& directory);

}  // namespace host
