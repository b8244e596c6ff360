// Rectangle snapshots of a sheet format and pasting them back, tiled.

#include <cstring>

#include "core/styles/sheet_format.h"
#include "core/styles/sheet_format_rows.h"
#include "core/styles/style_table.h"

namespace {

// Copies a rectangle of one sheet format's style runs, column records and fixed row sizes into
// another format, and pastes such a source rectangle into a target rectangle, repeating it across
// and down. CopyRect clears the target and walks the source runs with a cursor, so each insert
// continues from the last one. PasteFormat clears the target rectangle and tiles the source runs
// row by row through a StyleMapping, which moves styles and their fonts between style tables. It
// then tiles column records for whole columns and hands row sizes to PasteRows. kRowSizeBits are
// the bits of a row record that make up its size: the height and the fixed flag.
constexpr uint16_t kRowSizeBits = RowTable::kHeightMask | RowTable::kFixedHeight;

// Both spans must run forward and end inside the grid; a one-cell rectangle, with first equal to
// last, passes.
bool ValidRect(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow) {
  return firstColumn <= lastColumn && lastColumn <= kMaxColumn && firstRow <= lastRow && lastRow <= kMaxRow;
}

// Source style indexes to target style indexes, registering each source
// style (with its font) in the target table the first time it is met.
class StyleMapping {
 public:
  StyleMapping(StyleTable* target, const StyleTable* source) : target_(target), source_(source) {}

  // False when the target table is full.
  bool Map(uint16_t style, uint16_t* mapped) {
    // With no source table every index passes through unchanged and the target table is never
    // touched.
    if (!source_) {
      *mapped = style;
      return true;
    }
    // An index past the source's style count is treated as style 0, so it shares style 0's cache
    // slot; with 20 source styles, 25 maps exactly as 0 does.
    const uint32_t index = style < source_->styleCount ? style : 0;
    if (!known_[index]) {
      StyleRecord record = source_->StyleAt(index);
      uint8_t font = 0;
      // The font goes in first because the copied record must name the font's index in the target
      // table. A failure leaves the slot unmarked, so a later call tries again.
      if (!target_->FindOrAddFont(source_->FontAt(record.fontIndex), &font))
        return false;
      record.fontIndex = font;
      if (!target_->FindOrAddStyle(record, &targetIndex_[index]))
        return false;
      known_[index] = 1;
    }
    *mapped = targetIndex_[index];
    return true;
  }

 private:
  StyleTable* target_;
  const StyleTable* source_;
  // One flag and one target index per possible source style; a slot's index is valid only once its
  // flag is set.
  uint8_t known_[StyleTable::kMaxStyles] = {};
  uint16_t targetIndex_[StyleTable::kMaxStyles] = {};
};

}  // namespace

bool SheetFormat::CopyRect(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                           SheetFormat* target, CellCursor* cursor) {
  // These checks come before the target is touched; a bad range sets the error on this format
  // only.
  if (!target || target == this || !ValidRect(firstColumn, lastColumn, firstRow, lastRow)) {
    lastError_ = kSheetFormatBadRange;
    return false;
  }
  target->Clear(true);
  // On any failure the target is cleared again, so a failed copy leaves it empty rather than half
  // filled, and both formats get the error.
  auto fail = [&] {
    target->Clear(true);
    lastError_ = target->lastError_ = kSheetFormatOutOfMemory;
    return false;
  };

  CellCursor walk;
  if (cursor)
    walk = *cursor;
  // The walk may resume from the caller's cursor, but it always moves past each run it returns,
  // whatever flags that cursor carries.
  walk.flags = kCursorAfterRecord;
  CellCursor out;
  out.flags = kCursorAfterRecord;
  while (const StyleRun* run = runs.FindFirstInRect(&walk, firstColumn, lastColumn, firstRow, lastRow)) {
    // FindFirstInRect returns only runs of the rectangle's rows that meet its columns, so only the
    // column bounds need cutting; rows keep their numbers.
    StyleRun clipped = *run;
    if (clipped.firstColumn < firstColumn)
      clipped.firstColumn = firstColumn;
    if (clipped.lastColumn > lastColumn)
      clipped.lastColumn = lastColumn;
    if (!target->runs.InsertRun(clipped, &out))
      return fail();
  }
  // Only the position goes back to the caller's cursor and its flags stay as given, so a later
  // call can resume the walk.
  if (cursor) {
    cursor->block = walk.block;
    cursor->offset = walk.offset;
  }

  // Column records keep their indexes: the span is copied to the same place in the target.
  std::memcpy(target->columns + firstColumn, columns + firstColumn,
              (lastColumn - firstColumn + 1) * sizeof(ColumnRecord));
  target->ColumnsChanged();

  // The target table is empty, so appending in row order builds what
  // setting each fixed row would.
  rows.BuildPageTable();
  bool appended = true;
  // Only rows with the fixed flag are copied, and they are numbered from firstRow, so source row
  // firstRow+k lands at index k. With firstRow 100 and a fixed row 103, zero records fill indexes
  // 0..2 and the size goes to index 3.
  ForEachRowStretch(rows, firstRow, lastRow, [&](uint32_t row, const uint16_t* records, uint32_t n) {
    for (uint32_t i = 0; i < n && appended; ++i) {
      if (!(records[i] & RowTable::kFixedHeight))
        continue;
      const uint32_t at = row + i - firstRow;
      while (appended && target->rows.Count() < at) appended = target->rows.Append(0);
      // Once an append fails, appended stays false and every later record is skipped.
      appended = appended && target->rows.Append(static_cast<uint16_t>(records[i] & kRowSizeBits));
    }
  });
  return appended ? true : fail();
}

