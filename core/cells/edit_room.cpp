#include "core/cells/edit_room.h"

#include "core/base/bulk_memory.h"
#include "core/cells/cell_record.h"

namespace {

uint64_t AddCapped(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace

uint64_t EditRoom::Needed() const {
  uint64_t total = AddCapped(newBlocks, splitBlocks);
  total = AddCapped(total, keptBlocks);
  total = AddCapped(total, stepBlocks);
  return AddCapped(total, kEditSpareBlocks);
}

uint64_t EditRoomAvailable(const CellStore& store, uint64_t freedPages) {
  return AddCapped(uint64_t(store.PoolCount()) + BulkPagesLeft(), freedPages);
}

bool EditRoomFits(const CellStore& store, const EditRoom& room) {
  return room.Needed() <= EditRoomAvailable(store, room.freedPages);
}

uint64_t SplitBlocksOfWrite(const CellStore& store, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                            uint32_t lastRow, uint64_t limit) {
  if (firstColumn > lastColumn || firstRow > lastRow || !store.FirstBlock())
    return 0;
  // Where the rows after the rectangle begin.
  uint64_t landings = 1;
  uint32_t counted = UINT32_MAX;
  CellCursor walk = store.StartRangeWalk(firstRow);
  while (const CellRecord* record = walk.Next()) {
    const uint32_t row = record->Row();
    if (row > lastRow)
      break;
    if (row < firstRow || row == counted)
      continue;
    const uint16_t column = record->Column();
    if (column >= firstColumn && column <= lastColumn)
      continue;
    counted = row;
    ++landings;
    if (2 * landings > limit)
      break;
  }
  return 2 * landings;
}

bool GatherSpareBlocks(CellStore* into, CellStore* from, uint32_t count) {
  const uint32_t had = into->PoolCount();
  const uint32_t given = from ? from->GiveSpareBlocks(into, UINT32_MAX) : 0;
  const uint32_t before = had + given;
  if (into->ReserveSpareBlocks(count))
    return true;
  into->TrimPool(before);
  if (from)
    into->GiveSpareBlocks(from, given);
  return false;
}

void KeepSpareBlocks(CellStore* into, CellStore* from, uint32_t count) {
  const uint32_t room = into->PoolCount() < count ? count - into->PoolCount() : 0;
  from->GiveSpareBlocks(into, room);
  from->FreePool();
  into->TrimPool(count);
}
