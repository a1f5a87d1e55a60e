/*
 * Carries out pause, speed and seeking for one run by steering its clock, its trace lines and a
 * log of the viewer's keys. A seek makes the clock virtual and either lets the run go on or marks
 * a restart, which service throws as SeekRestart. The run core then calls restarted, and service
 * presses the logged keys again as their times come. Both traceSink and service watch for the
 * target; arrive ends the seek and then runs a request that waited for it.
 */
#include "host/time_controls.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "host/controlled_clock.h"
#include "host/observer.h"

namespace host {
namespace {

constexpr platform::MachineTime kNever = std::numeric_limits<platform::MachineTime>::max();
// Further into a chapter than this, "previous" goes to its start.
constexpr platform::MachineTime kPreviousGrace = 2 * platform::kMicrosPerSecond;

std::string speedText(double speed) {
  char text[32];
  std::snprintf(text, sizeof text, "Speed x%g", speed);
  return text;
}

// The first chapter that begins at the same moment as `index`.
size_t firstAtSameTime(const std::vector<Chapter>& chapters, size_t index) {
  while (index > 0 && chapters[index - 1].time == chapters[index].time) --index;
  // With times 0, 5, 5 and index 2 this is 1, so chapters that share a moment count as one stop.
  return index;
}

}  // namespace

// Speed is taken from the clock, but pause and seeking are pushed to it, so a seek begun before
// the clock was attached still runs in virtual time.
void TimeControls::setClock(ControlledClock* clock) {
  clock_ = clock;
  if (clock_) {
    speed_ = clock_->speed();
    clock_->setPaused(paused_);
    clock_->setVirtual(seeking_);
  }
}

void TimeControls::say(const std::string& text) const {
  if (hooks_.say) hooks_.say(text);
}

void TimeControls::warn(const std::string& text) const {
  platform::dos::writeError("veltdemo: " + text + "\n");
  say(text);
}

void TimeControls::setPaused(bool paused) {
  paused_ = paused;
  if (clock_) clock_->setPaused(paused);
}

void TimeControls::setSpeed(double speed) {
  speed_ = std::clamp(speed, kMinSpeed, kMaxSpeed);
  if (clock_) clock_->setSpeed(speed_);
  say(speedText(speed_));
}

std::string TimeControls::whereAt(platform::MachineTime now) const {
  const auto& list = chapters();
  const auto at = chapterAt(list, now);
  if (!at) return "The start of the tour";
  const auto scene = sceneOf(list, *at);
  if (!scene) return list[*at].title;
  // The same index means that the chapter is the scene itself, and its title is enough.
  if (*scene == *at) return list[*scene].title;
  return list[*scene].title + ", section " + std::to_string(list[*at].section);
}

void TimeControls::nextChapter() {
  if (later([this] { nextChapter(); })) return;
  // `After` compares with a strict greater-than, so a chapter that begins at this very moment is
  // not the next one.
  seek({SeekTarget::Kind::After, platform::clock::peek(), 0, {}});
}

bool TimeControls::later(std::function<void()> operation) {
  // A seek runs: the viewer's next request waits for its end (the last one wins).
  if (!seeking_) return false;
  // The whole operation is kept, not a target worked out now, so "next" and "previous" are
  // measured from where the running seek arrives.
  queued_ = std::move(operation);
  return true;
}

void TimeControls::previousChapter() {
  if (later([this] { previousChapter(); })) return;
  const platform::MachineTime now = platform::clock::peek();
  const auto& list = chapters();
  const auto at = chapterAt(list, now);
  if (!at) return tourStart();
  // The grace counts from the first chapter of this moment and grows with the speed: at x4 it is
  // eight seconds of machine time.
  size_t start = firstAtSameTime(list, *at);
  // Two seconds as the viewer sees them, whatever the speed.
  if (now - list[start].time <= static_cast<platform::MachineTime>(static_cast<double>(kPreviousGrace) * speed_)) {
    if (start == 0) return tourStart();
    // With times 0, 5, 5, 9, going back from index 3 lands on index 1, not on 2.
    start = firstAtSameTime(list, start - 1);
  }
  seek({SeekTarget::Kind::Chapter, 0, static_cast<int>(start), {}});
}

void TimeControls::tourStart() {
  if (later([this] { tourStart(); })) return;
  seek(SeekTarget::at(0));
}

void TimeControls::restartSection() {
  if (later([this] { restartSection(); })) return;
  const auto& list = chapters();
  const auto at = chapterAt(list, platform::clock::peek());
  // Looks at the current chapter first and then backwards. Without a current chapter the loop does
  // not run, and the start of the tour is used.
  for (size_t i = at ? *at + 1 : 0; i-- > 0;) {
    if (list[i].section) return seek({SeekTarget::Kind::Chapter, 0, static_cast<int>(i), {}});
  }
  tourStart();
}

void TimeControls::seek(const SeekTarget& wanted) {
  // `wanted` is captured by value because the reference may be gone when the queued call runs.
  if (later([this, wanted] { seek(wanted); })) return;
  const platform::MachineTime now = platform::clock::peek();
  const auto& list = chapters();
  SeekTarget target = wanted;
  // A chapter this run has passed is the n-th chapter of the replay.
  if (target.kind == SeekTarget::Kind::Section || target.kind == SeekTarget::Kind::Scene) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (reached(list[i], i)) {
        target = {SeekTarget::Kind::Chapter, 0, static_cast<int>(i), {}};
        break;
      }
    }
  }
  // An earlier time goes back; a time equal to now goes forward, and begin arrives at once. A
  // chapter number goes back once the run has passed it: with five chapters listed, 3 goes back
  // and 5 waits for the sixth.
  bool back = false;
  platform::MachineTime replayUntil = 0;
  if (target.kind == SeekTarget::Kind::Time) {
    back = target.time < now;
    replayUntil = target.time;
  } else if (target.kind == SeekTarget::Kind::Chapter) {
    if (target.number < 0) return;
    back = static_cast<size_t>(target.number) < list.size();
    if (back) replayUntil = list[static_cast<size_t>(target.number)].time;
  }
  // Refused before begin changes anything, so the run simply goes on.
  if (back && !canRestart_) {
    warn("this run cannot go back");
    return;
  }
  begin(target, back, replayUntil);
}

