#ifndef TALVERO_BENCH_APPENDED_CELLS_H
#define TALVERO_BENCH_APPENDED_CELLS_H

// Cells appended in order, as a file's cells are read in: the benchmarks'
// fastest way to fill a worksheet with plain records.

#include <cstdint>

#include "core/cells/cell_record.h"
#include "core/cells/cell_store.h"

inline bool AppendNumber(CellStore& cells, uint16_t column, uint32_t row, double value, CellCursor* at) {
  uint8_t record[kNumberCellSize];
  return BuildNumberCell(record, sizeof record, row, column, value, 0) &&
         cells.InsertCell(AsCellRecord(record), at);
}

#endif
