// The frame's commands that change global settings: the options dialog,
// loading and saving a settings profile, the regional settings and locking
// cell editing.

#include <cstdio>

#include "app/document/file_dialog_folder.h"
#include "app/frame/main_frame.h"
#include "core/numfmt/regional_settings.h"
#include "dialogs/file/file_dialog.h"
#include "dialogs/options/options_dialog.h"
#include "resources/resource_ids.h"
#include "services/settings/global_options.h"
#include "services/settings/settings_path.h"
#include "services/settings/settings_profile.h"

namespace {

// The literal's own terminating NUL supplies the second NUL that ends the dialog's list of filter
// pairs.
const char kProfileFilter[] = "Profile (*.xml)\0*.xml\0";
constexpr char kProfileExtension[] = "xml";

}  // namespace

// Returns true for a command handled here and false so that the caller can route it elsewhere.
bool CMainFrame::OnSettingsCommand(UINT command) {
  switch (command) {
    case ID_OPTIONS:
      OnOptions();
      return true;
    case ID_LOAD_PROFILE:
      OnLoadProfile();
      return true;
    case ID_SAVE_PROFILE_AS:
      OnSaveProfileAs();
      return true;
    case ID_REGION_GENERIC:
    case ID_REGION_SYSTEM:
    case ID_REGION_USER:
      OnLocale(command);
      return true;
    case ID_LOCK_EDITING:
      OnLockEdit();
      return true;
  }
  return false;
}

void CMainFrame::OnOptions() {
  // The levels are noted before the dialog can change anything so that ApplyChangedSettings can
  // compare against them; a cancelled dialog refreshes nothing.
  const SettingsLevels before = NoteSettingsLevels();
  COptionsDlg dialog;
  if (dialog.DoModal(m_hWnd) == IDOK) RefreshAfterSettingsChange(before);
}

void CMainFrame::OnLoadProfile() {
  char folder[kSettingsPathSize];
  // Both profile dialogs open in the folder of the current profile.
  FolderOfPath(SettingsPath, folder, sizeof folder);
  CFileDlg dialog(true, nullptr, OFN_EXPLORER | OFN_PATHMUSTEXIST, kProfileExtension, "", kProfileFilter, 1, folder,
                  m_hWnd);
  if (dialog.DoModal() != IDOK) return;
  const SettingsLevels before = NoteSettingsLevels();
  // A failed read returns nonzero, which leaves SettingsPath on the old profile and the views
  // unrefreshed.
  if (ReadProfile(dialog.GetPathName(), true) != 0) return;
  std::snprintf(SettingsPath, sizeof SettingsPath, "%s", dialog.GetPathName());
  // The loaded profile becomes the base, so the exit writes back only what changes after the load.
  NoteProfileBase();
  RefreshAfterSettingsChange(before);
}

void CMainFrame::OnSaveProfileAs() {
  char folder[kSettingsPathSize];
  FolderOfPath(SettingsPath, folder, sizeof folder);
  CFileDlg dialog(false, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kProfileExtension, "", kProfileFilter, 1,
                  folder, m_hWnd);
  if (dialog.DoModal() != IDOK) return;
  // The exit writes the profile where it was saved last.
  if (WriteProfile(dialog.GetPathName(), true) == 0) {
    std::snprintf(SettingsPath, sizeof SettingsPath, "%s", dialog.GetPathName());
    NoteProfileBase();
  }
}

// Settings are applied before the bookmark list is refilled and the views are redrawn, so both see
// the new values.
void CMainFrame::RefreshAfterSettingsChange(const SettingsLevels& before) {
  ApplyChangedSettings(before);
  FillBookmarkList();
  RefreshAllViews();
}

void CMainFrame::RefreshAllViews() {
  UpdateUI();
  UpdateStatusBar();
  InvalidateAllViews();
}

void CMainFrame::OnLocale(UINT command) {
  // Any command other than the generic and system ones selects the user default.
  Options.Region = command == ID_REGION_GENERIC  ? kRegionGeneric
                   : command == ID_REGION_SYSTEM ? kRegionSystemDefault
                                                 : kRegionUserDefault;
  ApplyRegionalSettings(Options.Region, true);
  RefreshAllViews();
}

void CMainFrame::OnLockEdit() {
  // Toggles between 0 and 1 whatever nonzero value was stored.
  Options.LockEdit = Options.LockEdit != 0 ? 0 : 1;
  UISetCheck(ID_LOCK_EDITING, Options.LockEdit != 0);
  // Unlocked, the formula bar follows the active cell again.
  if (Options.LockEdit == 0) UpdateUI();
}
