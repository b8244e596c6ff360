#include "view/grid_view/cell_from_text.h"

#include <cstring>

#include "core/cells/edit_room.h"
#include "core/edit/cell_input.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"
#include "view/geometry/sheet_sizes.h"

namespace {

// The cell's old content goes and the text takes its place; the caller has
// recorded the undo step. False with the old content deleted only when the
// new record could not be made or inserted.
bool PutTextInCell(CWorkBook* book, CWorkSheet* sheet, const char* text, uint32_t row, uint16_t column, bool parse,
                   bool autoFormatting, bool* formatApplied, bool* formulaKeptAsText) {
  sheet->cells.DeleteRange(column, column, row, row, nullptr, true);
  if (!text || !text[0])
    return true;
  const uint16_t styleIndex = sheet->format.CellStyle(row, column);
  const StyleRecord& style = book->styles.StyleAt(styleIndex);
  const NumFormatParams before = style.numFormat;
  NumFormatParams format = before;
  alignas(8) uint8_t record[kCellInputCapacity];
  uint32_t size;
  if (parse) {
    book->evaluator.qualifiedRefTooLong = false;
    size = CWorkSheet::ParseCellInput(book, text, &format, row, column, record, sizeof record);
    *formulaKeptAsText |= text[0] == '=' && book->evaluator.qualifiedRefTooLong;
  } else {
    // Forced text: the bytes as typed, whatever they look like.
    const size_t length = std::strlen(text) < kMaxCellTextLength ? std::strlen(text) : kMaxCellTextLength;
    size = BuildTextCell(record, sizeof record, row, column, text, static_cast<uint16_t>(length));
  }
  if (size == 0 || !sheet->cells.InsertCell(AsCellRecord(record), nullptr))
    return false;
  if (autoFormatting && format.category != before.category) {
    StyleRecord changed = style;
    changed.numFormat = format;
    const FontRecord font = book->styles.FontAt(style.fontIndex);
    *formatApplied |= book->ApplyFormatToRange(&book->styles, column, column, row, row, &sheet->format,
                                               kApplyNumberFormat, changed, font);
  }
  return true;
}

// The blocks a parse of array constants parks in the evaluator's spare
// pool go again when the edit that parsed is refused or rolled back, so that
// it keeps no page.
uint32_t ParsePoolMark(const CWorkBook* book) { return book->evaluator.arrays.PoolCount(); }

void GiveBackParsePool(CWorkBook* book, uint32_t mark) { book->evaluator.arrays.FreePoolDownTo(mark); }

}  // namespace

