#include "core/edit/reorder_packing.h"

#include "core/base/heap_list.h"
#include "core/cells/append_packing.h"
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

// Each record of the rows from first to last, with whether it lies in the
// block's columns; returns the blocks they lie in.
template <class Visit>
uint64_t WalkRows(const CellStore& cells, uint32_t firstRow, uint32_t lastRow, Visit visit) {
  uint64_t held = 0;
  CellCursor walk = cells.StartRangeWalk(firstRow);
  const CellBlock* lastBlock = nullptr;
  while (const CellRecord* record = walk.Next()) {
    const uint32_t row = record->Row();
    if (row > lastRow)
      break;
    if (row < firstRow)
      continue;
    if (walk.block != lastBlock) {
      lastBlock = walk.block;
      ++held;
    }
    if (!visit(*record))
      break;
  }
  return held;
}

// Packed in order, every block but the last was closed by a record that did
// not fit, so holds more than a block less the largest record.
uint64_t MostBlocksPacked(uint64_t bytes, uint32_t largest) {
  return bytes == 0 ? 0 : bytes / (kBlockPayload - largest + 1) + 1;
}

}  // namespace

void BoundReorderPacking(const CellStore& cells, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                         uint32_t lastRow, ReorderPacking* packing) {
  uint64_t bytes = 0, blockBytes = 0;
  uint32_t largest = 0;
  packing->held = WalkRows(cells, firstRow, lastRow, [&](const CellRecord& record) {
    const uint32_t size = record.Size();
    const uint16_t column = record.Column();
    bytes += size;
    if (column >= firstColumn && column <= lastColumn)
      blockBytes += size;
    if (size > largest)
      largest = size;
    return true;
  });
  packing->gathered = MostBlocksPacked(blockBytes, largest);
  packing->merged = MostBlocksPacked(bytes, largest);
}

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
  uint32_t rowSeen = UINT32_MAX;
  bool listed = true;
  const uint64_t held = WalkRows(cells, firstRow, lastRow, [&](const CellRecord& record) {
    const uint32_t row = record.Row();
    RowSizes& at = rows[row - firstRow];
    if (row != rowSeen) {
      at.first = uint32_t(sizes.Size());
      rowSeen = row;
    }
    const uint16_t column = record.Column();
    if (column < firstColumn)
      ++at.left;
    else if (column <= lastColumn)
      ++at.inBlock;
    else
      ++at.right;
    listed = sizes.Append(uint16_t(record.Size()));
    return listed;
  });
  if (!listed)
    return false;
  AppendPacking gathered, merged;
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
  *packing = ReorderPacking{gathered.blocks, merged.blocks, held};
  return true;
}