bool SheetFormat::PasteFormat(StyleTable* styles, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                              uint32_t lastRow, uint16_t sourceFirstColumn, uint16_t sourceLastColumn,
                              uint32_t sourceFirstRow, uint32_t sourceLastRow, const SheetFormat& source,
                              const StyleTable* sourceStyles, bool keepAutomaticHeights) {
  // A source style table with no target table is refused, since StyleMapping would then add styles
  // to a null table.
  if (&source == this || (sourceStyles && !styles) || !ValidRect(firstColumn, lastColumn, firstRow, lastRow) ||
      !ValidRect(sourceFirstColumn, sourceLastColumn, sourceFirstRow, sourceLastRow)) {
    lastError_ = kSheetFormatBadRange;
    return false;
  }
  // The target rectangle is cleared first, so pasted runs never overlap what was there, and cells
  // with no source run end up without one.
  if (!runs.ClearRect(firstColumn, lastColumn, firstRow, lastRow, nullptr, false)) {
    lastError_ = kSheetFormatOutOfMemory;
    return false;
  }

  StyleMapping mapping(styles, sourceStyles);
  // Widened to 32 bits before adding 1, so a full-width span cannot wrap.
  const uint32_t width = uint32_t(sourceLastColumn) - sourceFirstColumn + 1;
  const uint32_t height = sourceLastRow - sourceFirstRow + 1;
  // Runs go in row by row and, within a row, tile by tile, so that every
  // insert continues from the last one. Source runs are cut to the source
  // rectangle so that tiles never overlap.
  CellCursor out;
  out.flags = kCursorAfterRecord;
  // tileRow is 64-bit, so stepping past the last row cannot wrap back into range.
  for (uint64_t tileRow = firstRow; tileRow <= lastRow; tileRow += height) {
    CellCursor walk;
    for (;;) {
      CellCursor rowStart = walk;
      // Without kCursorAfterRecord the search leaves the cursor on the run it finds, so rowStart
      // marks the first run of the next source row that holds any.
      rowStart.flags = 0;
      const StyleRun* first =
          source.runs.FindFirstInRect(&rowStart, sourceFirstColumn, sourceLastColumn, sourceFirstRow, sourceLastRow);
      if (!first)
        break;
      const uint32_t row = first->row;
      // A source row keeps its offset within the tile. Once a row lands past lastRow, every later
      // source row would too, so this tile row ends.
      const uint64_t toRow = row - sourceFirstRow + tileRow;
      if (toRow > lastRow)
        break;
      CellCursor inRow;
      // Each column tile rereads the same source row from rowStart. With source columns 2..4
      // (width 3) and target 10..17, tiles start at 10, 13 and 16; a run 3..4 goes to 11..12,
      // 14..15 and, cut at the edge, 17..17.
      for (uint32_t tileColumn = firstColumn; tileColumn <= lastColumn; tileColumn += width) {
        inRow = rowStart;
        inRow.flags = kCursorAfterRecord;
        while (const StyleRun* run =
                   source.runs.FindFirstInRect(&inRow, sourceFirstColumn, sourceLastColumn, row, row)) {
          const uint16_t from = run->firstColumn < sourceFirstColumn ? sourceFirstColumn : run->firstColumn;
          const uint16_t to = run->lastColumn > sourceLastColumn ? sourceLastColumn : run->lastColumn;
          const uint32_t toFirst = from - sourceFirstColumn + tileColumn;
          // A run starting past the right edge is skipped, not stopped on, so the walk still runs
          // to the end of the source row.
          if (toFirst > lastColumn)
            continue;
          uint32_t toLast = to - sourceFirstColumn + tileColumn;
          if (toLast > lastColumn)
            toLast = lastColumn;
          StyleRun moved = {static_cast<uint16_t>(toFirst), static_cast<uint16_t>(toLast), uint32_t(toRow), 0};
          // A failed mapping or insert returns at once; runs already pasted stay in place.
          if (!mapping.Map(run->style, &moved.style)) {
            lastError_ = kSheetFormatStyleTableFull;
            return false;
          }
          if (!runs.InsertRun(moved, &out)) {
            lastError_ = kSheetFormatOutOfMemory;
            return false;
          }
        }
      }
      // inRow now rests on the run that ended the last tile's walk, past this source row, so the
      // next search starts there.
      walk = inRow;
    }
  }

  // Whole columns bring their column records, tiled like the runs.
  if (firstRow == 0 && lastRow == kMaxRow) {
    for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
      // Target column firstColumn+k takes source column sourceFirstColumn + k % width; with width
      // 3, target k 4 takes the source's second column.
      ColumnRecord record = source.columns[sourceFirstColumn + (column - firstColumn) % width];
      uint16_t style = 0;
      if (!mapping.Map(record.Style(), &style)) {
        lastError_ = kSheetFormatStyleTableFull;
        return false;
      }
      record.SetStyle(style);
      columns[column] = record;
      ColumnsChanged();
    }
  }
  // Row sizes follow for the whole row span, with the source height as the length of the repeat.
  return PasteRows(firstRow, lastRow, source.rows, height, keepAutomaticHeights);
}

