// A client's last release of a Workbook that fills the bulk budget, timed
// from the client through the server as a script's `Set book = Nothing`
// meets it: long texts of 1000 characters down column A until the server
// refuses more, the Release timed, then another Workbook created at once
// and used. Each round does it all again; the server started for the first
// round serves them all when each creation comes before its time-out.
// Usage: workbook_release_client_win32_bench.exe PROGRAM [ROUNDS]: PROGRAM
// is registered as the server first (3 rounds by default).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/automation_client.h"

int main(int argc, char** argv) {
  if (argc < 2 || !RegisterServer(argv[1])) {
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
    const uint32_t rows = FillColumnToTheBound(book, "A", std::string(1000, 'q'));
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
