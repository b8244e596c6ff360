// Inserting and deleting whole rows and columns of a worksheet: the cells,
// the formats and the formulas that refer to moved cells move together, or
// nothing moves.

#include "core/edit/reference_adjust.h"
#include "core/edit/undoable_lines.h"
#include "core/workbook/workbook.h"

namespace {

// Maps a reference-adjust failure to the workbook's error. A reference pushed off the grid becomes
// the no-room error for rows or columns, and a formula grown too long becomes
// kWorkbookFormulaTooLong. Any other failure, out of memory included, becomes
// kWorkbookOutOfMemory.
uint8_t WorkbookErrorOf(uint8_t failure, bool rows) {
  switch (failure) {
    case kAdjustOffGrid:
      return rows ? kWorkbookNoRoomForRows : kWorkbookNoRoomForColumns;
    case kAdjustTooLong:
      return kWorkbookFormulaTooLong;
    default:
      return kWorkbookOutOfMemory;
  }
}

// The shared body of the four CWorkBook line edits; operation selects rows or columns and insert
// or delete. Nothing moves until every formula's new text is collected and the spare blocks are
// reserved. After that the cells and formats move, and the collected texts are applied last. Each
// refusal before the final apply frees the cell pool down to its starting count.
bool EditLines(CWorkBook& book, CWorkSheet* sheet, uint32_t operation, uint32_t first, uint32_t last) {
  const bool rows = operation == kEditRowsInserted || operation == kEditRowsDeleted;
  const bool insert = operation == kEditRowsInserted || operation == kEditColumnsInserted;
  const uint32_t limit = rows ? kMaxRow : kMaxColumn;
  if (!sheet || first > last || last > limit) {
    book.error = rows ? kWorkbookNoRoomForRows : kWorkbookNoRoomForColumns;
    return false;
  }
  // Inclusive bounds: first 5 and last 7 give a count of 3.
  const uint32_t count = last - first + 1;
  if (insert && !LinesFitGrid(sheet->cells, rows, first, count)) {
    book.error = rows ? kWorkbookNoRoomForRows : kWorkbookNoRoomForColumns;
    return false;
  }
  CellRange area;
  if (rows)
    area = CellRange{0, first, kMaxColumn, last};
  else
    area = CellRange{static_cast<uint16_t>(first), 0, static_cast<uint16_t>(last), kMaxRow};

  // Every formula's new text first: a refusal must find nothing moved.
  CellStore rewritten;
  uint8_t failure = kAdjustNoFailure;
  if (!CollectAdjustedFormulas(book.evaluator, &sheet->cells, operation, area, false, &rewritten, &failure)) {
    book.error = WorkbookErrorOf(failure, rows);
    return false;
  }

  CellStore& cells = sheet->cells;
  SheetFormat& format = sheet->format;
  // The lines never move with their formulas left unrewritten.
  const uint32_t newTexts = AdjustedFormulaSplitBlocks(rewritten);
  // The pool count from before the reservation is what each failure below frees back down to, so
  // no reserved block outlives a refusal.
  const uint32_t pooled = cells.PoolCount();
  if (!cells.ReserveSpareBlocks(pooled + newTexts)) {
    cells.FreePoolDownTo(pooled);
    book.error = kWorkbookOutOfMemory;
    return false;
  }
  if (insert) {
    // A cell store that cannot insert reports no room rather than out of memory.
    if (!(rows ? cells.InsertRows(first, last)
               : cells.InsertColumns(static_cast<uint16_t>(first), static_cast<uint16_t>(last)))) {
      cells.FreePoolDownTo(pooled);
      book.error = rows ? kWorkbookNoRoomForRows : kWorkbookNoRoomForColumns;
      return false;
    }
    if (!(rows ? format.InsertRows(first, last)
               : format.InsertColumns(static_cast<uint16_t>(first), static_cast<uint16_t>(last)))) {
      // The inserted lines are empty: deleting them restores the cells.
      if (rows)
        cells.DeleteRows(first, last);
      else
        cells.DeleteColumns(static_cast<uint16_t>(first), static_cast<uint16_t>(last));
      // The pool is freed only after the empty lines are deleted again, so the cells are back as
      // they were before the blocks go.
      cells.FreePoolDownTo(pooled);
      book.error = kWorkbookOutOfMemory;
      return false;
    }
  } else {
    // The formats may fail, the cells cannot: formats first keeps a failure whole.
    if (!(rows ? format.DeleteRows(first, last)
               : format.DeleteColumns(static_cast<uint16_t>(first), static_cast<uint16_t>(last)))) {
      cells.FreePoolDownTo(pooled);
      book.error = kWorkbookOutOfMemory;
      return false;
    }
    // The cell deletion's result is not checked; the formats, which can fail, have already been
    // deleted by this point.
    if (rows)
      cells.DeleteRows(first, last);
    else
      cells.DeleteColumns(static_cast<uint16_t>(first), static_cast<uint16_t>(last));
  }

  // The texts collected before the move replace the formulas that now sit at their new places.
  if (!ApplyAdjustedFormulas(&cells, &rewritten, &failure)) {
    book.error = kWorkbookOutOfMemory;
    return false;
  }
  return true;
}

}  // namespace

// An empty store (GetUsedRange false) always fits. Otherwise the insertion fits when the last used
// line lies before first, so nothing moves, or when that line plus count stays within the limit.
// For example, with row 100 last used, inserting at row 150 always fits, but inserting 3 rows at
// row 50 needs 103 <= kMaxRow. The sum is taken in 64 bits, so it cannot wrap.
bool LinesFitGrid(const CellStore& cells, bool rows, uint32_t first, uint32_t count) {
  uint16_t lastColumn = 0;
  uint32_t lastRow = 0;
  if (!cells.GetUsedRange(nullptr, &lastColumn, nullptr, &lastRow)) return true;
  const uint64_t last = rows ? lastRow : lastColumn;
  const uint64_t limit = rows ? kMaxRow : kMaxColumn;
  return last < first || last + count <= limit;
}

// Each of these four methods forwards to EditLines with its own operation; the column indices
// widen from uint16_t.
bool CWorkBook::InsertRows(CWorkSheet* sheet, uint32_t firstRow, uint32_t lastRow) {
  return EditLines(*this, sheet, kEditRowsInserted, firstRow, lastRow);
}

bool CWorkBook::DeleteRows(CWorkSheet* sheet, uint32_t firstRow, uint32_t lastRow) {
  return EditLines(*this, sheet, kEditRowsDeleted, firstRow, lastRow);
}

bool CWorkBook::InsertColumns(CWorkSheet* sheet, uint16_t firstColumn, uint16_t lastColumn) {
  return EditLines(*this, sheet, kEditColumnsInserted, firstColumn, lastColumn);
}

bool CWorkBook::DeleteColumns(CWorkSheet* sheet, uint16_t firstColumn, uint16_t lastColumn) {
  return EditLines(*this, sheet, kEditColumnsDeleted, firstColumn, lastColumn);
}
