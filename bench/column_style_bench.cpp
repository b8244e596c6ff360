// A style applied to a selection among many runs: 200,000 rows each
// holding runs over columns A to G of two styles in turn, bold set on whole
// columns C to E, an outline drawn around whole columns B to F, and bold
// set on C to E over the rows, which splits every run; each then undone
// and redone. Counters: seconds of processor time of this thread for each
// (style_s, undo_s, redo_s) and the pages charged after the style (pages).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/timed_step.h"
#include "core/base/bulk_memory.h"
#include "core/edit/format_selection.h"
#include "core/workbook/workbook.h"

namespace {

constexpr uint32_t kRows = 200000;

void StyledBackAndForth(benchmark::State& state, FormatSelection selection, int kind) {
  for (auto _ : state) {
    auto book = std::make_unique<CWorkBook>();
    book->NewDocument();
    book->undoHistory.SetLevels(20);
    StyleRunStore& runs = book->activeWorksheet->format.runs;
    CellCursor at;
    at.flags = kCursorAfterRecord;
    bool filled = true;
    for (uint32_t row = 0; row < kRows && filled; ++row)
      filled = runs.InsertRun(StyleRun{0, 6, row, uint16_t(row % 2)}, &at);
    if (!filled)
      state.SkipWithError("fill");
    StyleRecord style = StyleRecord::Default();
    style.borders.sides = 0xf;
    FontRecord font{};
    font.weight = 1;
    CWorkBook* b = book.get();
    state.counters["style_s"] =
        Timed(state, "style", [&] { return ApplyFormatToSelection(b, selection, kind, style, font, nullptr); });
    state.counters["pages"] = BulkPagesCharged();
    state.counters["undo_s"] = Timed(state, "undo", [&] { return b->UndoStep(); });
    state.counters["redo_s"] = Timed(state, "redo", [&] { return b->RedoStep(); });
  }
}

void BM_BoldWholeColumns(benchmark::State& state) {
  StyledBackAndForth(state, FormatSelection{2, 4, 0, kMaxRow, 2, 0}, kApplyWeight);
}
void BM_OutlineWholeColumns(benchmark::State& state) {
  StyledBackAndForth(state, FormatSelection{1, 5, 0, kMaxRow, 1, 0}, kApplyOutline);
}
void BM_BoldInsideRuns(benchmark::State& state) {
  StyledBackAndForth(state, FormatSelection{2, 4, 0, kRows - 1, 2, 0}, kApplyWeight);
}

BENCHMARK(BM_BoldWholeColumns)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OutlineWholeColumns)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BoldInsideRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
