// Document windows shown maximised stay so through new documents, and the
// profile's MaximizeDocWindow keeps what the user last chose, however the
// windows close.

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/app/document/document_window_fixture.h"

namespace {

class DocumentMaximised : public DocumentWindowTest {};

// Ctrl+N over a maximised document: the new one is shown maximised too and
// the first is not restored; closing them one by one, or all at once with
// the frame, leaves the option set.
TEST_F(DocumentMaximised, NewDocumentsOverAMaximisedOneStayMaximised) {
  Options.MaximizeDocWindow = 1;
  CChildFrame* first = NewDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(IsZoomed(first->m_hWnd));
  CChildFrame* second = NewDocument();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_TRUE(IsZoomed(second->m_hWnd));
  CChildFrame* third = NewDocument();
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(IsZoomed(third->m_hWnd));
  // The window behind the active one closes first.
  Command(first, ID_FILE_CLOSE);
  EXPECT_EQ(Options.MaximizeDocWindow, 1);
  EXPECT_TRUE(IsZoomed(frame.GetActiveChildFrame()->m_hWnd));
  frame.DestroyWindow();
  Pump();
  EXPECT_EQ(Options.MaximizeDocWindow, 1);
}

// Documents the user restored open restored, and the option says so once
// they close, behind the active one or with the frame.
TEST_F(DocumentMaximised, RestoredDocumentsStayRestored) {
  Options.MaximizeDocWindow = 1;
  CChildFrame* first = NewDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(IsZoomed(first->m_hWnd));
  SendMessageA(GetParent(first->m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(first->m_hWnd), 0);
  Pump();
  ASSERT_FALSE(IsZoomed(first->m_hWnd));
  CChildFrame* second = NewDocument();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsZoomed(second->m_hWnd));
  EXPECT_FALSE(IsZoomed(first->m_hWnd));
  Command(first, ID_FILE_CLOSE);
  EXPECT_EQ(Options.MaximizeDocWindow, 0);
  Options.MaximizeDocWindow = 1;
  frame.DestroyWindow();
  Pump();
  EXPECT_EQ(Options.MaximizeDocWindow, 0);
}

// A document maximised among restored ones: the user's last choice is kept
// when the frame closes them all.
TEST_F(DocumentMaximised, TheFrameClosingKeepsTheActiveDocumentsState) {
  Options.MaximizeDocWindow = 0;
  CChildFrame* first = NewDocument();
  CChildFrame* second = NewDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsZoomed(second->m_hWnd));
  SendMessageA(GetParent(second->m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second->m_hWnd), 0);
  Pump();
  ASSERT_TRUE(IsZoomed(second->m_hWnd));
  frame.DestroyWindow();
  Pump();
  EXPECT_EQ(Options.MaximizeDocWindow, 1);
}

}  // namespace
