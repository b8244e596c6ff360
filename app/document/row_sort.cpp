#include "app/document/row_sort.h"

#include <cstdlib>

#include "core/base/bulk_memory.h"
#include "core/cells/edit_room.h"
#include "core/edit/row_reorder.h"
#include "core/workbook/workbook.h"

bool SortedRange(const CellStore& cells, const SelectionRange& selection, UndoRange* range) {
  uint16_t firstColumn = 0, lastColumn = 0;
  uint32_t firstRow = 0, lastRow = 0;
  if (!cells.GetUsedRange(&firstColumn, &lastColumn, &firstRow, &lastRow)) return false;
  const uint32_t left = selection.firstColumn > firstColumn ? selection.firstColumn : firstColumn;
  const uint32_t right = selection.lastColumn < lastColumn ? selection.lastColumn : lastColumn;
  const uint32_t top = selection.firstRow > firstRow ? selection.firstRow : firstRow;
  const uint32_t bottom = selection.lastRow < lastRow ? selection.lastRow : lastRow;
  if (left > right || top >= bottom) return false;
  *range = UndoRange{static_cast<uint16_t>(left), top, static_cast<uint16_t>(right), bottom};
  return true;
}

SortColumns SortColumnsOfKeys(const SortKeySettings& keys, const UndoRange& range) {
  SortColumns columns = {};
  for (int k = 0; k < kSortKeyCount; ++k) {
    const uint64_t column = uint64_t(range.firstColumn) + keys.position[k] - 1;
    if (!IsSortKeyEnabled(keys.enabled[k]) || keys.position[k] == 0 || column > range.lastColumn) continue;
    columns.column[columns.count] = static_cast<uint16_t>(column);
    columns.ascending[columns.count] = keys.order[k] == kSortAscending ? 1 : 0;
    ++columns.count;
  }
  return columns;
}

SortColumns FirstColumnSort(const UndoRange& range, bool ascending) {
  SortColumns columns = {};
  columns.count = 1;
  columns.column[0] = range.firstColumn;
  columns.ascending[0] = ascending ? 1 : 0;
  return columns;
}

bool SortRangeRows(CWorkBook* book, const UndoRange& range, const SortColumns& columns) {
  CWorkSheet* sheet = book->activeWorksheet;
  if (sheet == nullptr || range.firstRow > range.lastRow || range.lastRow > kMaxRow) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  // Rows that could not be copied in any order are refused before their
  // order is searched for, which indexes their pages.
  if (!RowReorder::RowsAloneFit(sheet->cells, range)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  const uint32_t count = range.lastRow - range.firstRow + 1;
  uint32_t* order = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * (size_t(count) + 1)));
  if (order == nullptr) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  book->evaluator.SortRows(&sheet->cells, range.firstRow, range.lastRow, columns.count, columns.column,
                           columns.ascending, order);
  // The new order is built beside the worksheet and the step recorded before
  // anything moves: a failure needs no reversal.
  // The step's reserve is had first, so that the sort counts its room
  // without it.
  RowReorder reorder;
  UndoHistory& history = book->undoHistory;
  const bool charged = UndoHistory::ChargeStepReserve(book);
  bool done = charged && reorder.Prepare(book, sheet, range, order) && history.RecordSort(book, range, order);
  if (done)
    history.AttachStepReserve();
  else if (charged)
    ReleaseBulkPages(kStepReserveBlocks);
  if (done && !reorder.Commit(book)) {
    const uint8_t error = book->error;
    book->undoHistory.DiscardPreparedStep();
    book->error = error;
    done = false;
  }
  // The cells of array results the sort cleared go back with its undo.
  if (done) {
    book->undoHistory.PreparedStep().resultsLeftBehind = reorder.TakeResultsLeftBehind();
    book->undoHistory.PreparedStep().reapplyBlocks = reorder.ReapplyBlocks();
    book->undoHistory.CommitPreparedStep();
  }
  // The index pages the order was found by go too: a refused sort keeps
  // nothing of what it took.
  if (!done)
    sheet->cells.ClearPageIndex(true);
  std::free(order);
  return done;
}
