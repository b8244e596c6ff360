/*
 * Bounds the blocks that packed records fill: exact when all sizes match, otherwise the total
 * bytes divided by the least any closed block holds.
 */
#include "core/cells/record_tally.h"

#include "core/cells/cell_store.h"

uint64_t PackedBlocksAtMost(uint64_t count, uint64_t bytes, uint32_t smallest, uint32_t largest) {
  if (count == 0)
    return 0;
  if (smallest == largest)
    return CellStore::BlocksForRecords(count, largest);
  if (largest > kBlockPayload)
    return UINT64_MAX;
  return bytes / (kBlockPayload - largest + 1) + 1;
}
