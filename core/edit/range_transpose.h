#ifndef TALVERO_CORE_RANGE_TRANSPOSE_H
#define TALVERO_CORE_RANGE_TRANSPOSE_H

// What transposing a rectangle in place (CWorkBook::TransposeRange)
// changes and the memory it takes, so that its undo step keeps the same
// rectangle and the edit with its step is refused before either takes a
// page.

#include "core/cells/edit_room.h"
#include "core/edit/reference_adjust.h"

class CWorkSheet;

// The rectangle the transposed copy is written over.
CellRange TransposedRange(const CellRange& range);

// The smallest rectangle holding the source, its transposed copy and the
// formulas rewritten (CollectAdjustedFormulas, at their places after it):
// every cell the transposition may change.
CellRange TransposeChangedRange(const CellRange& range, const CellStore& rewritten);

// Everything TransposeRange holds at once: the transposed copy written
// over the blocks of cells that stay, with the splits of its writes and of
// the rewritten formulas, and, kept aside while it runs, the rewritten
// formulas, the copies of the cells and runs, and the cells and formats
// it puts back should it fail.
EditRoom TransposeRoom(const CWorkSheet& sheet, const CellRange& range, const CellStore& rewritten);

#endif