bool StoreCellFromText(CWorkBook* book, const TextMeasurer& measurer, const char* text, uint32_t row,
                       uint16_t column, bool parse, bool autoFormatting, CellFromTextResult* result) {
  *result = {false, false, false};
  CWorkSheet* sheet = book->activeWorksheet;
  if (!sheet)
    return false;
  const UndoRange cell = {column, row, column, row};
  // The new record's block and the row's height refitted after it are
  // counted before the step, with the spare blocks every edit keeps for its
  // undo and redo: a cell that could not be stored and fitted is refused
  // before it changes anything.
  EditRoom room;
  room.newBlocks = text && text[0] ? 1 : 0;
  room.stepBlocks = RowTablePagesToReach(sheet->format.rows, row);
  if (!EditRoomFits(sheet->cells, room)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  if (!book->undoHistory.RecordCells(book, cell))
    return false;
  // A spare block before the old content goes, so that the new record never
  // finds the cell deleted and no room to take its place.
  if (text && text[0] && !sheet->cells.ReserveBlock()) {
    book->undoHistory.DiscardPreparedStep();
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  const uint32_t pooled = ParsePoolMark(book);
  if (!PutTextInCell(book, sheet, text, row, column, parse, autoFormatting, &result->formatApplied,
                     &result->formulaKeptAsText)) {
    // The old content goes back, an array result whole; the step that
    // recorded it goes with it.
    book->undoHistory.RollBackPreparedStep(book, sheet);
    GiveBackParsePool(book, pooled);
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  book->undoHistory.CommitPreparedStep();
  const int32_t heightBefore = GetRowHeight(sheet, row, 100);
  const bool fitted = CWorkSheet::AutoRowHeights(book, measurer, sheet, row, row);
  result->rowHeightChanged = GetRowHeight(sheet, row, 100) != heightBefore;
  return fitted;
}

namespace {

// The range's cells row by row and left to right, each with the same text.
struct RangeWalk {
  const UndoRange* range;
  const char* text;
  uint32_t row;
  uint32_t column;
};

bool NextCellOfRange(void* context, uint32_t* row, uint16_t* column, const char** text) {
  RangeWalk& walk = *static_cast<RangeWalk*>(context);
  if (walk.row > walk.range->lastRow)
    return false;
  *row = walk.row;
  *column = static_cast<uint16_t>(walk.column);
  *text = walk.text;
  if (++walk.column > walk.range->lastColumn) {
    walk.column = walk.range->firstColumn;
    ++walk.row;
  }
  return true;
}

}  // namespace

namespace {

// The largest record the text makes in a corner of the range: a formula is
// stored with its references relative to its cell, and those grow with the
// distance to the cells they name, which is greatest in a corner.
uint32_t LargestStoredRecord(CWorkBook* book, CWorkSheet* sheet, const char* text, const UndoRange& range) {
  const uint32_t rows[2] = {range.firstRow, range.lastRow};
  const uint16_t columns[2] = {range.firstColumn, range.lastColumn};
  alignas(8) uint8_t record[kCellInputCapacity];
  uint32_t largest = 0;
  for (const uint32_t row : rows)
    for (const uint16_t column : columns) {
      NumFormatParams format = book->styles.StyleAt(sheet->format.CellStyle(row, column)).numFormat;
      const uint32_t size = CWorkSheet::ParseCellInput(book, text, &format, row, column, record, sizeof record);
      if (size > largest)
        largest = size;
    }
  book->evaluator.qualifiedRefTooLong = false;
  return largest;
}

}  // namespace

bool StoreTextInRange(CWorkBook* book, const TextMeasurer& measurer, const char* text, const UndoRange& range,
                      bool autoFormatting, bool* formulaKeptAsText) {
  RangeWalk walk = {&range, text, range.firstRow, range.firstColumn};
  const uint64_t cells =
      (uint64_t(range.lastRow) - range.firstRow + 1) * (uint32_t(range.lastColumn) - range.firstColumn + 1);
  CWorkSheet* sheet = book->activeWorksheet;
  const uint32_t pooled = ParsePoolMark(book);
  // Each cell takes the record the text makes there, as it is stored.
  const uint32_t size = sheet && text && text[0] ? LargestStoredRecord(book, sheet, text, range) : 0;
  const uint64_t newBlocks = size ? CellStore::BlocksForRecords(cells, size) : 0;
  // A refusal by the count gives back what the count's parses took; the
  // pool is spare room only, so a false answer for heights not refitted
  // loses nothing by it either.
  const bool stored = StoreCellTexts(book, measurer, range, CellTextSource{&NextCellOfRange, &walk},
                                     autoFormatting, formulaKeptAsText, newBlocks);
  if (!stored)
    GiveBackParsePool(book, pooled);
  return stored;
}

bool StoreCellTexts(CWorkBook* book, const TextMeasurer& measurer, const UndoRange& recorded,
                    const CellTextSource& source, bool autoFormatting, bool* formulaKeptAsText, uint64_t newBlocks) {
  bool keptAsText = false;
  if (!formulaKeptAsText) formulaKeptAsText = &keptAsText;
  *formulaKeptAsText = false;
  CWorkSheet* sheet = book->activeWorksheet;
  if (!sheet)
    return false;
  // The rows' heights are refitted as part of the edit.
  const uint64_t rowPages = RowTablePagesToReach(sheet->format.rows, recorded.lastRow);
  if (!book->undoHistory.RecordCellsForEdit(book, recorded, true, newBlocks + rowPages))
    return false;
  const uint32_t pooled = ParsePoolMark(book);
  bool formatApplied = false;
  bool stored = true;
  uint32_t row = 0;
  uint16_t column = 0;
  const char* text = nullptr;
  while (stored && source.next(source.context, &row, &column, &text)) {
    stored = (!text || !text[0] || sheet->cells.ReserveBlock()) &&
             PutTextInCell(book, sheet, text, row, column, true, autoFormatting, &formatApplied,
                           formulaKeptAsText);
  }
  if (!stored) {
    // The step puts back what the cells stored so far replaced, and goes.
    book->undoHistory.RollBackPreparedStep(book, sheet);
    GiveBackParsePool(book, pooled);
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  book->undoHistory.FinishCellsEdit();
  return CWorkSheet::AutoRowHeights(book, measurer, sheet, recorded.firstRow, recorded.lastRow);
}
