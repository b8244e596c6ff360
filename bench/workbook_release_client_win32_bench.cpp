// A client's last release of a Workbook that fills the bulk budget, timed
// from the client through the server as a script's `Set book = Nothing`
// meets it: long texts of 1000 characters down column A until the server
// refuses more, the Release timed, then another Workbook created at once
// and used. Each round does it all again; the server started for the first
// round serves them all when each creation comes before its time-out.
// Usage: workbook_release_client_win32_bench.exe PROGRAM [ROUNDS]: PROGRAM
// is registered as the server first (3 rounds by default).

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "automation/talver.h"

namespace {

BSTR Wide(const std::string& text) { return SysAllocString(std::wstring(text.begin(), text.end()).c_str()); }

HRESULT PutText(IWorksheet* book, const std::string& cells, const std::string& text) {
  BSTR range = Wide(cells);
  VARIANT value;
  V_VT(&value) = VT_BSTR;
  V_BSTR(&value) = Wide(text);
  const HRESULT put = book->PutValue(range, value);
  VariantClear(&value);
  SysFreeString(range);
  return put;
}

std::string Column(uint32_t firstRow, uint32_t lastRow) {
  return "$A$" + std::to_string(firstRow) + ":$A$" + std::to_string(lastRow);
}

bool Register(const char* program) {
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

IWorksheet* NewWorkbook() {
  IWorksheet* book = nullptr;
  if (FAILED(CoCreateInstance(CLSID_Workbook, nullptr, CLSCTX_LOCAL_SERVER, IID_IWorksheet,
                              reinterpret_cast<void**>(&book))))
    return nullptr;
  if (book->NewDocument() == S_OK) return book;
  book->Release();
  return nullptr;
}

// Rows of long texts written: 65,536 at a time, then halves of that once
// the server refuses, down to 64.
uint32_t FillWithTexts(IWorksheet* book) {
  const std::string text(1000, 'q');
  uint32_t row = 1;
  for (uint32_t step = 65536; step >= 64; step /= 2)
    while (row + step - 1 <= 2097152 && PutText(book, Column(row, row + step - 1), text) == S_OK) row += step;
  return row - 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !Register(argv[1])) {
    std::fprintf(stderr, "usage: workbook_release_client_win32_bench.exe PROGRAM [ROUNDS] (PROGRAM must register)\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  CoInitialize(nullptr);
  int failed = 0;
  for (int round = 0; round < rounds; ++round) {
    IWorksheet* book = NewWorkbook();
    if (book == nullptr) {
      std::printf("round %d: no workbook\n", round);
      ++failed;
      continue;
    }
    DWORD start = GetTickCount();
    const uint32_t rows = FillWithTexts(book);
    const DWORD fill = GetTickCount() - start;
    start = GetTickCount();
    book->Release();
    const DWORD release = GetTickCount() - start;
    start = GetTickCount();
    IWorksheet* next = NewWorkbook();
    const DWORD create = GetTickCount() - start;
    const bool serves = next != nullptr && PutText(next, "$A$1:$B$2", "after") == S_OK;
    if (next != nullptr) next->Release();
    if (!serves) ++failed;
    std::printf("round %d: %u rows of texts, fill %lu ms, release %lu ms, next workbook %s in %lu ms\n", round, rows,
                fill, release, serves ? "serves" : "FAILED", create);
  }
  CoUninitialize();
  return failed == 0 ? 0 : 1;
}
