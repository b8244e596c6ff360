/*
 * Carries out a worksheet format's whole-format operations (clear, release, copy, swap) and its
 * row and column edits, keeping the style runs, the column records and the row table in step. Each
 * edit checks its span first and, on a bad span or failed allocation, leaves kSheetFormatBadRange
 * or kSheetFormatOutOfMemory in lastError_. Every change to the column records ends with
 * ColumnsChanged, so MaxColumnFontHeight finds its maximum again on its next call. Row records in
 * inserted or vacated rows keep only their flag bits, which leaves them at the default height.
 */
#include "core/styles/sheet_format.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/styles/sheet_format_rows.h"

void SheetFormat::Clear(bool free) {
  runs.Clear(free);
  std::memset(columns, 0, sizeof columns);
  ColumnsChanged();
  // For the row table the same flag keeps the pages for the next rows.
  rows.Clear(free);
}

void SheetFormat::Destroy() {
  runs.ClearPageIndex(true);
  runs.Clear(true);
  runs.FreePool();
  rows.Free();
}

bool SheetFormat::CopyFrom(SheetFormat* source) {
  if (!source || source == this) {
    lastError_ = kSheetFormatBadRange;
    return false;
  }
  // The target is emptied before copying, and the source's pool count is noted before any block is
  // taken, so a failure can hand exactly those blocks back.
  Clear(true);
  const uint32_t runsPooled = source->runs.PoolCount();
  if (!runs.CopyRunsFrom(&source->runs) || !rows.CopyFrom(source->rows)) {
    // The source's spare run blocks the copy took go back to it.
    runs.ClearToPoolOf(&source->runs, runsPooled);
    Clear(true);
    lastError_ = kSheetFormatOutOfMemory;
    return false;
  }
  std::memcpy(columns, source->columns, sizeof columns);
  ColumnsChanged();
  return true;
}

// Both formats reset their cached font height, since each now holds the other's column records.
void SheetFormat::SwapContents(SheetFormat& other) {
  runs.SwapContents(other.runs);
  std::swap(columns, other.columns);
  rows.SwapContents(other.rows);
  ColumnsChanged();
  other.ColumnsChanged();
}

// A run covering the cell wins; a column index past the array gives style 0.
uint16_t SheetFormat::CellStyle(uint32_t row, uint16_t column, CellCursor* cursor) const {
  if (const StyleRun* run = runs.FindRun(row, column, cursor))
    return run->style;
  return column < kColumnCount ? columns[column].Style() : 0;
}

bool SheetFormat::InsertRows(uint32_t firstRow, uint32_t lastRow) {
  if (firstRow > lastRow || lastRow > kMaxRow) {
    lastError_ = kSheetFormatBadRange;
    return false;
  }
  const uint32_t count = lastRow - firstRow + 1;
  const uint32_t tableCount = rows.Count();
  // Rows at or past the table's count have no records to move, so only the runs shift. Example:
  // table of 10, insert rows 3..4: grown is 12, records 3..9 move to 5..11, then rows 3..4 keep
  // only their flag bits.
  if (tableCount > firstRow) {
    // The table grows first: when it cannot, nothing has moved yet. Zero
    // records appended before a failure stay; they mean the default height.
    uint32_t grown = tableCount + count;
    if (grown > RowTable::kMaxRows)
      grown = RowTable::kMaxRows;
    while (rows.Count() < grown)
      if (!rows.Append(0)) {
        lastError_ = kSheetFormatOutOfMemory;
        return false;
      }
    rows.BuildPageTable();  // only a speed-up: without it At walks the pages
    // Records pushed past the table's end (and so past the last row) are dropped.
    MoveRowRecords(rows, firstRow, firstRow + count, grown - firstRow - count);
    ForEachRowStretch(rows, firstRow, lastRow, [](uint32_t, uint16_t* records, uint32_t n) {
      for (uint32_t i = 0; i < n; ++i) records[i] &= RowTable::kFlagBits;
    });
  }
  runs.ShiftRowsDown(firstRow, count);
  return true;
}

