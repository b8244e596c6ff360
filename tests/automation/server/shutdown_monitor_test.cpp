// The monitor's decision to end the server, driven turn by turn: releases
// within the time-out wait again, a lock or activity at the first look keeps
// the server serving with its class objects as they were, and an activation
// that arrives once the class objects are suspended (a client held between
// the decision and the quit) resumes them and keeps the server serving.

#include "automation/server/shutdown_monitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What happens at one turn of the monitor: releases within the time-out
// before the wait that runs out, locks still held when it does, and what a
// client does while the monitor is held after its decision.
struct Turn {
  int releasesWithinTimeOut;
  long locksAtTimeOut;
  bool activityAtTimeOut;
  enum Hold { kNothing, kActivates, kActivatesAndReleases } hold;
};

// Writes each step as a letter: w (waits for a release), c (clears the
// activity), s (suspends), d (decided), r (resumes).
class ScriptedSide : public ShutdownSide {
 public:
  explicit ScriptedSide(std::vector<Turn> turns) : turns_(std::move(turns)) {}

  // Each wait for a release begins the script's next turn.
  void WaitForRelease() override {
    steps += 'w';
    if (waits_++ > 0) ++turn_;
    // Past the script the last lock goes and nothing more arrives: a monitor
    // that looped for ever would show here as a long tail of turns.
    if (turn_ >= turns_.size()) turns_.push_back({0, 0, false, Turn::kNothing});
    locks_ = 0;
    releasesLeft_ = turns_[turn_].releasesWithinTimeOut;
  }
  bool ReleasedWithinTimeOut() override {
    if (releasesLeft_ > 0) {
      --releasesLeft_;
      activity_ = true;
      return true;
    }
    locks_ = turns_[turn_].locksAtTimeOut;
    activity_ = activity_ || turns_[turn_].activityAtTimeOut;
    return false;
  }
  void ClearActivity() override {
    steps += 'c';
    activity_ = false;
  }
  bool Activity() const override { return activity_; }
  long LockCount() const override { return locks_; }
  void SuspendClassObjects() override { steps += 's'; }
  void ResumeClassObjects() override { steps += 'r'; }
  void DecidedToQuit() override {
    steps += 'd';
    const Turn::Hold hold = turns_[turn_].hold;
    if (hold == Turn::kActivates) locks_ = 1;
    if (hold == Turn::kActivatesAndReleases) activity_ = true;
  }
  std::string steps;

 private:
  std::vector<Turn> turns_;
  size_t turn_ = 0;
  int waits_ = 0;
  int releasesLeft_ = 0;
  long locks_ = 0;
  bool activity_ = false;
};

TEST(ShutdownMonitor, QuitsOnlyWhenNothingCameAfterTheClassObjectsWereSuspended) {
  const struct {
    const char* what;
    std::vector<Turn> turns;
    const char* steps;
  } cases[] = {
      {"idle at once", {{0, 0, false, Turn::kNothing}}, "wcsd"},
      {"two releases within the time-out", {{2, 0, false, Turn::kNothing}}, "wcccsd"},
      {"a lock held at the time-out", {{0, 1, false, Turn::kNothing}}, "wc" "wcsd"},
      {"activity at the time-out", {{0, 0, true, Turn::kNothing}}, "wc" "wcsd"},
      {"a client activates while the monitor is held", {{0, 0, false, Turn::kActivates}}, "wcsdr" "wcsd"},
      {"a client comes and goes while the monitor is held",
       {{0, 0, false, Turn::kActivatesAndReleases}},
       "wcsdr" "wcsd"},
      {"held twice, then idle",
       {{0, 0, false, Turn::kActivates}, {1, 0, false, Turn::kActivates}},
       "wcsdr" "wccsdr" "wcsd"},
  };
  for (const auto& c : cases) {
    ScriptedSide side(c.turns);
    MonitorUntilQuit(side);
    EXPECT_EQ(side.steps, c.steps) << c.what;
  }
}

}  // namespace
