// A text of 500 characters pasted over a whole column, 2,097,152 cells that
// take about 140,000 of the budget's 196,608 pages, then taken back and
// forth: the undo and redo of the paste, clearing the column and the undo
// of that, which move the cells rather than copy them, and a second column
// beside the first, which cannot fit and is refused, as is a column of the
// longest texts into an empty workbook, and a column of shorter texts beside
// it, which fits as packed cells but would split every block of the first.
// Counters: seconds of processor time of this thread for each (paste_s,
// undo_s, redo_s, clear_s, clear_undo_s, refused_s, refused_beside_s,
// refused_long_s) and the pages charged after the paste and after the
// refusals (pages, pages_after).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/clipboard/pasted_text.h"
#include "app/clipboard/ring_paste.h"
#include "bench/timed_step.h"
#include "core/base/bulk_memory.h"
#include "core/workbook/workbook.h"
#include "tests/core/fake_text_measurer.h"

namespace {

bool PasteIntoColumn(CWorkBook* book, const std::string& typed, uint16_t column) {
  static FakeTextMeasurer measurer;
  PastedBlock parsed;
  UndoRange filled{};
  return ParsePastedText(book, typed.data(), typed.size(), column, 0, &parsed) &&
         PasteTextBlock(parsed, book, measurer.Measurer(), {column, 0, column, kMaxRow}, &filled);
}

void BM_ColumnPasteTakenBackAndForth(benchmark::State& state) {
  const std::string typed(500, 't');
  constexpr uint16_t kColumnB = 1;
  constexpr uint16_t kColumnE = 4;
  for (auto _ : state) {
    auto book = std::make_unique<CWorkBook>();
    book->NewDocument();
    book->undoHistory.SetLevels(20);
    CWorkBook* b = book.get();
    state.counters["paste_s"] = Timed(state, "paste", [&] { return PasteIntoColumn(b, typed, kColumnB); });
    state.counters["pages"] = BulkPagesCharged();
    state.counters["undo_s"] = Timed(state, "undo", [&] { return b->UndoStep(); });
    state.counters["redo_s"] = Timed(state, "redo", [&] { return b->RedoStep(); });
    const UndoRange column = {kColumnB, 0, kColumnB, kMaxRow};
    state.counters["clear_s"] =
        Timed(state, "clear", [&] { return b->undoHistory.RecordCellsMovedOut(b, column); });
    state.counters["clear_undo_s"] = Timed(state, "clear undo", [&] { return b->UndoStep(); });
    state.counters["refused_s"] = Timed(state, "second column", [&] { return !PasteIntoColumn(b, typed, kColumnE); });
    // A shorter text beside it would fit as packed cells, but must split a
    // block of the column for each row: refused by the count of splits.
    const std::string shorter(100, 's');
    state.counters["refused_beside_s"] =
        Timed(state, "column beside", [&] { return !PasteIntoColumn(b, shorter, kColumnE); });
    state.counters["pages_after"] = BulkPagesCharged();
    book.reset();
    auto empty = std::make_unique<CWorkBook>();
    empty->NewDocument();
    const std::string longest(kMaxCellTextLength, 'L');
    state.counters["refused_long_s"] =
        Timed(state, "longest texts", [&] { return !PasteIntoColumn(empty.get(), longest, kColumnB); });
  }
}
BENCHMARK(BM_ColumnPasteTakenBackAndForth)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