bool SheetFormat::DeleteRows(uint32_t firstRow, uint32_t lastRow) {
  if (firstRow > lastRow || firstRow > kMaxRow) {
    lastError_ = kSheetFormatBadRange;
    return false;
  }
  // A span running past the grid deletes to the last row.
  if (lastRow > kMaxRow)
    lastRow = kMaxRow;
  const uint32_t count = lastRow - firstRow + 1;
  runs.DeleteRows(firstRow, lastRow);
  const uint32_t tableCount = rows.Count();
  if (tableCount > firstRow) {
    rows.BuildPageTable();
    // Widened to 64 bits so lastRow + 1 cannot wrap.
    if (uint64_t(lastRow) + 1 < tableCount)
      MoveRowRecords(rows, lastRow + 1, firstRow, tableCount - lastRow - 1);
    // The last count records, never below firstRow, are vacated. Example: table of 10, delete rows
    // 2..4: records 5..9 move to 2..6, vacated is 7, rows 7..9 keep only flags.
    uint32_t vacated = tableCount > count ? tableCount - count : 0;
    if (vacated < firstRow)
      vacated = firstRow;
    ForEachRowStretch(rows, vacated, tableCount - 1, [](uint32_t, uint16_t* records, uint32_t n) {
      for (uint32_t i = 0; i < n; ++i) records[i] &= RowTable::kFlagBits;
    });
  }
  return true;
}

bool SheetFormat::InsertColumns(uint16_t firstColumn, uint16_t lastColumn) {
  if (firstColumn > lastColumn || lastColumn > kMaxColumn) {
    lastError_ = kSheetFormatBadRange;
    return false;
  }
  const uint16_t count = static_cast<uint16_t>(lastColumn - firstColumn + 1);
  runs.ShiftColumnsRight(firstColumn, count);
  // The ranges overlap, hence memmove; records pushed past the last column are dropped, and the
  // inserted ones are zeroed.
  std::memmove(columns + firstColumn + count, columns + firstColumn,
               (kColumnCount - firstColumn - count) * sizeof(ColumnRecord));
  std::memset(columns + firstColumn, 0, count * sizeof(ColumnRecord));
  ColumnsChanged();
  return true;
}

bool SheetFormat::DeleteColumns(uint16_t firstColumn, uint16_t lastColumn) {
  if (firstColumn > lastColumn || firstColumn > kMaxColumn) {
    lastError_ = kSheetFormatBadRange;
    return false;
  }
  if (lastColumn > kMaxColumn)
    lastColumn = kMaxColumn;
  const uint16_t count = static_cast<uint16_t>(lastColumn - firstColumn + 1);
  runs.DeleteColumns(firstColumn, lastColumn);
  // The columns after lastColumn move left over the deleted ones, and the freed tail of count
  // records is zeroed.
  std::memmove(columns + firstColumn, columns + lastColumn + 1, (kMaxColumn - lastColumn) * sizeof(ColumnRecord));
  std::memset(columns + kColumnCount - count, 0, count * sizeof(ColumnRecord));
  ColumnsChanged();
  return true;
}

uint16_t SheetFormat::MaxColumnFontHeight() const {
  // The maximum is worked out only when ColumnsChanged has reset the cache.
  if (maxColumnFontHeight_ == kFontHeightUnknown) {
    uint16_t highest = 0;
    for (const ColumnRecord& column : columns) {
      const uint16_t height = column.fontHeightWord & ColumnRecord::kFontHeightMask;
      if (height > highest)
        highest = height;
    }
    maxColumnFontHeight_ = highest;
  }
  return maxColumnFontHeight_;
}

bool SheetFormat::CheckInvariants(char* message, size_t capacity) const {
  if (!runs.CheckInvariants(message, capacity))
    return false;
  // The row table's check writes no message, so one is written here when a buffer is given.
  if (!rows.CheckInvariants()) {
    if (message && capacity)
      std::snprintf(message, capacity, "row table pages, counts or page table do not agree");
    return false;
  }
  return true;
}
