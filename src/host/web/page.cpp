/*
 * Carries calls between the C++ host and the page's script. The EM_JS functions hold the
 * JavaScript side, and the functions in the page namespace wrap them in C++ types: text crosses as
 * a pointer into the program's memory, flags as integers. Output goes straight to veltdemo, while
 * input is polled from its event queue by takeEvent. Sleeping suspends the C++ stack so that the
 * page's script can run and fill that queue.
 */
#include "host/web/page.h"

#include <emscripten.h>

#include <cmath>

// The bodies are JavaScript; `veltdemo` is the page's object (page.js).
// clang-format off
EM_JS(int, velt_page_query, (char* out, int size), {
  stringToUTF8(location.search, out, size);
  return lengthBytesUTF8(location.search);
});
// The pointer arrives in JavaScript as a byte offset into HEAPU8, so both are handed over.
EM_JS(void, velt_page_present, (const uint8_t* rgba), { veltdemo.present(HEAPU8, rgba); });
EM_JS(void, velt_page_tone, (unsigned hz), { veltdemo.tone(hz); });
EM_JS(void, velt_page_trace, (const char* line), { veltdemo.traceLine(UTF8ToString(line)); });
EM_JS(int, velt_page_event_waiting, (), { return veltdemo.events.length > 0; });
// Removes the oldest event and returns its kind: 0 for an empty queue, -1 for an unknown type,
// otherwise the number of the matching EventKind, whose order must stay in step with this table.
// The shifts turn byte addresses into indexes of 4-byte and 8-byte elements. `size` bounds each
// text buffer, terminating zero included.
EM_JS(int, velt_page_take_event, (char* code, char* key, int size, int* modifiers, double* seconds), {
  const e = veltdemo.events.shift();
  if (!e) return 0;
  stringToUTF8(e.code || "", code, size);
  stringToUTF8(e.key || e.argument || "", key, size);
  HEAP32[modifiers >> 2] = (e.ctrl ? 1 : 0) | (e.alt ? 2 : 0) | (e.meta ? 4 : 0);
  HEAPF64[seconds >> 3] = e.seconds || 0;
  return {key: 1, play: 2, hold: 3, release: 4, command: 5}[e.type] || -1;
});
// Asyncify unwinds the C++ stack here and rewinds it when wakeUp is called, so to the caller this
// is an ordinary blocking call.
EM_JS(void, velt_page_sleep, (double ms), {
  Asyncify.handleSleep((wakeUp) => veltdemo.sleep(ms, wakeUp));
});
EM_JS(void, velt_page_say, (const char* text), { veltdemo.say(UTF8ToString(text)); });
EM_JS(void, velt_page_narrate, (const char* text), { veltdemo.narrate(UTF8ToString(text)); });
EM_JS(void, velt_page_seeking, (int on), { veltdemo.seeking(!!on); });
// UTF8ToString makes a JavaScript string of its own, so the C++ text need only live until the call
// returns.
EM_JS(void, velt_page_chapter, (double seconds, const char* title, const char* argument), {
  veltdemo.chapter(seconds, UTF8ToString(title), UTF8ToString(argument));
});
EM_JS(void, velt_page_scene_chapter, (const char* title, const char* argument), {
  veltdemo.sceneChapter(UTF8ToString(title), UTF8ToString(argument));
});
EM_JS(void, velt_page_chapters_cleared, (), { veltdemo.chaptersCleared(); });
EM_JS(void, velt_page_controls, (int paused, double speed, double seconds, const char* where), {
  veltdemo.controlsChanged(!!paused, speed, seconds, UTF8ToString(where));
});
EM_JS(void, velt_page_held, (double seconds), { veltdemo.held(seconds); });
EM_JS(void, velt_page_run_started, (), { veltdemo.runStarted(); });
EM_JS(void, velt_page_run_ended, (int code, const char* how), { veltdemo.runEnded(code, UTF8ToString(how)); });
// clang-format on

namespace host::web::page {

std::string query() {
  std::string text(256, '\0');
  int length = velt_page_query(text.data(), static_cast<int>(text.size()));
  // The returned length leaves out the terminating zero and is the full length even when the copy
  // was cut. So 255 bytes just fit in 256, while 256 bytes need a second call with 257.
  if (length >= static_cast<int>(text.size())) {
    text.assign(static_cast<size_t>(length) + 1, '\0');
    length = velt_page_query(text.data(), static_cast<int>(text.size()));
  }
  // Drops the terminating zero and the unused rest of the buffer.
  text.resize(static_cast<size_t>(length));
  return text;
}

void present(const uint8_t* rgba) { velt_page_present(rgba); }
void tone(unsigned hz) { velt_page_tone(hz); }
void traceLine(const std::string& line) { velt_page_trace(line.c_str()); }
bool eventWaiting() { return velt_page_event_waiting() != 0; }

bool takeEvent(Event& event) {
  // Key codes and characters are short: "NumpadSubtract", one character.
  char code[64] = {}, key[64] = {};
  int modifiers = 0;
  double seconds = 0;
  // Cleared first, so a false return leaves an event of kind None.
  event = Event{};
  for (;;) {
    // One size serves both buffers, so `code` and `key` must stay equally long.
    const int kind = velt_page_take_event(code, key, sizeof code, &modifiers, &seconds);
    if (kind == 0) return false;
    // The unknown event is already off the queue. Returning false instead would tell the host's
    // loop that the queue is empty while later events still wait.
    if (kind < 0) continue;  // an event this build does not know
    event.kind = static_cast<EventKind>(kind);
    event.code = code;
    event.key = key;
    event.modifiers = {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0};
    // The host turns the seconds of a HoldAt event into an integer machine time, which infinity or
    // NaN could not give.
    event.seconds = std::isfinite(seconds) ? seconds : 0;
    return true;
  }
}

void say(const std::string& text) { velt_page_say(text.c_str()); }
void narrate(const std::string& text) { velt_page_narrate(text.c_str()); }
void seeking(bool on) { velt_page_seeking(on ? 1 : 0); }
void chapter(double seconds, const std::string& title, const std::string& argument) {
  velt_page_chapter(seconds, title.c_str(), argument.c_str());
}
void chaptersCleared() { velt_page_chapters_cleared(); }
void sceneChapter(const std::string& title, const std::string& argument) {
  velt_page_scene_chapter(title.c_str(), argument.c_str());
}
void controls(bool paused, double speed, double seconds, const std::string& where) {
  velt_page_controls(paused ? 1 : 0, speed, seconds, where.c_str());
}
void held(double seconds) { velt_page_held(seconds); }
void runStarted() { velt_page_run_started(); }
void runEnded(int code, const char* how) { velt_page_run_ended(code, how); }
double nowMs() { return emscripten_get_now(); }
void sleepMs(double ms) { velt_page_sleep(ms); }

}  // namespace host::web::page
