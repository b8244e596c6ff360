#ifndef TALVERO_AUTOMATION_WORKSHEET_VALUE_H
#define TALVERO_AUTOMATION_WORKSHEET_VALUE_H

// Values as the worksheet members hand them to their clients and take them
// back: nothing, a number, a text or a cell error code (1 to 12), read from
// cells and written into every cell of a rectangle.

#include <cstdint>

#include "core/cells/cell_store.h"
#include "core/cells/edit_room.h"
#include "core/edit/reference_adjust.h"

enum WorksheetValueKind : uint8_t {
  kWorksheetEmpty = 0,
  kWorksheetNumber = 1,
  kWorksheetText = 2,
  kWorksheetError = 3,
};

// The cell error codes a client names: the table index of ErrorCode.
constexpr uint8_t kFirstClientError = 1;
constexpr uint8_t kLastClientError = 12;

struct WorksheetValue {
  uint8_t kind;
  uint8_t error;  // kWorksheetError: 1..12
  double number;
  const char* text;  // kWorksheetText: length bytes, not NUL-terminated
  uint16_t length;
};

// What a client reads of a cell (null: none): an error code before anything
// else, so that a formula with an error result gives its code; a number; a
// text; a formula's cached text, else its cached number.
WorksheetValue ReadWorksheetValue(const CellRecord* cell);

// Replaces the rectangle's cells by those write() stores there, whole or
// not at all: the cells it held move aside (CellStore::MoveReachTo, no
// copy), with the whole result of every array formula among them, as
// deleting the rectangle would take it; they come back when write() fails
// part way. False when write() fails, or when they cannot move aside
// (nothing changed then).
template <class Write>
bool ReplaceRangeWholly(CellStore* cells, const CellRange& range, Write write) {
  CellStore replaced;
  const uint32_t blocksBefore = cells->BlockCount();
  if (!cells->MoveReachTo(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow, &replaced,
                          kCellsStepMoveBlocks))
    return false;
  if (write()) return true;
  cells->PutRangeBack(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow, &replaced, blocksBefore);
  return false;
}

// Whether blocks more blocks of new cells, written into the rectangle, fit
// the memory truly free (EditRoom: with the blocks the writes split and
// those the cells moved aside keep for coming back): a request bound to run
// out of memory is refused before it changes anything.
bool NewCellsMayFit(const CellStore& cells, const CellRange& range, uint64_t blocks);

// Removes the rectangle's cells, then gives every cell of it the value: a
// text cell (cut to kMaxCellTextLength characters), a number cell, or for
// an error a number cell of 0 carrying the code; an empty value leaves the
// rectangle empty. False, with the cells as they were, when a cell cannot
// be stored; a fill that could not fit (NewCellsMayFit) is refused before
// anything is removed.
bool FillRangeWithValue(CellStore* cells, const CellRange& range, const WorksheetValue& value);

// The bytes of the cell record the value makes; 0 for an empty value.
uint32_t WorksheetValueRecordSize(const WorksheetValue& value);

// Stores the value into one cell, replacing what it held (an empty value
// stores nothing); false when the cell cannot be stored.
bool StoreWorksheetValue(CellStore* cells, uint32_t row, uint16_t column, const WorksheetValue& value,
                         CellCursor* cursor);

// Gives every cell of the rectangle, row by row, a formula cell of the
// stored-form text awaiting calculation, replacing the cells there. False,
// with the cells as they were, as FillRangeWithValue.
bool FillRangeWithFormula(CellStore* cells, const CellRange& range, const char* storedFormula);

#endif
