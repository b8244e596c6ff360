// Applying an undo step. Each step swaps the saved state with the present
// one, so the same step undoes and redoes.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/cells/edit_room.h"
#include "core/cells/results_left_behind.h"
#include "core/edit/array_result_cover.h"
#include "core/edit/reference_adjust.h"
#include "core/edit/row_reorder.h"
#include "core/edit/sheet_backup.h"
#include "core/edit/tree_references.h"
#include "core/edit/undoable_lines.h"
#include "core/workbook/item_names.h"
#include "core/workbook/undo_history.h"
#include "core/workbook/workbook.h"

namespace {

using CTreeItem = CWorkSheetTree::CTreeItem;

bool Fail(CWorkBook* book, uint8_t error) {
  book->error = error;
  return false;
}

// The item at a position of the list, or null past its end.
CTreeItem* ItemAt(const CWorkBook* book, int32_t index) {
  if (index < 0)
    return nullptr;
  CTreeItem* item = book->ItemByIndex(index);
  return item && book->IndexOfItem(item) == index ? item : nullptr;
}

CWorkSheet* ActivateStepSheet(CWorkBook* book, const UndoRecord& step) {
  CWorkSheet* sheet = CWorkSheet::FromItem(ItemAt(book, step.sheetIndex));
  if (sheet) {
    book->activeWorksheet = sheet;
    book->evaluator.sheet = &sheet->cells;
  }
  return sheet;
}

ContainerRecord* ContainerOnSheet(CWorkSheet* sheet, uint16_t id) {
  for (ContainerRecord* container = sheet->containers; container; container = container->next)
    if (container->header.id == id)
      return container;
  return nullptr;
}

// Puts replacement where present stands in the list; present is unlinked.
void ReplaceContainer(CWorkSheet* sheet, ContainerRecord* present, ContainerRecord* replacement) {
  replacement->previous = present->previous;
  replacement->next = present->next;
  if (present->previous)
    present->previous->next = replacement;
  else
    sheet->containers = replacement;
  if (present->next)
    present->next->previous = replacement;
  present->previous = present->next = nullptr;
}

UndoRange SnapshotRect(const UndoRecord& step) {
  return {step.snapshotFirst.column, step.snapshotFirst.row, step.snapshotLast.column, step.snapshotLast.row};
}

// A value of a result comes back as it was, but only into a result that
// still spreads over it: a calculation since may have left its formula
// another extent, or none, and the next calculation spreads it again.
void DeleteStrayResultValue(CWorkSheet* sheet, const UndoRecord& step) {
  const CellRecord* back = sheet->cells.GetCell(step.valueRow, step.valueColumn);
  if (back && back->IsSpillValue())
    DeleteResultValuesWithoutFormula(&sheet->cells, step.valueColumn, step.valueColumn, step.valueRow, step.valueRow);
}

// The cell now holds a spilled array formula (typed in, then calculated):
// it goes with its whole result, which the step keeps from now on as a
// cells-and-styles step, so that the redo brings the result back whole.
bool UndoCellOverArrayResult(CWorkBook* book, CWorkSheet* sheet, int32_t index) {
  UndoHistory& history = book->undoHistory;
  UndoRecord& step = history.Record(index);
  const UndoRange cell = {step.valueColumn, step.valueRow, step.valueColumn, step.valueRow};
  if (!history.SnapshotRange(book, sheet, cell, kUndoScratchRecord, true, false, true, kCellsStepMoveBlocks))
    return false;
  UndoRecord& scratch = history.Record(kUndoScratchRecord);
  if (!history.RestoreCells(book, sheet, index)) {
    const uint8_t error = book->error;
    sheet->cells.MoveCellsFrom(&scratch.snapshot->cells);
    history.Free(kUndoScratchRecord);
    std::memset(&scratch, 0, sizeof(UndoRecord));
    return Fail(book, error);
  }
  DeleteStrayResultValue(sheet, step);
  // As a cells step it keeps the blocks its redo moves cells with.
  scratch.snapshot->cells.FreePoolDownTo(kCellsStepSpareBlocks);
  history.Free(index);
  history.MoveScratchInto(index);
  step.stepKind = kUndoStepCellsAndStyles;
  return true;
}

bool UndoCells(CWorkBook* book, CWorkSheet* sheet, int32_t index) {
  UndoHistory& history = book->undoHistory;
  UndoRecord& step = history.Record(index);
  const CellRecord* present = sheet->cells.GetCell(step.valueRow, step.valueColumn);
  if (present && present->IsSpillingArrayFormula())
    return UndoCellOverArrayResult(book, sheet, index);
  if (!history.SaveCellValue(book, sheet, step.valueColumn, step.valueRow, kUndoScratchRecord) ||
      !history.RestoreCells(book, sheet, index)) {
    history.Free(kUndoScratchRecord);
    std::memset(&history.Record(kUndoScratchRecord), 0, sizeof(UndoRecord));
    return false;
  }
  DeleteStrayResultValue(sheet, step);
  history.Free(index);
  history.MoveScratchInto(index);
  return true;
}

// The cells swap by moving, never by copying: the present ones move into
// the scratch record and the saved ones out of the step, so that a step
// whose cells fill most of the memory can still be undone and redone. The
// blocks both moves take are the step's spare ones, gathered in the
// worksheet's pool before either begins and made up from the budget only to
// what the moves take; what is left of them, with the blocks the moves
// free, goes with the step for its next application.
bool UndoCellsAndStyles(CWorkBook* book, CWorkSheet* sheet, int32_t index) {
  UndoHistory& history = book->undoHistory;
  UndoRecord& step = history.Record(index);
  const bool cells = step.storageKind == kUndoOwnsCells || step.storageKind == kUndoOwnsCellsAndFormats;
  const bool formats = step.storageKind == kUndoOwnsFormats || step.storageKind == kUndoOwnsCellsAndFormats;
  if (!cells && !formats)
    return Fail(book, kWorkbookInvalidCacheIndex);
  const UndoRange rect = SnapshotRect(step);
  CellStore* kept = cells && step.snapshot ? &step.snapshot->cells : nullptr;
  GatheredBlocks gathered = {};
  if (kept && !GatherSpareBlocks(&sheet->cells, kept, kCellsStepMoveBlocks, &gathered))
    return Fail(book, kWorkbookOutOfMemory);
  // The step's spare run blocks take the copy of the present formats; those
  // left, in the worksheet's pool, the formats put back. A refusal gives
  // the step back the blocks it gave, no more: the blocks the gathering
  // took from the heap go again.
  StyleRunStore* keptRuns = formats && step.snapshot ? &step.snapshot->format.runs : nullptr;
  const uint32_t keptRunsPooled = keptRuns ? keptRuns->PoolCount() : 0;
  StyleRunStore& runs = sheet->format.runs;
  const uint32_t runsPooled = runs.PoolCount();
  if (!history.SnapshotRange(book, sheet, rect, kUndoScratchRecord, cells, formats, true, 0, keptRuns)) {
    if (kept)
      ReturnGatheredBlocks(&sheet->cells, kept, gathered);
    return false;
  }
  UndoRecord& scratch = history.Record(kUndoScratchRecord);
  if (keptRuns)
    scratch.snapshot->format.runs.GiveSpareBlocks(&runs, UINT32_MAX);
  // Blocks beyond those the worksheet's runs had spare go to the step.
  const auto runsSpareTo = [&](StyleRunStore* to) {
    if (runs.PoolCount() > runsPooled)
      runs.GiveSpareBlocks(to, runs.PoolCount() - runsPooled);
  };
  bool done = !formats || history.RestoreCellsAndStyles(book, sheet, rect, index, false, true, true);
  bool resultValues = false;
  if (done && cells && !sheet->cells.MoveCellsFrom(kept, &resultValues))
    done = Fail(book, kWorkbookOutOfMemory);
  if (!done) {
    // What came back so far is put back as it was: the formats by a copy,
    // the cells by moving them back into the rectangle they left.
    const uint8_t error = book->error;
    if (formats)
      history.RestoreCellsAndStyles(book, sheet, rect, kUndoScratchRecord, false, true, true);
    if (cells && !sheet->cells.MoveCellsFrom(&scratch.snapshot->cells)) {
      // The cells moved out reach as far as the results among them.
      const CellRange out =
          CoverArrayResults(scratch.snapshot->cells, {rect.firstColumn, rect.firstRow, rect.lastColumn, rect.lastRow});
      sheet->cells.TileRangeFromStore(out.firstColumn, out.lastColumn, out.firstRow, out.lastRow, out.firstColumn,
                                      out.lastColumn, out.firstRow, out.lastRow, scratch.snapshot->cells);
    }
    if (kept) {
      scratch.snapshot->cells.GiveSpareBlocks(&sheet->cells, UINT32_MAX);
      ReturnGatheredBlocks(&sheet->cells, kept, gathered);
    }
    // Blocks the runs took and gave up again go back to the budget.
    if (keptRuns) {
      scratch.snapshot->format.runs.GiveSpareBlocks(keptRuns, UINT32_MAX);
      runsSpareTo(keptRuns);
      keptRuns->FreePoolDownTo(keptRunsPooled);
    } else if (formats) {
      runs.FreePoolDownTo(runsPooled);
    }
    history.Free(kUndoScratchRecord);
    std::memset(&scratch, 0, sizeof(UndoRecord));
    return Fail(book, error);
  }
  if (cells) {
    kept->GiveSpareBlocks(&sheet->cells, UINT32_MAX);
    KeepSpareBlocks(&scratch.snapshot->cells, &sheet->cells, kCellsStepSpareBlocks);
    // A value of a result whose formula lies outside the rectangle comes
    // back as it was; a calculation since may have left the formula
    // another extent.
    if (resultValues)
      DeleteResultValuesWithoutFormula(&sheet->cells, rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow);
  }
  if (keptRuns)
    runsSpareTo(&scratch.snapshot->format.runs);
  history.Free(index);
  history.MoveScratchInto(index);
  // The step's next application finds its blocks as this one did: those
  // the formats put back left, and those the formats it kept gave back.
  if (keptRuns)
    history.KeepFormatsRoom(book, index);
  return true;
}

bool UndoColumnWidths(CWorkBook* book, CWorkSheet* sheet, UndoRecord& step) {
  if (!step.snapshot)
    return Fail(book, kWorkbookInvalidCacheIndex);
  // Only the widths swap: the saved records' style indexes may predate a
  // compaction of the styles.
  for (uint32_t column = step.range.firstColumn; column <= step.range.lastColumn; ++column) {
    uint16_t& present = sheet->format.columns[column].widthWord;
    uint16_t& saved = step.snapshot->format.columns[column].widthWord;
    const uint16_t swap = present;
    present = saved;
    saved = swap;
  }
  return true;
}

bool UndoRowHeights(CWorkBook* book, CWorkSheet* sheet, UndoRecord& step) {
  if (!step.snapshot)
    return Fail(book, kWorkbookInvalidCacheIndex);
  RowTable& rows = sheet->format.rows;
  RowTable& saved = step.snapshot->format.rows;
  const uint32_t first = step.range.firstRow;
  const uint32_t last = step.range.lastRow;
  // The table grows before anything swaps, so a failure changes nothing.
  while (rows.Count() <= last)
    if (!rows.Append(0))
      return Fail(book, kWorkbookOutOfMemory);
  while (saved.Count() <= last - first)
    if (!saved.Append(0))
      return Fail(book, kWorkbookOutOfMemory);
  for (uint32_t row = first; row <= last; ++row) {
    uint16_t* present = rows.At(row);
    uint16_t* kept = saved.At(row - first);
    const uint16_t swap = *present;
    *present = *kept;
    *kept = swap;
  }
  return true;
}

bool UndoContainerAddedOrRemoved(CWorkBook* book, CWorkSheet* sheet, UndoRecord& step) {
  if (step.storageKind == kUndoOwnsContainer) {
    ContainerRecord* kept = step.container;
    if (!kept)
      return Fail(book, kWorkbookInvalidCacheIndex);
    if (kept->header.id == 0 || book->FindContainerById(kept->header.id))
      if (!book->AssignContainerId(kept))
        return Fail(book, kWorkbookTooManyContainers);
    sheet->AddContainer(kept);
    step.containerId = kept->header.id;
    step.container = nullptr;
    step.storageKind = kUndoOwnsNothing;
    return true;
  }
  ContainerRecord* present = ContainerOnSheet(sheet, step.containerId);
  if (!present)
    return Fail(book, kWorkbookInvalidCacheIndex);
  sheet->RemoveContainer(present);
  present->previous = present->next = nullptr;
  step.container = present;
  step.storageKind = kUndoOwnsContainer;
  return true;
}

bool UndoContainerChanged(CWorkBook* book, CWorkSheet* sheet, UndoRecord& step) {
  ContainerRecord* present = ContainerOnSheet(sheet, step.containerId);
  if (step.storageKind != kUndoOwnsContainer || !step.container || !present)
    return Fail(book, kWorkbookInvalidCacheIndex);
  ReplaceContainer(sheet, present, step.container);
  step.container = present;
  return true;
}

bool UndoTreeItem(CWorkBook* book, UndoRecord& step) {
  UndoHistory& history = book->undoHistory;
  if (step.storageKind == kUndoOwnsItems) {
    CTreeItem* chain = step.items;
    if (!chain)
      return Fail(book, kWorkbookInvalidCacheIndex);
    if (!history.TransferStyles(chain, &history.PrivateStyles(), &book->styles))
      return Fail(book, kWorkbookTooManyStyles);
    book->InsertItemsAt(chain, step.itemIndex);
    // A sibling that took the name meanwhile keeps it; the item's new name
    // must leave its paths nameable by formulas, or it does not come back.
    char name[kTreeItemNameSize];
    std::memcpy(name, chain->name, sizeof name);
    if (UndoHistory::MakeUniqueName(chain)) {
      if (const uint8_t refusal = ItemPathsRefusal(chain)) {
        chain->SetName(name);
        book->RemoveItem(chain);
        history.TransferStyles(chain, &book->styles, &history.PrivateStyles());
        return Fail(book, refusal);
      }
    }
    step.items = nullptr;
    step.storageKind = kUndoOwnsNothing;
    return true;
  }
  CTreeItem* item = ItemAt(book, step.itemIndex);
  if (!item || !book->RemoveItem(item))
    return Fail(book, kWorkbookInvalidCacheIndex);
  history.PrepareStyles();
  if (!history.TransferStyles(item, &book->styles, &history.PrivateStyles())) {
    book->InsertItemsAt(item, step.itemIndex);
    return Fail(book, kWorkbookTooManyStyles);
  }
  step.items = item;
  step.storageKind = kUndoOwnsItems;
  return true;
}

bool UndoRename(CWorkBook* book, UndoRecord& step) {
  CTreeItem* item = ItemAt(book, step.itemIndex);
  if (!item || step.storageKind != kUndoOwnsValue || !step.text)
    return Fail(book, kWorkbookInvalidCacheIndex);
  char present[kTreeItemNameSize];
  std::memcpy(present, item->name, sizeof present);
  if (!PutItemBack(book, item, -1, 0, step.text, step.keptTexts))
    return false;
  std::memcpy(step.text, present, sizeof present);
  return true;
}

// The step swaps the item's two places, so the same step moves it back and forth.
bool UndoTreeItemMoved(CWorkBook* book, UndoRecord& step) {
  CTreeItem* item = ItemAt(book, step.itemIndex);
  if (!item)
    return Fail(book, kWorkbookInvalidCacheIndex);
  const int32_t present = step.itemIndex;
  const uint16_t presentDepth = item->depth;
  char presentName[kTreeItemNameSize];
  std::memcpy(presentName, item->name, sizeof presentName);
  const bool renamed = step.storageKind == kUndoOwnsValue && step.text;
  book->error = kWorkbookNoError;
  if (!PutItemBack(book, item, step.movedFromIndex, step.movedFromDepth, renamed ? step.text : nullptr,
                   step.keptTexts))
    return Fail(book, (book->error == kWorkbookOutOfMemory || IsItemNameRefusal(book->error))
                          ? book->error
                          : uint8_t{kWorkbookInvalidCacheIndex});
  if (renamed) std::memcpy(step.text, presentName, sizeof presentName);
  step.itemIndex = book->IndexOfItem(item);
  step.movedFromIndex = present;
  step.movedFromDepth = presentDepth;
  return true;
}

bool UndoSort(CWorkBook* book, CWorkSheet* sheet, UndoRecord& step) {
  if (step.storageKind != kUndoOwnsPermutation || !step.permutation)
    return Fail(book, kWorkbookInvalidCacheIndex);
  const UndoRange& range = step.sortRange;
  const uint32_t count = range.lastRow - range.firstRow + 1;
  uint32_t* inverse = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * count));
  if (!inverse)
    return Fail(book, kWorkbookOutOfMemory);
  for (uint32_t k = 0; k < count; ++k) inverse[step.permutation[k] - range.firstRow] = range.firstRow + k;
  // Everything the reversal takes is had first: it completes or changes
  // nothing. The step's reserve is free memory meanwhile.
  UndoHistory& history = book->undoHistory;
  const int32_t index = int32_t(&step - &history.Record(0));
  const uint32_t held = history.ReleaseStepReserve(index);
  RowReorder reorder;
  const bool reordered =
      reorder.Prepare(book, sheet, range, inverse, step.resultsLeftBehind, step.reapplyBlocks) && reorder.Commit(book);
  if (!reordered) {
    history.RenewStepReserve(index, held);
    std::free(inverse);
    return false;
  }
  std::free(step.permutation);
  step.permutation = inverse;
  // The cells of array results the step's last application cleared are
  // back; those this one cleared are kept for the next.
  delete step.resultsLeftBehind;
  step.resultsLeftBehind = reorder.TakeResultsLeftBehind();
  // Measured before the reserve is charged again, which both ways hold.
  step.reapplyBlocks = reorder.ReapplyBlocks();
  history.RenewStepReserve(index, kStepReserveBlocks);
  return true;
}

