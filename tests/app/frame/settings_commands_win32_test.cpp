// The frame's settings commands in a real frame with document windows: the
// options dialog answered by scripts, its live opacity, a profile loaded
// and saved, the regional settings and locking the formula bar.

#include "app/document/document_window_fixture.h"

#include <cstring>

#include "app/clipboard/clipboard_ring.h"
#include "core/base/global_options.h"
#include "core/numfmt/regional_settings.h"
#include "dialogs/options/options_dialog.h"
#include "platform/ui/windows/ui_test_support.h"
#include "services/messages/error_text.h"
#include "services/settings/settings_path.h"
#include "services/settings/settings_profile.h"
#include "services/ui_services/window_transparency.h"
#include "view/draw_context/default_font.h"

namespace {

class SettingsCommandsTest : public DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    // The base fixture is set up first; then the settings path is copied so TearDown can put it
    // back after tests that load or save a profile and so move it.
    std::snprintf(savedSettingsPath, sizeof savedSettingsPath, "%s", SettingsPath);
  }
  void TearDown() override {
    // Clears any scripts left behind before the base fixture tears down, so a dialog raised then
    // is not answered by a step meant for this test.
    SetDialogScripts(nullptr, 0);
    DocumentWindowTest::TearDown();
    // Puts back process-wide state in dependency order: the path, then the options, region and
    // default face. The clipboard ring comes last so it reads the copy level ResetGlobalOptions
    // just restored.
    std::snprintf(SettingsPath, sizeof SettingsPath, "%s", savedSettingsPath);
    ResetGlobalOptions();
    ApplyRegionalSettings(kRegionGeneric, true);
    SetDefaultFaceName(nullptr);
    ClipboardRing().SetLevels(Options.CopyLevel);
  }
  // Runs the options dialog from the Tools menu with the script.
  DialogScript RunOptions(const DialogScriptStep* steps, int count) {
    // The dialog runs modally inside SendMessage. The script is returned by value, so the caller
    // reads what the run recorded after the dialog has closed.
    DialogScript script{IDD_OPTIONS, steps, count, false, false, 0};
    SetDialogScripts(&script, 1);
    frame.SendMessage(WM_COMMAND, ID_OPTIONS, 0);
    // Pump runs the messages still queued when the dialog ends, so stored options and their
    // effects on windows are in place before the test checks them.
    Pump();
    // Steps left unused must not answer the next dialog opened in this test.
    SetDialogScripts(nullptr, 0);
    return script;
  }
  // The check as the menu shows it when opened.
  bool MenuChecked(UINT command) {
    // Check marks are set by the frame's handlers when a popup opens. Each submenu is therefore
    // opened first, so the state read reflects the current options rather than an earlier one.
    OpenPopups(frame.Menu());
    return (GetMenuState(frame.Menu(), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  void OpenPopups(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      if (HMENU popup = GetSubMenu(menu, i)) {
        // The popup's position within its parent menu goes in lParam, as the system passes it. The
        // walk then recurses into nested submenus.
        frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), i);
        OpenPopups(popup);
      }
    }
  }

  // Sized like SettingsPath, so the snprintf copies in SetUp and TearDown hold a full path.
  char savedSettingsPath[kSettingsPathSize] = {};
};

