// Deleting the cells of a rectangle, with the whole result of every
// spilled array formula among them (ArrayResultReach).

#include "core/cells/cell_store.h"

#include <cstring>

#include "core/cells/array_result_reach.h"
#include "core/cells/cell_store_places.h"

void CellStore::DeleteRange(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                            CellCursor* cursor, bool free) {
  DeleteReach(firstColumn, lastColumn, firstRow, lastRow, cursor, free, kResultExtent);
}

void CellStore::DeleteReach(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                            CellCursor* cursor, bool free, ResultCells resultCells) {
  if (!firstBlock_ || firstColumn > lastColumn || firstRow > lastRow)
    return;
  // A deletion that finds nothing to delete leaves the chain, its page index
  // and every record pointer as they were: recalculation clears spill areas
  // that are usually empty already.
  bool changed = false;
  const RecordPosition from =
      cursor && cursor->block ? StartPosition(cursor) : RecordPosition{BlockOfCell(firstRow, 0), 0};
  const RecordPosition start = SkipBlocksBefore<CellRecordTraits>(from, firstRow);

  // The cells a deletion takes are those any edit of the rectangle replaces:
  // the pass ends after the last row a result met so far covers.
  ArrayResultReach reach(firstColumn, lastColumn, firstRow, lastRow, resultCells);

  bool startSurvives = true;
  CellBlock* block = start.block;
  uint32_t offset = start.offset;
  while (block) {
    if (offset < block->used && RecordAt(block, offset)->Row() > reach.LastRow())
      break;
    const uint32_t used = block->used;
    uint32_t kept = offset;
    bool passed = false;
    // Records kept move down in place: the kept bytes never exceed the block.
    for (uint32_t read = offset; read < used;) {
      CellRecord* record = RecordAt(block, read);
      uint32_t size = record->Size();
      bool drop = false;
      if (record->Row() > reach.LastRow())
        passed = true;
      else
        drop = reach.Takes(*record);
      if (drop && !changed) {
        InvalidatePageIndex();
        changed = true;
      }
      if (!drop) {
        if (kept != read)
          std::memmove(block->payload + kept, block->payload + read, size);
        kept += size;
      }
      read += size;
    }

    CellBlock* next = block->next;
    if (kept != used) {
      if (kept > 0) {
        freeBytes_ += used - kept;
        block->used = static_cast<uint16_t>(kept);
      } else {
        ReduceFreeBytes(kBlockPayload - used);
        if (block == start.block)
          startSurvives = false;
        UnlinkBlock(block, free);
      }
    }
    if (passed)
      break;
    block = next;
    offset = 0;
  }

  if (cursor) {
    cursor->block = startSurvives ? start.block : nullptr;
    cursor->offset = startSurvives ? start.offset : 0;
  }
}
