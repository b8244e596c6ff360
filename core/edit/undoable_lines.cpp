#include "core/edit/undoable_lines.h"

#include "core/workbook/workbook.h"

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
  if (!history.PrepareLinesStep(book, rows ? kUndoStepRowsChange : kUndoStepColumnsChange, lines, !insert))
    return false;
  bool done;
  if (rows)
    done = insert ? book->InsertRows(sheet, first, last) : book->DeleteRows(sheet, first, last);
  else
    done = insert ? book->InsertColumns(sheet, uint16_t(first), uint16_t(last))
                  : book->DeleteColumns(sheet, uint16_t(first), uint16_t(last));
  if (!done) {
    const uint8_t error = book->error;
    history.DiscardPreparedStep();
    book->error = error;
    return false;
  }
  history.CommitPreparedStep();
  return true;
}
