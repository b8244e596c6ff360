#include "automation/worksheet/request_memory.h"

bool RequestMemory::TakeValueArray(const CellRange& range) {
  const uint64_t elements =
      (uint64_t(range.lastRow) - range.firstRow + 1) * (uint64_t(range.lastColumn) - range.firstColumn + 1);
  return Take(elements * kVariantBytes32);
}

bool RequestMemory::TakeString(uint32_t characters) { return Take(4 + 2 * uint64_t(characters) + 2); }

bool RequestMemory::Take(uint64_t bytes) {
  if (bytes > left_) return false;
  left_ -= bytes;
  return true;
}