TEST_F(SettingsCommandsTest, OptionsAreStoredOnlyWhenEveryNumberIsValidAndReachEveryWorkbook) {
  CChildFrame* first = NewDocument();
  CChildFrame* second = NewDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A new workbook starts with 20 undo levels, the value the refused run must leave alone.
  ASSERT_EQ(first->Workbook()->undoHistory.Levels(), 20u);

  // A copy level out of bounds refuses OK, and nothing is stored: not even
  // the valid undo level typed before it. Cancel then keeps everything.
  const DialogScriptStep refused[] = {
      {IDC_UNDO_LEVEL_EDIT, DialogAction::kSetText, "5", 0},
      {IDC_COPY_LEVEL_EDIT, DialogAction::kSetText, "99", 0},
      {IDC_R1C1_CHECK, DialogAction::kSetCheck, nullptr, BST_CHECKED},
      {IDOK, DialogAction::kPress, nullptr, 0},
      {IDCANCEL, DialogAction::kPress, nullptr, 0},
  };
  // The refused OK leaves the dialog open, so the fifth step, Cancel, is the one that closes it.
  DialogScript script = RunOptions(refused, 5);
  EXPECT_TRUE(script.ran);
  EXPECT_FALSE(script.stalled);
  EXPECT_EQ(script.result, IDCANCEL);
  EXPECT_EQ(Options.UndoLevel, 20);
  EXPECT_EQ(Options.CopyLevel, 1);
  // AddressingA1 stays 1 although R1C1 was checked: a checkbox is stored no more than the valid
  // undo level was.
  EXPECT_EQ(AddressingA1, 1);
  EXPECT_EQ(first->Workbook()->undoHistory.Levels(), 20u);

  // 258 is no undo level (it is not taken as 2); once corrected, OK stores
  // every field and the new levels reach both open workbooks and the ring.
  const DialogScriptStep stored[] = {
      {IDC_UNDO_LEVEL_EDIT, DialogAction::kSetText, "258", 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
      {IDC_UNDO_LEVEL_EDIT, DialogAction::kSetText, "5", 0},
      {IDC_COPY_LEVEL_EDIT, DialogAction::kSetText, "3", 0},
      {IDC_OPACITY_EDIT, DialogAction::kSetText, "80", 0},
      {IDC_R1C1_CHECK, DialogAction::kSetCheck, nullptr, BST_CHECKED},
      {IDC_SHOW_FORMULAS_CHECK, DialogAction::kSetCheck, nullptr, BST_CHECKED},
      {IDC_AUTO_SAVE_COMBO, DialogAction::kSelectItem, nullptr, 3},
      {IDC_UPDATING_COMBO, DialogAction::kSelectItem, nullptr, 1},
      {IDC_FILE_FORMAT_COMBO, DialogAction::kSelectItem, nullptr, 0},
      {IDC_ENTER_COMBO, DialogAction::kSelectItem, nullptr, 3},
      {IDC_FOLDER_EDIT, DialogAction::kSetText, "C:\\books", 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
  };
  // After the refused 258 the dialog stays open. The remaining eleven steps correct it, fill every
  // field and press OK a second time.
  script = RunOptions(stored, 13);
  EXPECT_FALSE(script.stalled);
  EXPECT_EQ(script.result, IDOK);
  EXPECT_EQ(Options.UndoLevel, 5);
  EXPECT_EQ(Options.CopyLevel, 3);
  EXPECT_EQ(Options.Opacity, 80);
  // R1C1 checked stores AddressingA1 as 0.
  EXPECT_EQ(AddressingA1, 0);
  EXPECT_EQ(Options.ShowFormulas, 1);
  EXPECT_EQ(Options.AutoSave, 3);
  // Combo indices are stored as choices: updating item 1 is kUpdateManual, file format item 0 is
  // kSaveFormatXml.
  EXPECT_EQ(AutomaticUpdating, kUpdateManual);
  EXPECT_EQ(Options.SaveFormat, kSaveFormatXml);
  EXPECT_EQ(Options.WhenEnterPressed, 3);
  EXPECT_STREQ(Options.Folder, "C:\\books");
  // Both open workbooks get the new undo level, not just the active one.
  EXPECT_EQ(first->Workbook()->undoHistory.Levels(), 5u);
  EXPECT_EQ(second->Workbook()->undoHistory.Levels(), 5u);
  EXPECT_EQ(ClipboardRing().Levels(), 3u);
  // The name box shows the selection in the new addressing style.
  char text[32] = {};
  GetWindowTextA(frame.NameBox(), text, sizeof text);
  // The selection at row 1, column 1 is shown in R1C1 form once A1 addressing is off.
  EXPECT_STREQ(text, "R1C1");
}

// Where the refused field's focus stood when the message had been answered.
std::vector<int> g_focusedFields;

// Records the control ID of the focused window only when it is a direct child of the dialog, and 0
// otherwise, such as when focus stayed on a message box.
void NoteFocusedField(HWND dialog) {
  HWND focus = GetFocus();
  g_focusedFields.push_back(GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0);
}

// Each refused number says what its field takes, letters and an emptied
// field as much as a number out of range, and leaves the focus in the field
// with the dialog open; nothing is stored until every number is one.
TEST_F(SettingsCommandsTest, EveryRefusedNumberSaysWhatItsFieldTakes) {
  // The vector is a global that persists between tests, so it is emptied before this run.
  g_focusedFields.clear();
  const DialogScriptStep steps[] = {
      {IDC_UNDO_LEVEL_EDIT, DialogAction::kSetText, "12abc", 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
      {0, DialogAction::kInspect, nullptr, 0, NoteFocusedField},
      {IDC_UNDO_LEVEL_EDIT, DialogAction::kSetText, "12", 0},
      {IDC_COPY_LEVEL_EDIT, DialogAction::kSetText, "", 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
      {0, DialogAction::kInspect, nullptr, 0, NoteFocusedField},
      {IDC_COPY_LEVEL_EDIT, DialogAction::kSetText, "4", 0},
      {IDC_OPACITY_EDIT, DialogAction::kSetText, "-2147483648", 0},
      {IDOK, DialogAction::kPress, nullptr, 0},
      {0, DialogAction::kInspect, nullptr, 0, NoteFocusedField},
      {IDCANCEL, DialogAction::kPress, nullptr, 0},
  };
  // Each refused OK is followed by an inspect step after its message box has been answered. That
  // is how the focus left in the dialog gets captured.
  DialogScript script = RunOptions(steps, 12);
  EXPECT_FALSE(script.stalled);
  EXPECT_EQ(script.result, IDCANCEL);
  // One box per refusal, in order. "12abc" is refused rather than read as 12, the empty field is
  // refused, and the int minimum is refused; each box names its field's range (2–200, 1–16,
  // 10–100).
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"Please enter an integer between 2 and 200.",
                                               "Please enter an integer between 1 and 16.",
                                               "Please enter an integer between 10 and 100."}));
  EXPECT_EQ(g_focusedFields, (std::vector<int>{IDC_UNDO_LEVEL_EDIT, IDC_COPY_LEVEL_EDIT, IDC_OPACITY_EDIT}));
  // Cancel after the refusals stores none of the corrected values, 12 and 4.
  EXPECT_EQ(Options.UndoLevel, 20);
  EXPECT_EQ(Options.CopyLevel, 1);
}

TEST_F(SettingsCommandsTest, TypedOpacityShowsOnTheDialogAtOnce) {
  // Created modeless here instead of through RunOptions, so the test can change the edit and read
  // the window's transparency while the dialog is still open.
  COptionsDlg dialog;
  ASSERT_NE(dialog.Create(frame.m_hWnd), nullptr);
  dialog.ShowWindow(SW_SHOW);
  HWND opacity = dialog.GetDlgItem(IDC_OPACITY_EDIT);
  SetFocus(opacity);
  Pump();
  const auto alpha = [&] {
    BYTE value = 255;
    DWORD flags = 0;
    // A window without WS_EX_LAYERED is fully opaque, so 255 is reported without querying the
    // layered attributes.
    if ((GetWindowLongA(dialog.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return 255;
    GetLayeredWindowAttributes(dialog.m_hWnd, nullptr, &value, &flags);
    return static_cast<int>(value);
  };
  SetWindowTextA(opacity, "50");
  // Typing alone, before OK, sets the dialog's alpha to what TransparencyAlpha gives for 50.
  EXPECT_EQ(alpha(), TransparencyAlpha(50));
  SaveClientScreenshot(dialog.m_hWnd, "options_dialog");
  SetWindowTextA(opacity, "5");
  // 5 is below the field's minimum of 10, so the alpha stays where 50 put it.
  EXPECT_EQ(alpha(), TransparencyAlpha(50));
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  Pump();
  // Cancel stores nothing, so the global opacity keeps its reset value despite the live preview.
  EXPECT_EQ(Options.Opacity, 100);
}

TEST_F(SettingsCommandsTest, ProfilesLoadIntoEveryOpenWorkbookAndSaveWhereChosen) {
  CChildFrame* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const std::string path = FullPath("loaded_profile.xml");
  COptions written{};
  // SetDefaultOptions prepares the Lists buffer that the bookmark below is written into.
  // FreeSettingsProfileBuffer releases it after each use.
  ASSERT_TRUE(SetDefaultOptions(written));
  written.UndoLevel = 9;
  std::strcpy(written.DefaultFont.faceName, "Tahoma");
  std::strcpy(written.Lists->bookmarks[written.Lists->bookmarkCount++], "\\Worksheet1!R2C2  -  Here");
  ASSERT_EQ(WriteProfileFile(path.c_str(), written), 0);
  FreeSettingsProfileBuffer(written);

  // The scripted open-file answer picks the written profile.
  g_openPath = path;
  frame.SendMessage(WM_COMMAND, ID_LOAD_PROFILE, 0);
  Pump();
  EXPECT_EQ(Options.UndoLevel, 9);
  EXPECT_EQ(doc->Workbook()->undoHistory.Levels(), 9u);
  EXPECT_STREQ(DefaultFaceName(), "Tahoma");
  EXPECT_STREQ(SettingsPath, path.c_str());
  // The one bookmark written into the profile shows up as the name box's only entry.
  ASSERT_EQ(SendMessageA(frame.NameBox(), CB_GETCOUNT, 0, 0), 1);

  // A file that is no profile changes nothing.
  const std::string bad = FullPath("not_a_profile.xml");
  if (FILE* file = std::fopen(bad.c_str(), "wb")) {
    // These bytes are not a profile. The load must fail with error 46 and leave SettingsPath on
    // the last good profile.
    std::fputs("\xFF\xFE<", file);
    std::fclose(file);
  }
  g_openPath = bad;
  frame.SendMessage(WM_COMMAND, ID_LOAD_PROFILE, 0);
  Pump();
  ASSERT_FALSE(g_boxes.empty());
  EXPECT_EQ(g_boxes.back(), GetErrorText(46));
  EXPECT_STREQ(SettingsPath, path.c_str());

  const std::string saved = FullPath("saved_profile.xml");
  std::remove(saved.c_str());
  g_savePath = saved;
  frame.SendMessage(WM_COMMAND, ID_SAVE_PROFILE_AS, 0);
  Pump();
  // The save dialog is offered "xml" as its default extension, and the saved path becomes the new
  // settings path.
  EXPECT_EQ(g_defaultExtension, "xml");
  EXPECT_STREQ(SettingsPath, saved.c_str());
  COptions read{};
  ASSERT_TRUE(SetDefaultOptions(read));
  // Read back into fresh defaults, the saved file holds the undo level loaded earlier, 9.
  EXPECT_EQ(ReadProfileFile(saved.c_str(), read), 0);
  EXPECT_EQ(read.UndoLevel, 9);
  FreeSettingsProfileBuffer(read);
}

// Options chosen in the dialog reach the profile at exit beside what
// another copy of the program wrote there meanwhile, and the values this
// copy started with go back over nothing.
TEST_F(SettingsCommandsTest, TheExitWritesTheOptionsChosenHereOverWhatAnotherCopyWrote) {
  ASSERT_NE(NewDocument(), nullptr);
  const std::string path = FullPath("shared_settings.xml");
  ASSERT_EQ(WriteProfileFile(path.c_str(), Options), 0);
  std::snprintf(SettingsPath, sizeof SettingsPath, "%s", path.c_str());
  ASSERT_EQ(ReadProfile(SettingsPath, false), 0);
  // The values just read are recorded as this copy's starting point. WriteProfileAtExit compares
  // against them to tell its own changes from those of the other copy.
  NoteProfileBase();

  COptions other{};
  ASSERT_TRUE(SetDefaultOptions(other));
  ASSERT_EQ(ReadProfileFile(path.c_str(), other), 0);
  // The other copy changes Enter and opacity and adds a recent file. Opacity is also changed here,
  // to 90, so both copies touch that field.
  other.WhenEnterPressed = 2;
  other.Opacity = 50;
  std::strcpy(other.Lists->recentFiles[other.Lists->recentFileCount++], "c:\\other.tlv");
  ASSERT_EQ(WriteProfileFile(path.c_str(), other), 0);
  FreeSettingsProfileBuffer(other);

  const DialogScriptStep chosen[] = {
      {IDC_UNDO_LEVEL_EDIT, DialogAction::kSetText, "3", 0},
      {IDC_COPY_LEVEL_EDIT, DialogAction::kSetText, "5", 0},
      {IDC_OPACITY_EDIT, DialogAction::kSetText, "90", 0},
      {IDC_AUTO_SAVE_COMBO, DialogAction::kSelectItem, nullptr, 1},
      {IDOK, DialogAction::kPress, nullptr, 0},
  };
  ASSERT_EQ(RunOptions(chosen, 5).result, IDOK);
  // At exit only fields changed here are written over the file. Undo, copy, opacity 90 and
  // auto-save go in, while the other copy's Enter choice and recent file stay.
  ASSERT_TRUE(WriteProfileAtExit(SettingsPath));

  COptions read{};
  ASSERT_TRUE(SetDefaultOptions(read));
  ASSERT_EQ(ReadProfileFile(path.c_str(), read), 0);
  EXPECT_EQ(read.UndoLevel, 3);
  EXPECT_EQ(read.CopyLevel, 5);
  EXPECT_EQ(read.Opacity, 90);
  EXPECT_EQ(read.AutoSave, 1);
  EXPECT_EQ(read.WhenEnterPressed, 2);
  ASSERT_EQ(read.Lists->recentFileCount, 1);
  EXPECT_STREQ(read.Lists->recentFiles[0], "c:\\other.tlv");
  FreeSettingsProfileBuffer(read);
  std::remove(path.c_str());
}

TEST_F(SettingsCommandsTest, RegionsAndTheLockAreCheckedInTheMenus) {
  ASSERT_NE(NewDocument(), nullptr);
  frame.SendMessage(WM_COMMAND, ID_REGION_GENERIC, 0);
  Pump();
  EXPECT_EQ(Options.Region, kRegionGeneric);
  // Choosing a region updates the option and also reapplies the current regional settings.
  EXPECT_EQ(CurrentRegionalSettings().localeChoice, kRegionGeneric);
  EXPECT_TRUE(MenuChecked(ID_REGION_GENERIC));
  EXPECT_FALSE(MenuChecked(ID_REGION_USER));
  frame.SendMessage(WM_COMMAND, ID_REGION_USER, 0);
  Pump();
  EXPECT_EQ(Options.Region, kRegionUserDefault);
  EXPECT_TRUE(MenuChecked(ID_REGION_USER));

  // Locked, the formula bar keeps its text while the selection moves.
  CChildFrame* doc = frame.GetActiveChildFrame();
  // Cell row 1, column 1 holds 42; the cursor is moved back onto it below while the bar holds
  // other text.
  PutNumber(*doc->Workbook(), 1, 1, 42);
  frame.SendMessage(WM_COMMAND, ID_LOCK_EDITING, 0);
  Pump();
  EXPECT_EQ(Options.LockEdit, 1);
  EXPECT_TRUE(MenuChecked(ID_LOCK_EDITING));
  SetWindowTextA(frame.FormulaBar(), "=1+");
  doc->SetCursorCell(1, 1);
  Pump();
  // While locked, moving the cursor does not replace the formula bar's text with the cell's
  // contents.
  EXPECT_EQ(Title(frame.FormulaBar()), "=1+");
  frame.SendMessage(WM_COMMAND, ID_LOCK_EDITING, 0);
  Pump();
  EXPECT_EQ(Options.LockEdit, 0);
  EXPECT_FALSE(MenuChecked(ID_LOCK_EDITING));
  // Unlocking refreshes the bar from the cell under the cursor, replacing the partial "=1+" with
  // 42.
  EXPECT_EQ(Title(frame.FormulaBar()), "42");
}

}  // namespace
