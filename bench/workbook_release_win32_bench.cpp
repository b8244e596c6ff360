// Releasing a workbook that fills the bulk budget under the system's own
// heap, as a client's last release of a Workbook object does in the
// server: the fill of bench/full_workbook_fill.h up to the budget (or to
// TALVERO_BULK_BUDGET_PAGES pages), then the workbook destroyed, timed
// alone.
// Usage: workbook_release_win32_bench.exe [numbers]: with "numbers", number
// cells alone fill the budget.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/full_workbook_fill.h"

int main(int argc, char** argv) {
  if (const char* pages = std::getenv("TALVERO_BULK_BUDGET_PAGES"))
    SetBulkBudgetForTesting(static_cast<uint32_t>(std::strtoul(pages, nullptr, 10)));
  const DWORD fillStart = GetTickCount();
  auto book = FullWorkbook(argc >= 2 && std::strcmp(argv[1], "numbers") == 0);
  const DWORD releaseStart = GetTickCount();
  const uint32_t pages = BulkPagesCharged();
  book.reset();
  std::printf("pages %u, fill %lu ms, release %lu ms\n", pages, releaseStart - fillStart, GetTickCount() - releaseStart);
  return 0;
}
