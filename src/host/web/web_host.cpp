#include "host/web/web_host.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "host/pc_keys.h"
#include "host/web/page.h"
#include "platform/speaker.h"
#include "platform/trace.h"

namespace host::web {
namespace {

constexpr platform::MachineTime kNever = std::numeric_limits<platform::MachineTime>::max();
// In virtual time the canvas follows the run this often (wall time).
constexpr double kVirtualFrameMs = 50.0;
// How often a hold looks at the page's queue.
constexpr double kHoldPollMs = 20.0;

}  // namespace

WebHost::WebHost(const Settings& settings)
    : settings_(settings),
      source_(*this, settings.virtualTime || settings.holdAtTitle),
      rgba_(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4, 255),
      awaitingTitle_(settings.holdAtTitle) {}

double WebHost::nowMs() { return page::nowMs(); }
void WebHost::sleepMs(double ms) { page::sleepMs(ms); }
bool WebHost::inputWaiting() { return page::eventWaiting(); }

bool WebHost::start(std::string&) {
  if (settings_.trace || awaitingTitle_) {
    platform::trace::setSink([this](const std::string& line) {
      if (settings_.trace) page::traceLine(line);
      // The title picture is complete when the script's first section begins.
      if (awaitingTitle_ && line.find("\"ev\":\"section\"") != std::string::npos) {
        awaitingTitle_ = false;
        titleHoldDue_ = true;
      }
    });
  }
  platform::speaker::setListener([this](const platform::speaker::Change& change) {
    toneHz_ = change.hz;
    page::tone(change.hz);
  });
  // The end screen stays until "play again"; what a test asks for meanwhile
  // (holds) is kept for the run.
  while (settings_.waitForPlay && !playPressed_) {
    page::sleepMs(kHoldPollMs);
    takeEvents();
  }
  page::runStarted();
  return true;
}

void WebHost::finish(platform::MachineTime end, const platform::dos::ProgramEnd& how) {
  present(end);
  page::tone(0);
  platform::trace::setSink(nullptr);
  platform::speaker::setListener(nullptr);
  page::runEnded(how.code, platform::dos::endHowName(how.how));
}

void WebHost::takeEvents() {
  page::Event event;
  while (page::takeEvent(event)) {
    switch (event.kind) {
      case page::EventKind::Key:
        if (auto stroke = domStroke(event.code, event.key, event.modifiers)) keys_.push_back(*stroke);
        break;
      case page::EventKind::HoldAt: {
        const auto t = static_cast<platform::MachineTime>(std::max(0.0, event.seconds) * 1e6 + 0.5);
        holds_.push_back(t);
        std::sort(holds_.begin(), holds_.end(), std::greater<>());
        break;
      }
      case page::EventKind::Play:
        playPressed_ = true;
        released_ = true;
        break;
      case page::EventKind::Release:
        released_ = true;
        break;
      case page::EventKind::None:
        break;
    }
  }
}

void WebHost::hold(platform::MachineTime now, const bool* until) {
  present(now);
  page::held(static_cast<double>(now) / 1e6);
  while (!*until) {
    page::sleepMs(kHoldPollMs);
    takeEvents();
  }
  // The hold is no lateness to make up for.
  source_.resync();
}

void WebHost::present(platform::MachineTime now) {
  captureScreen(now, image_);
  shown_.shown(now, image_);
  uint8_t* out = rgba_.data();
  for (const uint8_t colour : image_.pixels) {
    const uint32_t rgb = image_.colours[colour];
    out[0] = static_cast<uint8_t>(rgb >> 16);
    out[1] = static_cast<uint8_t>(rgb >> 8);
    out[2] = static_cast<uint8_t>(rgb);
    out += 4;
  }
  page::present(rgba_.data());
}

void WebHost::service(platform::MachineTime now) {
  takeEvents();
  if (titleHoldDue_) {
    titleHoldDue_ = false;
    hold(now, &playPressed_);
    source_.setVirtual(settings_.virtualTime);
    if (!settings_.trace) platform::trace::setSink(nullptr);
    takeEvents();
  }
  while (!holds_.empty() && holds_.back() <= now) {
    holds_.pop_back();
    released_ = false;
    hold(now, &released_);
    takeEvents();
  }
  // Strokes raised here reach vector 9 right after this service, in order.
  while (!keys_.empty()) {
    const DomStroke stroke = keys_.front();
    keys_.pop_front();
    if (stroke.printScreen) {
      pressPrintScreen();
    } else {
      pressViewerKey(stroke.key);
    }
  }
  if (source_.isVirtual()) {
    // Frames cost the run its speed; the canvas only follows it now and then.
    const double wall = page::nowMs();
    if (wall - lastVirtualFrameMs_ >= kVirtualFrameMs && shown_.changed(now)) {
      lastVirtualFrameMs_ = wall;
      present(now);
    }
  } else {
    if (shown_.due(now)) present(now);
    source_.setIdle(toneHz_ == 0 && !shown_.changed(now));
  }
}

platform::MachineTime WebHost::nextEvent(platform::MachineTime now) {
  platform::MachineTime next = holds_.empty() ? kNever : holds_.back();
  if (titleHoldDue_ || !keys_.empty()) return now;
  // In virtual time a due frame is no event: the clock would stand still.
  if (!source_.isVirtual()) next = std::min(next, shown_.nextDue(now));
  return next;
}

}  // namespace host::web
