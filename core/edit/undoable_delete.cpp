#include "core/edit/undoable_delete.h"

#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

namespace {

// Blocks the store holds in its pool beyond count move to other's pool.
void GiveBlocksBeyond(StyleRunStore* store, uint32_t count, StyleRunStore* other) {
  if (store->PoolCount() > count)
    store->GiveSpareBlocks(other, store->PoolCount() - count);
}

}  // namespace

bool DeleteSelectionWithUndo(CWorkBook* book, const UndoRange& range, bool formats) {
  UndoHistory& history = book->undoHistory;
  if (!formats)
    return history.RecordCellsMovedOut(book, range);
  CWorkSheet* sheet = book->activeWorksheet;
  if (!sheet) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  StyleRunStore& runs = sheet->format.runs;
  // Counted before the step copies anything: its copy of the rectangle's
  // runs, the blocks the clear's splits take, and the room the step keeps
  // for its undo and redo, which the split-off blocks may meet too: once
  // cleared, the rectangle's runs copy into no more than those blocks.
  const uint64_t kept = runs.RectRunCount(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow);
  const uint64_t splits = runs.RectClearBlocks(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow);
  const uint64_t stepRoom = UndoHistory::FormatsRoomBlocks(runs, range, splits, kept);
  if (!runs.CouldHoldBlocks(StyleRunStore::BlocksForRecords(kept, kStyleRunSize) + splits + stepRoom)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  if (!history.RecordCellsAndStyles(book, range, false, true))
    return false;
  const uint32_t runsBlocks = runs.BlockCount();
  const uint32_t runsPooled = runs.PoolCount();
  // The blocks the clear empties are kept, not freed: they go to the step,
  // towards the room its undo and redo take, or, should that room not be
  // had, take the runs back.
  if (!runs.ClearRect(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow, nullptr, false)) {
    runs.FreePoolDownTo(runsPooled);
    history.DiscardPreparedStep();
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  StyleRunStore& stepRuns = history.PreparedStep().snapshot->format.runs;
  const uint32_t stepPooled = stepRuns.PoolCount();
  GiveBlocksBeyond(&runs, runsPooled, &stepRuns);
  if (!history.KeepPreparedFormatsRoom(book)) {
    GiveBlocksBeyond(&stepRuns, stepPooled, &runs);
    // The runs go back from the step, which then goes, with the blocks
    // the clear emptied.
    history.RollBackPreparedStep(book, sheet);
    // A run the clear split in two comes back as two runs; packing the
    // runs joins them again, so that the refusal keeps no block.
    if (runs.BlockCount() > runsBlocks)
      runs.Compact(true);
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  history.CommitPreparedStep();
  return true;
}
