#ifndef TALVERO_CORE_CELLS_RECORD_TALLY_H
#define TALVERO_CORE_CELLS_RECORD_TALLY_H

// The blocks records take once copied, counted from their sizes alone
// before the copy is made, so that an edit is refused before it takes one.

#include <cstdint>

// The most blocks that count records, of bytes in all and each of smallest
// to largest bytes, take when packed in order: each block but the last is
// left only for a record larger than the room it has.
uint64_t PackedBlocksAtMost(uint64_t count, uint64_t bytes, uint32_t smallest, uint32_t largest);

// Sizes of records as they are counted.
struct RecordTally {
  uint64_t count = 0;
  uint64_t bytes = 0;
  uint32_t smallest = UINT32_MAX;
  uint32_t largest = 0;
  void Add(uint32_t size, uint64_t copies) {
    count += copies;
    bytes += uint64_t(size) * copies;
    if (size < smallest)
      smallest = size;
    if (size > largest)
      largest = size;
  }
  uint64_t Blocks() const { return PackedBlocksAtMost(count, bytes, smallest, largest); }
};

#endif
