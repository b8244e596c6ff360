#include "core/edit/array_result_cover.h"

#include "core/cells/array_result_reach.h"
#include "core/cells/cell_store.h"

namespace {

CellRange CoverOnce(const CellStore& cells, const CellRange& range) {
  ArrayResultReach reach(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow);
  // No result reaches left of or above its formula: the columns before the
  // rectangle's first hold nothing the edit replaces.
  CellCursor walk = cells.StartRangeWalk(range.firstRow);
  while (const CellRecord* cell = walk.NextInRange(range.firstColumn, kMaxColumn, range.firstRow, reach.LastRow()))
    reach.Takes(*cell);
  return CellRange{range.firstColumn, range.firstRow, reach.LastColumn(), reach.LastRow()};
}

constexpr uint32_t kStrayBatch = 64;

struct CellPlace {
  uint32_t row;
  uint16_t column;
};

// Up to kStrayBatch values of the rectangle that no result of a formula in
// the columns and rows walked covers; the walk starts at fromColumn and
// fromRow, and a formula's result lies right of and below it.
uint32_t FindStrayValues(const CellStore& cells, const CellRange& range, uint16_t fromColumn, uint32_t fromRow,
                         CellPlace* found) {
  ResultCoverage results;
  uint32_t count = 0;
  CellCursor walk = cells.StartRangeWalk(fromRow);
  while (const CellRecord* cell = walk.NextInRange(fromColumn, range.lastColumn, fromRow, range.lastRow)) {
    const uint32_t row = cell->Row();
    const uint16_t column = cell->Column();
    if (cell->IsSpillingArrayFormula() && cell->ArrayRows() > 0) {
      results.Add(row, column, cell->ArrayColumns(), cell->ArrayRows());
    } else if (cell->IsSpillValue() && row >= range.firstRow && column >= range.firstColumn &&
               !results.Covers(row, column)) {
      found[count++] = CellPlace{row, column};
      if (count == kStrayBatch)
        break;
    }
  }
  return count;
}

}  // namespace

void DeleteResultValuesWithoutFormula(CellStore* cells, const CellRange& range) {
  CellPlace found[kStrayBatch];
  // The rectangle's own formulas usually own every value in it; only then
  // is the walk from the top of the columns spared.
  if (FindStrayValues(*cells, range, range.firstColumn, range.firstRow, found) == 0)
    return;
  for (;;) {
    const uint32_t count = FindStrayValues(*cells, range, 0, 0, found);
    for (uint32_t i = 0; i < count; ++i)
      cells->DeleteRange(found[i].column, found[i].column, found[i].row, found[i].row, nullptr, true);
    if (count < kStrayBatch)
      return;
  }
}

CellRange CoverArrayResults(const CellStore& cells, const CellRange& range) {
  // The widened rectangle may take in array formulas of its own, whose
  // results an undo moving its cells takes too: it grows until it holds
  // the whole result of every one within it.
  CellRange covered = range;
  for (;;) {
    const CellRange wider = CoverOnce(cells, covered);
    if (wider.lastColumn == covered.lastColumn && wider.lastRow == covered.lastRow)
      return covered;
    covered = wider;
  }
}
