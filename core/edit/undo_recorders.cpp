// Recording undo steps, and the snapshot and restore operations that both
// the steps and the clipboard ring use.

#include <cstdlib>
#include <cstring>

#include <new>

#include "core/base/bulk_memory.h"
#include "core/cells/edit_room.h"
#include "core/cells/results_left_behind.h"
#include "core/edit/array_result_cover.h"
#include "core/edit/reference_adjust.h"
#include "core/edit/sheet_backup.h"
#include "core/styles/format_style_indexes.h"
#include "core/workbook/undo_history.h"
#include "core/workbook/workbook.h"

namespace {

// Builds a range that spans every column from firstRow to lastRow, which CornerFlags reads as
// whole rows.
UndoRange WholeRows(uint32_t firstRow, uint32_t lastRow) { return {0, firstRow, kMaxColumn, lastRow}; }
// Builds a range that spans every row from firstColumn to lastColumn, which CornerFlags reads as
// whole columns unless it also spans every column.
UndoRange WholeColumns(uint16_t firstColumn, uint16_t lastColumn) { return {firstColumn, 0, lastColumn, kMaxRow}; }

// Whole rows are tested first, so a rectangle covering the entire sheet, {0, 0, kMaxColumn,
// kMaxRow}, is flagged kSnapshotWholeRows, never kSnapshotWholeColumns.
uint8_t CornerFlags(const UndoRange& rect) {
  if (rect.firstColumn == 0 && rect.lastColumn == kMaxColumn)
    return kSnapshotWholeRows;
  if (rect.firstRow == 0 && rect.lastRow == kMaxRow)
    return kSnapshotWholeColumns;
  return kSnapshotCells;
}

// Requires ordered corners inside the sheet's bounds; a single cell, with first equal to last on
// both axes, passes.
bool ValidRange(const UndoRange& r) {
  return r.firstColumn <= r.lastColumn && r.lastColumn <= kMaxColumn && r.firstRow <= r.lastRow &&
         r.lastRow <= kMaxRow;
}

// The rectangle a cells step keeps: the range widened by the whole result of
// every array formula the edit would replace, so that taking the edit back
// puts each result back whole, with no recalculation.
UndoRange EditReach(const CWorkSheet* sheet, const UndoRange& range) {
  // With no worksheet or a malformed range the range is returned unwidened, so callers still get a
  // usable rectangle.
  if (!sheet || !ValidRange(range))
    return range;
  // CellRange and UndoRange are both laid out column, row, column, row, so the braces copy the
  // corners across unchanged.
  const CellRange covered = CoverArrayResults(
      sheet->cells, CellRange{range.firstColumn, range.firstRow, range.lastColumn, range.lastRow});
  return {covered.firstColumn, covered.firstRow, covered.lastColumn, covered.lastRow};
}

// Allocates capacity zeroed bytes and copies length of them, so length must not exceed capacity;
// any bytes past length stay zero, which ends a name shorter than capacity. Returns nullptr when
// allocation fails.
char* CopyText(const char* text, size_t length, size_t capacity) {
  char* copy = static_cast<char*>(std::malloc(capacity));
  if (copy) {
    std::memset(copy, 0, capacity);
    std::memcpy(copy, text, length);
  }
  return copy;
}

}  // namespace

// Stores one cell's full record bytes in step index. The value fields are reset first, so an
// absent cell is saved as kUndoValueEmpty with null text. storageKind is set only on success, also
// for an empty cell.
bool UndoHistory::SaveCellValue(CWorkBook* book, CWorkSheet* sheet, uint16_t column, uint32_t row, int32_t index) {
  UndoRecord& record = records_[index];
  record.valueColumn = column;
  record.valueRow = row;
  record.valueKind = kUndoValueEmpty;
  record.valueType = 0;
  record.number = 0;
  record.text = nullptr;
  const CellRecord* cell = sheet->cells.GetCell(row, column);
  if (cell) {
    record.valueType = cell->Type();
    // Text is tested before formula; any cell that is neither is saved as a number kind.
    record.valueKind = cell->IsText() ? kUndoValueText : cell->IsFormula() ? kUndoValueFormula : kUndoValueNumber;
    if (cell->IsNumber())
      record.number = cell->Number();
    // The whole record is kept: a spilled value, an error constant or a
    // formula with its result and extent comes back exactly as it was.
    const uint32_t size = cell->Size();
    // The copy has no room past size, so record.text holds raw cell record bytes, not a string;
    // RestoreCells hands them back through AsCellRecord.
    record.text = CopyText(reinterpret_cast<const char*>(cell->Bytes()), size, size);
    if (!record.text) {
      book->error = kWorkbookOutOfMemory;
      return false;
    }
  }
  record.storageKind = kUndoOwnsValue;
  return true;
}

