#include "core/edit/reorder_packing.h"

#include "core/base/heap_list.h"
#include "core/cells/cell_store.h"

namespace {

// Where a row's record sizes lie in the list: those left of the block's
// columns, then the block's, then those right of it, as a row's cells are
// ordered by column.
struct RowSizes {
  uint32_t first;
  uint16_t left;
  uint16_t inBlock;
  uint16_t right;
};

// Blocks filled in order, a record going to a new block when it does not
// fit in the open one, as every append of a store fills them.
struct Packer {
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

}  // namespace

bool CountReorderPacking(const CellStore& cells, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                         uint32_t lastRow, const uint32_t* rowIndex, ReorderPacking* packing) {
  *packing = ReorderPacking{0, 0, 0};
  const uint32_t count = lastRow - firstRow + 1;
  HeapList<RowSizes> rows;
  HeapList<uint16_t> sizes;
  if (!rows.Fill(count, RowSizes{0, 0, 0, 0}))
    return false;
  // One walk of the rows as they are: each record's size, and the blocks
  // they lie in.
  CellCursor walk = cells.StartRangeWalk(firstRow);
  const CellBlock* lastBlock = nullptr;
  uint32_t rowSeen = UINT32_MAX;
  while (const CellRecord* record = walk.Next()) {
    const uint32_t row = record->Row();
    if (row > lastRow)
      break;
    if (row < firstRow)
      continue;
    if (walk.block != lastBlock) {
      lastBlock = walk.block;
      ++packing->held;
    }
    RowSizes& at = rows[row - firstRow];
    if (row != rowSeen) {
      at.first = uint32_t(sizes.Size());
      rowSeen = row;
    }
    const uint16_t column = record->Column();
    if (column < firstColumn)
      ++at.left;
    else if (column <= lastColumn)
      ++at.inBlock;
    else
      ++at.right;
    if (!sizes.Append(uint16_t(record->Size()))) {
      *packing = ReorderPacking{0, 0, 0};
      return false;
    }
  }
  Packer gathered, merged;
  for (uint32_t r = 0; r < count; ++r) {
    const RowSizes& here = rows[r];
    const RowSizes& from = rows[rowIndex[r] - firstRow];
    const uint16_t* fromSizes = sizes.Data() + from.first + from.left;
    gathered.AddAll(fromSizes, from.inBlock);
    const uint16_t* hereSizes = sizes.Data() + here.first;
    merged.AddAll(hereSizes, here.left);
    merged.AddAll(fromSizes, from.inBlock);
    merged.AddAll(hereSizes + here.left + here.inBlock, here.right);
  }
  packing->gathered = gathered.blocks;
  packing->merged = merged.blocks;
  return true;
}
