#include "core/edit/undoable_transpose.h"

#include "core/edit/range_transpose.h"
#include "core/workbook/workbook.h"

namespace {

// Whether the step that keeps the rectangle the transposition changes and
// the transposition both fit, counted before either takes a page: the
// transposition counts only what it takes itself.
bool StepAndTranspositionFit(const CWorkSheet& sheet, const CellRange& range, const CellStore& rewritten,
                             UndoRange* recorded) {
  const CellRange changed = TransposeChangedRange(range, rewritten);
  *recorded = {changed.firstColumn, changed.firstRow, changed.lastColumn, changed.lastRow};
  EditRoom room = TransposeRoom(sheet, range, rewritten);
  room.stepBlocks = UndoHistory::CellsAndStylesStepBlocks(sheet, *recorded);
  return EditRoomFits(sheet.cells, room);
}

}  // namespace

bool TransposeRangeWithUndo(CWorkBook* book, const CellRange& range) {
  CWorkSheet* sheet = book->activeWorksheet;
  // The transposition refuses what does not fit; it is asked first, so that
  // a refusal leaves no step.
  if (!sheet || range.firstColumn > range.lastColumn || range.firstRow > range.lastRow ||
      uint64_t(range.firstColumn) + (range.lastRow - range.firstRow) > kMaxColumn ||
      uint64_t(range.firstRow) + (range.lastColumn - range.firstColumn) > kMaxRow)
    return book->TransposeRange(sheet, range);
  // Formulas outside the block that refer into it are rewritten too; undo
  // must give them back their old texts. What does not fit even without
  // them is refused before their walk takes a block.
  CellStore rewritten;
  UndoRange recorded;
  if (!StepAndTranspositionFit(*sheet, range, rewritten, &recorded)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  uint8_t failure = kAdjustNoFailure;
  if (!CollectAdjustedFormulas(book->evaluator, &sheet->cells, kEditBlockTransposed, range, false, &rewritten,
                               &failure)) {
    // A formula the transposition cannot rewrite refuses it, with its own
    // error, before anything is taken.
    if (failure != kAdjustOutOfMemory)
      return book->TransposeRange(sheet, range);
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  if (!StepAndTranspositionFit(*sheet, range, rewritten, &recorded)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  // The transposition collects the formulas again; this copy need not
  // stand beside its own.
  rewritten.Clear(true);
  if (!book->undoHistory.RecordCellsAndStyles(book, recorded, true, true))
    return false;
  if (!book->TransposeRange(sheet, range)) {
    const uint8_t error = book->error;
    book->undoHistory.DiscardPreparedStep();
    book->error = error;
    return false;
  }
  book->undoHistory.CommitPreparedStep();
  return true;
}
