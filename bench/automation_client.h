#ifndef TALVERO_BENCH_AUTOMATION_CLIENT_H
#define TALVERO_BENCH_AUTOMATION_CLIENT_H

// What the benchmarks that are clients of the automation server share: the
// program registered as the server, a Workbook created through COM, a text
// written into its cells, its cells read back as an array and cleared.

#include <windows.h>

#include <cstdint>
#include <string>

#include "automation/talver.h"

inline BSTR WideString(const std::string& text) {
  return SysAllocString(std::wstring(text.begin(), text.end()).c_str());
}

inline HRESULT PutText(IWorksheet* book, const std::string& cells, const std::string& text) {
  BSTR range = WideString(cells);
  VARIANT value;
  V_VT(&value) = VT_BSTR;
  V_BSTR(&value) = WideString(text);
  const HRESULT put = book->PutValue(range, value);
  VariantClear(&value);
  SysFreeString(range);
  return put;
}

// Rows of the text written down the column from its first row: 65,536 at
// a time, then halves of that once the server refuses, down to 64, so that
// the column takes all the bulk budget leaves it.
inline uint32_t FillColumnToTheBound(IWorksheet* book, const std::string& column, const std::string& text) {
  uint32_t row = 1;
  for (uint32_t step = 65536; step >= 64; step /= 2)
    while (row + step - 1 <= 2097152 && PutText(book,
                                               "$" + column + "$" + std::to_string(row) + ":$" + column + "$" +
                                                   std::to_string(row + step - 1),
                                               text) == S_OK)
      row += step;
  return row - 1;
}

// GetRange of the cells, the array it answers destroyed at once.
inline HRESULT GetRangeOf(IWorksheet* book, const std::string& cells) {
  BSTR range = WideString(cells);
  SAFEARRAY* values = nullptr;
  const HRESULT got = book->GetRange(range, &values);
  SysFreeString(range);
  if (values != nullptr) SafeArrayDestroy(values);
  return got;
}

inline HRESULT ClearCells(IWorksheet* book, const std::string& cells) {
  BSTR range = WideString(cells);
  const HRESULT cleared = book->Clear(range, EDIT_CLEAR_DATA);
  SysFreeString(range);
  return cleared;
}

// Runs PROGRAM /RegServer; true when it registered.
inline bool RegisterServer(const char* program) {
  std::string command = std::string("\"") + program + "\" /RegServer";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  DWORD exitCode = 1;
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode == 0;
}

// A new Workbook with a new document, or null; *created says what the
// creation answered.
inline IWorksheet* NewWorkbook(HRESULT* created = nullptr) {
  IWorksheet* book = nullptr;
  const HRESULT result = CoCreateInstance(CLSID_Workbook, nullptr, CLSCTX_LOCAL_SERVER, IID_IWorksheet,
                                          reinterpret_cast<void**>(&book));
  if (created != nullptr) *created = result;
  if (FAILED(result)) return nullptr;
  if (book->NewDocument() == S_OK) return book;
  book->Release();
  return nullptr;
}

#endif