bool ApplyLinesChange(CWorkBook* book, CWorkSheet* sheet, int32_t index);

// Undo of inserted or deleted lines takes several steps, each of which may
// run out of memory; the worksheet is kept aside first and put back whole on
// a failure, so that the worksheet and the step stay as they were and a
// retry cannot move the lines twice. The step's reserve is free memory
// while it is applied.
bool UndoLinesChange(CWorkBook* book, CWorkSheet* sheet, int32_t index) {
  UndoHistory& history = book->undoHistory;
  const UndoRecord& step = history.Record(index);
  if (step.storageKind != kUndoOwnsNothing && step.storageKind != kUndoOwnsCellsAndFormats)
    return Fail(book, kWorkbookInvalidCacheIndex);
  const uint32_t held = history.ReleaseStepReserve(index);
  const bool applied = ApplyLinesChange(book, sheet, index);
  history.RenewStepReserve(index, applied ? kStepReserveBlocks : held);
  return applied;
}

// What a step of lines holds: the cells of removed lines, packed as their
// removal counts them and as they are, and the formulas' texts.
LinesStepHolding HoldingOf(const UndoRecord& step) {
  LinesStepHolding held{};
  if (step.snapshot) {
    held.cellsCopy = step.snapshot->cells.ReachCopyBlocks(0, kMaxColumn, 0, kMaxRow);
    held.cellBlocks = step.snapshot->cells.BlockCount();
  }
  held.formulaBlocks = step.rewrittenFormulas ? step.rewrittenFormulas->BlockCount() : 0;
  return held;
}

