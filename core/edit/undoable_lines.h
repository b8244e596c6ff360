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

// Before lines first..last (rows, else columns) are inserted: the cells of
// array results the insertion will leave in no result, a result it cuts
// whose formula stays above or left of the lines (CopyResultsLeftBehind),
// copied into *leftBehind, a new store (null when there are none), at
// their places now. False, with the workbook's error and nothing kept,
// when memory runs out.
bool KeepResultsInsertedLinesCut(CWorkBook* book, CWorkSheet* sheet, bool rows, uint32_t first, uint32_t last,
                                 CellStore** leftBehind);
// The blocks KeepResultsInsertedLinesCut would keep, at most, into
// *blocks; false when memory runs out.
bool ResultsInsertedLinesCutBlocks(const CellStore& cells, bool rows, uint32_t first, uint32_t last,
                                   uint64_t* blocks);
// Lines inserted or removed as CWorkBook::InsertRows and its kin do it; an
// insertion then clears the cells leftBehind (KeepResultsInsertedLinesCut,
// or null) holds from where it moved them, so that the step keeping them
// leaves every result whole. False, with the workbook's error and nothing
// changed, when the edit refuses or fails.
bool EditLinesLeavingResultsWhole(CWorkBook* book, CWorkSheet* sheet, bool rows, bool insert, uint32_t first,
                                  uint32_t last, const CellStore* leftBehind);

// Rows (rows set) or columns first..last inserted (insert set) or removed,
// with their step. Refused at once, with the workbook's error, unless the
// edit, its undo and its redo will fit (SheetBackup::LinesEditFits). An
// edit that is refused or fails leaves the worksheet, the history and the
// pages charged as they were: the step is built aside and becomes the
// newest only once the lines have moved.
bool EditLinesWithUndo(CWorkBook* book, bool rows, bool insert, uint32_t first, uint32_t last);

#endif
