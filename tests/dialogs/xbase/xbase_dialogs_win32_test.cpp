/*
 * Drives the xBase file and field dialogs on real Win32 windows and checks what they show and what
 * they write back into the table. MakeTable builds a table in memory with three field descriptors.
 * CXBaseFileDlg then either runs as a created window that is poked with messages, or runs modally
 * under dialog scripts. Those scripts select a row, open the field dialog through the side button
 * and fill it in. ScopedBoxAnswers catches message boxes into AnsweredBoxes, so each refusal's
 * text can be compared, and SetDialogScripts(nullptr, 0) must clear the scripts once a modal run
 * ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/xbase/xbase_dialogs.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/dialog_script.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/platform/ui/windows/ui_test_support.h"

namespace {

// Copies the name without its terminator, so the descriptor must already be zeroed for the bytes
// after the name to end it; type, length and decimals go to their fixed offsets.
void SetField(uint8_t* field, const char* name, char type, uint8_t length, uint8_t decimals) {
  std::memcpy(field, name, std::strlen(name));
  field[kXBaseFieldType] = static_cast<uint8_t>(type);
  field[kXBaseFieldLength] = length;
  field[kXBaseFieldDecimals] = decimals;
}

// Allocates zero-filled room for the most fields a table may hold, so unused descriptors and name
// endings read as zero. The header bytes set here give the record count and the last-saved date
// that the opening test expects on the path line ("120 record(s), last saved: 3/5/2009"). The
// header length covers a 32-byte header plus three 32-byte descriptors, matching the three fields
// placed at 32-byte steps.
void MakeTable(XBaseTable* table, uint8_t dialect) {
  table->fieldDescriptors = static_cast<uint8_t*>(std::calloc(kXBaseMaxFields, kXBaseFieldSize));
  table->dialect = dialect;
  table->header[1] = 109, table->header[2] = 3, table->header[3] = 5;
  table->header[4] = 120;
  table->header[8] = 32 + 3 * 32;
  SetField(table->fieldDescriptors, "NAME", 'C', 40, 0);
  SetField(table->fieldDescriptors + 32, "PRICE", 'N', 10, 2);
  SetField(table->fieldDescriptors + 64, "PAID", 'L', 1, 0);
}

// The save's file dialog on the table: the row chosen is edited through the
// field dialog by its steps, then OK; both scripts run to their ends.
void EditRowWhenSaving(XBaseTable* table, int row, const DialogScriptStep* fieldSteps, int fieldStepCount) {
  // The side button opens the field dialog for the selected row, so the row is selected first; the
  // final OK closes the file dialog after the field dialog's own script has ended.
  const DialogScriptStep fileSteps[] = {
      {IDC_FIELD_LIST, DialogAction::kSelectItem, nullptr, row},
      {IDC_SIDE_BUTTON, DialogAction::kPress, nullptr, 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
  };
  // The field dialog's script comes first; both scripts start with their ran and stalled flags
  // cleared, and the flags are read back after the modal loop.
  DialogScript scripts[2] = {{IDD_XBASE_FIELD, fieldSteps, fieldStepCount, false, false, 0},
                             {IDD_XBASE_FILE, fileSteps, 3, false, false, 0}};
  SetDialogScripts(scripts, 2);
  // The true argument opens the dialog for saving, which is the mode where the side button is
  // shown.
  CXBaseFileDlg dialog(table, "C:\\DATA\\NAME.DBF", true);
  EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
  // Cleared before the checks, so a failed expectation leaves no script behind to drive later
  // dialogs.
  SetDialogScripts(nullptr, 0);
  // A field script that ran proves the side button really opened the field dialog.
  EXPECT_TRUE(scripts[0].ran);
  EXPECT_FALSE(scripts[0].stalled || scripts[1].stalled);
}

TEST(XBaseFileDialog, OpeningShowsTheTableWithoutEditing) {
  InitCommonControlClasses();
  XBaseTable table;
  MakeTable(&table, 4);
  table.codePage = 3;
  // Opened for reading: the side button stays hidden, and code page 3 shows as the second radio
  // button.
  CXBaseFileDlg dialog(&table, "C:\\DATA\\NAME.DBF", false);
  // Only the file's name part is kept and it is shown in lower case: "C:\\DATA\\NAME.DBF" becomes
  // "name.dbf".
  EXPECT_STREQ(dialog.DisplayName(), "name.dbf");
  HWND hwnd = dialog.Create(nullptr);
  ASSERT_NE(hwnd, nullptr);
  char caption[64];
  GetWindowTextA(hwnd, caption, sizeof caption);
  EXPECT_STREQ(caption, "Open dBase IV File");
  EXPECT_EQ(ControlText(hwnd, IDC_PATH_TEXT), "name.dbf,  120 record(s),  last saved: 3/5/2009");
  EXPECT_EQ(SendDlgItemMessageA(hwnd, IDC_FIELD_LIST, LB_GETCOUNT, 0, 0), 3);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(hwnd, IDC_SIDE_BUTTON)));
  EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_SECOND_RADIO), BST_CHECKED);
  ShowWindow(hwnd, SW_SHOW);
  // Pending messages are handled so the window is painted before the screenshot is taken.
  PumpMessages();
  SaveClientScreenshot(hwnd, "dialogs_xbase_file");

  CheckDlgButton(hwnd, IDC_SECOND_RADIO, BST_UNCHECKED);
  CheckDlgButton(hwnd, IDC_FIRST_RADIO, BST_CHECKED);
  // Sending WM_COMMAND with IDOK runs the same handler a click would; on success the dialog's
  // window is gone, and the first radio button is stored as code page 2.
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(table.codePage, 2);
}

// OK refuses a number outside its field's bounds, and a name the table's
// header cannot hold (none at all, or a tab pasted into it), with a message
// that says what the field takes, and the field keeps the focus.
TEST(XBaseFieldDialog, TypeChoiceFixesLengthsAndOkRefusesBadNumbersAndNames) {
  InitCommonControlClasses();
  AnsweredBoxes boxes;
  ScopedBoxAnswers answers(&boxes);
  // Starts as a 40-character Character field: the length is editable and the decimals edit is
  // disabled for this type.
  CXbaseFieldDlg dialog("NAME", 'C', 40, 0);
  HWND hwnd = dialog.Create(nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(ControlText(hwnd, IDC_SECOND_EDIT), "40");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, IDC_SECOND_EDIT)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_DECIMALS_EDIT)));

  // The dialog applies a type when it gets CBN_CLOSEUP, so setting the selection is followed by
  // that notification.
  const auto choose = [&](int item) {
    SendDlgItemMessageA(hwnd, IDC_KIND_COMBO, CB_SETCURSEL, item, 0);
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_KIND_COMBO, CBN_CLOSEUP), 0);
  };
  // Choosing Logical fixes the length at 1 with 0 decimals and disables the length edit; choosing
  // Numeric afterwards enables both edits.
  choose(3);  // Logical
  EXPECT_EQ(ControlText(hwnd, IDC_SECOND_EDIT), "1");
  EXPECT_EQ(ControlText(hwnd, IDC_DECIMALS_EDIT), "0");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_SECOND_EDIT)));
  choose(1);  // Numeric
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, IDC_SECOND_EDIT)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, IDC_DECIMALS_EDIT)));

  // The up-down control steps the length and stays at its middle.
  NMUPDOWN spin{};
  // The length was left at 1 by Logical, so a delta of 4 gives 1 + 4 = 5.
  spin.hdr.hwndFrom = GetDlgItem(hwnd, IDC_LENGTH_SPIN);
  spin.hdr.idFrom = IDC_LENGTH_SPIN;
  spin.hdr.code = UDN_DELTAPOS;
  spin.iDelta = 4;
  SendMessageA(hwnd, WM_NOTIFY, IDC_LENGTH_SPIN, reinterpret_cast<LPARAM>(&spin));
  EXPECT_EQ(ControlText(hwnd, IDC_SECOND_EDIT), "5");

  // Zero, a value past 32767 and a non-number each keep the dialog open with the focus back on the
  // length edit, and each shows the same bounds message.
  for (const char* bad : {"0", "40000", "x"}) {
    SetDlgItemTextA(hwnd, IDC_SECOND_EDIT, bad);
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(IsWindow(hwnd)) << bad;
    EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, IDC_SECOND_EDIT)) << bad;
  }
  EXPECT_EQ(boxes.texts, std::vector<std::string>(3, "Please enter an integer between 1 and 32767."));
  // Valid length and decimals are set so that only the name can fail in the next checks.
  SetDlgItemTextA(hwnd, IDC_SECOND_EDIT, "30");
  SetDlgItemTextA(hwnd, IDC_DECIMALS_EDIT, "2");
  boxes.texts.clear();
  // An empty name and a name holding a tab are both refused.
  for (const char* bad : {"", "A\tB"}) {
    SetDlgItemTextA(hwnd, IDC_TEXT_EDIT, bad);
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(IsWindow(hwnd)) << bad;
    EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, IDC_TEXT_EDIT)) << bad;
  }
  EXPECT_EQ(boxes.texts, std::vector<std::string>(
                             2, "A field name must have 1 to 10 characters, none of them a control character"));
  // A space and a byte above 127 are accepted in a name; the values read back are the ones last
  // entered, with type Numeric from the combo.
  SetDlgItemTextA(hwnd, IDC_TEXT_EDIT, "A B\xC4");
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_STREQ(dialog.Values().name, "A B\xC4");
  EXPECT_EQ(dialog.Values().type, 'N');
  EXPECT_EQ(dialog.Values().length, 30);
  EXPECT_EQ(dialog.Values().decimals, 2);
}

TEST(XBaseFileDialog, SavingEditsAFieldThroughTheFieldDialog) {
  InitCommonControlClasses();
  AnsweredBoxes boxes;
  ScopedBoxAnswers answers(&boxes);
  XBaseTable table;
  // Dialect 3 is the one this test's comment calls dBase III+; row 0 is renamed TITLE and asked
  // for a length of 300.
  MakeTable(&table, 3);
  const DialogScriptStep fieldSteps[] = {
      {IDC_TEXT_EDIT, DialogAction::kSetText, "TITLE", 0},
      {IDC_SECOND_EDIT, DialogAction::kSetText, "300", 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
  };
  EditRowWhenSaving(&table, 0, fieldSteps, 3);
  // A dBase III+ character field holds at most 254 characters, as the
  // user is told.
  EXPECT_STREQ(reinterpret_cast<const char*>(table.fieldDescriptors), "TITLE");
  // The requested 300 is cut to 254 and the user is told so.
  EXPECT_EQ(table.fieldDescriptors[kXBaseFieldLength], 254);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{
                             "A Character field is at most 254 characters long: its length is set to 254."});
}

// A field named as another field is named, without regard to case, is
// refused in the field dialog with the other field's number and name; a
// table read with two fields of one name cannot be saved so, and OK shows
// the second of them.
TEST(XBaseFileDialog, TwoFieldsOfOneNameAreRefused) {
  InitCommonControlClasses();
  AnsweredBoxes boxes;
  ScopedBoxAnswers answers(&boxes);
  XBaseTable table;
  MakeTable(&table, 4);
  const DialogScriptStep fieldSteps[] = {
      {IDC_TEXT_EDIT, DialogAction::kSetText, "name", 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
      {IDC_TEXT_EDIT, DialogAction::kSetText, "PRICE", 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
  };
  // Row 1 (PRICE) is first renamed "name", which is refused against row 0's NAME; fields are
  // numbered from 1 in the message. The script then puts PRICE back and OK passes.
  EditRowWhenSaving(&table, 1, fieldSteps, 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(XBaseFieldAt(table, 1)), "PRICE");
  EXPECT_EQ(boxes.texts,
            std::vector<std::string>{"Two fields of a table cannot have the same name: field 1 is named NAME"});

  boxes.texts.clear();
  // Writes a name straight into row 2, bypassing the field dialog, so the table holds two names
  // that differ only in case.
  std::memcpy(XBaseFieldAt(table, 2), "Name\0", 5);
  CXBaseFileDlg refused(&table, "C:\\DATA\\NAME.DBF", true);
  HWND hwnd = refused.Create(nullptr);
  ASSERT_NE(hwnd, nullptr);
  // In saving mode, OK finds that field 3 clashes with field 1, so the dialog stays open and
  // selects row 2, the later field of the pair.
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(SendDlgItemMessageA(hwnd, IDC_FIELD_LIST, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{
                             "Two fields of a table cannot have the same name: field 3, named as field 1"});
  DestroyWindow(hwnd);

  // Opening such a table shows it as it is.
  CXBaseFileDlg opening(&table, "C:\\DATA\\NAME.DBF", false);
  hwnd = opening.Create(nullptr);
  ASSERT_NE(hwnd, nullptr);
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
