#ifndef TALVERO_AUTOMATION_SHUTDOWN_MONITOR_H
#define TALVERO_AUTOMATION_SHUTDOWN_MONITOR_H

// When the automation server ends: the monitor thread's decision, apart
// from the event and the class objects it works with, so that every turn of
// it can be driven step by step.
//
// The monitor waits without limit until the last lock is released, then
// waits out the time-out, again for every release within it. When a wait
// runs out with no activity and no lock, it suspends the class objects, so
// that no new activation reaches a server that is ending, and looks again:
// an activation that came in between (a lock taken, or taken and released)
// resumes them and the server goes on serving; otherwise it quits.

class ShutdownSide {
 public:
  virtual ~ShutdownSide() = default;
  // Waits until the last lock is released.
  virtual void WaitForRelease() = 0;
  // Waits for the time-out; true when a lock was released again within it.
  virtual bool ReleasedWithinTimeOut() = 0;
  // The activity flag, set by every release of the last lock.
  virtual void ClearActivity() = 0;
  virtual bool Activity() const = 0;
  virtual long LockCount() const = 0;
  virtual void SuspendClassObjects() = 0;
  virtual void ResumeClassObjects() = 0;
  // Runs between the decision to quit and the second look: a test holds the
  // monitor there while a client activates.
  virtual void DecidedToQuit() {}
};

// Returns once the server is to quit, its class objects suspended.
void MonitorUntilQuit(ShutdownSide& side);

#endif