// What the step's last applications grew and shrank its worksheet by, and
// the rewrite of formulas they were counted with.
LinesStepMeasures MeasuresOf(const UndoRecord& step) {
  return {step.putBackGrowth, step.removalShrink, step.rewriteBlocks};
}

// Whether the application after this one, the other way, will be admitted
// once this one ends: counted with the worksheet as it now stands, the step
// holding what the scratch record holds, and the pages this one's end gives
// back (the worksheet's copy, and what the step gives up for the scratch
// record's holdings). A put back next first keeps the cells of results its
// lines cut, which its count then finds taken.
bool NextApplicationFits(CWorkBook* book, CWorkSheet* sheet, int32_t index, bool inserted,
                         const LinesStepMeasures& measured, uint64_t copyPages) {
  UndoHistory& history = book->undoHistory;
  const UndoRecord& step = history.Record(index);
  const UndoRecord& scratch = history.Record(kUndoScratchRecord);
  uint64_t freed = copyPages;
  if (!inserted && step.snapshot)
    freed += SheetBackup::HeldPages(*step.snapshot);
  if (step.rewrittenFormulas)
    freed += step.rewrittenFormulas->ChargedPages();
  if (step.resultsLeftBehind)
    freed += step.resultsLeftBehind->ChargedPages();
  const bool rows = step.stepKind == kUndoStepRowsChange;
  const UndoRange& rect = step.range;
  uint64_t keptFirst = 0;
  if (inserted && !ResultsInsertedLinesCutBlocks(sheet->cells, rows, rows ? rect.firstRow : rect.firstColumn,
                                                 rows ? rect.lastRow : rect.lastColumn, &keptFirst))
    return Fail(book, kWorkbookOutOfMemory);
  const CellRange lines = {rect.firstColumn, rect.firstRow, rect.lastColumn, rect.lastRow};
  return SheetBackup::NextLinesStepFits(book, sheet, rows, !inserted, lines, HoldingOf(scratch), measured,
                                        step.rewriteBlocks, freed, keptFirst);
}

