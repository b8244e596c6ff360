#include "core/edit/rect_restyle.h"

#include <new>

#include "core/styles/sheet_format.h"
#include "core/workbook/workbook.h"

namespace {

uint8_t PlaceOf(uint32_t at, uint32_t first, uint32_t last) {
  return uint8_t((at == first ? kFirstPlace : 0) | (at == last ? kLastPlace : 0));
}

// Every piece of the rectangle in order, cut where its restyler changes:
// emit(first, last, row, base style, the column style its cells show when
// they hold no run, else kNoColumnStyle) returns false to stop the walk.
constexpr uint32_t kNoColumnStyle = UINT32_MAX;

template <class Emit>
bool ForEachPiece(const StyleRunStore& runs, const SheetFormat& format, const RectRestyle& r, Emit emit) {
  CellCursor walk;
  walk.flags = kCursorAfterRecord;
  // Pieces are cut after the first column and before the last, where the
  // edges' restylers meet those between; one restyler cuts nothing.
  bool zoned = false;
  for (const auto& places : r.restylers)
    for (const StyleRestyler* at : places) zoned |= at != r.restylers[0][0];
  const auto cut = [&](uint32_t first, uint32_t last, uint32_t row, uint16_t base, uint32_t columnStyle) {
    for (uint32_t from = first; from <= last;) {
      uint32_t to = last;
      if (zoned && from == r.firstColumn && to > from)
        to = from;
      else if (zoned && from < r.lastColumn && to >= r.lastColumn)
        to = r.lastColumn - 1;
      // Under whole columns a piece is written or not by the new style of
      // its columns, so it ends where that changes.
      if (r.wholeColumns && r.stretchEnd[from] < to)
        to = r.stretchEnd[from];
      if (!emit(from, to, row, base, columnStyle))
        return false;
      from = to + 1;
    }
    return true;
  };
  const auto rowPieces = [&](uint32_t row) {
    uint32_t column = r.firstColumn;
    for (;;) {
      const StyleRun* run = runs.FindFirstInRect(&walk, r.firstColumn, r.lastColumn, row, row);
      const uint32_t gapEnd = run ? (run->firstColumn > r.firstColumn ? run->firstColumn : r.firstColumn)
                                  : uint32_t(r.lastColumn) + 1;
      // Cells without a run show their column's style: columns of one style
      // form one piece.
      while (column < gapEnd) {
        const uint16_t columnStyle = format.columns[column].Style();
        uint32_t end = column;
        while (end + 1 < gapEnd && format.columns[end + 1].Style() == columnStyle) ++end;
        if (!cut(column, end, row, columnStyle, columnStyle))
          return false;
        column = end + 1;
      }
      if (!run)
        break;
      const uint32_t last = run->lastColumn < r.lastColumn ? run->lastColumn : r.lastColumn;
      if (!cut(column, last, row, run->style, kNoColumnStyle))
        return false;
      column = last + 1;
    }
    return true;
  };
  if (!r.wholeColumns) {
    for (uint32_t row = r.firstRow; row <= r.lastRow; ++row)
      if (!rowPieces(row))
        return false;
    return true;
  }
  // Whole columns: the first and last rows whole, where the edges'
  // restylers may write cells without a run; the rows between by their
  // runs alone, their other cells showing the column records' new style.
  if (!rowPieces(r.firstRow))
    return false;
  while (const StyleRun* run =
             runs.FindFirstInRect(&walk, r.firstColumn, r.lastColumn, r.firstRow + 1, r.lastRow - 1)) {
    const uint32_t first = run->firstColumn > r.firstColumn ? run->firstColumn : r.firstColumn;
    const uint32_t last = run->lastColumn < r.lastColumn ? run->lastColumn : r.lastColumn;
    if (!cut(first, last, run->row, run->style, kNoColumnStyle))
      return false;
  }
  return rowPieces(r.lastRow);
}

// Under whole columns: each column record's new style, and where each
// stretch of columns of one new style ends. False when the table is full.
bool RestyleColumnRecords(const SheetFormat& format, RectRestyle& r) {
  for (uint32_t column = r.firstColumn; column <= r.lastColumn; ++column)
    if (!r.restylers[kInsidePlace][PlaceOf(column, r.firstColumn, r.lastColumn)]->Map(
            format.columns[column].Style(), &r.columnStyles[column]))
      return false;
  for (uint32_t column = r.lastColumn + 1; column-- > r.firstColumn;)
    r.stretchEnd[column] = uint16_t(column < r.lastColumn && r.columnStyles[column + 1] == r.columnStyles[column]
                                        ? r.stretchEnd[column + 1]
                                        : column);
  return true;
}

// The piece's new style; false when the table is full. written: whether the
// piece needs a run (cells left without one show their column's style).
bool Restyled(const RectRestyle& r, uint32_t column, uint32_t row, uint16_t base, uint32_t columnStyle,
              uint16_t* style, bool* written) {
  StyleRestyler* restyler =
      r.restylers[PlaceOf(row, r.firstRow, r.lastRow)][PlaceOf(column, r.firstColumn, r.lastColumn)];
  if (!restyler->Map(base, style))
    return false;
  *written = r.wholeColumns                  ? *style != r.columnStyles[column]
             : columnStyle == kNoColumnStyle ? *style != 0
                                             : *style != columnStyle;
  return true;
}

}  // namespace

