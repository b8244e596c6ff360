/*
 * Converts between cell records and the values clients exchange, and writes one value or formula
 * into every cell of a rectangle. A fill builds a single record at the rectangle's first cell,
 * checks with NewCellsMayFit that a copy of it for every cell could fit, then, through
 * ReplaceRangeWholly, moves the old cells aside and inserts the record cell by cell, restoring
 * them when an insert fails. An empty value deletes the rectangle instead.
 */
#include "automation/worksheet/worksheet_value.h"

#include <cstring>

#include "core/cells/cell_record_buffer.h"
#include "core/edit/cell_input.h"

namespace {

// Builds the value's record for cell (row, column) into record; 0 for an
// empty value.
uint32_t BuildValueRecord(const WorksheetValue& value, uint32_t row, uint16_t column, CellRecordBuffer* record) {
  switch (value.kind) {
    case kWorksheetNumber:
      return record->BuildNumber(row, column, value.number);
    case kWorksheetText: {
      // A longer text is stored cut short, not refused.
      const uint16_t length = value.length < kMaxCellTextLength ? value.length : kMaxCellTextLength;
      return record->BuildText(row, column, value.text, length);
    }
    case kWorksheetError:
      // The code is scaled by kErrorCodeStep and ReadWorksheetValue divides by the same step, so a
      // client's code 3 reads back as 3.
      return record->BuildNumber(row, column, 0.0, static_cast<uint8_t>(value.error * kErrorCodeStep));
    default:
      return 0;
  }
}

// Counted in 64 bits so that a very large rectangle cannot overflow; rows 1 to 3 and columns 2 to
// 5 give 3 × 4 = 12.
uint64_t CellsOf(const CellRange& range) {
  return (uint64_t(range.lastRow) - range.firstRow + 1) * (uint32_t(range.lastColumn) - range.firstColumn + 1);
}

// Whether the store could take a copy of the record for every cell of the
// rectangle: a fill that is bound to run out of memory is refused before
// the rectangle loses anything.
bool FillMayFit(const CellStore& cells, const CellRange& range, const CellRecord* record) {
  // The blocks that CellsOf(range) records of this record's size would take.
  return NewCellsMayFit(cells, range, CellStore::BlocksForRecords(CellsOf(range), record->Size()));
}

// Inserts the record at every cell of the rectangle, row by row.
bool FillRangeWithRecord(CellStore* cells, const CellRange& range, CellRecord* record) {
  CellCursor cursor;
  // One cursor is carried from insert to insert, which go in order of row, then column.
  cursor.flags = kCursorAfterRecord;
  for (uint32_t row = range.firstRow; row <= range.lastRow; ++row) {
    for (uint32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
      record->SetRow(row);
      record->SetColumn(static_cast<uint16_t>(column));
      // Stops at the first failed insert; ReplaceRangeWholly then puts the old cells back.
      if (!cells->InsertCell(record, &cursor)) return false;
    }
  }
  return true;
}

}  // namespace

WorksheetValue ReadWorksheetValue(const CellRecord* cell) {
  WorksheetValue value = {};
  // A null cell gives an all-zero value, whose kind is kWorksheetEmpty.
  if (cell == nullptr) return value;
  if (cell->ErrorCode() != 0) {
    value.kind = kWorksheetError;
    value.error = static_cast<uint8_t>(cell->ErrorCode() / kErrorCodeStep);
  } else if (cell->IsNumber()) {
    value.kind = kWorksheetNumber;
    value.number = cell->Number();
  } else if (cell->IsText()) {
    value.kind = kWorksheetText;
    value.text = cell->Text();
    value.length = cell->TextLength();
  } else if (cell->HasCachedText()) {
    value.kind = kWorksheetText;
    value.text = cell->CachedText();
    value.length = cell->CachedTextLength();
  } else {
    value.kind = kWorksheetNumber;
    value.number = cell->CachedNumber();
  }
  return value;
}

bool StoreWorksheetValue(CellStore* cells, uint32_t row, uint16_t column, const WorksheetValue& value,
                         CellCursor* cursor) {
  CellRecordBuffer record;
  const uint32_t size = BuildValueRecord(value, row, column, &record);
  // An empty value builds no record, inserts nothing and still reports success.
  return size == 0 || cells->InsertCell(record.Record(), cursor);
}

uint32_t WorksheetValueRecordSize(const WorksheetValue& value) {
  CellRecordBuffer record;
  // Row and column are 0 because only the size is wanted.
  return BuildValueRecord(value, 0, 0, &record);
}

bool NewCellsMayFit(const CellStore& cells, const CellRange& range, uint64_t blocks) {
  EditRoom room;
  room.newBlocks = blocks;
  room.stepBlocks = kCellsStepMoveBlocks;
  const uint64_t available = EditRoomAvailable(cells, 0);
  // Tests first without the blocks the writes split, and counts those only when that test passes.
  if (room.Needed() > available) return false;
  room.splitBlocks =
      SplitBlocksOfWrite(cells, range.firstColumn, range.lastColumn, range.firstRow, range.lastRow, blocks, available);
  return EditRoomFits(cells, room);
}

bool FillRangeWithValue(CellStore* cells, const CellRange& range, const WorksheetValue& value) {
  CellRecordBuffer record;
  // The row and column given here are overwritten for each cell by FillRangeWithRecord.
  const bool empty = BuildValueRecord(value, range.firstRow, range.firstColumn, &record) == 0;
  if (empty) {
    // Deletion is not checked for room and always reports success.
    cells->DeleteRange(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow, nullptr, true);
    return true;
  }
  return FillMayFit(*cells, range, record.Record()) &&
         ReplaceRangeWholly(cells, range, [&] { return FillRangeWithRecord(cells, range, record.Record()); });
}

bool FillRangeWithFormula(CellStore* cells, const CellRange& range, const char* storedFormula) {
  uint8_t buffer[kCellInputCapacity];
  FormulaCellFields fields;
  fields.formula = storedFormula;
  // The formula's length is capped at kFormulaTextCapacity bytes.
  fields.formulaLength = static_cast<uint16_t>(strnlen(storedFormula, kFormulaTextCapacity));
  // The client's own formula may call other programs (RTD, UDF) even in a
  // document loaded from a file, whose own formulas may not.
  fields.resultFlags = kResultCachedNumber | kResultClientFormula;
  fields.cachedNumber = 0.0;
  // The cell cannot be built into the buffer: the call fails before any cell changes.
  if (BuildFormulaCell(buffer, sizeof buffer, range.firstRow, range.firstColumn, fields) == 0) return false;
  return FillMayFit(*cells, range, AsCellRecord(buffer)) &&
         ReplaceRangeWholly(cells, range, [&] { return FillRangeWithRecord(cells, range, AsCellRecord(buffer)); });
}
