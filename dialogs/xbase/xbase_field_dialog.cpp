/*
 * Implements the modal dialog for one xBase field's name, type, length and decimals. The
 * constructor copies the starting values into m_values. OnInitDialog subclasses the two number
 * edits, fills the type combo, applies the type's rules and shows the values. A type choice first
 * reads the controls without refusing anything, then applies the new type and shows the values
 * again. OK reads with refusal (a legal name, a name unused by other fields when RefuseNamesOf was
 * called, numbers within bounds) and closes only when all pass.
 */
#include <windows.h>

#include <commctrl.h>
#include <cstdio>
#include <cstring>

#include "core/model/xbase_field_name.h"
#include "dialogs/controls/dialog_opening.h"
#include "dialogs/controls/field_refusal.h"
#include "dialogs/xbase/xbase_dialogs.h"
#include "files/errors/file_errors.h"
#include "platform/ui/common_controls.h"
#include "resources/resource_ids.h"
#include "services/messages/error_text.h"

CXbaseFieldDlg::CXbaseFieldDlg(const char* name, char type, int32_t length, int32_t decimals)
    : CDialogImpl(IDD_XBASE_FIELD) {
  // Zeroing first clears any bytes that snprintf does not write. A name longer than the buffer is
  // cut to fit.
  m_values = XBaseFieldValues{};
  std::snprintf(m_values.name, sizeof m_values.name, "%s", name);
  m_values.type = type;
  m_values.length = length;
  m_values.decimals = decimals;
}

LRESULT CXbaseFieldDlg::ProcessWindowMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
  switch (msg) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lp)->code == UDN_DELTAPOS) return OnSpin(reinterpret_cast<const NMHDR*>(lp));
      break;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        // When ReadControls refuses, the dialog stays open; the refusal has already put the focus
        // on the bad control.
        if (ReadControls(true)) EndDialog(IDOK);
        return 0;
      }
      // A choice made without dropping the list (the mouse wheel) counts too.
      if (LOWORD(wp) == IDC_KIND_COMBO && (HIWORD(wp) == CBN_CLOSEUP || HIWORD(wp) == CBN_SELENDOK)) {
        OnTypeClosed();
        return 0;
      }
      break;
  }
  // Messages not handled here are reported as unhandled so the base class can process them.
  handled = false;
  return 0;
}

LRESULT CXbaseFieldDlg::OnInitDialog() {
  PlaceOpeningDialog(m_hWnd);
  m_length.SubclassWindow(GetDlgItem(IDC_SECOND_EDIT));
  m_decimals.SubclassWindow(GetDlgItem(IDC_DECIMALS_EDIT));
  ::SendMessageA(GetDlgItem(IDC_TEXT_EDIT), EM_LIMITTEXT, kXBaseFieldNameSize - 1, 0);
  HWND types = GetDlgItem(IDC_KIND_COMBO);
  for (const char* type : kXBaseOfferedTypeNames) ComboAddString(types, type);
  ::SendMessageA(types, CB_SETEXTENDEDUI, TRUE, 0);
  ::SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(XBaseTypeItem(m_values.type)), 0);
  ApplyXBaseFieldType(&m_values, m_values.type);
  ShowValues();
  // Each row pairs an up-down control with the edit it becomes the buddy of.
  const int spins[2][2] = {{IDC_LENGTH_SPIN, IDC_SECOND_EDIT}, {IDC_DECIMALS_SPIN, IDC_DECIMALS_EDIT}};
  for (const auto& spin : spins) {
    HWND upDown = GetDlgItem(spin[0]);
    ::SendMessageA(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(spin[1])), 0);
    InitStepSpin(upDown);
  }
  return TRUE;
}

void CXbaseFieldDlg::ShowValues() {
  SetDlgItemTextA(m_hWnd, IDC_TEXT_EDIT, m_values.name);
  // The signed flag is TRUE, so a negative value appears with its sign despite the UINT cast.
  SetDlgItemInt(m_hWnd, IDC_SECOND_EDIT, static_cast<UINT>(m_values.length), TRUE);
  SetDlgItemInt(m_hWnd, IDC_DECIMALS_EDIT, static_cast<UINT>(m_values.decimals), TRUE);
  ::EnableWindow(GetDlgItem(IDC_SECOND_EDIT), XBaseLengthEditable(m_values.type));
  ::EnableWindow(GetDlgItem(IDC_DECIMALS_EDIT), XBaseDecimalsEditable(m_values.type));
}

bool CXbaseFieldDlg::ReadControls(bool refuse) {
  // The name is read even without refusal, so a type change keeps the name typed so far.
  GetDlgItemTextA(m_hWnd, IDC_TEXT_EDIT, m_values.name, sizeof m_values.name);
  // A pasted tab, or no name at all, would make a header no reader takes.
  if (refuse && !XBaseFieldNameIsLegal(reinterpret_cast<const uint8_t*>(m_values.name))) {
    RefuseField(m_hWnd, GetDlgItem(IDC_TEXT_EDIT), GetErrorText(kFileBadFieldName));
    return false;
  }
  if (refuse && m_table != nullptr) {
    const uint32_t other = XBaseFieldNamedAs(*m_table, reinterpret_cast<const uint8_t*>(m_values.name), m_index);
    // XBaseFieldNamedAs returns the field count when no field other than m_index bears the name.
    if (other != XBaseFieldCount(*m_table)) {
      char name[kXBaseFieldNameSize] = {};
      // The buffer was zeroed and one byte fewer than its size is copied, so the name is always
      // terminated.
      std::memcpy(name, XBaseFieldAt(*m_table, other), kXBaseFieldNameSize - 1);
      char message[160];
      // The number shown is one-based: a clash with index 2 reads "field 3".
      std::snprintf(message, sizeof message, "%s: field %u is named %s", GetErrorText(kFileDuplicateFieldName),
                    other + 1, name);
      RefuseField(m_hWnd, GetDlgItem(IDC_TEXT_EDIT), message);
      return false;
    }
  }
  const struct {
    CParsedEdit* edit;
    int32_t* value;
  } numbers[] = {{&m_length, &m_values.length}, {&m_decimals, &m_values.decimals}};
  for (const auto& n : numbers) {
    // Without refusal each edit's ReadInteger result is ignored. This lets a type change proceed
    // even with a half-typed number.
    if (!refuse) {
      n.edit->ReadInteger(n.value);
      continue;
    }
    // The first refused number stops the loop, so decimals is not read when the length fails.
    if (!ReadIntegerFieldOrRefuse(m_hWnd, *n.edit, n.value)) return false;
  }
  return true;
}

void CXbaseFieldDlg::OnTypeClosed() {
  // The edits are read before ShowValues rewrites them, so typed values reach the new type's rules
  // instead of being lost.
  ReadControls(false);
  const int item = static_cast<int>(::SendMessageA(GetDlgItem(IDC_KIND_COMBO), CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 with no selection; the bounds test then leaves the type unchanged.
  if (item >= 0 && item < kXBaseOfferedTypeCount) ApplyXBaseFieldType(&m_values, kXBaseOfferedTypes[item]);
  ShowValues();
}

LRESULT CXbaseFieldDlg::OnSpin(const NMHDR* header) {
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  // The edit does the stepping; an up-down that is neither of the two is ignored.
  if (header->idFrom == IDC_LENGTH_SPIN) m_length.Step(delta);
  if (header->idFrom == IDC_DECIMALS_SPIN) m_decimals.Step(delta);
  return 1;  // the up-down control stays at its middle
}
