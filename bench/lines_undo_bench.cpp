// Rows 11 to 20 removed from 200,000 rows of numbers in A and formulas in B
// that read one cell far below them by an absolute reference, so that the
// removal rewrites every formula; then its undo and its redo, which rewrite
// them again, each counting its room first. Counters: seconds of processor
// time of this thread for each (remove_s, undo_s, redo_s) and the pages
// charged after the removal (pages).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/appended_cells.h"
#include "bench/timed_step.h"
#include "core/base/bulk_memory.h"
#include "core/cells/cell_record.h"
#include "core/edit/undoable_lines.h"
#include "core/workbook/workbook.h"

namespace {

constexpr uint32_t kRows = 200000;

// =$A$150001*2 in its stored form, calculated.
bool PutReader(CellStore& cells, uint32_t row, CellCursor* at) {
  static const char kFormula[] = "=R150001C1*2";
  FormulaCellFields fields;
  fields.formula = kFormula;
  fields.formulaLength = uint16_t(std::strlen(kFormula));
  fields.resultFlags = kResultCalculated | kResultCachedNumber;
  fields.cachedNumber = 300000;
  uint8_t record[128];
  return BuildFormulaCell(record, sizeof record, row, 1, fields) && cells.InsertCell(AsCellRecord(record), at);
}

void BM_RowsRemovedUnderReadersUndoneAndRedone(benchmark::State& state) {
  for (auto _ : state) {
    auto book = std::make_unique<CWorkBook>();
    book->NewDocument();
    book->undoHistory.SetLevels(20);
    CellStore& cells = book->activeWorksheet->cells;
    CellCursor at;
    at.flags = kCursorAfterRecord;
    bool filled = true;
    for (uint32_t row = 0; row < kRows && filled; ++row)
      filled = AppendNumber(cells, 0, row, row, &at) && PutReader(cells, row, &at);
    if (!filled)
      state.SkipWithError("fill");
    CWorkBook* b = book.get();
    state.counters["remove_s"] = Timed(state, "remove", [&] { return EditLinesWithUndo(b, true, false, 10, 19); });
    state.counters["pages"] = BulkPagesCharged();
    state.counters["undo_s"] = Timed(state, "undo", [&] { return b->UndoStep(); });
    state.counters["redo_s"] = Timed(state, "redo", [&] { return b->RedoStep(); });
  }
}
BENCHMARK(BM_RowsRemovedUnderReadersUndoneAndRedone)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
