#include "platform/ui/message_box.h"

namespace {

int SystemMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  return MessageBoxA(owner, text, caption, type);
}

MessageBoxFunction g_messageBox = SystemMessageBox;

// A box without an owner hands the activation to no window of the program
// when it closes: the system looks for the next window to activate while a
// task-modal box still keeps the program's windows disabled, passes over
// them, and they are enabled again afterwards without being activated. Keys
// then reach no window until the user clicks one. The window that was active
// before the box takes the foreground back; a window the system activated in
// its place is left as it is. A window that keeps no focus of its own takes
// the focus itself when activated: the control that had it gets it back.
void RestoreActivation(HWND active, HWND focus) {
  if (active == nullptr || !IsWindow(active)) return;
  const HWND now = GetActiveWindow();
  if (now == nullptr) {
    if (!IsWindowVisible(active) || !IsWindowEnabled(active)) return;
    if (!SetForegroundWindow(active)) SetActiveWindow(active);
  } else if (now != active) {
    return;
  }
  const HWND current = GetFocus();
  const bool focusKept = focus != nullptr && IsWindow(focus) && IsChild(active, focus);
  if (focusKept && (current == nullptr || current == active)) SetFocus(focus);
  else if (current == nullptr) SetFocus(active);
}

}  // namespace

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const HWND active = GetActiveWindow();
  const HWND focus = GetFocus();
  const int answer = g_messageBox(owner, text, caption, type);
  RestoreActivation(active, focus);
  return answer;
}

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction fn) {
  MessageBoxFunction previous = g_messageBox;
  g_messageBox = fn != nullptr ? fn : SystemMessageBox;
  return previous;
}
