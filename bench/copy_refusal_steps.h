#ifndef TALVERO_BENCH_COPY_REFUSAL_STEPS_H
#define TALVERO_BENCH_COPY_REFUSAL_STEPS_H

// What the copy-refusal benchmarks share, natively and under Wine: column B
// filled with 500-character texts down to a row, and the copy command's
// steps for Ctrl+C of B's header, from the measure of its text to the
// refusal.

#include <cstdint>
#include <string>

#include "app/clipboard/clipboard_ring.h"
#include "app/clipboard/copy_entry.h"
#include "core/base/bulk_memory.h"
#include "core/workbook/workbook.h"

inline bool FillColumnBWithLongTexts(CWorkBook* book, uint32_t lastRow) {
  const std::string text(500, 'B');
  alignas(8) uint8_t record[kTextCellHeadSize + 500];
  CellStore one;
  return BuildTextCell(record, sizeof record, 0, 1, text.data(), uint16_t(text.size()), 0) != 0 &&
         one.InsertCell(AsCellRecord(record), nullptr) &&
         book->activeWorksheet->cells.TileRangeFromStore(1, 1, 0, lastRow, 1, 1, 0, 0, one.FirstBlock());
}

// The copy command's steps (MakeCopyEntry) for column B. True when the copy
// was refused with every page given back.
inline bool CopyOfColumnBRefusedWhole(CWorkBook* book) {
  UndoHistory ring;
  const uint32_t pages = BulkPagesCharged();
  bool refused = true;
  {
    uint64_t length = 0;
    uint8_t error = 0;
    RingCopy copy(ring, book);
    refused = !MakeCopyEntry(copy, book, book->activeWorksheet, UndoRange{1, 0, 1, kMaxRow}, nullptr, nullptr, true,
                             &length, &error);
  }
  return refused && BulkPagesCharged() == pages;
}

#endif
