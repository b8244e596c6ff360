/*
 * Pastes ring entries and parsed text blocks into the active workbook. A cell paste takes its
 * target from the selection (PasteTarget), counts the new cell blocks that tiling will need, and
 * runs through PasteWithUndo. That function records the target in the workbook's undo history
 * before any cell changes, and rolls the prepared step back when the paste fails. Tree items and
 * containers are copied out of their ring slot, so an entry can be pasted again. Items get their
 * styles moved from the ring's table into the workbook's, and containers get a fresh id, the given
 * anchor and an undo step recording their addition.
 */
#include "app/clipboard/ring_paste.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/workbook/item_names.h"
#include "core/workbook/workbook.h"

namespace {

using CTreeItem = CWorkSheetTree::CTreeItem;

// Sets the error and returns false, so a caller can fail in one return statement.
bool Fail(CWorkBook* book, uint8_t error) {
  book->error = error;
  return false;
}

// Records the target, then tiles the block over it with paste(), which
// writes at most newBlocks blocks of cells. A paste that could not fit with
// its step is refused before anything changes; one that runs out of memory
// half done gets the target's cells back from its step, which goes.
template <class Paste>
bool PasteWithUndo(CWorkBook* book, const TextMeasurer& measurer, const UndoRange& target, bool formats,
                   uint64_t newBlocks, Paste paste) {
  CWorkSheet* sheet = book->activeWorksheet;
  if (sheet == nullptr) return Fail(book, kWorkbookInvalidCacheIndex);
  UndoHistory& history = book->undoHistory;
  // Nothing on the sheet has changed yet when this refuses.
  if (!history.RecordCellsForEdit(book, target, formats, newBlocks)) return false;
  if (!paste(sheet)) {
    // The paste's error is saved before the rollback, so the error reported is the paste's
    // whatever the rollback leaves in book->error.
    const uint8_t error = book->error;
    history.RollBackPreparedStep(book, sheet);
    return Fail(book, error);
  }
  history.FinishCellsEdit();
  // Heights only follow what the cells show: a row table that cannot grow
  // keeps the old heights and the paste stands.
  CWorkSheet::AutoRowHeights(book, measurer, sheet, target.firstRow, target.lastRow);
  return true;
}

}  // namespace

// A selection of more than one cell is the target as it stands. A single cell grows by the spans,
// clamped to the grid. For example, a cell at column 5, row 10 with spans 2 and 3 becomes columns
// 5 to 7 and rows 10 to 13. The row is summed in 64 bits so it cannot wrap before the clamp.
UndoRange PasteTarget(const UndoRange& selection, uint32_t columnSpan, uint32_t rowSpan) {
  UndoRange target = selection;
  if (selection.firstColumn != selection.lastColumn || selection.firstRow != selection.lastRow) return target;
  const uint32_t lastColumn = uint32_t(selection.firstColumn) + columnSpan;
  const uint64_t lastRow = uint64_t(selection.firstRow) + rowSpan;
  target.lastColumn = uint16_t(lastColumn > kMaxColumn ? kMaxColumn : lastColumn);
  target.lastRow = uint32_t(lastRow > kMaxRow ? kMaxRow : lastRow);
  return target;
}

bool PasteRingRange(UndoHistory& ring, int32_t slot, CWorkBook* book, const TextMeasurer& measurer,
                    const UndoRange& selection, bool withoutFormats, UndoRange* target) {
  // The scratch slot and everything past it are never entries.
  if (slot < 0 || slot >= kUndoScratchRecord) return Fail(book, kWorkbookInvalidCacheIndex);
  const UndoRecord& entry = ring.Record(slot);
  const uint8_t kind = entry.storageKind;
  // Only the cell kinds from kUndoOwnsCells through kUndoOwnsCellsAndFormats, with a snapshot
  // present, are accepted.
  if (entry.snapshot == nullptr || kind < kUndoOwnsCells || kind > kUndoOwnsCellsAndFormats)
    return Fail(book, kWorkbookInvalidCacheIndex);
  // Formats are pasted only when the caller wants them and the entry holds them.
  const bool formats = !withoutFormats && kind != kUndoOwnsCells;
  *target = PasteTarget(selection, entry.snapshotLast.column - entry.snapshotFirst.column,
                        entry.snapshotLast.row - entry.snapshotFirst.row);
  const UndoRange to = *target;
  const CellStore* active = book->activeWorksheet ? &book->activeWorksheet->cells : nullptr;
  // Without an active worksheet the count is zero, and PasteWithUndo then refuses with no sheet.
  const uint64_t newBlocks =
      active ? active->TileCopyBlocks(to.firstColumn, to.lastColumn, to.firstRow, to.lastRow,
                                      entry.snapshotFirst.column, entry.snapshotLast.column, entry.snapshotFirst.row,
                                      entry.snapshotLast.row, entry.snapshot->cells)
             : 0;
  return PasteWithUndo(book, measurer, to, formats, newBlocks, [&](CWorkSheet* sheet) {
    return ring.RestoreCellsAndStyles(book, sheet, to, slot, true, formats);
  });
}

