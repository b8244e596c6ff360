// Moving cells between stores instead of copying them: the cells of a
// rectangle out of a store into an empty one, and every cell of a store into
// another. Each is one pass that hands every block it has read to the blocks
// it fills, so the memory held stays that of the cells and a few blocks. The
// same pass run first without writing counts the blocks it will need beyond
// those it frees; they are taken before anything moves, so a move either
// completes or changes nothing.

#include "core/cells/cell_store.h"

#include <cassert>
#include <cstring>

#include "core/base/bulk_memory.h"
#include "core/cells/array_result_reach.h"
#include "core/cells/cell_store_places.h"

// A pass's count of the blocks it takes beyond those it has emptied: a
// block emptied goes to a pool, where the next block the pass needs is
// taken from, and the most the pass takes beyond them at any moment is what
// must be in the pools before it begins.
struct CellStore::PassBlocks {
  void Leave() { --balance; }
  void Take() {
    if (++balance > peak)
      peak = balance;
  }
  int64_t balance = 0;
  int64_t peak = 0;
  // Whether a source record merged in is a value an array result wrote.
  bool resultValues = false;
};

RecordPosition CellStore::PlaceAtOrAfter(uint32_t row, uint16_t column) const {
  const uint64_t key = CellKey(row, column);
  RecordPosition at = RowStart<CellRecordTraits>(row);
  while (at.block) {
    while (at.offset < at.block->used) {
      const CellRecord* record = RecordAt(at.block, at.offset);
      const uint32_t size = record->Size();
      if (size == 0 || CellKey(record) >= key)
        return at;
      at.offset = static_cast<uint16_t>(at.offset + size);
    }
    if (!at.block->next)
      return at;
    at = {at.block->next, 0};
  }
  return at;
}

CellBlock* CellStore::TakeReservedBlock(CellStore* other) {
  CellBlock* block = other->poolCount_ ? other->TakeBlock() : TakeBlock();
  // The pass counted its blocks and took them before it began.
  assert(block);
  return block;
}

bool CellStore::ReservePassBlocks(int64_t need, CellStore* other) {
  if (need <= int64_t(poolCount_) + other->poolCount_)
    return true;
  // A move the budget cannot give its blocks to takes none of them.
  if (need - int64_t(poolCount_) - other->poolCount_ > int64_t(BulkPagesLeft()))
    return false;
  const uint32_t before = poolCount_;
  if (need - other->poolCount_ <= int64_t(kBulkBudgetPages) && ReserveBlocks(uint32_t(need - other->poolCount_)))
    return true;
  while (poolCount_ > before) {
    CellBlock* block = spareBlocks_;
    spareBlocks_ = block->next;
    --poolCount_;
    FreeBulkPage(block);
  }
  return false;
}

