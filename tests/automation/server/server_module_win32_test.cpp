// The server module after its loop has ended: a call that was already on its
// way in (a client holding a class object from before) is served, and an
// object it creates keeps the process serving instead of dying under the
// client. Its monitor, held between its decision to quit and the quit while
// a client activates, keeps the server serving.

#include <windows.h>

#include <gtest/gtest.h>

#include "automation/server/server_module_win32.h"

namespace {

CExeModule* g_module = nullptr;

// Stands for a late CreateInstance: the call arrives as a message and the
// object it creates locks the module.
LRESULT CALLBACK LateActivation(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) {
    g_module->Lock();
    return 0;
  }
  return DefWindowProcA(window, msg, wp, lp);
}

class ServerModuleStopping : public ::testing::Test {
 protected:
  void SetUp() override {
    g_module = &module;
    module.Init(GetCurrentThreadId());
    WNDCLASSA type = {};
    type.lpfnWndProc = LateActivation;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "TalveroLateActivation";
    RegisterClassA(&type);
    window = CreateWindowA("TalveroLateActivation", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  CExeModule module;
  HWND window = nullptr;
};

TEST_F(ServerModuleStopping, AnObjectCreatedByALateCallKeepsTheProcessServing) {
  module.SetPause(0);
  PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);  // a monitor's second word
  PostMessageA(window, WM_APP, 0, 0);
  EXPECT_TRUE(module.ServeCallsOnTheirWay());
  EXPECT_EQ(module.LockCount(), 1);
  // Released again (no monitor: the loop is told to end), nothing arrives.
  module.Unlock();
  module.SetPause(20);
  EXPECT_FALSE(module.ServeCallsOnTheirWay());
  EXPECT_EQ(module.LockCount(), 0);
}

// A client's call to the apartment (here to a window of the class COM
// posts them to) is left queued: the process serves on and, its class
// objects registered again, answers it then.
TEST_F(ServerModuleStopping, ACallToTheApartmentIsLeftForTheClassObjectsRegisteredAgain) {
  WNDCLASSA type = {};
  type.lpfnWndProc = LateActivation;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = "OleMainThreadWndClass";
  RegisterClassA(&type);
  HWND apartment = CreateWindowA("OleMainThreadWndClass", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
  ASSERT_NE(apartment, nullptr);
  module.SetPause(1000);
  PostMessageA(window, WM_USER, 0, 0);  // anything else is dispatched first
  PostMessageA(apartment, WM_APP, 0, 0);
  EXPECT_TRUE(module.ServeCallsOnTheirWay());
  EXPECT_EQ(module.LockCount(), 0) << "the call was dispatched while the class objects were revoked";
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, apartment, WM_APP, WM_APP, PM_NOREMOVE)) << "the call was lost";
  DestroyWindow(apartment);
}

TEST_F(ServerModuleStopping, AnObjectAliveWhenTheLoopEndedIsServedOn) {
  // The monitor decided on an empty count, an object came before the quit.
  module.Lock();
  module.SetPause(0);
  EXPECT_TRUE(module.ServeCallsOnTheirWay());
  module.Unlock();
}

// The monitor thread stops in the hook until the test lets it go; every
// wait is bounded by a count, so a monitor that never comes fails the test.
struct HeldMonitor {
  HANDLE held = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ~HeldMonitor() {
    CloseHandle(held);
    CloseHandle(go);
  }
  static void Hold(void* context) {
    HeldMonitor* monitor = static_cast<HeldMonitor*>(context);
    SetEvent(monitor->held);
    WaitForSingleObject(monitor->go, 10000);
  }
  bool Reached() const { return WaitForSingleObject(held, 10000) == WAIT_OBJECT_0; }
};

bool QuitPosted() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

bool QuitArrives() {
  for (int poll = 0; poll < 200; ++poll) {
    if (QuitPosted()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
  }
  return false;
}

TEST_F(ServerModuleStopping, AnActivationWhileTheMonitorDecidesKeepsTheServerServing) {
  HeldMonitor monitor;
  module.SetTimeOut(0);
  module.SetQuitDecisionHookForTesting(&HeldMonitor::Hold, &monitor);
  ASSERT_TRUE(module.StartMonitor());
  module.Lock();
  module.Unlock();
  ASSERT_TRUE(monitor.Reached());
  module.Lock();  // a client's activation, between the decision and the quit
  SetEvent(monitor.go);
  // The client releases its object: the monitor decides again, and only then.
  module.Unlock();
  ASSERT_TRUE(monitor.Reached());
  EXPECT_FALSE(QuitPosted()) << "the server quit under a client that had just activated";
  SetEvent(monitor.go);
  EXPECT_TRUE(QuitArrives());
  module.SetQuitDecisionHookForTesting(nullptr, nullptr);
}

}  // namespace
