#include "host/web/web_host.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "host/pc_keys.h"
#include "host/seek_target.h"
#include "host/time_controls.h"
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
      narrator_(settings.lang),
      awaitingTitle_(settings.holdAtTitle) {}

void WebHost::attach(TimeControls& controls) {
  controls_ = &controls;
  TimeControls::Hooks hooks;
  hooks.seekBegins = [this] {
    muted_ = true;
    page::tone(0);
    page::seeking(true);
  };
  hooks.seekArrives = [this](platform::MachineTime) {
    page::seeking(false);
    // Where a seek ends the picture shows at once, as the program has drawn it
    // by its next wait.
    shown_.invalidate();
    presentDue_ = true;
    whereReported_.clear();  // the page hears where the seek arrived
    muted_ = hostMuted_ || controls_->paused();
    if (!muted_) page::tone(toneHz_);
    // A seek from power-on (?start=) ends at the picture the play button waits on.
    if (awaitingTitle_) {
      awaitingTitle_ = false;
      titleHoldDue_ = true;
    }
  };
  hooks.say = [](const std::string& text) { page::say(text); };
  controls.setHooks(std::move(hooks));
  controls.setClock(&source_);
}

void WebHost::powerCycled() {
  shown_.invalidate();
  toneHz_ = 0;
  narrator_ = Narrator(settings_.lang);
  // Power-on took the listener away.
  listenToSpeaker();
}

void WebHost::listenToSpeaker() {
  platform::speaker::setListener([this](const platform::speaker::Change& change) {
    toneHz_ = change.hz;
    if (!muted_) page::tone(change.hz);
  });
}

void WebHost::onTraceLine(const std::string& line) {
  if (settings_.trace) page::traceLine(line);
  for (const std::string& text : narrator_.narrate(line)) page::narrate(text);
  // The title picture is complete when the script's first section begins.
  if (awaitingTitle_ && line.find("\"ev\":\"section\"") != std::string::npos) {
    awaitingTitle_ = false;
    titleHoldDue_ = true;
  }
}

double WebHost::nowMs() { return page::nowMs(); }
void WebHost::sleepMs(double ms) { page::sleepMs(ms); }
bool WebHost::inputWaiting() { return page::eventWaiting(); }

bool WebHost::start(std::string&) {
  platform::trace::Sink sink = [this](const std::string& line) { onTraceLine(line); };
  // The controls follow the chapters in the trace and keep a seek unseen.
  platform::trace::setSink(controls_ ? controls_->traceSink(std::move(sink)) : std::move(sink));
  listenToSpeaker();
  // The end screen stays until "play again"; what a test asks for meanwhile
  // (holds) is kept for the run.
  while (settings_.waitForPlay && !playPressed_) {
    page::sleepMs(kHoldPollMs);
    takeEvents();
  }
  page::runStarted();
  for (const SceneChapter& c : sceneChapters()) page::sceneChapter(c.title, std::string("scene:") + c.name);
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
        if (!event.modifiers.ctrl && !event.modifiers.alt && !event.modifiers.meta) {
          if (const auto command = hostCommandOfDomCode(event.code)) {
            runCommand(*command);
            break;
          }
        }
        if (auto stroke = domStroke(event.code, event.key, event.modifiers)) keys_.push_back(*stroke);
        break;
      case page::EventKind::Command:
        runControl(event.code, event.key);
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

void WebHost::runCommand(HostCommand command) {
  if (!controls_) return;
  switch (command) {
    case HostCommand::Screenshot:
    case HostCommand::VolumeUp:
    case HostCommand::VolumeDown:
      // The browser has its own screenshot and volume.
      break;
    case HostCommand::Mute:
      hostMuted_ = !hostMuted_;
      page::say(hostMuted_ ? "Sound off" : "Sound on");
      break;
    default:
      controls_->run(command);
      break;
  }
  const bool mute = hostMuted_ || controls_->paused() || controls_->seeking();
  if (mute != muted_) {
    muted_ = mute;
    page::tone(mute ? 0 : toneHz_);
  }
}

void WebHost::runControl(const std::string& name, const std::string& argument) {
  static const std::pair<const char*, HostCommand> kButtons[] = {
      {"pause", HostCommand::Pause},
      {"next", HostCommand::NextChapter},
      {"previous", HostCommand::PreviousChapter},
      {"start", HostCommand::TourStart},
      {"faster", HostCommand::Faster},
      {"slower", HostCommand::Slower},
      {"normal", HostCommand::NormalSpeed},
  };
  for (const auto& [button, command] : kButtons) {
    if (name == button) return runCommand(command);
  }
  if (name == "seek" && controls_) {
    std::string error;
    if (const auto target = parseSeekTarget(argument, error)) {
      controls_->seek(*target);
    } else {
      page::say(error);
    }
  }
}

void WebHost::deliverKeys(platform::MachineTime now) {
  if (controls_ && controls_->seeking()) return;
  while (!keys_.empty()) {
    const DomStroke stroke = keys_.front();
    if (controls_ && controls_->paused()) {
      // The machine stands still and its keys wait; Esc goes on to end it.
      if (stroke.printScreen || stroke.key.character != 27) return;
      runCommand(HostCommand::Pause);
    }
    keys_.pop_front();
    if (stroke.printScreen) {
      pressPrintScreen();
    } else {
      pressViewerKey(stroke.key);
    }
    if (controls_) controls_->noteKey(now, stroke.key, stroke.printScreen);
  }
}

void WebHost::reportControls(platform::MachineTime now) {
  if (!controls_ || controls_->seeking()) return;
  const auto& chapters = controls_->chapters();
  if (chapters.size() < chaptersReported_) {
    chaptersReported_ = 0;
    page::chaptersCleared();
  }
  for (; chaptersReported_ < chapters.size(); ++chaptersReported_) {
    const Chapter& c = chapters[chaptersReported_];
    page::chapter(static_cast<double>(c.time) / 1e6, c.title, c.argument());
  }
  std::string where = controls_->whereAt(now);
  if (where != whereReported_ || controls_->paused() != pausedReported_ || controls_->speed() != speedReported_) {
    whereReported_ = std::move(where);
    pausedReported_ = controls_->paused();
    speedReported_ = controls_->speed();
    page::controls(pausedReported_, speedReported_, static_cast<double>(now) / 1e6, whereReported_);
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
    source_.setVirtualRun(settings_.virtualTime);
    takeEvents();
  }
  while (!holds_.empty() && holds_.back() <= now) {
    holds_.pop_back();
    released_ = false;
    hold(now, &released_);
    takeEvents();
  }
  // Strokes raised here reach vector 9 right after this service, in order.
  deliverKeys(now);
  reportControls(now);
  // Nothing of a seek is seen.
  if (controls_ && controls_->seeking()) return;
  if (presentDue_) {
    presentDue_ = false;
    present(now);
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
  const bool keysDue = !keys_.empty() && !(controls_ && (controls_->seeking() || controls_->paused()));
  if (titleHoldDue_ || keysDue) return now;
  // In virtual time a due frame is no event: the clock would stand still.
  if (!source_.isVirtual()) next = std::min(next, shown_.nextDue(now));
  return next;
}

}  // namespace host::web
