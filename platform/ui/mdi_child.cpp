/*
 * Creates MDI child windows in an MDI client, forwards accelerator keys, and tells the parent of
 * each size change, activation and destruction through kMsgMDIStateChanged.
 */
#include "platform/ui/mdi_child.h"

HWND CMDIChildWindowImpl::CreateChild(const WindowClass& cls, HWND mdiClient, const char* title,
                                      const RECT* rect, DWORD style) {
  // CW_USEDEFAULT in all four lets the client choose the place when no rectangle is given.
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
  if (rect != nullptr) {
    x = rect->left;
    y = rect->top;
    cx = rect->right - rect->left;
    cy = rect->bottom - rect->top;
  }
  // While the active child is maximised the client shows every child so: a
  // visible child created restored would make it restore the active one.
  BOOL activeMaximised = FALSE;
  // The client is asked only for visible children; WM_MDIGETACTIVE stores the active child's
  // maximised state through its lParam.
  if ((style & WS_VISIBLE) != 0 &&
      ::SendMessageA(mdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&activeMaximised)) != 0 &&
      activeMaximised)
    style |= WS_MAXIMIZE;
  return Create(cls, mdiClient, x, y, cx, cy, title, style | WS_CHILD, WS_EX_MDICHILD);
}

LRESULT CMDIChildWindowImpl::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_FORWARDMSG:
      // Returns 1 only when a table exists and the key was translated.
      return m_hAccel != nullptr &&
             TranslateAcceleratorA(m_hWnd, m_hAccel, reinterpret_cast<MSG*>(lp)) != 0;
    case WM_SIZE:
    case WM_MDIACTIVATE:
    case WM_DESTROY: {
      // Default handling runs first so the parent, when notified, sees the state the message
      // produced.
      LRESULT r = CWindowImpl::DefWindowProc(msg, wp, lp);
      ::SendMessageA(::GetParent(m_hWnd), kMsgMDIStateChanged, msg, reinterpret_cast<LPARAM>(m_hWnd));
      return r;
    }
  }
  return CWindowImpl::DefWindowProc(msg, wp, lp);
}

bool RegisterMDIChildClass(const char* name, WindowClass* out) {
  // The system colour index plus one is how a class brush names a system colour.
  return RegisterOwnClass(name, CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), out,
                          DefMDIChildProcA);
}
