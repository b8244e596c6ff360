#include "app/clipboard/range_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/clipboard/copy_blocks.h"
#include "core/edit/cell_display_text.h"
#include "core/edit/cell_text.h"
#include "core/workbook/workbook.h"

namespace {

// Where the text goes: only counted without a buffer, else written. Every
// write checks the room first, so that a measure stops at its limit.
class TextSink {
 public:
  TextSink(char* out, uint64_t capacity) : out_(out), capacity_(capacity) {}

  bool Repeat(char c, uint64_t count) {
    if (!Room(count)) return false;
    if (out_ != nullptr) std::memset(out_ + length_, c, size_t(count));
    length_ += count;
    return true;
  }
  bool Write(const char* text, uint64_t count) {
    if (!Room(count)) return false;
    if (out_ != nullptr) std::memcpy(out_ + length_, text, size_t(count));
    length_ += count;
    return true;
  }
  bool EndRow() { return Write("\r\n", 2); }
  uint64_t Length() const { return length_; }
  bool Room(uint64_t count) const { return count <= capacity_ && length_ <= capacity_ - count; }

 private:
  char* out_;
  uint64_t capacity_;
  uint64_t length_ = 0;
};

// A cell's shown text, quoted when it holds a TAB or a quote, or a line end,
// which would otherwise end the row early for the program reading it.
// One pass of our own finds both the length and the need for quotes: the C
// runtime's string searches cost several times as much under Wine, and a
// copy's text is measured and then written, cell by cell.
bool WriteCellText(TextSink& sink, const char* text) {
  size_t length = 0;
  bool quoted = false;
  for (; text[length] != '\0'; ++length) {
    const char c = text[length];
    quoted |= (c == '\t') | (c == '"') | (c == '\r') | (c == '\n');
  }
  if (!quoted) return sink.Write(text, length);
  if (!sink.Write("\"", 1)) return false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"' && !sink.Write("\"", 1)) return false;
    if (!sink.Write(c, 1)) return false;
  }
  return sink.Write("\"", 1);
}

// The TABs and line ends from the cell at (*row, *column) to the cell at
// (toRow, toColumn), which becomes the position.
bool WriteSeparatorsTo(TextSink& sink, const UndoRange& range, uint32_t* row, uint32_t* column, uint32_t toRow,
                       uint32_t toColumn) {
  for (; *row < toRow; ++*row, *column = range.firstColumn)
    if (!sink.Repeat('\t', range.lastColumn - *column) || !sink.EndRow()) return false;
  const bool written = sink.Repeat('\t', toColumn - *column);
  *column = toColumn;
  return written;
}

bool WalkRangeText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, TextSink& sink) {
  if (range.firstColumn > range.lastColumn || range.firstRow > range.lastRow) return false;
  // The separators alone decide whether the text can be had at all: a
  // selection of whole columns would otherwise be counted TAB by TAB first.
  const uint64_t columns = uint64_t(range.lastColumn) - range.firstColumn + 1;
  const uint64_t rows = uint64_t(range.lastRow) - range.firstRow + 1;
  if (!sink.Room(rows * (columns - 1) + 2 * (rows - 1))) return false;
  const CellFormats formats{&sheet->format, &book->styles};
  CellCursor styleCursor;
  CellCursor walk = sheet->cells.StartRangeWalk(range.firstRow);
  uint32_t row = range.firstRow;
  uint32_t column = range.firstColumn;
  char shown[kCellTextCapacity];
  while (const CellRecord* cell =
             walk.NextInRange(range.firstColumn, range.lastColumn, range.firstRow, range.lastRow)) {
    if (!WriteSeparatorsTo(sink, range, &row, &column, cell->Row(), cell->Column())) return false;
    FormatCellDisplayText(*cell, formats.At(cell->Row(), cell->Column(), &styleCursor), shown, sizeof shown);
    if (!WriteCellText(sink, shown)) return false;
  }
  return WriteSeparatorsTo(sink, range, &row, &column, range.lastRow, range.lastColumn);
}

}  // namespace

bool MeasureRangeText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, uint64_t limit, uint64_t* length) {
  TextSink sink(nullptr, limit);
  if (!WalkRangeText(book, sheet, range, sink)) return false;
  *length = sink.Length();
  return true;
}

bool WriteRangeText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, char* out, uint64_t capacity) {
  if (capacity == 0) return false;
  TextSink sink(out, capacity - 1);
  if (!WalkRangeText(book, sheet, range, sink)) return false;
  out[sink.Length()] = '\0';
  return true;
}

RangeText::~RangeText() { std::free(text); }

bool FormatRangeText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, RangeText* out) {
  std::free(out->text);
  out->text = nullptr;
  out->length = 0;
  uint64_t length = 0;
  if (!MeasureCopyText(book, sheet, range, 0, &length) || length + 1 > SIZE_MAX) return false;
  char* text = static_cast<char*>(std::malloc(size_t(length + 1)));
  if (text == nullptr || !WriteRangeText(book, sheet, range, text, length + 1)) {
    std::free(text);
    return false;
  }
  out->text = text;
  out->length = size_t(length);
  return true;
}
