/*
 * Collects file and drive names in one shared list and shows them in a fixed-width pick menu. The
 * add functions set the list up on first use; runFileMenu passes its entries to the menu, plays
 * the choice and then releases them.
 */
#include "scenes/file_list.h"

#include <cstdint>

#include "input/macro.h"
#include "scenes/scene_trace.h"
#include "toolkit/menu.h"
#include "toolkit/strings.h"

namespace velt::scenes {

containers::StringList fileList;
bool fileListCreated = false;
Str fileListFirstItem;

namespace {

void ensureFileList() {
  if (fileListCreated) return;
  fileList.init();
  fileListCreated = true;
}

}  // namespace

void addFileEntry(const Str& name) {
  ensureFileList();
  fileList.addString(name);
}

void addDriveEntry(char letter) {
  ensureFileList();
  fileList.addString(toolkit::upCase437(Str("[ - ") + letter + " - ]"));
}

void runFileMenu(const Str& title, const Str& footer) {
  SceneTrace guard("runFileMenu");
  // Only the list counts here: with fileListFirstItem set but no entry added, this is still a
  // macro error.
  if (!fileListCreated || fileList.count() == 0) input::macroError();

  toolkit::PickMenu menu;
  menu.createMenu(0, 0, title, footer);
  menu.visibleRows = 10;
  menu.fixedWidth = 144;
  menu.forceFixedWidth = true;
  // When present it takes item number 1, and the list's entries start at 2.
  if (!fileListFirstItem.empty()) {
    menu.addMenuItem(fileListFirstItem);
    menu.setItemUnderline(1, 15);
  }
  containers::ListCursor cursor;
  fileList.startAt(1, cursor);
  Str entry;
  while (fileList.nextString(cursor, entry)) menu.addMenuItem(entry);

  menu.drawMenu();
  uint8_t key = 0;
  uint16_t number = 0;
  menu.runMenu(key, number);  // the choice is only acted out
  menu.closeMenu();

  fileList.done();
}

void resetFileList() {
  fileList.init();
  fileListCreated = false;
  fileListFirstItem.clear();
}

}  // namespace velt::scenes
