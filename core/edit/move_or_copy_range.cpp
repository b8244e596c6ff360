#include "core/edit/move_or_copy_range.h"

#include <cstring>

#include "core/workbook/workbook.h"

namespace {

bool OnGrid(const CellRange& range) {
  return range.firstColumn <= range.lastColumn && range.firstRow <= range.lastRow &&
         range.lastColumn <= kMaxColumn && range.lastRow <= kMaxRow;
}

UndoRange AsUndoRange(const CellRange& range) {
  return {range.firstColumn, range.firstRow, range.lastColumn, range.lastRow};
}

UndoRange Enclosing(const UndoRange& a, const UndoRange& b) {
  return {a.firstColumn < b.firstColumn ? a.firstColumn : b.firstColumn,
          a.firstRow < b.firstRow ? a.firstRow : b.firstRow,
          a.lastColumn > b.lastColumn ? a.lastColumn : b.lastColumn, a.lastRow > b.lastRow ? a.lastRow : b.lastRow};
}

void FreeScratch(UndoHistory* history) {
  history->Free(kUndoScratchRecord);
  std::memset(&history->Record(kUndoScratchRecord), 0, sizeof(UndoRecord));
}

// Leaves the history and the scratch record as they were before the drag.
bool Fail(CWorkBook* book, uint8_t error) {
  FreeScratch(&book->undoHistory);
  book->error = error;
  return false;
}

}  // namespace

bool MoveOrCopyRange(CWorkBook* book, const TextMeasurer& measurer, const CellRange& source, const CellRange& target,
                     bool copy) {
  CWorkSheet* sheet = book->activeWorksheet;
  if (!sheet || !OnGrid(source) || !OnGrid(target)) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  if (source.firstColumn == target.firstColumn && source.firstRow == target.firstRow &&
      source.lastColumn == target.lastColumn && source.lastRow == target.lastRow)
    return true;
  UndoHistory& history = book->undoHistory;
  const UndoRange from = AsUndoRange(source);
  const UndoRange to = AsUndoRange(target);

  // A move is one step over both rectangles: two steps would let one Undo
  // bring the target back with the source still empty, and once the older
  // step left the history the moved cells could not come back at all.
  const UndoRange recorded = copy ? to : Enclosing(from, to);
  const uint64_t newBlocks = sheet->cells.RangeCopyBlocks(source.firstColumn, source.lastColumn, source.firstRow,
                                                          source.lastRow);
  // The source's snapshot, cells and formats, is held until the target is
  // written: counted with the edit, so that a refused one takes no block.
  const uint64_t heldBlocks = newBlocks + sheet->format.runs.RectCopyBlocks(source.firstColumn, source.lastColumn,
                                                                            source.firstRow, source.lastRow);
  if (!history.RecordCellsForEdit(book, recorded, true, newBlocks, heldBlocks))
    return Fail(book, book->error);
  // The snapshot comes before any deletion: a block dragged by one row
  // overlaps the place it left.
  if (!history.SnapshotRange(book, sheet, from, kUndoScratchRecord, true, true)) {
    const uint8_t error = book->error;
    history.DiscardPreparedStep();
    return Fail(book, error);
  }

  // Deleting the source and tiling the target can each run out of memory
  // half done; the step then gives both rectangles back and goes.
  bool done = true;
  if (!copy) {
    sheet->cells.DeleteRange(source.firstColumn, source.lastColumn, source.firstRow, source.lastRow, nullptr, false);
    if (!sheet->format.runs.ClearRect(source.firstColumn, source.lastColumn, source.firstRow, source.lastRow,
                                      nullptr, false)) {
      book->error = kWorkbookOutOfMemory;
      done = false;
    }
  }
  done = done && history.RestoreCellsAndStyles(book, sheet, to, kUndoScratchRecord, true, true);
  if (!done) {
    const uint8_t error = book->error;
    history.RollBackPreparedStep(book, sheet);
    return Fail(book, error);
  }
  history.FinishCellsEdit();
  FreeScratch(&history);

  // Heights are only what the cells show; a row table that cannot grow
  // keeps the old heights and the move stands.
  const bool sameRows = source.firstRow == target.firstRow && source.lastRow == target.lastRow;
  if (!sameRows)
    CWorkSheet::AutoRowHeights(book, measurer, sheet, source.firstRow, source.lastRow);
  CWorkSheet::AutoRowHeights(book, measurer, sheet, target.firstRow, target.lastRow);
  return true;
}
