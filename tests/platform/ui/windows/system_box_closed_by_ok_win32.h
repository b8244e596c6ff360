#ifndef TALVERO_TESTS_PLATFORM_UI_WINDOWS_SYSTEM_BOX_CLOSED_BY_OK_WIN32_H
#define TALVERO_TESTS_PLATFORM_UI_WINDOWS_SYSTEM_BOX_CLOSED_BY_OK_WIN32_H

// The system's own message box, shown as the program shows it and closed by
// its OK as the user's click does: a test sees what the box's closing does
// to activation and focus, which a stand-in for the box would not show.

#include <windows.h>

#include <cstring>

inline LRESULT CALLBACK PressOkInSystemBox(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE) {
    const HWND box = reinterpret_cast<HWND>(wp);
    char name[16] = {};
    GetClassNameA(box, name, sizeof name);
    if (std::strcmp(name, "#32770") == 0) PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

inline int SystemBoxClosedByOk(HWND owner, const char* text, const char* caption, UINT type) {
  const HHOOK hook = SetWindowsHookExA(WH_CBT, PressOkInSystemBox, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxA(owner, text, caption, type);
  UnhookWindowsHookEx(hook);
  return answer;
}

#endif