bool ApplyLinesChange(CWorkBook* book, CWorkSheet* sheet, int32_t index) {
  UndoHistory& history = book->undoHistory;
  UndoRecord& step = history.Record(index);
  const bool rows = step.stepKind == kUndoStepRowsChange;
  const bool inserted = step.storageKind == kUndoOwnsNothing;
  const UndoRange rect = step.range;
  const uint32_t first = rows ? rect.firstRow : rect.firstColumn;
  const uint32_t last = rows ? rect.lastRow : rect.lastColumn;
  // Lines inserted again may cut results: the cells they will leave in no
  // result are kept before the worksheet's copy is counted.
  std::unique_ptr<CellStore> leftBehind;
  if (!inserted) {
    CellStore* kept = nullptr;
    if (!KeepResultsInsertedLinesCut(book, sheet, rows, first, last, &kept))
      return false;
    leftBehind.reset(kept);
  }
  const CellRange lines = {rect.firstColumn, rect.firstRow, rect.lastColumn, rect.lastRow};
  std::unique_ptr<SheetBackup> backup(new (std::nothrow) SheetBackup);
  LinesStepMeasures measures = MeasuresOf(step);
  if (!backup ||
      !SheetBackup::LinesStepFits(book, sheet, rows, inserted, lines, HoldingOf(step), &measures))
    return Fail(book, kWorkbookOutOfMemory);
  const uint64_t wholeBefore = SheetBackup::WholeCopyBlocks(*sheet);
  if (!backup->Take(sheet))
    return Fail(book, kWorkbookOutOfMemory);
  // Blocks the formulas' array constants park in the evaluator's spare pool
  // as they are scanned go again when the step fails.
  const uint32_t pooled = book->evaluator.arrays.PoolCount();

  // The step's reversal rewrites formulas in its turn: those are kept, as
  // they stand before it, for the step's next application.
  UndoRecord& scratch = history.Record(kUndoScratchRecord);
  scratch.stepKind = step.stepKind;
  scratch.range = rect;
  scratch.resultsLeftBehind = leftBehind.release();
  bool done = history.KeepRewrittenFormulas(book, sheet, kUndoScratchRecord, inserted);
  if (inserted) {
    // The step stands for inserted lines: they go, and their contents are kept.
    done = done && history.KeepRemovedLines(book, sheet, rect, kUndoScratchRecord) &&
           EditLinesLeavingResultsWhole(book, sheet, rows, false, first, last, nullptr);
  } else {
    // The cells of results the lines leave behind go before the removed
    // cells come back.
    done = done && EditLinesLeavingResultsWhole(book, sheet, rows, true, first, last, scratch.resultsLeftBehind) &&
           history.RestoreRemovedLines(book, sheet, index);
  }
  // The formulas the step's own edit rewrote get back their texts of before
  // it, at their places of then, which the reversal has restored.
  uint8_t failure = kAdjustNoFailure;
  done = done && (!step.rewrittenFormulas || RestoreFormulaTexts(&sheet->cells, *step.rewrittenFormulas, &failure) ||
                  Fail(book, kWorkbookOutOfMemory));
  // The cells of results the step's own edit cleared come back at their
  // places of before it, but for those of a result whose formula's area no
  // longer holds them (a recalculation changed it meanwhile).
  const CellStore* putBack = step.resultsLeftBehind;
  done = done && (!putBack ||
                  sheet->cells.TileRangeFromStore(0, kMaxColumn, 0, kMaxRow, 0, kMaxColumn, 0, kMaxRow, *putBack) ||
                  Fail(book, kWorkbookOutOfMemory));
  if (done && putBack)
    DeleteResultValuesWithoutOneFormula(&sheet->cells, *putBack);
  // What this application grew or shrank the worksheet by, at its height,
  // is what the next one the same way will.
  const LinesStepMeasures measured =
      SheetBackup::Measured(measures, inserted, wholeBefore, SheetBackup::WholeCopyBlocks(*sheet));
  // Packed anew, the worksheet is the same after each application the same
  // way, however the blocks the lines were cut out of or put into lay: so
  // each application finds the worksheet as the one before it the same way
  // did, and the room the next one needs, counted now, holds for those
  // after it. The application is taken only when that room is left.
  if (done)
    SheetBackup::Pack(sheet);
  done = done && NextApplicationFits(book, sheet, index, inserted, measured, backup->CopyPages());
  if (!done) {
    const uint8_t error = book->error;
    history.Free(kUndoScratchRecord);
    std::memset(&history.Record(kUndoScratchRecord), 0, sizeof(UndoRecord));
    backup->PutBack(sheet);
    book->evaluator.arrays.FreePoolDownTo(pooled);
    // Styles a failed restore registered are used by nothing now.
    book->CompactStyles();
    return Fail(book, error);
  }
  scratch.putBackGrowth = measured.putBackGrowth;
  scratch.removalShrink = measured.removalShrink;
  scratch.rewriteBlocks = measured.rewriteBlocks;
  if (!inserted) {
    // The snapshot is spent; the step now stands for inserted lines.
    history.Free(index);
    scratch.storageKind = kUndoOwnsNothing;
  }
  history.MoveScratchInto(index);
  return true;
}

}  // namespace