bool CountRestyledRuns(const SheetFormat& format, RectRestyle& rect, uint64_t* runs, uint8_t* error) {
  uint64_t count = 0;
  const auto counted = [&](uint32_t first, uint32_t, uint32_t row, uint16_t base, uint32_t columnStyle) {
    uint16_t style = 0;
    bool written = false;
    if (!Restyled(rect, first, row, base, columnStyle, &style, &written))
      return false;
    count += written;
    return true;
  };
  const bool mapped = (!rect.wholeColumns || RestyleColumnRecords(format, rect)) &&
                      ForEachPiece(format.runs, format, rect, counted);
  if (!mapped) {
    *error = kWorkbookTooManyStyles;
    return false;
  }
  *runs = count;
  return true;
}

uint64_t RestyleCopyBlocks(const SheetFormat& format, const RectRestyle& r) {
  return format.runs.RectCopyBlocks(r.firstColumn, r.lastColumn, r.firstRow, r.lastRow);
}

uint64_t RestyleFillBlocks(const SheetFormat& format, const RectRestyle& r, uint64_t runs) {
  return format.runs.RectFillBlocks(r.firstColumn, r.lastColumn, r.firstRow, r.lastRow, runs);
}

bool RestyleRectangle(SheetFormat* format, RectRestyle& r, uint8_t* error) {
  uint64_t runs = 0;
  if (!CountRestyledRuns(*format, r, &runs, error))
    return false;
  StyleRunStore& store = format->runs;
  const uint64_t fill = RestyleFillBlocks(*format, r, runs);
  const uint32_t pooled = store.PoolCount();
  *error = kWorkbookOutOfMemory;
  // The copy read from comes from the heap, the fill from the pool: had
  // before the rectangle is cleared, neither the clear nor an insert can
  // fail after it.
  if (!store.CouldHoldBlocks(RestyleCopyBlocks(*format, r) + fill))
    return false;
  StyleRunStore* before = new (std::nothrow) StyleRunStore;
  bool done = before && store.ReserveSpareBlocks(uint32_t(pooled + fill));
  CellCursor walk;
  walk.flags = kCursorAfterRecord;
  CellCursor out;
  out.flags = kCursorAfterRecord;
  while (done) {
    const StyleRun* run = store.FindFirstInRect(&walk, r.firstColumn, r.lastColumn, r.firstRow, r.lastRow);
    if (!run)
      break;
    const StyleRun piece = {run->firstColumn > r.firstColumn ? run->firstColumn : r.firstColumn,
                            run->lastColumn < r.lastColumn ? run->lastColumn : r.lastColumn, run->row, run->style};
    done = before->InsertRun(piece, &out);
  }
  if (done) {
    store.ClearRect(r.firstColumn, r.lastColumn, r.firstRow, r.lastRow, nullptr, false);
    out = CellCursor();
    out.flags = kCursorAfterRecord;
    ForEachPiece(*before, *format, r, [&](uint32_t first, uint32_t last, uint32_t row, uint16_t base,
                                          uint32_t columnStyle) {
      uint16_t style = 0;
      bool written = false;
      // Every style was found by the count.
      Restyled(r, first, row, base, columnStyle, &style, &written);
      if (written)
        store.InsertRun(StyleRun{uint16_t(first), uint16_t(last), row, style}, &out);
      return true;
    });
    if (r.wholeColumns) {
      for (uint32_t column = r.firstColumn; column <= r.lastColumn; ++column)
        format->columns[column].SetStyle(r.columnStyles[column]);
      format->ColumnsChanged();
    }
  }
  delete before;
  store.FreePoolDownTo(pooled);
  if (done)
    *error = kWorkbookNoError;
  return done;
}
