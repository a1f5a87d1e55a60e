// The page around the program: the one place where C++ talks to the page's
// script (page.js).  The page keeps a queue of what the viewer did (keys,
// buttons) and of what a test asked for; the host takes from it whenever the
// program looks at the clock.
#pragma once

#include <cstdint>
#include <string>

#include "host/web/dom_keys.h"

namespace host::web::page {

// The page's address after the "?".
std::string query();

// The 640 x 350 picture, four bytes (red, green, blue, 255) a pixel.
void present(const uint8_t* rgba);
// The speaker's tone changed (0: silence).
void tone(unsigned hz);
// One trace line, as the headless runner writes it.
void traceLine(const std::string& line);

enum class EventKind {
  None,
  Key,      // a key press: `code`, `key`, `modifiers`
  Play,     // the play button (the start screen) or "play again"
  HoldAt,   // hold the program when machine time reaches `seconds`
  Release,  // end a hold
  Command,  // a time control: `code` names it ("pause", "next", "seek"), `key` is its argument
};
struct Event {
  EventKind kind = EventKind::None;
  std::string code, key;
  DomModifiers modifiers;
  double seconds = 0;
};
bool eventWaiting();
// Takes the oldest event; false when there is none.
bool takeEvent(Event& event);

// A message of the time controls over the canvas ("Paused", a chapter's name).
void say(const std::string& text);
// One line of what the screen shows, for the page's live region.
void narrate(const std::string& text);
// A seek runs (nothing new is shown) or has ended.
void seeking(bool on);
// The chapters this run has passed: one more, or none (a seek went back).
void chapter(double seconds, const std::string& title, const std::string& argument);
void chaptersCleared();
// One of the tour's scene chapters, for the timeline, before the run.
void sceneChapter(const std::string& title, const std::string& argument);
// The controls' state at machine time `seconds`: where the run is.
void controls(bool paused, double speed, double seconds, const std::string& where);

// The program is held at `seconds` (the picture is on the canvas).
void held(double seconds);
// A run of the program starts; it ended with `code` (how: "complete", "esc", ...).
void runStarted();
void runEnded(int code, const char* how);

// The wall clock, and sleeping: the page runs while the program sleeps, until
// `ms` have passed or the page has an event for the host.
double nowMs();
void sleepMs(double ms);

}  // namespace host::web::page
