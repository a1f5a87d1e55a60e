// The environment's open-file box: a pick menu of file names, directories and
// drives.  The tour fills the list, shows it, and the menu empties it again, so
// the next showing starts from nothing.
#pragma once

#include "containers/lists.h"

namespace velt::scenes {

// The entries of the next file menu, in the order added.
extern containers::StringList fileList;
extern bool fileListCreated;
// When not empty: shown as the first item of the menu, underlined in white.
extern Str fileListFirstItem;

void addFileEntry(const Str& name);
// Adds "[ - X - ]" for drive letter x, in capitals.
void addDriveEntry(char letter);
// Shows the file menu and plays the macro that the caller has put into
// macroText.  An empty list ends the program as a malformed macro does.
void runFileMenu(const Str& title, const Str& footer);

// Forgets the list without releasing it, and the first item: for a freshly
// powered-on machine, whose heap no longer holds the list's blocks.
void resetFileList();

}  // namespace velt::scenes
