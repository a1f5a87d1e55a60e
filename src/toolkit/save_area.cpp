#include "toolkit/save_area.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/graph.h"
#include "screen/screen_rect.h"

namespace velt::toolkit {

namespace dos = platform::dos;
namespace graph = platform::graph;

SaveArea screenUpperHalf;
SaveArea screenLowerHalf;

namespace {

// The files written for save areas and not yet deleted.  One exit action
// deletes whatever is left, so that no end of the program leaves one behind.
std::vector<std::string>& ownedFiles() {
  static std::vector<std::string> files;
  return files;
}
bool exitActionRegistered = false;

void deleteOwnedFiles() {
  for (const std::string& f : ownedFiles()) dos::eraseFile(f);
  ownedFiles().clear();
}

void own(const std::string& file) {
  if (!exitActionRegistered) {
    exitActionRegistered = true;
    dos::addExitAction([] {
      deleteOwnedFiles();
      exitActionRegistered = false;
    });
  }
  ownedFiles().push_back(file);
}

void disown(const std::string& file) {
  auto& files = ownedFiles();
  files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

// Eight random capitals from "B" to "Z".
std::string randomName() {
  std::string name(8, ' ');
  for (char& c : name) c = static_cast<char>('B' + dos::random(25));
  return name;
}

// Writes the rectangle to a new file in the current directory.  The file is
// created exclusively (never over an existing file or through a symbolic link):
// when the name cannot be created another random name is tried, a few times.
// The name is owned before the saver runs, since the saver can end the program
// once the file exists (its buffer cannot be allocated, a write fails); a name
// whose file could not be created is given up again at once.
bool saveToFile(int16_t x1, int16_t y1, int16_t x2, int16_t y2, SaveArea& area) {
  std::string dir = dos::currentDirectory();
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  constexpr int kAttempts = 16;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string base = dir + randomName();
    const std::string file = base + ".ptr";
    if (dos::fileExists(base) || dos::fileExists(file)) continue;
    bool ok = false;
    own(file);
    screen::saveScreenRect(x1, y1, x2, y2, base, ok);
    if (ok) {
      area.image = nullptr;
      area.fileName = file;
      return true;
    }
    disown(file);
  }
  area.fileName.clear();
  return false;
}

void wholeScreenViewport() { graph::setViewPort(0, 0, graph::getMaxX(), graph::getMaxY(), true); }

void setViewport(const graph::ViewPort& vp) { graph::setViewPort(vp.x1, vp.y1, vp.x2, vp.y2, vp.clip); }

}  // namespace

void initSaveArea(SaveArea& area) {
  area.image = nullptr;
  area.imageSize = 0;
  area.fileName.clear();
}

bool saveRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, SaveArea& area) {
  const graph::ViewPort kept = graph::getViewSettings();
  wholeScreenViewport();
  bool saved;
  const uint32_t size = graph::imageSize(x1, y1, x2, y2);
  if (size == 0 || size > dos::maxAvail() / 2) {
    saved = saveToFile(x1, y1, x2, y2, area);
  } else {
    area.image = dos::getMem(size);
    graph::getImage(x1, y1, x2, y2, area.image);
    area.imageSize = static_cast<uint16_t>(size);
    area.fileName.clear();
    saved = true;
  }
  setViewport(kept);
  return saved;
}

void restoreRect(int16_t x, int16_t y, SaveArea& area) {
  const graph::ViewPort kept = graph::getViewSettings();
  wholeScreenViewport();
  if (area.image != nullptr) {
    graph::putImage(x, y, area.image, graph::CopyPut);
    dos::freeMem(area.image, area.imageSize);
    area.image = nullptr;
  } else if (!area.fileName.empty()) {
    bool ok = false;
    screen::loadScreenRect(x, y, area.fileName, true, ok);
    if (dos::fileExists(area.fileName)) dos::eraseFile(area.fileName);
    disown(area.fileName);
    area.fileName.clear();
  }
  setViewport(kept);
}

void freeSaveArea(SaveArea& area) {
  if (area.image != nullptr) {
    dos::freeMem(area.image, area.imageSize);
    area.image = nullptr;
  }
  if (!area.fileName.empty()) {
    dos::eraseFile(area.fileName);
    disown(area.fileName);
    area.fileName.clear();
  }
}

void restoreScreenHalves() {
  restoreRect(0, 0, screenUpperHalf);
  restoreRect(0, 175, screenLowerHalf);
  freeSaveArea(screenUpperHalf);
  freeSaveArea(screenLowerHalf);
}

int ownedScreenRectFiles() { return static_cast<int>(ownedFiles().size()); }

void resetSaveAreas() {
  initSaveArea(screenUpperHalf);
  initSaveArea(screenLowerHalf);
  ownedFiles().clear();
  exitActionRegistered = false;
}

}  // namespace velt::toolkit
