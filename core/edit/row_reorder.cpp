#include "core/edit/row_reorder.h"

#include "core/base/bulk_memory.h"
#include "core/cells/edit_room.h"
#include "core/workbook/workbook.h"

namespace {

constexpr uint32_t kPageShift = 10;

}  // namespace

bool BuildReorderedFormat(SheetFormat* format, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                          uint32_t lastRow, const uint32_t* rowIndex, SheetFormat* out) {
  CellCursor cursor;
  for (uint32_t page = firstRow >> kPageShift; page <= lastRow >> kPageShift; ++page)
    if (!format->runs.BuildPageIndex(page, &cursor))
      break;  // an unindexed page is only slower to search
  bool done = true;
  CellCursor placed;
  placed.flags = kCursorAfterRecord;
  const RowTable& rows = format->rows;
  for (uint32_t row = firstRow; done && row <= lastRow; ++row) {
    const uint32_t source = rowIndex[row - firstRow];
    CellCursor walk;
    walk.flags = kCursorAfterRecord;
    while (done) {
      const StyleRun* run = format->runs.FindFirstInRect(&walk, firstColumn, lastColumn, source, source);
      if (!run)
        break;
      StyleRun moved = *run;
      moved.row = row;
      if (moved.firstColumn < firstColumn)
        moved.firstColumn = firstColumn;
      if (moved.lastColumn > lastColumn)
        moved.lastColumn = lastColumn;
      done = out->runs.InsertRun(moved, &placed);
    }
    // A row's height, fixed or not, travels with its cells. The paste reads
    // the heights from index 0 for the block's first row.
    const uint16_t* height = rows.At(source);
    const uint16_t size = height ? uint16_t(*height & (RowTable::kHeightMask | RowTable::kFixedHeight)) : 0;
    if (size) {
      while (done && out->rows.Count() < row - firstRow) done = out->rows.Append(0);
      done = done && out->rows.Append(size);
    }
  }
  format->runs.ClearPageIndex(true);
  return done;
}

RowReorder::~RowReorder() { ReleaseReserve(); }

void RowReorder::ReleaseReserve() {
  if (reserved_)
    sheet_->format.runs.FreePoolDownTo(runsPooled_);
  reserved_ = false;
}

bool RowReorder::Prepare(CWorkBook* book, CWorkSheet* sheet, const UndoRange& block, const uint32_t* rowIndex) {
  ReleaseReserve();
  cells_.Clear(true);
  cells_.FreePool();
  format_.Clear(true);
  sheet_ = sheet;
  block_ = block;
  const UndoRange& b = block;
  bool valid = sheet && rowIndex && b.firstColumn <= b.lastColumn && b.lastColumn <= kMaxColumn &&
               b.firstRow <= b.lastRow && b.lastRow <= kMaxRow;
  for (uint32_t row = b.firstRow; valid && row <= b.lastRow; ++row)
    valid = rowIndex[row - b.firstRow] >= b.firstRow && rowIndex[row - b.firstRow] <= b.lastRow;
  if (!valid) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  CellStore& cells = sheet->cells;
  SheetFormat& format = sheet->format;
  // The rows' cells are held twice at most: the reordered copy, and the
  // block's own cells moved out of the way as it moves in.
  const uint64_t copyBlocks = cells.RangeCopyBlocks(b.firstColumn, b.lastColumn, b.firstRow, b.lastRow);
  // The copy keeps spare blocks for its way back, as a step keeps them.
  EditRoom room;
  room.keptBlocks = copyBlocks;
  room.stepBlocks = kEditSpareBlocks;
  bool done = EditRoomFits(cells, room);
  if (done) {
    CellCursor cursor;
    for (uint32_t page = b.firstRow >> kPageShift; page <= b.lastRow >> kPageShift; ++page)
      if (!cells.BuildPageIndex(page, &cursor))
        break;
    done = cells.GatherRows(b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, &cells_, rowIndex) &&
           cells_.ReserveSpareBlocks(kEditSpareBlocks);
    cells.ClearPageIndex(true);
  }
  done = done && BuildReorderedFormat(&format, b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, rowIndex, &format_);
  // The paste of the formats cuts the block out of the runs, splitting at
  // most each block that holds them once, and puts the new runs in, in
  // order.
  if (done) {
    const uint64_t splits =
        2 * format.runs.OrderedInsertBlocks(b.firstRow, b.lastRow, format_.runs.RunCount());
    runsPooled_ = format.runs.PoolCount();
    reserved_ = true;
    done = splits < kBulkBudgetPages && format.runs.ReserveSpareBlocks(uint32_t(runsPooled_ + splits));
  }
  // The row table reaches the last row that gets a height before the
  // paste: zero records stand for the default height.
  if (done && format_.rows.Count() > 0) {
    const uint32_t reach = b.firstRow + format_.rows.Count();
    done = format.rows.Count() >= reach || format.rows.AppendZeroed(reach - format.rows.Count());
  }
  if (!done) {
    ReleaseReserve();
    cells_.Clear(true);
    cells_.FreePool();
    format_.Clear(true);
    format_.Destroy();
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  return true;
}

bool RowReorder::Commit(CWorkBook* book) {
  const UndoRange& b = block_;
  CellStore& cells = sheet_->cells;
  CellStore original;
  bool moved = cells.MoveRangeTo(b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, &original, kEditSpareBlocks);
  if (moved && !cells.MoveCellsFrom(&cells_)) {
    cells.MoveCellsFrom(&original);
    moved = false;
  }
  if (!moved) {
    ReleaseReserve();
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // Cannot fail: the blocks and row records it needs are had.
  sheet_->format.PasteFormat(nullptr, b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, b.firstColumn,
                             b.lastColumn, b.firstRow, b.lastRow, format_, nullptr);
  ReleaseReserve();
  return true;
}
