// The machine's trace port: one JSON object per line describing what the program
// does.  A host installs a sink (a --trace file, the --snap-on matcher, a test);
// without a sink nothing is built.
//
//   trace::Event("menu").str("title", title).num("item", n).emit();
//
// Strings given to str() are code page 866 and come out as UTF-8.  The time field
// "t" (machine seconds, 3 decimals) and "ev" are added by the port.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::trace {

// The sink receives the finished line (without a newline).
using Sink = std::function<void(const std::string& line)>;
void setSink(Sink sink);
bool enabled();

// Geometry events ("box": where a menu, popup or notice and each of its texts
// lie on the screen) are written only when asked for, so that the ordinary trace
// stays as it was.  geometry() is false without a sink.
void setGeometry(bool on);
bool geometry();

// One text as drawn: code page 866, and the rectangle its characters cover.
struct PlacedText {
  std::string text;
  int x1, y1, x2, y2;
};
// A geometry event, when geometry() is on:
//   {"ev":"box","of":"menu","box":[x1,y1,x2,y2],"texts":[...],"at":[x1,y1,x2,y2, ...]}
// with four numbers in "at" for each text.
void box(std::string_view of, int x1, int y1, int x2, int y2, const std::vector<PlacedText>& texts);

class Event {
 public:
  explicit Event(std::string_view ev);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Event& str(std::string_view key, std::string_view cp866Text);
  Event& utf8(std::string_view key, std::string_view utf8Text);
  Event& num(std::string_view key, int64_t value);
  Event& real(std::string_view key, double value);
  Event& flag(std::string_view key, bool value);
  Event& strs(std::string_view key, const std::vector<std::string>& cp866Texts);
  Event& nums(std::string_view key, const std::vector<int64_t>& values);
  void emit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  // null when tracing is off
};

}  // namespace platform::trace
