// Transposing a rectangle of a worksheet in place.

#include "core/edit/range_transpose.h"

#include <algorithm>
#include <memory>
#include <new>

#include "core/edit/copy_range_transposed.h"
#include "core/edit/sheet_backup.h"
#include "core/edit/reference_adjust.h"
#include "core/workbook/workbook.h"

namespace {

// Visits the rectangle's runs cut to its columns, turned into runs of the
// transposed rectangle, in the order of its rows: each cell of a run
// becomes one cell of a row, column by column of the source. False when
// visit is.
template <typename Visit>
bool ForEachTransposedRun(const StyleRunStore& runs, const CellRange& range, Visit visit) {
  for (uint32_t c = range.firstColumn; c <= range.lastColumn; ++c) {
    CellCursor walk;
    walk.flags = kCursorAfterRecord;
    while (const StyleRun* run = runs.FindFirstInRect(&walk, uint16_t(c), uint16_t(c), range.firstRow, range.lastRow)) {
      const uint16_t column = static_cast<uint16_t>(range.firstColumn + (run->row - range.firstRow));
      if (!visit(StyleRun{column, column, range.firstRow + (c - range.firstColumn), run->style}))
        return false;
    }
  }
  return true;
}

// In that order the runs are appended, packed as BlocksForRecords counts.
bool CollectTransposedRuns(const StyleRunStore& runs, const CellRange& range, StyleRunStore* target) {
  CellCursor at;
  at.flags = kCursorAfterRecord;
  return ForEachTransposedRun(runs, range, [&](const StyleRun& run) { return target->InsertRun(run, &at); });
}

uint64_t TransposedRunCount(const StyleRunStore& runs, const CellRange& range) {
  uint64_t count = 0;
  ForEachTransposedRun(runs, range, [&](const StyleRun&) { return ++count != 0; });
  return count;
}

}  // namespace

CellRange TransposedRange(const CellRange& range) {
  return {range.firstColumn, range.firstRow, static_cast<uint16_t>(range.firstColumn + (range.lastRow - range.firstRow)),
          range.firstRow + (range.lastColumn - range.firstColumn)};
}

CellRange TransposeChangedRange(const CellRange& range, const CellStore& rewritten) {
  const CellRange turned = TransposedRange(range);
  CellRange changed = {range.firstColumn, range.firstRow, std::max(range.lastColumn, turned.lastColumn),
                       std::max(range.lastRow, turned.lastRow)};
  uint16_t firstColumn, lastColumn;
  uint32_t firstRow, lastRow;
  if (rewritten.GetUsedRange(&firstColumn, &lastColumn, &firstRow, &lastRow))
    changed = {std::min(changed.firstColumn, firstColumn), std::min(changed.firstRow, firstRow),
               std::max(changed.lastColumn, lastColumn), std::max(changed.lastRow, lastRow)};
  return changed;
}

EditRoom TransposeRoom(const CWorkSheet& sheet, const CellRange& range, const CellStore& rewritten) {
  const CellStore& cells = sheet.cells;
  const StyleRunStore& runs = sheet.format.runs;
  const CellRange turned = TransposedRange(range);
  const CellRange changed = TransposeChangedRange(range, rewritten);
  const uint64_t runCount = TransposedRunCount(runs, range);
  EditRoom room;
  // The transposed cells take the bytes they took, packed in either order.
  room.newBlocks = cells.RangeCopyBlocks(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow);
  room.splitBlocks = SplitBlocksOfWrite(cells, turned.firstColumn, turned.lastColumn, turned.firstRow,
                                        turned.lastRow, room.newBlocks) +
                     AdjustedFormulaSplitBlocks(rewritten) +
                     runs.RectClearBlocks(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow) +
                     runs.RectFillBlocks(turned.firstColumn, turned.lastColumn, turned.firstRow, turned.lastRow,
                                         runCount);
  // The copies: the transposed cells and runs, and what a failure puts
  // back (SheetBackup::Take of the rectangle, with its spare blocks).
  room.keptBlocks = rewritten.BlockCount() + room.newBlocks +
                    StyleRunStore::BlocksForRecords(runCount, kStyleRunSize) +
                    cells.RangeCopyBlocks(changed.firstColumn, changed.lastColumn, changed.firstRow, changed.lastRow) +
                    kEditSpareBlocks + runs.BlockCount() + sheet.format.rows.PageCount();
  return room;
}

