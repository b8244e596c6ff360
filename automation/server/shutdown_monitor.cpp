#include "automation/server/shutdown_monitor.h"

namespace {

bool Idle(const ShutdownSide& side) { return !side.Activity() && side.LockCount() == 0; }

}  // namespace

void MonitorUntilQuit(ShutdownSide& side) {
  for (;;) {
    side.WaitForRelease();
    // Every release within the time-out starts the wait again.
    do side.ClearActivity();
    while (side.ReleasedWithinTimeOut());
    if (!Idle(side)) continue;
    side.SuspendClassObjects();
    side.DecidedToQuit();
    if (Idle(side)) return;
    side.ResumeClassObjects();
  }
}
