// Output files checked before the run starts: a snapshot due at the end of a
// seven-minute tour must not find out only then that its directory is missing.
#pragma once

#include <string>

namespace host {

// True when `file` can be written: its directory exists and takes new files, or
// the file exists, is no directory and opens for writing.  Nothing is left
// behind: a file made to find out is removed again.  Otherwise false, with
// `error` naming the file and the reason.
bool checkOutputFile(const std::string& file, std::string& error);

// A warning (one line, without the program name) when the DOS directory `dir`
// cannot take new files, saying what the program will do; empty when it can.
std::string unwritableDirectoryWarning(const std::string& dir);

}  // namespace host
