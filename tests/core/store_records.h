#ifndef TALVERO_TESTS_CORE_STORE_RECORDS_H
#define TALVERO_TESTS_CORE_STORE_RECORDS_H

// Every record of a store byte for byte, in storage order: what two states
// of a worksheet's cells compare by, a record at a time.

#include <cstdint>
#include <vector>

#include "core/cells/cell_store.h"

inline std::vector<std::vector<uint8_t>> CellsOf(const CellStore& store) {
  std::vector<std::vector<uint8_t>> cells;
  ForEachRecord(store, [&](const CellRecord& record) {
    cells.emplace_back(record.Bytes(), record.Bytes() + record.Size());
    return true;
  });
  return cells;
}

#endif
