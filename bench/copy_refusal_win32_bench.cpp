// A copy refused at the memory bound, as Ctrl+C of column B's header makes
// it in the program under Wine: the steps of the copy command from the
// measure of its text to the refusal, with every page given back. 0: a
// whole column of 500-character texts (1 GiB of the 1.5 GiB budget), whose
// ring entry would pass the budget; 1: the column's first 1,100,000 rows,
// whose entry fits but whose text (554 MB) passes what one request may
// take. Processor seconds of this thread and wall seconds, min / median of
// three runs. A plain program for the Windows build, run under Wine by
// scripts/bench-paint.sh.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/copy_refusal_steps.h"
#include "tests/thread_seconds_win32.h"

namespace {

constexpr int kRuns = 3;

void Report(const char* name, uint32_t lastRow) {
  auto book = std::make_unique<CWorkBook>();
  if (!book->NewDocument() || !FillColumnBWithLongTexts(book.get(), lastRow)) {
    std::printf("%-34s the column could not be filled\n", name);
    return;
  }
  double processor[kRuns];
  double wall[kRuns];
  for (int i = 0; i < kRuns; ++i) {
    const ULONGLONG startWall = GetTickCount64();
    const double start = ThreadSeconds();
    const bool refused = CopyOfColumnBRefusedWhole(book.get());
    processor[i] = ThreadSeconds() - start;
    wall[i] = double(GetTickCount64() - startWall) / 1000;
    if (!refused) {
      std::printf("%-34s the copy was not refused whole\n", name);
      return;
    }
  }
  std::sort(processor, processor + kRuns);
  std::sort(wall, wall + kRuns);
  std::printf("%-34s processor %.3f / %.3f s   wall %.3f / %.3f s\n", name, processor[0], processor[kRuns / 2],
              wall[0], wall[kRuns / 2]);
}

}  // namespace

int main() {
  std::printf("copy refused at the bound, min / median of %d\n", kRuns);
  Report("whole column: entry past budget", kMaxRow);
  Report("1,100,000 rows: text past bound", 1099999);
  return 0;
}
