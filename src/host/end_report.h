// What the host adds on standard error when the program ends over a file: the
// program's own texts ("Window file not found.", "Runtime error 100: Disk read
// error") name no file, so the host says which one it was and where it lies.
#pragma once

#include <string>

#include "platform/dos.h"

namespace host {

// One line (with its newline) for an end with a missing file or an
// input/output run-time error, from the program's last use of a file; empty for
// any other end.
std::string endReport(const platform::dos::ProgramEnd& end, const platform::dos::FileUse& use);

}  // namespace host
