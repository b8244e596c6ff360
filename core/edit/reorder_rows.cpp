// Rewriting a block of rows in a new order, cells and formats: the second
// half of sorting, and its undo with the inverse order.

#include <new>

#include "core/cells/edit_room.h"
#include "core/edit/row_reorder.h"
#include "core/workbook/workbook.h"

namespace {

constexpr uint32_t kPageShift = 10;

bool ValidBlock(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                const uint32_t* rowIndex) {
  if (!rowIndex || firstColumn > lastColumn || lastColumn > kMaxColumn || firstRow > lastRow || lastRow > kMaxRow)
    return false;
  for (uint32_t row = firstRow; row <= lastRow; ++row)
    if (rowIndex[row - firstRow] < firstRow || rowIndex[row - firstRow] > lastRow)
      return false;
  return true;
}

}  // namespace

bool CWorkBook::ReorderCellRows(CellStore* store, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                                uint32_t lastRow, const uint32_t* rowIndex) {
  if (!store || !ValidBlock(firstColumn, lastColumn, firstRow, lastRow, rowIndex)) {
    error = kWorkbookInvalidCacheIndex;
    return false;
  }
  CellCursor cursor;
  for (uint32_t page = firstRow >> kPageShift; page <= lastRow >> kPageShift; ++page)
    if (!store->BuildPageIndex(page, &cursor))
      break;  // an unindexed page is only slower to search
  // The rows' one copy is the reordered one: the block's own cells move out
  // and the reordered ones move in, so the block is held twice at most, and
  // a block that could not be held twice is refused before anything moves.
  const uint64_t copyBlocks = store->RangeCopyBlocks(firstColumn, lastColumn, firstRow, lastRow);
  CellStore reordered;
  CellStore original;
  EditRoom room;
  room.keptBlocks = copyBlocks;
  bool done = EditRoomFits(*store, room) &&
              store->GatherRows(firstColumn, lastColumn, firstRow, lastRow, &reordered, rowIndex) &&
              store->MoveRangeTo(firstColumn, lastColumn, firstRow, lastRow, &original, kEditSpareBlocks);
  if (done && !store->MoveCellsFrom(&reordered)) {
    store->MoveCellsFrom(&original);
    done = false;
  }
  store->ClearPageIndex(true);
  if (!done)
    error = kWorkbookOutOfMemory;
  return done;
}

bool CWorkBook::ReorderStyleRows(SheetFormat* format, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                                 uint32_t lastRow, const uint32_t* rowIndex) {
  if (!format || !ValidBlock(firstColumn, lastColumn, firstRow, lastRow, rowIndex)) {
    error = kWorkbookInvalidCacheIndex;
    return false;
  }
  SheetFormat* reordered = new (std::nothrow) SheetFormat;
  bool done = reordered != nullptr &&
              BuildReorderedFormat(format, firstColumn, lastColumn, firstRow, lastRow, rowIndex, reordered);
  if (done) {
    // The block's own copy comes first: the paste clears the block before it
    // fills it, and a failure then puts the old formats back.
    SheetFormat* original = new (std::nothrow) SheetFormat;
    done = original && format->CopyRect(firstColumn, lastColumn, firstRow, lastRow, original, nullptr);
    if (done && !format->PasteFormat(nullptr, firstColumn, lastColumn, firstRow, lastRow, firstColumn, lastColumn,
                                     firstRow, lastRow, *reordered, nullptr)) {
      format->PasteFormat(nullptr, firstColumn, lastColumn, firstRow, lastRow, firstColumn, lastColumn, firstRow,
                          lastRow, *original, nullptr);
      done = false;
    }
    delete original;
  }
  delete reordered;
  if (!done)
    error = kWorkbookOutOfMemory;
  return done;
}