bool PasteTextBlock(const PastedBlock& block, CWorkBook* book, const TextMeasurer& measurer,
                    const UndoRange& selection, UndoRange* target) {
  *target = PasteTarget(selection, block.lastColumn, block.lastRow);
  const UndoRange to = *target;
  const CellStore* active = book->activeWorksheet ? &book->activeWorksheet->cells : nullptr;
  const uint64_t newBlocks = active ? active->TileCopyBlocks(to.firstColumn, to.lastColumn, to.firstRow, to.lastRow,
                                                             0, block.lastColumn, 0, block.lastRow, block.cells)
                                    : 0;
  // Text carries no formats, so only the cells are recorded and pasted.
  return PasteWithUndo(book, measurer, to, false, newBlocks, [&](CWorkSheet* sheet) {
    if (sheet->cells.TileRangeFromStore(to.firstColumn, to.lastColumn, to.firstRow, to.lastRow, 0,
                                        block.lastColumn, 0, block.lastRow, block.cells))
      return true;
    // A failed tile is reported as out of memory, and PasteWithUndo then rolls the step back.
    return Fail(book, kWorkbookOutOfMemory);
  });
}

CTreeItem* PasteRingItems(UndoHistory& ring, int32_t slot, CWorkBook* book, CTreeItem* target) {
  // The ring's record stays as it was; only a copy of its items is pasted.
  if (slot < 0 || slot >= kUndoScratchRecord || ring.Record(slot).storageKind != kUndoOwnsItems ||
      ring.Record(slot).items == nullptr) {
    book->error = kWorkbookInvalidCacheIndex;
    return nullptr;
  }
  // The copy's containers take ids free in this workbook; its styles are the
  // ring's until they move into this workbook's table.
  CTreeItem* copy = book->CopyTreeItems(ring.Record(slot).items);
  if (copy == nullptr) return nullptr;
  if (!ring.TransferStyles(copy, &ring.PrivateStyles(), &book->styles)) {
    // The copy is deleted before it was ever inserted, so the workbook's tree is unchanged.
    book->DeleteItems(copy);
    book->error = kWorkbookTooManyStyles;
    return nullptr;
  }
  book->InsertItems(copy, target);
  // Null when SettleLinkedItem refuses, even though the copy has already been inserted.
  return SettleLinkedItem(book, copy) ? copy : nullptr;
}

ContainerRecord* PasteRingContainer(UndoHistory& ring, int32_t slot, CWorkBook* book, uint16_t column,
                                    uint32_t row) {
  CWorkSheet* sheet = book->activeWorksheet;
  if (slot < 0 || slot >= kUndoScratchRecord || ring.Record(slot).storageKind != kUndoOwnsContainer ||
      ring.Record(slot).container == nullptr || sheet == nullptr) {
    book->error = kWorkbookInvalidCacheIndex;
    return nullptr;
  }
  // The ring's container is cloned, so the slot can be pasted again.
  ContainerRecord* copy = ring.Record(slot).container->Clone();
  if (copy == nullptr) {
    book->error = kWorkbookOutOfMemory;
    return nullptr;
  }
  // With no free id the clone is deleted, and no error is set here.
  if (!book->AssignContainerId(copy)) {
    delete copy;
    return nullptr;
  }
  copy->header.anchor.column = column;
  copy->header.anchor.row = row;
  // The pasted container starts with no item selected.
  copy->selectedItem = -1;
  sheet->AddContainer(copy);
  // The undo step names the container by the id it has just been given, after it is on the sheet.
  book->undoHistory.RecordContainerAdded(book, copy->header.id);
  return copy;
}
