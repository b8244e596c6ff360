#ifndef TALVERO_CORE_UNDOABLE_LINES_H
#define TALVERO_CORE_UNDOABLE_LINES_H

// The insert and remove commands' edit: whole rows or columns of the active
// worksheet inserted or removed with one undo step that takes them back.

#include <cstdint>

class CellStore;
class CWorkBook;
class CWorkSheet;

// Whether count lines inserted at first (rows, else columns) leave every
// cell of the store on the grid: an insertion that would push one off is
// refused as a whole.
bool LinesFitGrid(const CellStore& cells, bool rows, uint32_t first, uint32_t count);

// Lines inserted or removed as CWorkBook::InsertRows and its kin do it,
// the cells of array results an insertion leaves in no result cleared with
// them (CopyResultsLeftBehind): those go to *leftBehind (a new store, at
// their places before the edit; null when there are none), for the step to
// keep. False, with the workbook's error and nothing changed, when memory
// runs out or the edit refuses.
bool EditLinesLeavingResultsWhole(CWorkBook* book, CWorkSheet* sheet, bool rows, bool insert, uint32_t first,
                                  uint32_t last, CellStore** leftBehind);

// Rows (rows set) or columns first..last inserted (insert set) or removed,
// with their step. Refused at once, with the workbook's error, unless the
// edit, its undo and its redo will fit (SheetBackup::LinesEditFits). An
// edit that is refused or fails leaves the worksheet, the history and the
// pages charged as they were: the step is built aside and becomes the
// newest only once the lines have moved.
bool EditLinesWithUndo(CWorkBook* book, bool rows, bool insert, uint32_t first, uint32_t last);

#endif
