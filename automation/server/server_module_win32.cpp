#include "automation/server/server_module_win32.h"

#include <objbase.h>

CExeModule& ServerModule() {
  static CExeModule module;
  return module;
}

void CExeModule::Init(DWORD mainThreadId) {
  m_mainThreadId = mainThreadId;
  m_timeOut = kDefaultTimeOut;
  m_pause = kDefaultPause;
}

void CExeModule::Term() {
  // A monitor that posted the quit message has closed the event itself.
  if (HANDLE event = InterlockedExchangePointer(&m_shutdownEvent, nullptr)) CloseHandle(event);
}

LONG CExeModule::Lock() { return InterlockedIncrement(&m_lockCount); }

LONG CExeModule::Unlock() {
  const LONG count = InterlockedDecrement(&m_lockCount);
  if (count == 0) {
    InterlockedExchange(&m_activity, 1);
    if (m_shutdownEvent != nullptr)
      SetEvent(m_shutdownEvent);
    else if (m_mainThreadId != 0)
      PostThreadMessageA(m_mainThreadId, WM_QUIT, 0, 0);
  }
  return count;
}

void CExeModule::ReleaseFrameLock() {
  if (m_lockCount == 1) {
    m_timeOut = 0;
    m_pause = 0;
  }
  Unlock();
}

bool CExeModule::StartMonitor() {
  m_shutdownEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (m_shutdownEvent == nullptr) return false;
  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, 0, MonitorThread, this, 0, &threadId);
  if (thread == nullptr) {
    CloseHandle(m_shutdownEvent);
    m_shutdownEvent = nullptr;
    return false;
  }
  CloseHandle(thread);
  return true;
}

namespace {

// COM hands the calls of clients to a single-threaded apartment as messages
// to a window of this class.
bool IsIncomingCall(const MSG& msg) {
  char type[32] = {};
  return msg.hwnd != nullptr && GetClassNameA(msg.hwnd, type, sizeof type) > 0 &&
         lstrcmpA(type, "OleMainThreadWndClass") == 0;
}

}  // namespace

bool CExeModule::ServeCallsOnTheirWay() {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    // Where the system cannot suspend class objects (Wine), a client may be
    // handed this process just before their revocation and ask it for the
    // class object only after it: that call stays queued and the process
    // serves on, so that it finds the class objects registered again.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (IsIncomingCall(msg)) return true;
      if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
      // A quit posted again by a monitor has nothing left to end.
      if (msg.message != WM_QUIT) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    if (m_lockCount > 0) return true;
    const DWORD spent = GetTickCount() - start;
    if (spent >= m_pause) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, m_pause - spent, QS_ALLINPUT);
  }
}

DWORD WINAPI CExeModule::MonitorThread(void* module) {
  static_cast<CExeModule*>(module)->MonitorShutdown();
  return 0;
}

// The monitor joins the process's free-threaded apartment to suspend and
// resume the class objects, which the user-interface thread registered.
void CExeModule::MonitorShutdown() {
  const bool comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  MonitorUntilQuit(*this);
  if (comReady) CoUninitialize();
  Term();
  PostThreadMessageA(m_mainThreadId, WM_QUIT, 0, 0);
}

void CExeModule::WaitForRelease() { WaitForSingleObject(m_shutdownEvent, INFINITE); }

bool CExeModule::ReleasedWithinTimeOut() { return WaitForSingleObject(m_shutdownEvent, m_timeOut) == WAIT_OBJECT_0; }

void CExeModule::ClearActivity() { InterlockedExchange(&m_activity, 0); }

void CExeModule::SuspendClassObjects() { CoSuspendClassObjects(); }

void CExeModule::ResumeClassObjects() { CoResumeClassObjects(); }

void CExeModule::DecidedToQuit() {
  if (m_quitDecisionHook != nullptr) m_quitDecisionHook(m_quitDecisionContext);
}
