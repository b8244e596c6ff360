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
  total = AddCapped(total, heldBlocks);
  return AddCapped(total, kEditSpareBlocks);
}

uint64_t EditRoomAvailable(const CellStore& store, uint64_t freedPages) {
  return AddCapped(store.BlocksAvailable(), freedPages);
}

bool EditRoomFits(const CellStore& store, const EditRoom& room) {
  return room.Needed() <= EditRoomAvailable(store, room.freedPages);
}

uint64_t SplitBlocksOfWrite(const CellStore& store, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                            uint32_t lastRow, uint64_t newBlocks, uint64_t limit) {
  if (firstColumn > lastColumn || firstRow > lastRow || newBlocks == 0)
    return 0;
  // Each landing may split a block in two new ones and leave the block
  // written before it short of one record.
  constexpr uint64_t kBlocksPerLanding = 3;
  uint64_t landings = 1;
  bool followed = false;
  if (store.FirstBlock()) {
    uint32_t counted = UINT32_MAX;
    CellCursor walk = store.StartRangeWalk(firstRow);
    while (const CellRecord* record = walk.Next()) {
      const uint32_t row = record->Row();
      if (row > lastRow) {
        followed = true;
        break;
      }
      if (row < firstRow || row == counted)
        continue;
      const uint16_t column = record->Column();
      if (column >= firstColumn && column <= lastColumn)
        continue;
      counted = row;
      followed = true;
      ++landings;
      if (kBlocksPerLanding * landings > limit)
        break;
    }
  }
  uint64_t blocks = kBlocksPerLanding * landings;
  // Written ahead of cells that stay, new cells carry those of the block
  // they landed in along: a full block then splits where it ends, at or
  // past its middle, and keeps no less than half its bytes of new cells.
  if (followed)
    blocks = AddCapped(blocks, AddCapped(newBlocks, 1));
  // However the writes split blocks, the store packs its chain once its
  // free bytes pass both a megabyte and a fifth of its blocks, and later
  // splits take the blocks packing emptied: the chain never holds more
  // than that beyond its records, which the blocks it has and the new ones
  // bound.
  // A fifth of the blocks free is a quarter more than the records take;
  // the count of free bytes that decides it runs a little behind the truth
  // (a record replaced does not give its bytes back), so an eighth of that
  // quarter is added.
  const uint64_t records = AddCapped(store.BlockCount(), newBlocks);
  const uint64_t quarter = records / (kCompactionRatio - 1);
  const uint64_t fifthFree = quarter + quarter / 8;
  const uint64_t slack =
      fifthFree > kCompactionMinFreeBytes / kBlockPayload ? fifthFree : kCompactionMinFreeBytes / kBlockPayload;
  const uint64_t packed = slack + kBlocksPerLanding;
  return blocks < packed ? blocks : packed;
}

uint64_t RowTablePagesToReach(const RowTable& rows, uint32_t row) {
  const uint64_t perPage = kBlockPayload / sizeof(uint16_t);
  const uint64_t pages = (uint64_t(row) + perPage) / perPage;
  const uint64_t held = uint64_t(rows.PageCount()) + rows.PoolCount();
  return pages > held ? pages - held : 0;
}

bool GatherSpareBlocks(CellStore* into, CellStore* from, uint32_t need, GatheredBlocks* gathered) {
  const GatheredBlocks found = {into->PoolCount(), from ? from->GiveSpareBlocks(into, UINT32_MAX) : 0};
  if (gathered)
    *gathered = found;
  if (found.had + found.given >= need || into->ReserveSpareBlocks(need))
    return true;
  ReturnGatheredBlocks(into, from, found);
  return false;
}

void ReturnGatheredBlocks(CellStore* into, CellStore* from, const GatheredBlocks& gathered) {
  if (from)
    into->GiveSpareBlocks(from, gathered.given);
  into->FreePoolDownTo(gathered.had);
}

void KeepSpareBlocks(CellStore* into, CellStore* from, uint32_t count) {
  const uint32_t room = into->PoolCount() < count ? count - into->PoolCount() : 0;
  from->GiveSpareBlocks(into, room);
  from->FreePool();
  into->FreePoolDownTo(count);
}
