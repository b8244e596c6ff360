/*
 * Tests the message-box helpers through the function that SetMessageBoxFunction installs. For most
 * tests, the fixture puts AnswerBox in its place. AnswerBox records each box's owner, text,
 * caption, type and a running count in the shared g_shown, and answers IDNO. This lets the tests
 * check captions, texts and style flags without a real window. The activation test instead shows
 * real system boxes and closes each by its OK.
 */
#include "services/messages/message_boxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"
#include "tests/platform/ui/windows/own_desktop_win32.h"
#include "tests/platform/ui/windows/system_box_closed_by_ok_win32.h"

namespace {

struct ShownBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  int count;
};
// Shared between AnswerBox and the checks, and reset to zero by each SetUp.
ShownBox g_shown;

int AnswerBox(HWND owner, const char* text, const char* caption, UINT type) {
  // The count carries over from the previous record, so it counts the boxes shown since SetUp.
  g_shown = ShownBox{owner, text, caption, type, g_shown.count + 1};
  // A fixed answer lets a test check that a helper passes the box's return value back to its
  // caller.
  return IDNO;
}

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shown = ShownBox{};
    // The earlier function is kept so TearDown can reinstall it.
    previous_ = SetMessageBoxFunction(AnswerBox);
  }
  void TearDown() override { SetMessageBoxFunction(previous_); }
  MessageBoxFunction previous_ = nullptr;
};

TEST_F(MessageBoxes, ErrorsAreTaskModalExclamationsCaptionedWithTheProductTitle) {
  ShowError(26);
  EXPECT_EQ(g_shown.count, 1);
  EXPECT_EQ(g_shown.owner, nullptr);
  EXPECT_EQ(g_shown.text, "Invalid password");
  EXPECT_EQ(g_shown.caption, "Talvero");
  EXPECT_EQ(g_shown.type, UINT(MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK));

  // The line number follows the message after a newline, as "Line: 12".
  ShowErrorWithLine(57, 12);
  EXPECT_EQ(g_shown.text, "An unexpected xml element\nLine: 12");
  ShowMessage("plain text");
  EXPECT_EQ(g_shown.text, "plain text");
  EXPECT_EQ(g_shown.type, UINT(MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK));
}

TEST_F(MessageBoxes, StringTableMessagesKeepTheCallersButtonsAndReturnTheAnswer) {
  EXPECT_EQ(ShowMessageRes(IDS_FORMAT_DROPS_PROTECTION, MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(g_shown.text,
            "Your current password protection and encryption settings will be ignored for this file format.");
  // MB_TASKMODAL is added to the caller's own buttons and icon.
  EXPECT_EQ(g_shown.type, UINT(MB_TASKMODAL | MB_YESNO | MB_ICONQUESTION));
}

// Whatever box was shown, task-modal or not, with an owner or none, the
// window that was active before it is active again when it closes, and the
// control that had the focus has it again: the next key reaches it.
TEST(MessageBoxActivation, EveryBoxGivesTheActivationAndTheFocusBack) {
  const HWND window = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300,
                                      nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, window, nullptr, nullptr,
                                    nullptr);
  ASSERT_NE(edit, nullptr);
  // This is a plain TEST with no fixture, so it installs the real box itself and restores the
  // earlier function at its end.
  const MessageBoxFunction previous = SetMessageBoxFunction(SystemBoxClosedByOk);
  struct Box {
    const char* what;
    std::function<void()> show;
  };
  const std::vector<Box> boxes = {
      {"an error", [] { ShowError(34); }},
      {"a question", [] { AskYesNo("Go on?"); }},
      {"a string-table message", [] { ShowMessageRes(IDS_FORMAT_DROPS_PROTECTION, MB_OK); }},
      {"a box without owner", [] { ShowMessageBox(nullptr, "text", "Talvero", MB_OK); }},
      {"a box with owner", [window] { ShowMessageBox(window, "text", "Talvero", MB_OK); }},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.what);
    // Each box starts from the same active window and focused edit control.
    SetForegroundWindow(window);
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    box.show();
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(GetFocus(), edit);
    // Fails if closing a box left its owner window disabled.
    EXPECT_TRUE(IsWindowEnabled(window));
  }
  SetMessageBoxFunction(previous);
  DestroyWindow(window);
}

}  // namespace
