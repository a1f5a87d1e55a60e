#include "scenes/scene_trace.h"

#include <exception>

#include "platform/trace.h"

namespace velt::scenes {

namespace trace = platform::trace;

SceneTrace::SceneTrace(const char* name) : name_(name), uncaught_(std::uncaught_exceptions()) {
  trace::Event("scene").str("op", "begin").str("name", name_).emit();
}

SceneTrace::~SceneTrace() {
  // Unwinding for a program end: the scene was cut short, not finished.
  if (std::uncaught_exceptions() > uncaught_) return;
  trace::Event("scene").str("op", "end").str("name", name_).emit();
}

}  // namespace velt::scenes