template <bool kDry>
uint64_t CellStore::MoveRangePass(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                                  bool wholeResults, RecordPosition start, CellStore* target, PassBlocks& blocks) {
  if (!start.block)
    return 0;
  ArrayResultReach reach(firstColumn, lastColumn, firstRow, lastRow, kResultWrittenCells);
  // Cells that stay close up towards the head in place: out never passes
  // the read position, and every block between them has been emptied and
  // left, so when out's block is full the next is the one being read.
  CellBlock* out = start.block;
  uint32_t outUsed = start.offset;
  CellBlock* targetLast = nullptr;
  bool targetOpen = false;
  uint32_t targetUsed = 0;
  uint64_t moved = 0;
  uint64_t movedBytes = 0;
  uint32_t left = 0;
  CellBlock* read = start.block;
  uint32_t offset = start.offset;
  bool ended = false;
  while (read) {
    const uint32_t used = read->used;
    while (offset < used) {
      CellRecord* record = RecordAt(read, offset);
      const uint32_t size = record->Size();
      const uint32_t row = record->Row();
      if (size == 0 || row > reach.LastRow()) {
        ended = true;
        break;
      }
      if (wholeResults ? reach.Takes(*record) : reach.InRectangle(row, record->Column())) {
        if (!targetOpen || targetUsed + size > kBlockPayload) {
          blocks.Take();
          if constexpr (!kDry) {
            CellBlock* fresh = target->TakeReservedBlock(this);
            if (targetLast)
              targetLast->used = static_cast<uint16_t>(targetUsed);
            target->LinkAfter(fresh, targetLast);
            ++target->blockCount_;
            targetLast = fresh;
          }
          targetOpen = true;
          targetUsed = 0;
        }
        if constexpr (!kDry)
          std::memcpy(targetLast->payload + targetUsed, record, size);
        targetUsed += size;
        ++moved;
        movedBytes += size;
      } else {
        if (outUsed + size > kBlockPayload) {
          if constexpr (!kDry)
            out->used = static_cast<uint16_t>(outUsed);
          out = read;
          outUsed = 0;
        }
        if constexpr (!kDry) {
          uint8_t* to = out->payload + outUsed;
          if (to != read->payload + offset)
            std::memmove(to, record, size);
        }
        outUsed += size;
      }
      offset += size;
    }
    if (ended)
      break;
    CellBlock* next = read->next;
    if (read != out) {
      if constexpr (!kDry)
        UnlinkBlock(read, false);
      blocks.Leave();
      ++left;
    }
    read = next;
    offset = 0;
  }
  if constexpr (!kDry) {
    if (targetLast) {
      targetLast->used = static_cast<uint16_t>(targetUsed);
      target->freeBytes_ = uint32_t(uint64_t(target->blockCount_) * kBlockPayload - movedBytes);
    }
    if (ended && read == out) {
      const uint32_t rest = read->used - offset;
      if (outUsed != offset)
        std::memmove(read->payload + outUsed, read->payload + offset, rest);
      read->used = static_cast<uint16_t>(outUsed + rest);
    } else {
      out->used = static_cast<uint16_t>(outUsed);
      if (ended) {
        const uint32_t rest = read->used - offset;
        std::memmove(read->payload, read->payload + offset, rest);
        read->used = static_cast<uint16_t>(rest);
      }
    }
    if (out->used == 0) {
      UnlinkBlock(out, false);
      ++left;
    }
    const int64_t free = int64_t(freeBytes_) + int64_t(movedBytes) - int64_t(left) * kBlockPayload;
    freeBytes_ = free > 0 ? uint32_t(free) : 0;
  }
  return moved;
}

bool CellStore::MoveRangeTo(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                            CellStore* target, uint32_t keepSpare) {
  return MoveCellsOut(firstColumn, lastColumn, firstRow, lastRow, false, target, keepSpare);
}

bool CellStore::MoveReachTo(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                            CellStore* target, uint32_t keepSpare) {
  return MoveCellsOut(firstColumn, lastColumn, firstRow, lastRow, true, target, keepSpare);
}

bool CellStore::MoveCellsOut(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                             bool wholeResults, CellStore* target, uint32_t keepSpare) {
  if (!target || target == this || target->firstBlock_ || firstColumn > lastColumn || firstRow > lastRow) {
    lastError_ = kCellStoreBadRange;
    return false;
  }
  if (lastColumn > kMaxColumn)
    lastColumn = kMaxColumn;
  // The start is found once, before the block directory is dropped for the
  // pass: the pass unlinks blocks without keeping it.
  const RecordPosition start = PlaceAtOrAfter(firstRow, 0);
  PassBlocks count;
  const uint64_t moving =
      MoveRangePass<true>(firstColumn, lastColumn, firstRow, lastRow, wholeResults, start, target, count);
  if (!target->ReservePassBlocks((moving ? count.peak : 0) + keepSpare, this)) {
    lastError_ = kCellStoreOutOfMemory;
    return false;
  }
  if (moving == 0)
    return true;
  InvalidatePageIndex();
  directory_.Drop();
  target->InvalidatePageIndex();
  target->directory_.Drop();
  PassBlocks pass;
  MoveRangePass<false>(firstColumn, lastColumn, firstRow, lastRow, wholeResults, start, target, pass);
  return true;
}

