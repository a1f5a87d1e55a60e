// The window script interpreter: plays the script one section at a time, drawing
// each window once into the hidden page 1 and bringing it onto page 0 by byte
// column copies, at once or piece by piece.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "containers/lists.h"
#include "script/script_file.h"

namespace velt::script {

// The original's window script, as the program opens it (driver/edition.h names
// the translations' ones).
constexpr const char* kScriptFileName = "veltdemo.win";

// Page 1 holds the rendered window in rows 0..174 and the saved screen beneath it
// from row 175 on.
constexpr int kSavedAreaRow = 175;

class WindowScript : public ScriptAttributes {
 public:
  bool shown = false;
  bool sectionEnded = false;
  uint16_t width = 0, height = 0;
  uint16_t toneLow = 0, toneHigh = 0;
  uint16_t textWidth = 0, textHeight = 0;
  containers::StringList lines;
  containers::StringList commands;

  // Opens the script file (its extension forced to WIN), applies the defaults,
  // clears the presets and seeds the random generator.
  void openScript(std::string_view fileName);
  // The same over a source the caller made (tools, tests); no DOS file involved.
  void openSource(std::unique_ptr<RecordSource> source);
  void playSection();
  // Hides a shown window, closes the file, empties the lists.
  void closeScript();

  // The next window block of the current section; false at the section's end.
  bool readWindowBlock();
  // Width, height and the text block of the current lines, without drawing.
  void layoutWindow();
  // Lays out and draws the window and its shadow into page 1.
  void renderWindow();
  void showWindow();
  void hideWindow();
  void moveWindow(int16_t x, int16_t y, int16_t steps, int16_t delay);
  // Runs one command line.
  void runCommand(std::string_view record);

  // One tone of an effect: toneLow plus a random offset below toneHigh - toneLow.
  void toneStep();
  // Saves the screen beneath the window (shadow included) into page 1.
  void saveBeneath();
  // Copies the two shadow strips at once.
  void copyShadowStrips();
  // The effects and show/hide report here, so that a section can count its windows.
  void noteShown();

  ScriptReader& reader() { return reader_; }
  // The centring offset of the last layout.
  int textOffset() const { return offset_; }
  // A "window" trace line with the current position and size.
  void traceWindow(const char* op);

 private:
  void setWindowTextStyle();
  void measureText();

  std::unique_ptr<RecordSource> source_;
  ScriptReader reader_;
  int sectionNumber_ = 0;
  int windowsShown_ = 0;
  bool shownInBlock_ = false;
  int offset_ = 0;
};

// The one script of the run.
extern WindowScript& windowScript;

// The same operations on windowScript.
void openScript(std::string_view fileName);
void playSection();
void closeScript();

// windowScript as never opened (its file closed on the host, its lists
// forgotten with the heap they lived on) and the presets at their defaults.
void resetWindowScript();

}  // namespace velt::script