bool UndoHistory::RestoreCells(CWorkBook* book, CWorkSheet* sheet, int32_t index) {
  const UndoRecord& record = records_[index];
  // Refuses a step that holds no saved value, and a non-empty value whose bytes are missing.
  if (record.storageKind != kUndoOwnsValue || (record.valueKind != kUndoValueEmpty && !record.text)) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  const uint16_t column = record.valueColumn;
  const uint32_t row = record.valueRow;
  // A plain cell is replaced in place: the insert takes what its split
  // needs before the present record goes, and nothing more, so that a cell
  // cleared at the memory bound comes back in the room it left.
  const CellRecord* present = sheet->cells.GetCell(row, column);
  // Fast path: a saved value going over a cell that is not a spilling array formula is inserted
  // directly, with no deletion first.
  if (record.valueKind != kUndoValueEmpty && !(present && present->IsSpillingArrayFormula())) {
    if (sheet->cells.InsertCell(AsCellRecord(record.text), nullptr))
      return true;
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // A spare block first, so that the insert after the deletion cannot fail
  // for want of one and lose the cell.
  if (record.valueKind != kUndoValueEmpty && !sheet->cells.ReserveBlock()) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // Deleting (rather than overwriting) also removes an array formula that
  // now covers the cell, with its whole result.
  sheet->cells.DeleteRange(column, column, row, row, nullptr, true);
  // An empty saved value means the cell had nothing, so the deletion alone restores it.
  if (record.valueKind == kUndoValueEmpty)
    return true;
  if (!sheet->cells.InsertCell(AsCellRecord(record.text), nullptr)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  return true;
}

// Copies the rectangle's cells, formats or both into a fresh one-sheet snapshot owned by step
// index. Order matters: cells are copied (unless moved), then formats are copied and their styles
// moved into the history's own table, and only then are cells moved out. Any failure discards the
// snapshot and returns lent run blocks to spareRuns.
bool UndoHistory::SnapshotRange(CWorkBook* book, CWorkSheet* sheet, const UndoRange& rect, int32_t index, bool cells,
                                bool formats, bool moveCells, uint32_t keepSpare, StyleRunStore* spareRuns) {
  UndoRecord& record = records_[index];
  CWorkSheet* snapshot = NewWorksheet(sheet->name, 1);
  // A malformed rectangle is reported as out of memory, like a failed allocation.
  if (!snapshot || !ValidRange(rect)) {
    delete snapshot;
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // Spare run blocks are lent to the snapshot before the format copy; discard gives them back, so
  // a failure does not lose them.
  if (formats && spareRuns)
    spareRuns->GiveSpareBlocks(&snapshot->format.runs, UINT32_MAX);
  const auto discard = [&] {
    if (spareRuns)
      snapshot->format.runs.GiveSpareBlocks(spareRuns, UINT32_MAX);
    delete snapshot;
  };
  bool copied = true;
  if (cells && !moveCells)
    copied = snapshot->cells.CopyRangeToStore(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow,
                                              rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow,
                                              sheet->cells);
  if (copied && formats) {
    copied = sheet->format.CopyRect(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow,
                                    &snapshot->format, nullptr);
    if (copied) {
      PrepareStyles();
      // A first style transfer failure frees unused styles in the history's table and retries
      // once; only a second failure is reported as too many styles.
      if (!TransferFormatStyles(&snapshot->format, book->styles, &styles_)) {
        ReleaseUnusedStyles();
        if (!TransferFormatStyles(&snapshot->format, book->styles, &styles_)) {
          discard();
          book->error = kWorkbookTooManyStyles;
          return false;
        }
      }
    }
  }
  // Moved last, as the formats' copy may still fail: the worksheet's cells
  // change only once nothing else can.
  if (copied && cells && moveCells)
    copied = sheet->cells.MoveReachTo(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow,
                                      &snapshot->cells, keepSpare);
  if (!copied) {
    discard();
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // The same corner flags go on both corners, marking the snapshot as whole rows, whole columns or
  // plain cells.
  const uint8_t flags = CornerFlags(rect);
  record.snapshotFirst = {rect.firstColumn, rect.firstRow, flags};
  record.snapshotLast = {rect.lastColumn, rect.lastRow, flags};
  record.snapshot = snapshot;
  // Both flags give cells and formats, cells alone give cells, and anything else gives formats;
  // RecordRangeCopy never calls with neither.
  record.storageKind = cells && formats ? kUndoOwnsCellsAndFormats : cells ? kUndoOwnsCells : kUndoOwnsFormats;
  return true;
}

// Copies a step's snapshot back onto target, cells and formats each only when both asked for and
// held by the step. A single-cell target is grown to the snapshot's size, clamped to the sheet's
// bounds.
bool UndoHistory::RestoreCellsAndStyles(CWorkBook* book, CWorkSheet* sheet, const UndoRange& target, int32_t index,
                                        bool cells, bool formats, bool inPlace) {
  const UndoRecord& record = records_[index];
  const uint8_t kind = record.storageKind;
  // Accepts only storage kinds numerically from kUndoOwnsCells to kUndoOwnsCellsAndFormats, with a
  // snapshot present.
  if (!record.snapshot || kind < kUndoOwnsCells || kind > kUndoOwnsCellsAndFormats) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  const UndoRange source = {record.snapshotFirst.column, record.snapshotFirst.row, record.snapshotLast.column,
                            record.snapshotLast.row};
  UndoRange to = target;
  // Example: snapshot columns 2..5, rows 10..19, target cell (100, 7) gives columns 100..103, rows
  // 7..16. Sums are taken in wider types, so a target near the edge is clamped instead of
  // wrapping.
  if (to.firstColumn == to.lastColumn && to.firstRow == to.lastRow) {
    const uint32_t lastColumn = uint32_t(to.firstColumn) + (source.lastColumn - source.firstColumn);
    const uint64_t lastRow = uint64_t(to.firstRow) + (source.lastRow - source.firstRow);
    to.lastColumn = uint16_t(lastColumn > kMaxColumn ? kMaxColumn : lastColumn);
    to.lastRow = uint32_t(lastRow > kMaxRow ? kMaxRow : lastRow);
  }
  CWorkSheet* snapshot = record.snapshot;
  // Cells go first; kTileResultsWithFormulas is passed so array results come back with their
  // formulas.
  if (cells && kind != kUndoOwnsFormats &&
      !sheet->cells.CopyRangeToStore(to.firstColumn, to.lastColumn, to.firstRow, to.lastRow, source.firstColumn,
                                     source.lastColumn, source.firstRow, source.lastRow, snapshot->cells,
                                     kTileResultsWithFormulas)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  if (formats && kind != kUndoOwnsCells) {
    const bool pasted = sheet->format.PasteFormat(&book->styles, to.firstColumn, to.lastColumn, to.firstRow,
                                                  to.lastRow, source.firstColumn, source.lastColumn,
                                                  source.firstRow, source.lastRow, snapshot->format, &styles_,
                                                  inPlace);
    if (!pasted) {
      // A full style table in the sheet's formats is reported as too many styles; every other
      // paste failure as out of memory.
      book->error = sheet->format.LastError() == kSheetFormatStyleTableFull ? kWorkbookTooManyStyles
                                                                            : kWorkbookOutOfMemory;
      return false;
    }
    // Styles are compacted only after a formats paste.
    book->CompactStyles();
  }
  return true;
}

// Hands everything the scratch record owns to step index. Only rewrittenFormulas and
// resultsLeftBehind are deleted before being replaced; text and snapshot are overwritten as they
// stand. The step keeps its own stepKind, range and reserve.
void UndoHistory::MoveScratchInto(int32_t index) {
  UndoRecord& step = records_[index];
  UndoRecord& scratch = records_[kUndoScratchRecord];
  step.storageKind = scratch.storageKind;
  step.valueColumn = scratch.valueColumn;
  step.valueRow = scratch.valueRow;
  step.valueKind = scratch.valueKind;
  step.valueType = scratch.valueType;
  step.number = scratch.number;
  step.text = scratch.text;
  step.snapshotFirst = scratch.snapshotFirst;
  step.snapshotLast = scratch.snapshotLast;
  step.snapshot = scratch.snapshot;
  delete step.rewrittenFormulas;
  step.rewrittenFormulas = scratch.rewrittenFormulas;
  delete step.resultsLeftBehind;
  step.resultsLeftBehind = scratch.resultsLeftBehind;
  step.putBackGrowth = scratch.putBackGrowth;
  step.removalShrink = scratch.removalShrink;
  step.rewriteBlocks = scratch.rewriteBlocks;
  // Zeroing the scratch record leaves it owning nothing, so the moved pointers are held by the
  // step alone.
  std::memset(&scratch, 0, sizeof scratch);
}

// Replaces step index's store of formulas with those a line insertion or removal would rewrite. It
// returns false only when the store cannot be allocated or the collection fails for want of
// memory; the local rewritten store is dropped on return.
bool UndoHistory::KeepRewrittenFormulas(CWorkBook* book, CWorkSheet* sheet, int32_t index, bool deletion) {
  UndoRecord& record = records_[index];
  const bool rows = record.stepKind == kUndoStepRowsChange;
  const UndoRange& lines = record.range;
  const CellRange area{lines.firstColumn, lines.firstRow, lines.lastColumn, lines.lastRow};
  // The operation is chosen from the step's direction (rows when stepKind is kUndoStepRowsChange,
  // columns otherwise) and whether lines are removed.
  const uint32_t operation = LinesEdit(rows, deletion);
  delete record.rewrittenFormulas;
  record.rewrittenFormulas = new (std::nothrow) CellStore;
  CellStore rewritten;
  uint8_t failure = kAdjustNoFailure;
  // An edit the rewrite refuses is refused itself and keeps nothing.
  if (record.rewrittenFormulas &&
      (CollectAdjustedFormulas(book->evaluator, &sheet->cells, operation, area, false, &rewritten, &failure,
                               record.rewrittenFormulas) ||
       failure != kAdjustOutOfMemory))
    return true;
  book->error = kWorkbookOutOfMemory;
  return false;
}

// Moves the styles of every worksheet in chain from one table to another. Items that are not
// worksheets are skipped; on a failure, every worksheet before the failing one is moved back, and
// false is returned.
bool UndoHistory::TransferStyles(CWorkSheetTree::CTreeItem* chain, StyleTable* from, StyleTable* to) {
  for (CWorkSheetTree::CTreeItem* item = chain; item; item = item->next) {
    CWorkSheet* sheet = CWorkSheet::FromItem(item);
    if (!sheet || TransferFormatStyles(&sheet->format, *from, to))
      continue;
    // The worksheets already moved go back, so that the chain keeps one table.
    for (CWorkSheetTree::CTreeItem* done = chain; done != item; done = done->next)
      if (CWorkSheet* moved = CWorkSheet::FromItem(done))
        TransferFormatStyles(&moved->format, *to, from);
    return false;
  }
  return true;
}

// Keeps only the range's first cell. A spilling array formula there goes to a cells-and-styles
// step over that one cell, which EditReach widens to its whole result. The step is prepared but
// not committed here.
bool UndoHistory::RecordCells(CWorkBook* book, const UndoRange& range) {
  // A cell holding a spilled array formula is more than one cell: its step
  // keeps the whole result.
  const CellRecord* cell =
      book->activeWorksheet ? book->activeWorksheet->cells.GetCell(range.firstRow, range.firstColumn) : nullptr;
  if (cell && cell->IsSpillingArrayFormula())
    return RecordCellsAndStyles(book, {range.firstColumn, range.firstRow, range.firstColumn, range.firstRow}, true,
                                false);
  // The step is prepared before the worksheet is checked, so every failure leaves through
  // FailPreparedStep.
  const int32_t index = PrepareStep(book, kUndoStepCells, range);
  if (!book->activeWorksheet ||
      !SaveCellValue(book, book->activeWorksheet, range.firstColumn, range.firstRow, index))
    return FailPreparedStep(book);
  return true;
}

bool UndoHistory::RecordCellsAndStyles(CWorkBook* book, const UndoRange& range, bool cells, bool formats) {
  // Only a step that keeps cells is widened over array results; a formats-only step keeps the
  // range as given.
  return RecordRangeCopy(book, range, cells ? EditReach(book->activeWorksheet, range) : range, cells, formats);
}

// Estimates the blocks a cells-and-styles step of range would need: cells over the widened
// rectangle, format runs over the range as given, row table pages for its row count, and the
// step's spare blocks. A malformed range counts 0.
uint64_t UndoHistory::CellsAndStylesStepBlocks(const CWorkSheet& sheet, const UndoRange& range) {
  if (!ValidRange(range))
    return 0;
  const UndoRange kept = EditReach(&sheet, range);
  return sheet.cells.RangeCopyBlocks(kept.firstColumn, kept.lastColumn, kept.firstRow, kept.lastRow) +
         sheet.format.runs.RectCopyBlocks(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow) +
         RowTablePagesToReach(RowTable(), range.lastRow - range.firstRow) + kCellsStepSpareBlocks;
}

bool UndoHistory::RecordRangeCopy(CWorkBook* book, const UndoRange& range, const UndoRange& kept, bool cells,
                                  bool formats) {
  const int32_t index = PrepareStep(book, kUndoStepCellsAndStyles, range);
  // Both flags false, or no worksheet, fail the step without a snapshot.
  bool recorded = book->activeWorksheet && (cells || formats) &&
                  SnapshotRange(book, book->activeWorksheet, kept, index, cells, formats);
  // A step of cells keeps the blocks its undo and redo move them with.
  if (recorded && cells && !records_[index].snapshot->cells.ReserveSpareBlocks(kCellsStepSpareBlocks)) {
    book->error = kWorkbookOutOfMemory;
    recorded = false;
  }
  if (!recorded)
    return FailPreparedStep(book);
  // The worksheet's block count and runs pool count are kept as they stand before the edit.
  editBlocksBefore_ = book->activeWorksheet->cells.BlockCount();
  editRunsPoolBefore_ = book->activeWorksheet->format.runs.PoolCount();
  return true;
}

// Turns whatever the scratch record holds into a committed cells-and-styles step over range.
void UndoHistory::RecordScratchSnapshot(CWorkBook* book, const UndoRange& range) {
  MoveScratchInto(PrepareStep(book, kUndoStepCellsAndStyles, range));
  CommitPreparedStep();
}

// Sums the pages held by the undone steps, from current_ + 1 through lastAllowed_, never reaching
// the scratch record: each snapshot's cell and run blocks and pools, plus each step's reserved
// pages.
uint64_t UndoHistory::RedoTailPages() const {
  uint64_t pages = 0;
  for (int32_t i = current_ + 1; i <= lastAllowed_ && i < kUndoScratchRecord; ++i) {
    const CWorkSheet* snapshot = records_[i].snapshot;
    if (snapshot)
      pages += uint64_t(snapshot->cells.BlockCount()) + snapshot->cells.PoolCount() +
               snapshot->format.runs.BlockCount() + snapshot->format.runs.PoolCount();
    pages += records_[i].reservedPages;
  }
  return pages;
}

// Decides whether an edit writing newBlocks over range, and the step keeping it, fit in memory.
// Costs are added in order of cheapness: new, step and held blocks; then blocks split by the
// write; then the copy the step keeps. A later costly walk is skipped once earlier costs already
// exceed the room. It sets onRedoTail when the edit fits only by freeing the undone steps.
bool UndoHistory::CellsStepFits(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, uint64_t newBlocks,
                                uint64_t heldBlocks, const UndoRange* copied, bool* onRedoTail) {
  EditRoom room;
  room.newBlocks = newBlocks;
  room.stepBlocks = kCellsStepSpareBlocks;
  room.heldBlocks = heldBlocks;
  // The step about to be recorded discards the undone ones.
  room.freedPages = RedoTailPages();
  // Available room counts the undone steps' pages as already freed.
  const uint64_t available = EditRoomAvailable(sheet->cells, room.freedPages);
  // The new cells alone are counted first: an edit they already rule out is
  // refused without a walk of the cells it would replace.
  if (room.Needed() <= available && ValidRange(range)) {
    room.splitBlocks = SplitBlocksOfWrite(sheet->cells, range.firstColumn, range.lastColumn, range.firstRow,
                                          range.lastRow, newBlocks, available);
    // The step copies the range, or the wider rectangle its array results
    // reach.
    const UndoRange& kept = copied ? *copied : range;
    // The copy's size is walked only while the split still leaves room.
    if (room.Needed() <= available)
      room.keptBlocks = sheet->cells.RangeCopyBlocks(kept.firstColumn, kept.lastColumn, kept.firstRow, kept.lastRow);
    if (EditRoomFits(sheet->cells, room)) {
      if (onRedoTail)
        *onRedoTail = room.Needed() > EditRoomAvailable(sheet->cells, 0);
      return true;
    }
  }
  book->error = kWorkbookOutOfMemory;
  return false;
}

// Admits and records a cells step for an edit of range: checks room, widens over array results,
// rechecks, releases the redo tail if needed, then copies the rectangle. The step stays prepared
// for FinishCellsEdit to commit.
bool UndoHistory::RecordCellsForEdit(CWorkBook* book, const UndoRange& range, bool formats, uint64_t newBlocks,
                                     uint64_t heldBlocks) {
  CWorkSheet* sheet = book->activeWorksheet;
  if (!sheet) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  // The range is judged first, so that an edit its new cells already rule
  // out is refused before the walk that widens it; a step widened over
  // array results is judged again.
  bool onRedoTail = false;
  if (!CellsStepFits(book, sheet, range, newBlocks, heldBlocks, nullptr, &onRedoTail))
    return false;
  const UndoRange kept = EditReach(sheet, range);
  const bool widened = kept.lastColumn != range.lastColumn || kept.lastRow != range.lastRow;
  if (widened && !CellsStepFits(book, sheet, range, newBlocks, heldBlocks, &kept, &onRedoTail))
    return false;
  // Admitted on the undone steps' pages: they go before the copy that needs
  // them. Any other edit keeps them until it is taken.
  if (onRedoTail)
    ReleaseRedoTail();
  if (!RecordRangeCopy(book, range, kept, true, formats))
    return false;
  // The prepared step is the one RecordRangeCopy just made; without its spare blocks it is
  // discarded and the edit refused.
  if (records_[kPreparedRecord].snapshot->cells.ReserveSpareBlocks(kCellsStepSpareBlocks))
    return true;
  DiscardPreparedStep();
  book->error = kWorkbookOutOfMemory;
  return false;
}

// Trims the step's cell pool down to its spare blocks, dropping any extra pooled during the edit,
// before committing.
void UndoHistory::FinishCellsEdit() {
  // The step keeps its spare blocks for its undo and redo.
  if (records_[kPreparedRecord].snapshot)
    records_[kPreparedRecord].snapshot->cells.FreePoolDownTo(kCellsStepSpareBlocks);
  CommitPreparedStep();
}

// Charges kStepReserveBlocks pages from the bulk budget; a refusal reports out of memory and
// charges nothing.
bool UndoHistory::ChargeStepReserve(CWorkBook* book) {
  if (ChargeBulkPages(kStepReserveBlocks))
    return true;
  book->error = kWorkbookOutOfMemory;
  return false;
}

// Marks the prepared step as holding the pages ChargeStepReserve charged; call it only after a
// successful charge.
void UndoHistory::AttachStepReserve() { records_[kPreparedRecord].reservedPages = kStepReserveBlocks; }

// Returns the step's reserved pages to the bulk budget and reports how many were held; a step
// holding none releases 0.
uint32_t UndoHistory::ReleaseStepReserve(int32_t index) {
  const uint32_t held = records_[index].reservedPages;
  ReleaseBulkPages(held);
  records_[index].reservedPages = 0;
  return held;
}

// Charges the smaller of most and what the budget has left; with most 8 and 3 left, 3 pages are
// charged. If the charge fails, the step's reserve is left as it was.
void UndoHistory::RenewStepReserve(int32_t index, uint32_t most) {
  const uint32_t left = BulkPagesLeft();
  const uint32_t pages = most < left ? most : left;
  if (ChargeBulkPages(pages))
    records_[index].reservedPages = pages;
}

// Counts the blocks that putting step index's formats back over the present sheet would need.
// Steps without a snapshot or outside the formats-bearing kinds count 0.
uint64_t UndoHistory::FormatsStepBlocks(const CWorkSheet& sheet, int32_t index) const {
  const UndoRecord& step = records_[index];
  if (!step.snapshot || step.storageKind < kUndoOwnsFormats || step.storageKind > kUndoOwnsCellsAndFormats)
    return 0;
  const StyleRunStore& runs = sheet.format.runs;
  const UndoRange& r = {step.snapshotFirst.column, step.snapshotFirst.row, step.snapshotLast.column,
                        step.snapshotLast.row};
  return FormatsRoomBlocks(runs, r, runs.RectCopyBlocks(r.firstColumn, r.lastColumn, r.firstRow, r.lastRow),
                           step.snapshot->format.runs.RunCount());
}

// Adds the blocks to copy the present runs over rect to those that filling rect with keptRuns runs
// would take.
uint64_t UndoHistory::FormatsRoomBlocks(const StyleRunStore& runs, const UndoRange& rect, uint64_t presentCopy,
                                        uint64_t keptRuns) {
  return presentCopy + runs.RectFillBlocks(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow, keptRuns);
}

// Sizes the step's run pool to exactly the blocks its formats need. With 5 pooled and 3 needed,
// the pool is trimmed to 3; with 2 pooled and 6 needed, 6 are reserved. A need at or above the
// bulk budget, or a failed reserve, trims the pool back to its former count and reports out of
// memory.
bool UndoHistory::KeepFormatsRoom(CWorkBook* book, int32_t index) {
  CWorkSheet* sheet = book->activeWorksheet;
  const UndoRecord& step = records_[index];
  if (!sheet || !step.snapshot)
    return true;
  StyleRunStore& spare = step.snapshot->format.runs;
  const uint32_t pooled = spare.PoolCount();
  const uint64_t blocks = FormatsStepBlocks(*sheet, index);
  if (blocks <= pooled) {
    spare.FreePoolDownTo(uint32_t(blocks));
    return true;
  }
  if (blocks < kBulkBudgetPages && spare.ReserveSpareBlocks(uint32_t(blocks)))
    return true;
  spare.FreePoolDownTo(pooled);
  book->error = kWorkbookOutOfMemory;
  return false;
}

// Records and clears range in one committed step. A single non-spilling cell uses a value step;
// anything else moves its cells into a cells-only snapshot.
bool UndoHistory::RecordCellsMovedOut(CWorkBook* book, const UndoRange& range) {
  CWorkSheet* sheet = book->activeWorksheet;
  // One plain cell is kept in a step of its own, outside the budget: clearing
  // it needs no block, and its undo puts it back where it left room.
  if (sheet && range.firstColumn == range.lastColumn && range.firstRow == range.lastRow &&
      range.lastColumn <= kMaxColumn && range.lastRow <= kMaxRow) {
    const CellRecord* cell = sheet->cells.GetCell(range.firstRow, range.firstColumn);
    if (!cell || !cell->IsSpillingArrayFormula()) {
      if (!RecordCells(book, range))
        return false;
      // Cleared only after its value is kept.
      sheet->cells.DeleteRange(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow, nullptr, true);
      CommitPreparedStep();
      return true;
    }
  }
  // The cells move aside before the step is taken, so that a clearing
  // refused for want of memory keeps the steps that were undone. They are
  // those an edit of the rectangle replaces: a cleared array formula's
  // result moves with it, also outside the rectangle, so that its undo
  // brings the result back whole.
  CWorkSheet* snapshot = sheet && ValidRange(range) ? NewWorksheet(sheet->name, 1) : nullptr;
  if (!snapshot || !sheet->cells.MoveReachTo(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow,
                                             &snapshot->cells, kCellsStepSpareBlocks)) {
    delete snapshot;
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // The step is prepared only after the move has succeeded, so no prepared step needs failing on
  // the way out.
  const int32_t index = PrepareStep(book, kUndoStepCellsAndStyles, range);
  UndoRecord& record = records_[index];
  const uint8_t flags = CornerFlags(range);
  record.snapshotFirst = {range.firstColumn, range.firstRow, flags};
  record.snapshotLast = {range.lastColumn, range.lastRow, flags};
  record.snapshot = snapshot;
  record.storageKind = kUndoOwnsCells;
  CommitPreparedStep();
  return true;
}

// Keeps the sheet's column widths in a formats step over whole columns; a malformed column span
// fails the prepared step.
bool UndoHistory::RecordColumnWidths(CWorkBook* book, uint16_t firstColumn, uint16_t lastColumn) {
  const int32_t index = PrepareStep(book, kUndoStepColumns, WholeColumns(firstColumn, lastColumn));
  CWorkSheet* sheet = book->activeWorksheet;
  CWorkSheet* snapshot = sheet ? NewWorksheet(sheet->name, 1) : nullptr;
  if (!snapshot || firstColumn > lastColumn || lastColumn > kMaxColumn) {
    delete snapshot;
    return FailPreparedStep(book);
  }
  // The whole column array is copied, not just the span; the span sets only the step's range.
  std::memcpy(snapshot->format.columns, sheet->format.columns, sizeof snapshot->format.columns);
  records_[index].snapshot = snapshot;
  records_[index].storageKind = kUndoOwnsFormats;
  CommitPreparedStep();
  return true;
}

// Keeps row heights as one appended entry per row, so entry k belongs to firstRow + k; a row with
// no entry in the table is saved as 0.
bool UndoHistory::RecordRowHeights(CWorkBook* book, uint32_t firstRow, uint32_t lastRow) {
  const int32_t index = PrepareStep(book, kUndoStepRows, WholeRows(firstRow, lastRow));
  CWorkSheet* sheet = book->activeWorksheet;
  CWorkSheet* snapshot = sheet ? NewWorksheet(sheet->name, 1) : nullptr;
  if (!snapshot || firstRow > lastRow || lastRow > kMaxRow) {
    delete snapshot;
    return FailPreparedStep(book);
  }
  records_[index].snapshot = snapshot;
  records_[index].storageKind = kUndoOwnsFormats;
  const RowTable& rows = sheet->format.rows;
  for (uint32_t row = firstRow; row <= lastRow; ++row) {
    const uint16_t* present = rows.At(row);
    // The snapshot is already on the step, so a failed append leaves it there when the step fails.
    if (!snapshot->format.rows.Append(present ? *present : 0))
      return FailPreparedStep(book);
  }
  CommitPreparedStep();
  return true;
}

// Keeps only the added container's id; this step never fails.
bool UndoHistory::RecordContainerAdded(CWorkBook* book, uint16_t id) {
  const int32_t index = PrepareStep(book, kUndoStepContainerAddedOrRemoved, {0, 0, 0, 0});
  records_[index].containerId = id;
  CommitPreparedStep();
  return true;
}

// Takes the removed container itself and cuts its links, so the step holds it alone.
bool UndoHistory::RecordContainerRemoved(CWorkBook* book, ContainerRecord* container) {
  const int32_t index = PrepareStep(book, kUndoStepContainerAddedOrRemoved, {0, 0, 0, 0});
  if (!container)
    return FailPreparedStep(book);
  container->previous = container->next = nullptr;
  records_[index].containerId = container->header.id;
  records_[index].container = container;
  records_[index].storageKind = kUndoOwnsContainer;
  CommitPreparedStep();
  return true;
}

// Keeps a clone of the container as it is before the change; a null container or failed clone
// fails the step.
bool UndoHistory::RecordContainerChange(CWorkBook* book, ContainerRecord* container) {
  const int32_t index = PrepareStep(book, kUndoStepContainerChanged, {0, 0, 0, 0});
  ContainerRecord* copy = container ? container->Clone() : nullptr;
  if (!copy)
    return FailPreparedStep(book);
  records_[index].containerId = container->header.id;
  records_[index].container = copy;
  records_[index].storageKind = kUndoOwnsContainer;
  CommitPreparedStep();
  return true;
}

bool UndoHistory::RecordItemInserted(CWorkBook* book, int32_t itemIndex) {
  const int32_t index = PrepareStep(book, kUndoStepTreeItem, {0, 0, 0, 0});
  records_[index].itemIndex = itemIndex;
  CommitPreparedStep();
  return true;
}

// Keeps a removed chain of items, first moving its worksheets' styles into the history's own table
// so they outlive the book's table.
bool UndoHistory::RecordItemRemoved(CWorkBook* book, CWorkSheetTree::CTreeItem* chain, int32_t itemIndex) {
  const int32_t index = PrepareStep(book, kUndoStepTreeItem, {0, 0, 0, 0});
  PrepareStyles();
  if (!chain || !TransferStyles(chain, &book->styles, &styles_)) {
    FailPreparedStep(book);
    // Set after FailPreparedStep, so this error is the one reported.
    book->error = chain ? kWorkbookTooManyStyles : kWorkbookInvalidCacheIndex;
    return false;
  }
  records_[index].itemIndex = itemIndex;
  records_[index].items = chain;
  records_[index].storageKind = kUndoOwnsItems;
  CommitPreparedStep();
  return true;
}

// Keeps the item's current name, zero-padded to kTreeItemNameSize. The step is prepared but not
// committed here.
bool UndoHistory::RecordRename(CWorkBook* book, CWorkSheetTree::CTreeItem* item) {
  const int32_t index = PrepareStep(book, kUndoStepRename, {0, 0, 0, 0});
  const int32_t itemIndex = item ? book->IndexOfItem(item) : -1;
  if (itemIndex < 0)
    return FailPreparedStep(book);
  records_[index].itemIndex = itemIndex;
  records_[index].text = CopyText(item->name, std::strlen(item->name), kTreeItemNameSize);
  if (!records_[index].text)
    return FailPreparedStep(book);
  records_[index].storageKind = kUndoOwnsValue;
  return true;
}

// Keeps where a moved item came from: its index, depth and, when given, its old name. kept is
// stored before validation, so it belongs to the step even when the step fails.
bool UndoHistory::RecordItemMoved(CWorkBook* book, CWorkSheetTree::CTreeItem* item, int32_t fromIndex,
                                  uint16_t fromDepth, const char* fromName, KeptFormulaTexts* kept) {
  const int32_t index = PrepareStep(book, kUndoStepTreeItemMoved, {0, 0, 0, 0});
  UndoRecord& record = records_[index];
  record.keptTexts = kept;
  const int32_t itemIndex = item ? book->IndexOfItem(item) : -1;
  // A depth below 1 is refused along with a missing item or negative index.
  if (itemIndex < 0 || fromIndex < 0 || fromDepth < 1) {
    FailPreparedStep(book);
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  record.itemIndex = itemIndex;
  record.movedFromIndex = fromIndex;
  record.movedFromDepth = fromDepth;
  if (fromName) {
    // The name is cut to kTreeItemNameSize - 1 bytes, so the copy always ends with at least one
    // zero byte.
    record.text = CopyText(fromName, strnlen(fromName, kTreeItemNameSize - 1), kTreeItemNameSize);
    if (!record.text)
      return FailPreparedStep(book);
    record.storageKind = kUndoOwnsValue;
  }
  CommitPreparedStep();
  return true;
}

bool UndoHistory::RecordSort(CWorkBook* book, const UndoRange& range, const uint32_t* permutation) {
  // The order is checked and copied before the step is taken: a refusal
  // leaves the history as it was, its redo tail included.
  if (!permutation || !ValidRange(range)) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  // One entry per row of the range; rows 10..12 give count 3.
  const size_t count = size_t(range.lastRow - range.firstRow) + 1;
  uint32_t* copy = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * count));
  uint8_t* taken = static_cast<uint8_t*>(std::calloc(count, 1));
  if (!copy || !taken) {
    std::free(copy);
    std::free(taken);
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // Undo inverts the permutation by indexing with its entries: only a true
  // permutation of the range's rows is safe to keep.
  for (size_t k = 0; k < count; ++k) {
    const uint32_t from = permutation[k];
    // Example for rows 10..12: {12, 10, 11} passes; {12, 12, 10} is refused at the second 12,
    // which is already taken.
    if (from < range.firstRow || from > range.lastRow || taken[from - range.firstRow]) {
      std::free(copy);
      std::free(taken);
      book->error = kWorkbookInvalidCacheIndex;
      return false;
    }
    taken[from - range.firstRow] = 1;
    copy[k] = from;
  }
  std::free(taken);
  // The checked copy becomes the step's; the step is left prepared, not committed.
  const int32_t index = PrepareStep(book, kUndoStepSort, range);
  records_[index].sortRange = range;
  records_[index].permutation = copy;
  records_[index].storageKind = kUndoOwnsPermutation;
  return true;
}

// Prepares a rows or columns insertion or removal step; withSnapshot doubles as the removal flag.
// Order: charge the reserve, check the edit fits, prepare the step, attach the reserve, then keep
// removed lines and rewritten formulas. Any failure undoes the steps already taken.
bool UndoHistory::PrepareLinesStep(CWorkBook* book, uint8_t stepKind, const UndoRange& lines, bool withSnapshot) {
  CWorkSheet* sheet = book->activeWorksheet;
  // A malformed range or missing worksheet is reported as out of memory.
  if (!ValidRange(lines) || !sheet) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  const bool rows = stepKind == kUndoStepRowsChange;
  const uint32_t operation = LinesEdit(rows, withSnapshot);
  // Taking inserted or removed lines back keeps the whole worksheet aside:
  // lines whose step could not be applied are refused before they move,
  // and before the history changes.
  // The step's reserve is had first, so that the edit counts its room
  // without it.
  if (!ChargeStepReserve(book))
    return false;
  LinesStepMeasures measures{};
  if (!SheetBackup::LinesEditFits(book, sheet, operation,
                                  CellRange{lines.firstColumn, lines.firstRow, lines.lastColumn, lines.lastRow},
                                  &measures)) {
    // Returns the reserve charged above, as no step exists to hold it.
    ReleaseBulkPages(kStepReserveBlocks);
    return false;
  }
  const int32_t index = PrepareStep(book, stepKind, lines);
  AttachStepReserve();
  records_[index].rewriteBlocks = measures.rewriteBlocks;
  if ((withSnapshot && !KeepRemovedLines(book, sheet, lines, index)) ||
      !KeepRewrittenFormulas(book, sheet, index, withSnapshot)) {
    // The error is saved across DiscardPreparedStep so the caller sees the cause of the failure.
    const uint8_t error = book->error;
    DiscardPreparedStep();
    book->error = error;
    return false;
  }
  return true;
}

// Keeps removed lines in step index: formats through SnapshotRange, then cells, including results
// that reach past the lines. A failed cell copy frees the whole step.
bool UndoHistory::KeepRemovedLines(CWorkBook* book, CWorkSheet* sheet, const UndoRange& lines, int32_t index) {
  // The formats first, as SnapshotRange keeps them; then the cells, which
  // reach beyond the lines where a result does.
  if (!SnapshotRange(book, sheet, lines, index, false, true))
    return false;
  UndoRecord& record = records_[index];
  if (!sheet->cells.CopyReachTo(lines.firstColumn, lines.lastColumn, lines.firstRow, lines.lastRow,
                                &record.snapshot->cells)) {
    Free(index);
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // SnapshotRange set the kind to formats only; now both are held.
  record.storageKind = kUndoOwnsCellsAndFormats;
  return true;
}

// Puts removed lines back after they are reinserted: tiles the kept cells over the whole sheet,
// removes result values left without their formula, then restores formats only over the lines.
bool UndoHistory::RestoreRemovedLines(CWorkBook* book, CWorkSheet* sheet, int32_t index) {
  const UndoRecord& record = records_[index];
  if (!record.snapshot || record.storageKind != kUndoOwnsCellsAndFormats) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  const UndoRange lines = {record.snapshotFirst.column, record.snapshotFirst.row, record.snapshotLast.column,
                           record.snapshotLast.row};
  // The places the cells kept come back to are empty again: the lines just
  // inserted, and beyond them the places the removal emptied.
  if (!sheet->cells.TileRangeFromStore(0, kMaxColumn, 0, kMaxRow, 0, kMaxColumn, 0, kMaxRow,
                                       record.snapshot->cells)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  DeleteResultValuesWithoutFormula(&sheet->cells, record.snapshot->cells);
  return RestoreCellsAndStyles(book, sheet, lines, index, false, true);
}

// Prepares and at once commits a lines step; nothing is left prepared on either path.
bool UndoHistory::SnapshotLines(CWorkBook* book, uint8_t stepKind, const UndoRange& rect, bool withSnapshot) {
  if (!PrepareLinesStep(book, stepKind, rect, withSnapshot))
    return false;
  CommitPreparedStep();
  return true;
}

// Records a rows edit that keeps no removed lines.
bool UndoHistory::RecordRowsChange(CWorkBook* book, uint32_t firstRow, uint32_t lastRow) {
  return SnapshotLines(book, kUndoStepRowsChange, WholeRows(firstRow, lastRow), false);
}

// Records a rows removal: the rows' formats and cells are kept as well.
bool UndoHistory::RecordRowsChangeWithSnapshot(CWorkBook* book, uint32_t firstRow, uint32_t lastRow) {
  return SnapshotLines(book, kUndoStepRowsChange, WholeRows(firstRow, lastRow), true);
}

// Records a columns edit that keeps no removed lines.
bool UndoHistory::RecordColumnsChange(CWorkBook* book, uint16_t firstColumn, uint16_t lastColumn) {
  return SnapshotLines(book, kUndoStepColumnsChange, WholeColumns(firstColumn, lastColumn), false);
}

// Records a columns removal: the columns' formats and cells are kept as well.
bool UndoHistory::RecordColumnsChangeWithSnapshot(CWorkBook* book, uint16_t firstColumn, uint16_t lastColumn) {
  return SnapshotLines(book, kUndoStepColumnsChange, WholeColumns(firstColumn, lastColumn), true);
}
