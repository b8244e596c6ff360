#include "core/edit/undoable_lines.h"

#include <memory>
#include <new>

#include "core/cells/results_left_behind.h"
#include "core/edit/sheet_backup.h"
#include "core/workbook/workbook.h"

namespace {

CellMoves LinesInserted(bool rows, uint32_t first, uint32_t last) {
  const uint32_t count = last - first + 1;
  return rows ? CellMoves::RowsInserted(first, count) : CellMoves::ColumnsInserted(uint16_t(first), count);
}

}  // namespace

bool KeepResultsInsertedLinesCut(CWorkBook* book, CWorkSheet* sheet, bool rows, uint32_t first, uint32_t last,
                                 CellStore** leftBehind) {
  *leftBehind = nullptr;
  CellStore* kept = new (std::nothrow) CellStore;
  if (!kept || !CopyResultsLeftBehind(sheet->cells, LinesInserted(rows, first, last), kept)) {
    delete kept;
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  if (kept->BlockCount() == 0)
    delete kept;
  else
    *leftBehind = kept;
  return true;
}

bool ResultsInsertedLinesCutBlocks(const CellStore& cells, bool rows, uint32_t first, uint32_t last,
                                   uint64_t* blocks) {
  ResultsLeftBehind cut;
  if (!cut.List(cells, LinesInserted(rows, first, last)))
    return false;
  *blocks = cut.CopyBlocks();
  return true;
}

bool EditLinesLeavingResultsWhole(CWorkBook* book, CWorkSheet* sheet, bool rows, bool insert, uint32_t first,
                                  uint32_t last, const CellStore* leftBehind) {
  if (!insert)
    return rows ? book->DeleteRows(sheet, first, last)
                : book->DeleteColumns(sheet, uint16_t(first), uint16_t(last));
  if (!(rows ? book->InsertRows(sheet, first, last)
             : book->InsertColumns(sheet, uint16_t(first), uint16_t(last))))
    return false;
  if (leftBehind)
    DeleteResultsLeftBehind(sheet->cells, *leftBehind, LinesInserted(rows, first, last));
  return true;
}

bool EditLinesWithUndo(CWorkBook* book, bool rows, bool insert, uint32_t first, uint32_t last) {
  CWorkSheet* sheet = book->activeWorksheet;
  const uint32_t limit = rows ? kMaxRow : kMaxColumn;
  if (!sheet || first > last || last > limit) {
    book->error = rows ? kWorkbookNoRoomForRows : kWorkbookNoRoomForColumns;
    return false;
  }
  // Lines that could never fit the grid are refused as such, whatever the
  // memory.
  if (insert && !LinesFitGrid(sheet->cells, rows, first, last - first + 1)) {
    book->error = rows ? kWorkbookNoRoomForRows : kWorkbookNoRoomForColumns;
    return false;
  }
  const UndoRange lines = rows ? UndoRange{0, first, kMaxColumn, last}
                               : UndoRange{uint16_t(first), 0, uint16_t(last), kMaxRow};
  UndoHistory& history = book->undoHistory;
  // Scanning the formulas for references to rewrite parks the blocks of
  // their array constants in the evaluator's spare pool: an edit refused or
  // failing gives those back with the rest.
  EvalArrayStore& scanned = book->evaluator.arrays;
  const uint32_t pooled = scanned.PoolCount();
  // The cells of results an insertion leaves behind are kept first, so
  // that the room of the edit, its undo and its redo is counted with them.
  CellStore* kept = nullptr;
  if (insert && !KeepResultsInsertedLinesCut(book, sheet, rows, first, last, &kept))
    return false;
  std::unique_ptr<CellStore> leftBehind(kept);
  if (!history.PrepareLinesStep(book, rows ? kUndoStepRowsChange : kUndoStepColumnsChange, lines, !insert)) {
    scanned.FreePoolDownTo(pooled);
    return false;
  }
  if (!EditLinesLeavingResultsWhole(book, sheet, rows, insert, first, last, leftBehind.get())) {
    const uint8_t error = book->error;
    history.DiscardPreparedStep();
    scanned.FreePoolDownTo(pooled);
    book->error = error;
    return false;
  }
  // Packed as each application of the step leaves it, so that the first
  // finds the worksheet as the later ones do.
  SheetBackup::Pack(sheet);
  history.PreparedStep().resultsLeftBehind = leftBehind.release();
  history.CommitPreparedStep();
  return true;
}