void TimeControls::startAt(const SeekTarget& target) {
  // begin reads quiet_ before seek returns and then leaves seekFrom_ empty, which keeps arrive
  // from emitting the "seek" line.
  quiet_ = true;
  seek(target);
  quiet_ = false;
}

void TimeControls::begin(const SeekTarget& target, bool restart, platform::MachineTime replayUntil) {
  if (quiet_) {
    seekFrom_.reset();
  } else {
    seekFrom_ = platform::clock::peek();
  }
  target_ = target;
  seeking_ = true;
  restartPending_ = restart;
  replayUntil_ = replayUntil;
  if (clock_) clock_->setVirtual(true);
  if (hooks_.seekBegins) hooks_.seekBegins();
  // Comes last so that seekBegins precedes seekArrives even when the target time is already here.
  if (!restart) arriveIfDue(platform::clock::peek());
}

void TimeControls::arriveIfDue(platform::MachineTime now) {
  if (seeking_ && !restartPending_ && target_ && target_->kind == SeekTarget::Kind::Time && now >= target_->time) {
    arrive(now);
  }
}

bool TimeControls::reached(const Chapter& chapter, size_t index) const {
  if (!target_) return false;
  switch (target_->kind) {
    case SeekTarget::Kind::Section:
      return chapter.section == target_->number;
    case SeekTarget::Kind::Scene:
      return chapter.section == 0 && chapter.scene == target_->scene;
    case SeekTarget::Kind::Chapter:
      return index == static_cast<size_t>(target_->number);
    case SeekTarget::Kind::After:
      return chapter.time > target_->time;
    case SeekTarget::Kind::Time:
      // A target time need not fall on a chapter, so arriveIfDue handles it.
      return false;
  }
  return false;
}

void TimeControls::arrive(platform::MachineTime now) {
  // Cleared first: while it is set, traceSink holds lines back and `later` would queue the waiting
  // request again.
  seeking_ = false;
  target_.reset();
  if (clock_) clock_->setVirtual(false);
  if (hooks_.seekArrives) hooks_.seekArrives(now);
  // The trace says where the viewer's seek jumped from (machine time may go back).
  if (seekFrom_) platform::trace::Event("seek").real("from", static_cast<double>(*seekFrom_) / 1e6).emit();
  seekFrom_.reset();
  say(whereAt(now));
  if (queued_) {
    auto next = std::move(queued_);
    // Emptied before the call, because `next` may begin a seek that arrives at once and would find
    // the old request still waiting.
    queued_ = nullptr;
    next();
  }
}

