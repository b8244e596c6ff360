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

}  // namespace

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
