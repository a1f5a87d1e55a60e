// The begin and end of a scene on the trace port: a scene routine opens with
//   SceneTrace guard("titleScreen");
// and the "end" line follows whenever the routine returns.  A program end that
// unwinds through the scene (Esc, "break") leaves no "end" line: the scene did
// not finish.
#pragma once

namespace velt::scenes {

class SceneTrace {
 public:
  explicit SceneTrace(const char* name);
  ~SceneTrace();
  SceneTrace(const SceneTrace&) = delete;
  SceneTrace& operator=(const SceneTrace&) = delete;

 private:
  const char* name_;
  int uncaught_;
};

}  // namespace velt::scenes
