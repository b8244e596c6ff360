/*
 * Gives the workbook's automation object its COM plumbing. Errors reported here become an HRESULT
 * offset from a base by the workbook's error code, and a description and source are set as the
 * thread's error info. Cell arguments are narrowed to the ANSI code page before they are parsed. A
 * failed load closes the file, and on a bad password it also clears the workbook and waits.
 * Interface lookup hands out the worksheet, tree and error-support interfaces, all counted on this
 * one object.
 */
#include "automation/objects/aworkbook_win32.h"

#include <cstdio>
#include <cstring>

#include "platform/com/bstr_text_win32.h"
#include "automation/server/error_description.h"
#include "automation/worksheet/cell_argument.h"
#include "files/errors/file_errors.h"
#include "services/messages/message_boxes.h"

namespace {

// The longest description a client is given, in characters.
constexpr int kDescriptionCharacters = 1025;
// The longest cell or range argument read, in bytes.
constexpr UINT kCellArgumentSize = 1024;
// "No worksheet selected"
constexpr uint8_t kNoWorksheetSelected = 13;

void SleepFor(DWORD milliseconds) { Sleep(milliseconds); }

// The wait after a wrong password. SetPasswordDelayForTesting replaces it, and passing null puts
// the real sleep back.
CAWorkbook::PasswordDelay g_passwordDelay = SleepFor;

}  // namespace

CAWorkbook::~CAWorkbook() {
  if (m_devMode != nullptr) GlobalFree(m_devMode);
}

void CAWorkbook::SetPasswordDelayForTesting(PasswordDelay delay) { g_passwordDelay = delay ? delay : SleepFor; }

HRESULT CAWorkbook::NoWorksheet() { return ReportError(kNoWorksheetSelected, IID_IWorksheet, 0); }

HRESULT CAWorkbook::FailLoad() {
  const uint8_t code = error;
  bufferedFile.Close();
  if (code == kFileBadPassword) {
    // Clearing drops whatever the refused load left in the workbook before the wait starts.
    CWorkBook::Clear();
    g_passwordDelay(kWrongPasswordDelay);
  }
  return ReportError(code, IID_IWorksheet, 0);
}

bool CAWorkbook::ParseCellArg(BSTR text, CellRange* range) {
  // A longer argument is refused rather than cut. The buffer holds two bytes per character plus a
  // terminator, so 1024 characters fit even when every one takes two ANSI bytes.
  if (SysStringLen(text) > kCellArgumentSize) return false;
  char ansi[2 * kCellArgumentSize + 1];
  BstrToAnsi(text, ansi, sizeof ansi);
  return ParseCellArgument(ansi, evaluator, range);
}

HRESULT CAWorkbook::ReportError(uint8_t code, REFIID iid, uint32_t line, const char* place) {
  // For example, code 13 (no worksheet selected) gives kWorkbookErrorResultBase + 13.
  const HRESULT result = static_cast<HRESULT>(kWorkbookErrorResultBase + code);
  char text[kDescriptionCharacters + 1];
  ComposeErrorDescription(code, line, text, sizeof text);
  if (place != nullptr) {
    const size_t length = std::strlen(text);
    std::snprintf(text + length, sizeof text - length, ": %s", place);
  }
  wchar_t description[kDescriptionCharacters + 1] = {};
  MultiByteToWideChar(CP_ACP, 0, text, -1, description, kDescriptionCharacters);
  char title[128];
  LoadProductTitle(title, sizeof title);
  wchar_t source[128] = {};
  MultiByteToWideChar(CP_ACP, 0, title, -1, source, 127);

  ICreateErrorInfo* create = nullptr;
  // Without an error object the HRESULT still carries the code; only the description and source
  // are lost.
  if (FAILED(CreateErrorInfo(&create))) return result;
  create->SetGUID(iid);
  create->SetSource(source);
  create->SetDescription(description);
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    info->Release();
  }
  create->Release();
  return result;
}

STDMETHODIMP_(ULONG) CAWorkbook::Release() {
  const ULONG left = DropReference();
  // The count is kept in a local and returned from it, because the object may already be deleted.
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CAWorkbook::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  // IUnknown and IDispatch both resolve to the IWorksheet pointer, so identity checks through
  // IUnknown compare equal.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IWorksheet)) {
    *out = static_cast<IWorksheet*>(this);
  } else if (IsEqualIID(iid, IID_ITree)) {
    *out = static_cast<ITree*>(this);
  } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
    *out = static_cast<ISupportErrorInfo*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// The tree's members report under the worksheet's interface.
STDMETHODIMP CAWorkbook::InterfaceSupportsErrorInfo(REFIID iid) {
  return IsEqualIID(iid, IID_IWorksheet) || IsEqualIID(iid, IID_ITree) ? S_OK : S_FALSE;
}
