#include "core/edit/row_reorder.h"

#include <algorithm>
#include <new>

#include "core/base/bulk_memory.h"
#include "core/cells/edit_room.h"
#include "core/cells/results_left_behind.h"
#include "core/edit/reorder_packing.h"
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

EditRoom RowReorder::RowsRoom(const CellStore& cells, const UndoRange& block, uint64_t putBackBlocks) {
  const UndoRange& b = block;
  // The rows' cells are held twice at most: the reordered copy, and the
  // block's own cells moved out of the way as it moves in. The cells put
  // back are copied in; those left behind will be when the step is
  // applied again.
  // The copy keeps spare blocks for its way back, as a step keeps them, and
  // so do the block's own cells moved out of the way; the two moves take
  // what a cells step's moves take, and the gather indexes the block's
  // pages first: counted before the copy is built, so that a sort that
  // could not be put in place is refused before it takes a page.
  const uint64_t indexPages = (b.lastRow >> kPageShift) - (b.firstRow >> kPageShift) + 1;
  EditRoom room;
  room.keptBlocks = cells.RangeCopyBlocks(b.firstColumn, b.lastColumn, b.firstRow, b.lastRow) + putBackBlocks;
  room.stepBlocks = 2 * kEditSpareBlocks + kCellsStepMoveBlocks + indexPages;
  return room;
}

bool RowReorder::RowsAloneFit(const CellStore& cells, const UndoRange& block) {
  return block.firstColumn <= block.lastColumn && block.firstRow <= block.lastRow &&
         EditRoomFits(cells, RowsRoom(cells, block, 0));
}