bool CWorkSheet::Undo(CWorkBook* workbook, int32_t index) {
  if (index < 0 || index >= kUndoScratchRecord)
    return Fail(workbook, kWorkbookInvalidCacheIndex);
  UndoRecord& step = workbook->undoHistory.Record(index);
  const uint8_t kind = step.stepKind;
  if (kind < kUndoStepCells || kind > kUndoStepTreeItemMoved)
    return true;
  if (kind == kUndoStepTreeItem)
    return UndoTreeItem(workbook, step);
  if (kind == kUndoStepTreeItemMoved)
    return UndoTreeItemMoved(workbook, step);
  if (kind == kUndoStepRename)
    return UndoRename(workbook, step);
  CWorkSheet* sheet = ActivateStepSheet(workbook, step);
  if (!sheet)
    return Fail(workbook, kWorkbookInvalidCacheIndex);
  switch (kind) {
    case kUndoStepCells:
      return UndoCells(workbook, sheet, index);
    case kUndoStepCellsAndStyles:
      return UndoCellsAndStyles(workbook, sheet, index);
    case kUndoStepColumns:
      return UndoColumnWidths(workbook, sheet, step);
    case kUndoStepRows:
      return UndoRowHeights(workbook, sheet, step);
    case kUndoStepContainerAddedOrRemoved:
      return UndoContainerAddedOrRemoved(workbook, sheet, step);
    case kUndoStepContainerChanged:
      return UndoContainerChanged(workbook, sheet, step);
    case kUndoStepSort:
      return UndoSort(workbook, sheet, step);
    default:
      return UndoLinesChange(workbook, sheet, index);
  }
}

