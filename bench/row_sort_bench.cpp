// A sort of 200,000 rows by their first column, which reverses them: keys
// in A, a text of 30 characters in B and a number in C, with numbers in E
// beside the sorted columns, which the sorted rows are merged back among;
// then its undo and its redo. And the same rows with long and short texts
// in turn, which the new order packs into more blocks. Counters: seconds
// of processor time of this thread for each (sort_s, undo_s, redo_s) and
// the pages charged after the sort (pages).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/row_sort.h"
#include "bench/appended_cells.h"
#include "bench/timed_step.h"
#include "core/base/bulk_memory.h"
#include "core/cells/cell_record.h"
#include "core/workbook/workbook.h"

namespace {

constexpr uint32_t kRows = 200000;

// Appended in order, as a file's cells are read in.
bool PutText(CellStore& cells, uint16_t column, uint32_t row, const std::string& text, CellCursor* at) {
  std::vector<uint8_t> record(kTextCellHeadSize + text.size() + 1);
  return BuildTextCell(record.data(), record.size(), row, column, text.data(), uint16_t(text.size()), 0) &&
         cells.InsertCell(AsCellRecord(record.data()), at);
}

void SortTakenBackAndForth(benchmark::State& state, bool longAndShort) {
  for (auto _ : state) {
    auto book = std::make_unique<CWorkBook>();
    book->NewDocument();
    book->undoHistory.SetLevels(20);
    CellStore& cells = book->activeWorksheet->cells;
    const std::string text(30, 't');
    const std::string longText(3000, 'l');
    CellCursor at;
    at.flags = kCursorAfterRecord;
    bool filled = true;
    for (uint32_t row = 0; row < kRows && filled; ++row)
      filled = AppendNumber(cells, 0, row, row, &at) &&
               PutText(cells, 1, row, longAndShort && row % 2 == 0 ? longText : text, &at) &&
               AppendNumber(cells, 2, row, row * 0.5, &at) && AppendNumber(cells, 4, row, row + 1.0, &at);
    if (!filled)
      state.SkipWithError("fill");
    CWorkBook* b = book.get();
    const UndoRange range{0, 0, 2, kRows - 1};
    state.counters["sort_s"] =
        Timed(state, "sort", [&] { return SortRangeRows(b, range, FirstColumnSort(range, false)); });
    state.counters["pages"] = BulkPagesCharged();
    state.counters["undo_s"] = Timed(state, "undo", [&] { return b->UndoStep(); });
    state.counters["redo_s"] = Timed(state, "redo", [&] { return b->RedoStep(); });
  }
}

void BM_RowsSortedUndoneAndRedone(benchmark::State& state) { SortTakenBackAndForth(state, false); }
void BM_LongAndShortRowsSortedUndoneAndRedone(benchmark::State& state) { SortTakenBackAndForth(state, true); }
BENCHMARK(BM_RowsSortedUndoneAndRedone)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LongAndShortRowsSortedUndoneAndRedone)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