bool SheetFormat::PasteRows(uint32_t firstRow, uint32_t lastRow, const RowTable& source, uint32_t sourceHeight,
                            bool keepAutomaticHeights) {
  RowRecordReader reader(source);
  uint32_t sourceIndex = 0;
  // Hands out records from the start of the source table and goes back to the start after every
  // sourceHeight of them, each masked to its size bits; with sourceHeight 3 the rows take records
  // 0, 1, 2, 0, 1, 2 and so on.
  auto nextSource = [&]() -> uint16_t {
    if (sourceIndex == sourceHeight) {
      reader.Restart();
      sourceIndex = 0;
    }
    ++sourceIndex;
    return static_cast<uint16_t>(reader.Next() & kRowSizeBits);
  };

  rows.BuildPageTable();
  ForEachRowStretch(rows, firstRow, lastRow, [&](uint32_t, uint16_t* records, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const uint16_t size = nextSource();
      // Bits outside the size are kept. With keepAutomaticHeights and a source row that is not
      // fixed, the target keeps its height and only loses the fixed flag.
      if (keepAutomaticHeights && !(size & RowTable::kFixedHeight))
        records[i] = static_cast<uint16_t>(records[i] & ~RowTable::kFixedHeight);
      else
        records[i] = static_cast<uint16_t>((records[i] & ~kRowSizeBits) | size);
    }
  });
  // Rows past the table's end have the default size: the table grows only
  // up to the last row that gets a height or the fixed flag.
  uint32_t row = rows.Count() > firstRow ? rows.Count() : firstRow;
  // Every row here still draws one source record, zero or not, so the repeat stays in step. A zero
  // record appends nothing, and the gap before a nonzero one is padded with zero records.
  for (; row <= lastRow; ++row) {
    const uint16_t record = nextSource();
    if (!record)
      continue;
    while (rows.Count() < row)
      if (!rows.Append(0)) {
        lastError_ = kSheetFormatOutOfMemory;
        return false;
      }
    if (!rows.Append(record)) {
      lastError_ = kSheetFormatOutOfMemory;
      return false;
    }
  }
  return true;
}