void UndoHistory::RollBackPreparedStep(CWorkBook* book, CWorkSheet* sheet) {
  UndoRecord& step = records_[kPreparedRecord];
  const uint8_t kind = step.storageKind;
  // A single cell's step: its cell as it was, with the whole result of an
  // array formula that now stands there gone.
  if (step.stepKind == kUndoStepCells && kind == kUndoOwnsValue && !RestoreCells(book, sheet, kPreparedRecord)) {
    CommitPreparedStep();
    return;
  }
  if (step.snapshot && kind >= kUndoOwnsCells && kind <= kUndoOwnsCellsAndFormats) {
    const UndoRange rect = SnapshotRect(step);
    // Should even the blocks kept for it not take the cells back, the step
    // stays with them: its undo puts them back once memory allows.
    if (kind != kUndoOwnsFormats &&
        !sheet->cells.PutRangeBack(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow,
                                   &step.snapshot->cells, editBlocksBefore_)) {
      CommitPreparedStep();
      return;
    }
    if (kind != kUndoOwnsCells) {
      RestoreCellsAndStyles(book, sheet, rect, kPreparedRecord, false, true, true);
      sheet->format.runs.FreePoolDownTo(editRunsPoolBefore_);
      // Styles the failed edit registered are used by nothing now.
      book->CompactStyles();
    }
  }
  DiscardPreparedStep();
}

bool CWorkBook::UndoStep() {
  if (!undoHistory.CanUndo())
    return false;
  const int32_t index = undoHistory.Current();
  if (!CWorkSheet::Undo(this, index))
    return false;
  undoHistory.SetCurrent(index - 1);
  return true;
}

bool CWorkBook::RedoStep() {
  if (!undoHistory.CanRedo())
    return false;
  const int32_t index = undoHistory.Current() + 1;
  if (!CWorkSheet::Undo(this, index))
    return false;
  undoHistory.SetCurrent(index);
  return true;
}

bool CWorkBook::RenameItem(CTreeItem* item, const char* newName) {
  if (const uint8_t refusal = ItemNameRefusal(item, newName)) {
    error = refusal;
    return false;
  }
  if (!undoHistory.RecordRename(this, item))
    return false;
  KeptFormulaTexts* kept = nullptr;
  if (!RenameItemKeepingReferences(this, item, newName, &kept)) {
    const uint8_t failure = error;
    undoHistory.DiscardPreparedStep();
    error = failure;
    return false;
  }
  undoHistory.PreparedStep().keptTexts = kept;
  undoHistory.CommitPreparedStep();
  return true;
}