bool CWorkBook::TransposeRange(CWorkSheet* sheet, const CellRange& range) {
  if (!sheet || range.firstColumn > range.lastColumn || range.firstRow > range.lastRow ||
      range.lastColumn > kMaxColumn || range.lastRow > kMaxRow) {
    error = kWorkbookOutOfMemory;
    return false;
  }
  if (uint64_t(range.firstColumn) + (range.lastRow - range.firstRow) > kMaxColumn) {
    error = kWorkbookNoRoomForColumns;
    return false;
  }
  if (uint64_t(range.firstRow) + (range.lastColumn - range.firstColumn) > kMaxRow) {
    error = kWorkbookNoRoomForRows;
    return false;
  }
  const CellRange turned = TransposedRange(range);

  // Everything that can be refused or run out of memory is prepared first.
  // What does not fit even without the formulas' rewrite is refused before
  // their walk takes a block.
  CellStore rewritten;
  if (!EditRoomFits(sheet->cells, TransposeRoom(*sheet, range, rewritten))) {
    error = kWorkbookOutOfMemory;
    return false;
  }
  uint8_t failure = kAdjustNoFailure;
  if (!CollectAdjustedFormulas(evaluator, &sheet->cells, kEditBlockTransposed, range, false, &rewritten,
                               &failure)) {
    error = failure == kAdjustOffGrid   ? kWorkbookNoRoomForRows
            : failure == kAdjustTooLong ? kWorkbookFormulaTooLong
                                        : kWorkbookOutOfMemory;
    return false;
  }
  if (!EditRoomFits(sheet->cells, TransposeRoom(*sheet, range, rewritten))) {
    error = kWorkbookOutOfMemory;
    return false;
  }
  CellStore cells;
  StyleRunStore runs;
  if (!CopyRangeTransposed(sheet->cells, range.firstColumn, range.lastColumn, range.firstRow, range.lastRow,
                           &cells) ||
      !CollectTransposedRuns(sheet->format.runs, range, &runs)) {
    error = kWorkbookOutOfMemory;
    return false;
  }

  // The cells the transposition changes are kept aside before anything
  // changes, those of both rectangles and the formulas it rewrites: a
  // shortage of memory half way puts them back, so no cell is lost.
  const CellRange changed = TransposeChangedRange(range, rewritten);
  std::unique_ptr<SheetBackup> backup(new (std::nothrow) SheetBackup);
  if (!backup || !backup->Take(sheet, changed)) {
    error = kWorkbookOutOfMemory;
    return false;
  }
  const uint32_t blocksBefore = sheet->cells.BlockCount();
  sheet->cells.DeleteRange(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow, nullptr, false);
  // A formula keeps its result's extent as it was; the values its result
  // wrote, turned, would lie outside it.
  bool done = sheet->cells.CopyRangeToStore(turned.firstColumn, turned.lastColumn, turned.firstRow, turned.lastRow,
                                            turned.firstColumn, turned.lastColumn, turned.firstRow, turned.lastRow,
                                            cells, kTileResultsWithFormulas);
  StyleRunStore& sheetRuns = sheet->format.runs;
  done = done &&
         sheetRuns.ClearRect(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow, nullptr, false) &&
         sheetRuns.ClearRect(turned.firstColumn, turned.lastColumn, turned.firstRow, turned.lastRow, nullptr, false);
  CellCursor walk;
  walk.flags = kCursorAfterRecord;
  walk.block = runs.FirstBlock();
  while (done)
    if (const StyleRun* run = StyleRunStore::NextRun(&walk))
      done = sheetRuns.InsertRun(*run, nullptr);
    else
      break;
  done = done && ApplyAdjustedFormulas(&sheet->cells, &rewritten, &failure);
  if (!done) {
    backup->PutBack(sheet, blocksBefore);
    error = kWorkbookOutOfMemory;
    return false;
  }
  // Styles whose cells the transposition overwrote may be used by nothing now.
  CompactStyles();
  return true;
}
