#ifndef TALVERO_CORE_CELLS_APPEND_PACKING_H
#define TALVERO_CORE_CELLS_APPEND_PACKING_H

// The blocks records put in order into an empty store fill: each goes at
// the end of the open block, or opens the next when it does not fit there,
// as every append of a store fills them. Counted without storing a record.

#include <cstdint>

#include "core/cells/block_store.h"

struct AppendPacking {
  uint64_t blocks = 0;
  uint32_t used = 0;

  void Add(uint32_t size) {
    if (blocks == 0 || used + size > kBlockPayload) {
      ++blocks;
      used = 0;
    }
    used += size;
  }
  void AddAll(const uint16_t* sizes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) Add(sizes[i]);
  }
};

#endif
