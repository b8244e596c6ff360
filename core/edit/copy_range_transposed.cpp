#include "core/edit/copy_range_transposed.h"

#include <cstring>

#include "core/base/heap_list.h"

namespace {

// The rectangle's cells in the order of the transposed rectangle's rows:
// column by column of the source, each column's cells in row order.
bool CellsByColumn(const CellStore& source, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                   uint32_t lastRow, const CellCursor* start, HeapList<const CellRecord*>* ordered) {
  CellCursor walk = source.StartRangeWalk(firstRow);
  if (start && start->block) {
    walk.block = start->block;
    walk.offset = 0;
  }
  HeapList<const CellRecord*> cells;
  while (const CellRecord* cell = walk.NextInRange(firstColumn, lastColumn, firstRow, lastRow))
    if (!cells.Append(cell))
      return false;
  // A counting sort by column keeps each column's cells in row order.
  HeapList<size_t> next;
  if (!next.Fill(size_t(lastColumn - firstColumn) + 2, 0) || !ordered->Fill(cells.Size(), nullptr))
    return false;
  for (const CellRecord* cell : cells) ++next[cell->Column() - firstColumn + 1];
  for (size_t i = 1; i < next.Size(); ++i) next[i] += next[i - 1];
  for (const CellRecord* cell : cells) (*ordered)[next[cell->Column() - firstColumn]++] = cell;
  return true;
}

}  // namespace

bool CopyRangeTransposed(const CellStore& source, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                         uint32_t lastRow, CellStore* target, const CellCursor* start) {
  target->Clear(false);
  if (firstColumn > lastColumn || firstRow > lastRow) return false;
  if (uint64_t(firstColumn) + (lastRow - firstRow) >= kColumnCount ||
      uint64_t(firstRow) + (lastColumn - firstColumn) >= kRowCount)
    return false;

  // Written in the target's order, the copy is packed as a copy of the
  // rectangle in its own order is (CellStore::RangeCopyBlocks), which is
  // what the transposition counts it by.
  HeapList<const CellRecord*> ordered;
  if (!CellsByColumn(source, firstColumn, lastColumn, firstRow, lastRow, start, &ordered)) return false;
  CellCursor at;
  uint8_t record[kBlockPayload];
  for (const CellRecord* cell : ordered) {
    const uint32_t size = cell->Size();
    if (size == 0 || size > sizeof record) {
      target->Clear(false);
      return false;
    }
    std::memcpy(record, cell->Bytes(), size);
    CellRecord* copy = AsCellRecord(record);
    copy->SetColumn(static_cast<uint16_t>(firstColumn + (cell->Row() - firstRow)));
    copy->SetRow(firstRow + (cell->Column() - firstColumn));
    if (!target->AppendCell(copy, &at)) {
      target->Clear(false);
      return false;
    }
  }
  return true;
}
