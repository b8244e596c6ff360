#ifndef TALVERO_CORE_UNDOABLE_DELETE_H
#define TALVERO_CORE_UNDOABLE_DELETE_H

// The Delete command's edit of a rectangle of the active worksheet: its
// cells, or with Ctrl its formats alone, cleared with one undo step.

#include "core/workbook/undo_history.h"

class CWorkBook;

// Clears the rectangle's cells (formats false) or its style runs (formats
// true) with one undo step. The cells move into their step
// (UndoHistory::RecordCellsMovedOut), so that clearing them needs no
// memory for a copy, and a cleared array formula takes its whole result
// with it. The formats' step keeps a copy of the rectangle's runs and the
// blocks its undo and redo take (UndoHistory::KeepPreparedFormatsRoom),
// the blocks the clear emptied among them. False with the workbook's error
// (kWorkbookOutOfMemory) when either does not fit: the cells, the formats,
// the history and the pages charged are then as they were.
bool DeleteSelectionWithUndo(CWorkBook* book, const UndoRange& range, bool formats);

#endif