bool RowReorder::Prepare(CWorkBook* book, CWorkSheet* sheet, const UndoRange& block, const uint32_t* rowIndex,
                         const CellStore* putBack, uint64_t reapplyBlocks) {
  ReleaseReserve();
  cells_.Clear(true);
  cells_.FreePool();
  format_.Clear(true);
  leftBehind_.reset();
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
  const uint64_t putBackBlocks = putBack ? putBack->BlockCount() : 0;
  EditRoom room = RowsRoom(cells, b, putBackBlocks);
  availableBefore_ = EditRoomAvailable(cells, 0);
  // A sort the rows alone rule out is refused before anything is taken;
  // so is one that would leave too little for the reorder it reverses.
  bool done = reapplyBlocks <= availableBefore_ && EditRoomFits(cells, room);
  // The new order packs the rows' records anew, into more blocks when it
  // brings long ones together; and the formats take their copy, the
  // blocks their paste splits and the row table's reach. All counted
  // before the copies are built, so that a sort refused for them takes
  // no page either.
  // The packing is bounded first, from a walk that keeps nothing, and
  // counted exactly only when the bound does not fit.
  const uint32_t count = b.lastRow - b.firstRow + 1;
  const uint64_t runs = format.runs.RectRunCount(b.firstColumn, b.lastColumn, b.firstRow, b.lastRow);
  const uint64_t runSplits = 2 * format.runs.OrderedInsertBlocks(b.firstRow, b.lastRow, runs);
  const RowTable noRows;
  room.stepBlocks += StyleRunStore::BlocksForRecords(runs, kStyleRunSize) + runSplits +
                     RowTablePagesToReach(noRows, count - 1) + RowTablePagesToReach(format.rows, b.lastRow);
  const uint64_t copyRoom = room.keptBlocks;
  const auto packs = [&](const ReorderPacking& packing) {
    // The copy as gathered in the new order, when that packs worse.
    room.keptBlocks = std::max(copyRoom, packing.gathered + putBackBlocks);
    room.splitBlocks = packing.Growth();
    return EditRoomFits(cells, room);
  };
  ReorderPacking packing = {};
  if (done) {
    BoundReorderPacking(cells, b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, &packing);
    done = packs(packing) ||
           (CountReorderPacking(cells, b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, rowIndex, &packing) &&
            packs(packing));
  }
  // The cells of results the new order leaves in no result, kept before
  // anything moves: counted with the rest before their copy is made.
  done = done && rowTo_.Fill(count, 0);
  if (done)
    for (uint32_t row = b.firstRow; row <= b.lastRow; ++row) rowTo_[rowIndex[row - b.firstRow] - b.firstRow] = row;
  const CellMoves moves = Moves();
  ResultsLeftBehind left;
  done = done && left.List(cells, moves);
  const uint64_t leftBlocks = done ? left.CopyBlocks() : 0;
  if (leftBlocks > 0) {
    room.keptBlocks += leftBlocks;
    done = EditRoomFits(cells, room);
  }
  if (done) {
    leftBehind_.reset(new (std::nothrow) CellStore);
    done = leftBehind_ && left.CopyTo(leftBehind_.get());
  }
  if (done) {
    CellCursor cursor;
    for (uint32_t page = b.firstRow >> kPageShift; page <= b.lastRow >> kPageShift; ++page)
      if (!cells.BuildPageIndex(page, &cursor))
        break;
    done = cells.GatherRows(b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, &cells_, rowIndex);
    cells.ClearPageIndex(true);
    // The cells an earlier reorder cleared go in with the rows, also
    // those beside the block, whose places the reorder leaves empty; not
    // those of a result whose formula's area, moved back, no longer holds
    // them (a recalculation changed it meanwhile).
    ResultAreas owners;
    if (done && putBack)
      done = owners.List(cells, &moves);
    if (done && putBack)
      ForEachRecord(*putBack, [&](const CellRecord& cell) {
        done = !owners.Cover(cell.Column(), cell.Row()) || cells_.InsertCell(&cell, nullptr);
        return done;
      });
    done = done && cells_.ReserveSpareBlocks(kEditSpareBlocks);
  }
  done = done && BuildReorderedFormat(&format, b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, rowIndex, &format_);
  // The paste of the formats cuts the block out of the runs, splitting at
  // most each block that holds them once, and puts the new runs in, in
  // order.
  if (done) {
    runsPooled_ = format.runs.PoolCount();
    reserved_ = true;
    done = runSplits < kBulkBudgetPages && format.runs.ReserveSpareBlocks(uint32_t(runsPooled_ + runSplits));
  }
  // The row table reaches the last row that gets a height before the
  // paste: zero records stand for the default height.
  if (done && format_.rows.Count() > 0) {
    const uint32_t reach = b.firstRow + format_.rows.Count();
    done = format.rows.Count() >= reach || format.rows.AppendZeroed(reach - format.rows.Count());
  }
  needed_ = room.Needed();
  if (!done) {
    ReleaseReserve();
    leftBehind_.reset();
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
  const uint32_t pooled = cells.PoolCount();
  bool moved = cells.MoveRangeTo(b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, &original, kEditSpareBlocks);
  if (moved && !cells.MoveCellsFrom(&cells_)) {
    cells.MoveCellsFrom(&original);
    moved = false;
  }
  if (!moved) {
    // The blocks the moves emptied go back: a refusal keeps no page.
    cells.FreePoolDownTo(pooled);
    ReleaseReserve();
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  if (leftBehind_)
    DeleteResultsLeftBehind(cells, *leftBehind_, Moves());
  // So do they when it is taken: else every application of the step would
  // leave the worksheet a few blocks larger than the last.
  cells.FreePoolDownTo(pooled);
  // Cannot fail: the blocks and row records it needs are had.
  sheet_->format.PasteFormat(nullptr, b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, b.firstColumn,
                             b.lastColumn, b.firstRow, b.lastRow, format_, nullptr);
  ReleaseReserve();
  // What the moves and copies held goes back, so that what the reorder
  // took for good can be measured (ReapplyBlocks).
  original.Clear(true);
  original.FreePool();
  cells_.FreePool();
  format_.Clear(true);
  format_.Destroy();
  return true;
}

CellMoves RowReorder::Moves() const {
  const UndoRange& b = block_;
  return CellMoves::RowsReordered(b.firstColumn, b.lastColumn, b.firstRow, b.lastRow, rowTo_.Data());
}

CellStore* RowReorder::TakeResultsLeftBehind() {
  if (leftBehind_ && leftBehind_->BlockCount() == 0)
    leftBehind_.reset();
  return leftBehind_.release();
}

uint32_t RowReorder::ReapplyBlocks() const {
  // What the reorder took for good is no room for making it again from
  // where its reversal leaves the worksheet, which gives that back; what it
  // gave up, the reversal takes again.
  const uint64_t availableAfter = EditRoomAvailable(sheet_->cells, 0);
  const uint64_t again = needed_ + availableAfter > availableBefore_ ? needed_ + availableAfter - availableBefore_ : 0;
  return again < UINT32_MAX ? uint32_t(again) : UINT32_MAX;
}
