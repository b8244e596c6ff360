// Releasing a workbook that fills the bulk budget, as a client's last
// release of a Workbook object does: long texts in one column and numbers
// beside them up to the budget, then the workbook destroyed. The time is
// the destruction's alone; the fill is set up outside it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "automation/worksheet/worksheet_value.h"
#include "core/base/bulk_memory.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

namespace {

// Fills rows of the column in steps until the budget refuses one.
void FillColumn(CellStore* cells, uint16_t column, const WorksheetValue& value, uint32_t step) {
  for (uint32_t row = 0; row + step - 1 <= kMaxRow; row += step)
    if (!FillRangeWithValue(cells, {column, row, column, row + step - 1}, value)) return;
}

void BM_ReleaseFullWorkbook(benchmark::State& state) {
  const std::string text(1000, 't');
  const WorksheetValue longText = {kWorksheetText, 0, 0, text.c_str(), static_cast<uint16_t>(text.size())};
  const WorksheetValue number = {kWorksheetNumber, 0, 1.25, nullptr, 0};
  for (auto _ : state) {
    state.PauseTiming();
    auto book = std::make_unique<CWorkBook>();
    book->NewDocument();
    CellStore* cells = &book->activeWorksheet->cells;
    FillColumn(cells, 0, longText, 65536);
    for (uint16_t column = 1; column < 40 && BulkPagesLeft() > 64; ++column) FillColumn(cells, column, number, 65536);
    state.counters["pages"] = BulkPagesCharged();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    book.reset();
    state.counters["release_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}
BENCHMARK(BM_ReleaseFullWorkbook)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
