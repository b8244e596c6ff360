#include "core/edit/array_result_cover.h"

#include "core/cells/array_result_reach.h"
#include "core/cells/cell_store.h"

CellRange CoverArrayResults(const CellStore& cells, const CellRange& range) {
  ArrayResultReach reach(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow);
  // No result reaches left of or above its formula: the columns before the
  // rectangle's first hold nothing the edit replaces.
  CellCursor walk = cells.StartRangeWalk(range.firstRow);
  while (const CellRecord* cell = walk.NextInRange(range.firstColumn, kMaxColumn, range.firstRow, reach.LastRow()))
    reach.Takes(*cell);
  return CellRange{range.firstColumn, range.firstRow, reach.LastColumn(), reach.LastRow()};
}