template <bool kDry>
void CellStore::MergePass(CellStore* source, CellBlock* from, PassBlocks& blocks) {
  // The cells of this store from the start of the block where source's first
  // cell goes: those before it in that block come out first.
  CellBlock* a = from;
  uint32_t aOffset = 0;
  CellBlock* b = source->firstBlock_;
  uint32_t bOffset = 0;
  CellBlock* tail = a ? a->previous : nullptr;
  if constexpr (!kDry) {
    if (a) {
      if (tail)
        tail->next = nullptr;
      else
        firstBlock_ = nullptr;
      a->previous = nullptr;
    }
  }
  bool outOpen = false;
  uint32_t outUsed = 0;
  int64_t bytesIn = 0;
  int64_t blocksIn = 0;
  const auto emit = [&](const CellRecord* record, uint32_t size) {
    if (!outOpen || outUsed + size > kBlockPayload) {
      blocks.Take();
      if constexpr (!kDry) {
        CellBlock* fresh = TakeReservedBlock(source);
        if (outOpen)
          tail->used = static_cast<uint16_t>(outUsed);
        LinkAfter(fresh, tail);
        tail = fresh;
      }
      ++blocksIn;
      outOpen = true;
      outUsed = 0;
    }
    if constexpr (!kDry)
      std::memcpy(tail->payload + outUsed, record, size);
    outUsed += size;
  };
  // A block read to its end goes to its store's pool: this store's blocks
  // are no longer in its chain, source's are all to go.
  const auto leave = [&](CellBlock*& block, uint32_t& offset, bool ours) {
    CellBlock* next = block->next;
    blocks.Leave();
    if constexpr (!kDry)
      (ours ? this : source)->ReleaseBlock(block, false);
    if (ours)
      --blocksIn;
    block = next;
    offset = 0;
  };
  while (b) {
    if (bOffset >= b->used) {
      leave(b, bOffset, false);
      continue;
    }
    if (a && aOffset >= a->used) {
      leave(a, aOffset, true);
      continue;
    }
    const CellRecord* fromSource = RecordAt(b, bOffset);
    if (a) {
      const CellRecord* ours = RecordAt(a, aOffset);
      const uint64_t ourKey = CellKey(ours);
      const uint64_t sourceKey = CellKey(fromSource);
      if (ourKey <= sourceKey) {
        // The source's cell replaces one of the same place.
        if (ourKey < sourceKey)
          emit(ours, ours->Size());
        else
          bytesIn -= ours->Size();
        aOffset += ours->Size();
        continue;
      }
    }
    const uint32_t size = fromSource->Size();
    if constexpr (kDry)
      blocks.resultValues = blocks.resultValues || fromSource->IsSpillValue();
    emit(fromSource, size);
    bytesIn += size;
    bOffset += size;
  }
  // The rest of a block begun stays in the order it had; the blocks after it stay as they are.
  if (a && aOffset > 0) {
    while (aOffset < a->used) {
      const CellRecord* ours = RecordAt(a, aOffset);
      emit(ours, ours->Size());
      aOffset += ours->Size();
    }
    leave(a, aOffset, true);
  }
  if constexpr (!kDry) {
    tail->used = static_cast<uint16_t>(outUsed);
    tail->next = a;
    if (a)
      a->previous = tail;
    blockCount_ = uint32_t(int64_t(blockCount_) + blocksIn);
    const int64_t free = int64_t(freeBytes_) + blocksIn * kBlockPayload - bytesIn;
    freeBytes_ = free > 0 ? uint32_t(free) : 0;
    source->firstBlock_ = nullptr;
    source->blockCount_ = 0;
    source->freeBytes_ = 0;
  }
}

bool CellStore::MoveCellsFrom(CellStore* source, bool* movedResultValues) {
  if (movedResultValues)
    *movedResultValues = false;
  if (!source || source == this) {
    lastError_ = kCellStoreBadRange;
    return false;
  }
  if (!source->firstBlock_)
    return true;
  const CellRecord* first = RecordAt(source->firstBlock_, 0);
  CellBlock* from = PlaceAtOrAfter(first->Row(), first->Column()).block;
  PassBlocks count;
  MergePass<true>(source, from, count);
  if (!ReservePassBlocks(count.peak, source)) {
    lastError_ = kCellStoreOutOfMemory;
    return false;
  }
  InvalidatePageIndex();
  directory_.Drop();
  source->InvalidatePageIndex();
  source->directory_.Drop();
  PassBlocks pass;
  MergePass<false>(source, from, pass);
  if (movedResultValues)
    *movedResultValues = count.resultValues;
  return true;
}

bool CellStore::PutRangeBack(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                             CellStore* saved, uint32_t blocksBefore) {
  // The blocks emptied stay in the pool for the move: the heap may have
  // nothing left to give. Outside the rectangle only cells an array result
  // wrote go: a formula the failed edit stored has none yet, and the cells
  // its extent covers are the worksheet's own.
  DeleteReach(firstColumn, lastColumn, firstRow, lastRow, nullptr, false, kResultWrittenCells);
  bool back = MoveCellsFrom(saved);
  if (!back) {
    // The deletion may have emptied no whole block; packing the chain
    // frees what it emptied in part.
    Compact(false);
    back = MoveCellsFrom(saved);
  }
  if (back && blockCount_ > blocksBefore)
    Compact(true);
  FreePool();
  saved->FreePool();
  if (!back)
    lastError_ = kCellStoreOutOfMemory;
  return back;
}