// The sink keeps `this`, so it must not be called after this object is gone.
platform::trace::Sink TimeControls::traceSink(platform::trace::Sink downstream) {
  return [this, downstream = std::move(downstream)](const std::string& line) {
    const platform::MachineTime now = platform::clock::peek();
    if (const Chapter* c = tracker_.feed(line, now)) {
      if (seeking_ && !restartPending_ && reached(*c, chapters().size() - 1)) arrive(now);
    }
    // A line at the target time itself, before any clock service at it (at power-on).
    arriveIfDue(now);
    // Tested after the arrivals above, so the line that opens the target chapter is itself passed
    // on, unless a queued request has begun another seek.
    if (!seeking_ && downstream) downstream(line);
  };
}

void TimeControls::service(platform::MachineTime now) {
  if (restartPending_) {
    // Left set, the flag would make the replay's first service throw again and would block every
    // arrival.
    restartPending_ = false;
    throw SeekRestart{};
  }
  // Keys due by now are pressed in the order they were logged.
  while (replayNext_ < keys_.size() && keys_[replayNext_].time <= now) {
    const LoggedKey& k = keys_[replayNext_++];
    if (k.printScreen) {
      pressPrintScreen();
    } else {
      pressViewerKey(k.key);
    }
  }
  arriveIfDue(now);
}

platform::MachineTime TimeControls::nextEvent(platform::MachineTime now) const {
  platform::MachineTime next = kNever;
  if (replayNext_ < keys_.size()) next = keys_[replayNext_].time;
  if (seeking_ && target_ && target_->kind == SeekTarget::Kind::Time) next = std::min(next, target_->time);
  // An overdue event is due now: a key at 300 and a target at 500 give 400 when now is 400. With
  // neither, the result is kNever.
  return std::max(next, now);
}

void TimeControls::noteKey(platform::MachineTime now, const PcKey& key, bool printScreen) {
  keys_.push_back({now, key, printScreen});
  // The host has already delivered this key, so service must not press it again in the live run.
  replayNext_ = keys_.size();
}

void TimeControls::restarted() {
  // The replay feeds the same chapters again; keeping the old ones would shift the indexes that
  // chapter targets rely on.
  tracker_.clear();
  // The keys from the target on belong to a future that the seek leaves.
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [&](const LoggedKey& k) { return k.time >= replayUntil_; }),
              keys_.end());
  replayNext_ = 0;
  if (clock_) {
    clock_->restartAt(0);
    clock_->setVirtual(true);
  }
  // A seek to time 0 ends here, before the program runs. It must follow setVirtual(true), since
  // arriving switches virtual time off.
  arriveIfDue(0);
}

bool TimeControls::restartAtEnd(const platform::dos::ProgramEnd& end) {
  if (!seeking_ || !target_) return false;
  if (canRestart_ && end.how == platform::dos::EndHow::Complete && target_->kind == SeekTarget::Kind::After &&
      !chapters().empty()) {
    // There is no chapter after the last: stay at the start of the last one.
    const size_t last = firstAtSameTime(chapters(), chapters().size() - 1);
    // The seek stays on with a new target. restartPending_ stays false because the caller restarts
    // on true, without service throwing. With chapter times 0, 7, 7 the target is index 1 and keys
    // before 7 are replayed.
    replayUntil_ = chapters()[last].time;
    target_ = SeekTarget{SeekTarget::Kind::Chapter, 0, static_cast<int>(last), {}};
    return true;
  }
  // The end itself is observed.
  if (end.how == platform::dos::EndHow::Complete) warn("the program ended before the seek's target");
  // Ends the seek where the program stopped.
  arrive(platform::clock::peek());
  return false;
}

// During a seek the chapter commands wait in queued_, while pause and speed take effect at once.
bool TimeControls::run(HostCommand command) {
  switch (command) {
    case HostCommand::Pause:
      togglePause();
      return true;
    case HostCommand::NextChapter:
      nextChapter();
      return true;
    case HostCommand::PreviousChapter:
      previousChapter();
      return true;
    case HostCommand::TourStart:
      tourStart();
      return true;
    case HostCommand::Faster:
      faster();
      return true;
    case HostCommand::Slower:
      slower();
      return true;
    case HostCommand::NormalSpeed:
      setSpeed(1.0);
      return true;
    default:
      return false;
  }
}

}  // namespace host
