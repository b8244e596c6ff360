#ifndef TALVERO_APP_CLIPBOARD_RANGE_TEXT_H
#define TALVERO_APP_CLIPBOARD_RANGE_TEXT_H

// A cell range as plain text for other programs: the rows from top to bottom
// separated by CR LF (none after the last), the cells of a row from left to
// right separated by one TAB (none after the last column); a cell is its
// text as the view shows it, an empty cell nothing, and a text holding a
// TAB, a double quote or a line end stands in double quotes with every inner
// quote doubled. The text is measured first and then written into a block
// of its size, by one walk, so that no copy of it is ever made on the way.

#include <cstddef>
#include <cstdint>

class CWorkBook;
class CWorkSheet;
struct UndoRange;

// The text's length without its NUL into *length; false when the text would
// pass limit bytes (the walk stops there) or the range is reversed.
bool MeasureRangeText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, uint64_t limit, uint64_t* length);

// The text and its NUL written into out, which holds capacity bytes (the
// measured length and one); false when they do not fit.
bool WriteRangeText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, char* out, uint64_t capacity);

// The text, NUL-terminated, in one std::malloc block that the owner frees.
struct RangeText {
  char* text = nullptr;
  size_t length = 0;

  RangeText() = default;
  ~RangeText();
  RangeText(const RangeText&) = delete;
  RangeText& operator=(const RangeText&) = delete;
};

// The range of the worksheet as text, when a copy of it may hand the
// clipboard its blocks (MeasureCopyText). False when it may not or memory
// runs out; out then holds no text.
bool FormatRangeText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, RangeText* out);

#endif
