#include "scenes/text_screen.h"

#include <cstring>
#include <string>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/speaker.h"
#include "screen/graphics_settings.h"

namespace velt::scenes {

namespace bios = platform::bios;
namespace dos = platform::dos;
namespace graph = platform::graph;
namespace speaker = platform::speaker;

namespace {

constexpr unsigned kClickHz = 100;

uint16_t savedCursor = 0;      // row x 256 + column, as the BIOS gives it
bool snapshotWritten = false;  // the file exists because we wrote it
bool exitActionRegistered = false;

// Whatever way the program ends, a snapshot it wrote does not stay behind.
void deleteLeftSnapshot() {
  if (snapshotWritten && dos::fileExists(kTextScreenFile)) dos::eraseFile(kTextScreenFile);
  snapshotWritten = false;
}

void ensureExitAction() {
  if (exitActionRegistered) return;
  exitActionRegistered = true;
  dos::addExitAction([] {
    deleteLeftSnapshot();
    exitActionRegistered = false;
  });
}

void check(int ioResult) {
  if (ioResult != 0) dos::runError(ioResult);
}

// Reads the one 4000-byte record of the snapshot into `buffer`; the file is
// left open in `file`.
void readSnapshot(dos::File& file, void* buffer) {
  check(file.open(kTextScreenFile));
  uint32_t got = 0;
  check(file.read(buffer, kTextScreenBytes, &got));
  if (got != kTextScreenBytes) dos::runError(100);  // a short record is a read error
}

}  // namespace

bool isTextMode() {
  switch (bios::videoMode()) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
      return true;
    default:
      return false;
  }
}

void saveTextScreen() {
  savedCursor = bios::cursorPosition();
  ensureExitAction();
  dos::File file;
  // The DOS layer never creates a file through a symbolic link.
  check(file.create(kTextScreenFile));
  snapshotWritten = true;
  check(file.write(bios::textMemory(), kTextScreenBytes));
  check(file.close());
}

void replayTextScreen() {
  auto* buffer = static_cast<uint8_t*>(dos::getMem(kTextScreenBytes));
  {
    dos::File file;
    readSnapshot(file, buffer);
    check(file.close());
  }
  for (int row = 1; row <= bios::kTextRows; ++row) {
    // The speaker directly: the viewer's sound switch does not silence the click.
    if (row % 2 == 1) speaker::sound(kClickHz);
    // Row 25 without its last cell: writing that one would scroll the screen.
    const int columns = row == bios::kTextRows ? bios::kTextColumns - 1 : bios::kTextColumns;
    std::string line(static_cast<size_t>(columns), ' ');
    const uint8_t* cells = buffer + (row - 1) * bios::kTextColumns * 2;
    for (int column = 0; column < columns; ++column) line[column] = static_cast<char>(cells[column * 2]);
    bios::setCursorPosition(static_cast<uint8_t>(row - 1), 0);
    platform::clock::delayMs(3);
    screen::writeColouredLine(line, 15);
    speaker::noSound();
    platform::clock::delayMs(3);
  }
  dos::freeMem(buffer, kTextScreenBytes);
}

void restoreTextScreen() {
  leaveGraphicsMode();
  {
    dos::File file;
    readSnapshot(file, bios::textMemory());
    check(file.close());
  }
  check(dos::eraseFile(kTextScreenFile));
  snapshotWritten = false;
  bios::setCursorPosition(static_cast<uint8_t>(savedCursor >> 8), static_cast<uint8_t>(savedCursor & 0xFF));
  bios::setNormalCursor();
}

void leaveGraphicsMode() {
  if (graph::graphicsActive()) graph::restoreCrtMode();
  if (!isTextMode()) bios::setVideoMode(bios::kTextMode);
}

void enterGraphicsMode() {
  graph::graphResult();  // forget an older error
  graph::setGraphMode(graph::kEgaHi);
  if (graph::graphResult() == graph::grNoInitGraph) graph::initGraph(graph::kEga, graph::kEgaHi, "");
}

void resetTextScreen() {
  savedCursor = 0;
  snapshotWritten = false;
  exitActionRegistered = false;
}

}  // namespace velt::scenes
