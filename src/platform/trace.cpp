// The trace port.  Lines are built only while a sink is installed; the fields
// keep the order in which they were given, after "t" and "ev".
#include "platform/trace.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/cp866.h"

namespace platform::trace {
namespace {
Sink g_sink;
}

struct Event::Impl {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
};

void setSink(Sink sink) { g_sink = std::move(sink); }
bool enabled() { return static_cast<bool>(g_sink); }

namespace {
bool g_geometry = false;
}  // namespace

void setGeometry(bool on) { g_geometry = on; }
bool geometry() { return g_geometry && g_sink; }

void box(std::string_view of, int x1, int y1, int x2, int y2, const std::vector<PlacedText>& texts) {
  if (!geometry()) return;
  std::vector<std::string> strings;
  std::vector<int64_t> at;
  for (const PlacedText& t : texts) {
    strings.push_back(t.text);
    at.insert(at.end(), {t.x1, t.y1, t.x2, t.y2});
  }
  Event("box").utf8("of", of).nums("box", {x1, y1, x2, y2}).strs("texts", strings).nums("at", at).emit();
}

Event::Event(std::string_view ev) {
  if (!g_sink) return;
  impl_ = std::make_unique<Impl>();
  const double seconds = static_cast<double>(clock::peek()) / static_cast<double>(kMicrosPerSecond);
  impl_->line["t"] = std::round(seconds * 1000.0) / 1000.0;
  impl_->line["ev"] = std::string(ev);
}

Event::~Event() = default;

Event& Event::str(std::string_view key, std::string_view cp866Text) {
  if (impl_) impl_->line[std::string(key)] = cp866::toUtf8(cp866Text);
  return *this;
}

Event& Event::utf8(std::string_view key, std::string_view utf8Text) {
  if (impl_) impl_->line[std::string(key)] = std::string(utf8Text);
  return *this;
}

Event& Event::num(std::string_view key, int64_t value) {
  if (impl_) impl_->line[std::string(key)] = value;
  return *this;
}

Event& Event::real(std::string_view key, double value) {
  if (impl_) impl_->line[std::string(key)] = value;
  return *this;
}

Event& Event::flag(std::string_view key, bool value) {
  if (impl_) impl_->line[std::string(key)] = value;
  return *this;
}

Event& Event::strs(std::string_view key, const std::vector<std::string>& cp866Texts) {
  if (!impl_) return *this;
  auto list = nlohmann::ordered_json::array();
  for (const auto& s : cp866Texts) list.push_back(cp866::toUtf8(s));
  impl_->line[std::string(key)] = std::move(list);
  return *this;
}

Event& Event::nums(std::string_view key, const std::vector<int64_t>& values) {
  if (impl_) impl_->line[std::string(key)] = values;
  return *this;
}

void Event::emit() {
  if (!impl_) return;
  // A sink set to null after this event began leaves nothing to write to.
  if (g_sink) {
    // utf8() texts come from the host and may be malformed: replace, never throw.
    g_sink(impl_->line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
  impl_.reset();
}

}  // namespace platform::trace
