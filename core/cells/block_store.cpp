/*
 * Manages the blocks behind a sorted record store. Every block, index page and table of index
 * pages comes from AllocateBulkPage, which charges one page of the bulk budget and gives it back
 * when the heap has none. A BlockStore links its records' blocks into a doubly linked chain and
 * keeps emptied blocks on a singly linked pool, which TakeBlock draws on before the heap. The
 * calls here that change the chain bump chainChanges_, mostly through InvalidatePageIndex, and
 * drop or update the block directory. InsertRecordAt plans the layout with PlanInsert and takes
 * every block it needs before moving a byte.
 */
#include "core/cells/block_store.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "core/base/bulk_memory.h"

namespace {

// Replacement allocator set by tests; null means std::malloc.
StorePageAllocator testAllocator = nullptr;

// How an insert that overflows its block is laid out; NewBlocksOf gives the fresh blocks each
// takes: 0, 1, 1 and 2.
enum SplitLayout : uint8_t {
  kFitsInBlock,    // room in the block
  kRecordStays,    // the tail moves to a new block
  kRecordMoves,    // the record opens a new block, the tail follows it
  kRecordAlone,    // the record gets a block of its own, the tail another
};

struct InsertPlan {
  RecordPosition at;
  SplitLayout layout;
};

uint32_t NewBlocksOf(SplitLayout layout) {
  switch (layout) {
    case kFitsInBlock:
      return 0;
    case kRecordAlone:
      return 2;
    default:
      return 1;
  }
}

// Where a record of size bytes goes when inserted at (block, offset) into a
// block holding used bytes.
inline InsertPlan PlanInsert(RecordPosition at, uint32_t used, uint32_t size) {
  CellBlock* previous = at.block->previous;
  // At a block's start the record may go to the end of the previous block when that block is less
  // full, and the plan then works on that block's fill. E.g. offset 0 in a block with 6000 used
  // bytes after one with 3000: the position becomes (previous, 3000) and used becomes 3000.
  if (at.offset == 0 && previous && previous->used < used) {
    at = {previous, previous->used};
    used = previous->used;
  }
  if (used + size <= kBlockPayload)
    return {at, kFitsInBlock};
  // The halves must each fit: a large record may fit beside neither.
  bool staysFits = at.offset + size <= kBlockPayload;
  // staysFits: the old block can keep its head and the record; movesFits: a new block can take the
  // record and the tail.
  bool movesFits = size + (used - at.offset) <= kBlockPayload;
  // Below the split offset the old block keeps the record if it can, so the new block takes the
  // shorter tail. E.g. offset 6000, used 8000, size 300: 6300 + 2000 overflows, movesFits is 300 +
  // 2000 = 2300 ≤ 8182, so kRecordMoves.
  if (at.offset < kBlockSplitOffset) {
    if (staysFits)
      return {at, kRecordStays};
    if (movesFits)
      return {at, kRecordMoves};
  } else {
    if (movesFits)
      return {at, kRecordMoves};
    if (staysFits)
      return {at, kRecordStays};
  }
  // Neither half can take the record beside it, so it gets a block between the head and the tail.
  return {at, kRecordAlone};
}

}  // namespace

// A test allocator's memory must be one that std::free releases, since FreeStorePage calls it for
// every page.
void* AllocateStorePage(size_t bytes) { return testAllocator ? testAllocator(bytes) : std::malloc(bytes); }

void FreeStorePage(void* page) { std::free(page); }

void SetStorePageAllocatorForTesting(StorePageAllocator allocator) { testAllocator = allocator; }

void* AllocateBulkPage(size_t bytes) {
  // The budget is charged before the heap is asked and given back when the heap fails, so it
  // counts only pages held.
  if (!ChargeBulkPages(1))
    return nullptr;
  void* page = AllocateStorePage(bytes);
  if (!page)
    ReleaseBulkPages(1);
  return page;
}

void FreeBulkPage(void* page) {
  // A null page was never charged, so nothing is released for it.
  if (!page)
    return;
  FreeStorePage(page);
  ReleaseBulkPages(1);
}

BlockStore::~BlockStore() {
  // The flags die with the store: the short-lived stores of a formula
  // (sorted values, array views) are not made to clear them first.
  indexedPages_ = 0;
  // The index pages go first; FreeBlocksInAddressOrder then empties the chain and pool when it
  // can, and Clear(true) and FreePool free whatever it left linked.
  FreeIndexPages();
  FreeBlocksInAddressOrder();
  Clear(true);
  FreePool();
}

// A chain refilled from the pool holds its blocks in the order the pool
// handed them out, the last one emptied first, so from the top of memory
// down; the heap under Wine takes twice as long to free them so as upwards.
// Without room for the list the blocks are freed as they are linked, and so
// are the few of the short-lived stores a formula makes.
void BlockStore::FreeBlocksInAddressOrder() {
  constexpr uint64_t kFewBlocks = 64;
  const uint64_t total = uint64_t(blockCount_) + poolCount_;
  // With 64 blocks or fewer, or a list that would overflow size_t, the blocks are left to Clear
  // and FreePool.
  if (total <= kFewBlocks || total > SIZE_MAX / sizeof(CellBlock*))
    return;
  CellBlock** blocks = static_cast<CellBlock**>(std::malloc(size_t(total) * sizeof *blocks));
  if (!blocks)
    return;
  size_t count = 0;
  for (CellBlock* block = firstBlock_; block && count < total; block = block->next) blocks[count++] = block;
  for (CellBlock* block = spareBlocks_; block && count < total; block = block->next) blocks[count++] = block;
  // Nothing has been freed yet, so the linked frees that follow still release every block.
  if (count != total) {
    std::free(blocks);
    return;
  }
  std::sort(blocks, blocks + count, std::less<CellBlock*>());
  for (size_t i = 0; i < count; ++i) FreeBulkPage(blocks[i]);
  std::free(blocks);
  // The freed blocks leave every head, count, index flag and directory entry dangling, so all are
  // reset; Clear and FreePool then find empty lists.
  InvalidatePageIndex();
  directory_.Drop();
  firstBlock_ = nullptr;
  spareBlocks_ = nullptr;
  blockCount_ = 0;
  poolCount_ = 0;
  freeBytes_ = 0;
}

void BlockStore::ReleaseBlock(CellBlock* block, bool free) {
  if (free) {
    FreeBulkPage(block);
    return;
  }
  // The caller must have unlinked the block; pooling rewrites both links and empties it.
  block->next = spareBlocks_;
  block->previous = nullptr;
  block->used = 0;
  spareBlocks_ = block;
  ++poolCount_;
}

void BlockStore::Clear(bool free) {
  InvalidatePageIndex();
  directory_.Drop();
  for (CellBlock* block = firstBlock_; block;) {
    // next is read first because ReleaseBlock rewrites block->next.
    CellBlock* next = block->next;
    ReleaseBlock(block, free);
    block = next;
  }
  firstBlock_ = nullptr;
  blockCount_ = 0;
  freeBytes_ = 0;
}

void BlockStore::ClearToPoolOf(BlockStore* other, uint32_t count) {
  CellBlock* block = firstBlock_;
  // The chain is detached before Clear(true) so that Clear frees none of it. E.g. other holds 1
  // pooled block and count is 3: the first two blocks refill its pool, the rest go to the heap.
  firstBlock_ = nullptr;
  Clear(true);
  while (block) {
    CellBlock* next = block->next;
    if (other->poolCount_ < count)
      other->ReleaseBlock(block, false);
    else
      ReleaseBlock(block, true);
    block = next;
  }
}

void BlockStore::Attach(CellBlock* chain) {
  // Clear(false) pools the old chain before the new one is counted.
  Clear(false);
  AttachChain(chain);
}

void BlockStore::AttachChain(CellBlock* chain) {
  InvalidatePageIndex();
  directory_.Drop();
  firstBlock_ = chain;
  blockCount_ = 0;
  freeBytes_ = 0;
  if (chain)
    chain->previous = nullptr;
  // The attached chain brings no counts, so blocks and free bytes are recounted from the links.
  for (CellBlock* block = chain; block; block = block->next) {
    ++blockCount_;
    freeBytes_ += kBlockPayload - block->used;
  }
}

uint64_t BlockStore::BlocksForRecords(uint64_t count, uint32_t size) {
  if (size == 0 || size > kBlockPayload)
    return count == 0 ? 0 : UINT64_MAX;
  const uint32_t perBlock = kBlockPayload / size;
  // E.g. 10-byte records: 8182 / 10 = 818 per block, so 1000 records take (1000 + 817) / 818 = 2
  // blocks.
  return (count + perBlock - 1) / perBlock;
}

// Rounds up: 8183 bytes take 2 blocks.
uint64_t BlockStore::BlocksForBytes(uint64_t bytes) { return (bytes + kBlockPayload - 1) / kBlockPayload; }

uint64_t BlockStore::BlocksAvailable() const { return uint64_t(poolCount_) + BulkPagesLeft(); }

bool BlockStore::ReserveBlock() { return ReserveBlocks(1); }

bool BlockStore::ReserveBlocks(uint32_t count) {
  // New blocks go straight onto the pool; those taken before a failure stay there.
  while (poolCount_ < count) {
    CellBlock* block = static_cast<CellBlock*>(AllocateBulkPage(sizeof(CellBlock)));
    if (!block)
      return false;
    ReleaseBlock(block, false);
  }
  return true;
}

void BlockStore::ReleaseChain(CellBlock* chain) {
  for (CellBlock* block = chain; block;) {
    CellBlock* next = block->next;
    ReleaseBlock(block, false);
    block = next;
  }
}

void BlockStore::UnlinkBlock(CellBlock* block, bool free) {
  InvalidatePageIndex();
  directory_.Unlinked(block);
  if (block->previous)
    block->previous->next = block->next;
  else
    firstBlock_ = block->next;
  if (block->next)
    block->next->previous = block->previous;
  // freeBytes_ is left as it was; the callers keep that accounting.
  --blockCount_;
  ReleaseBlock(block, free);
}

void BlockStore::FreePool() {
  while (spareBlocks_) {
    CellBlock* next = spareBlocks_->next;
    FreeBulkPage(spareBlocks_);
    spareBlocks_ = next;
  }
  poolCount_ = 0;
}

void BlockStore::FreePoolDownTo(uint32_t count) {
  while (spareBlocks_ && poolCount_ > count) {
    CellBlock* next = spareBlocks_->next;
    FreeBulkPage(spareBlocks_);
    spareBlocks_ = next;
    --poolCount_;
  }
}

uint32_t BlockStore::GiveSpareBlocks(BlockStore* other, uint32_t count) {
  uint32_t moved = 0;
  // Giving to itself moves nothing and returns 0.
  while (moved < count && spareBlocks_ && other != this) {
    CellBlock* block = spareBlocks_;
    spareBlocks_ = block->next;
    --poolCount_;
    other->ReleaseBlock(block, false);
    ++moved;
  }
  return moved;
}

void BlockStore::ClearPageIndex(bool freePages) {
  // The pages stay as they were built: when every allocated page was in use
  // and the chain does not change before the next pass, that pass takes
  // them back instead of walking its pages again.
  if (indexedPages_) {
    keptIndexChanges_ = chainChanges_;
    // indexKept_ holds only when no allocated page was left unbuilt at this moment.
    indexKept_ = indexedPages_ == allocatedIndexPages_;
  }
  // Every flag bit is cleared here, the recalculation bits too, unlike DropPageIndex.
  std::memset(pageFlags_, 0, sizeof pageFlags_);
  indexedPages_ = 0;
  indexesLookedUpPages_ = false;
  if (freePages)
    FreeIndexPages();
}

bool BlockStore::RestoreKeptIndexPage(uint32_t page) {
  // A kept page is taken back only while the change count still equals the one ClearPageIndex saw;
  // any change of the chain in between refuses it.
  if (!indexKept_ || keptIndexChanges_ != chainChanges_ || page >= kPageCount || !pageIndex_ || !pageIndex_[page])
    return false;
  if (!(pageFlags_[page] & kPageIndexBuilt)) {
    pageFlags_[page] |= kPageIndexBuilt;
    ++indexedPages_;
  }
  return true;
}

void BlockStore::FreeIndexPages() {
  indexKept_ = false;
  // The short-lived stores of a formula (sorted values, array views) index
  // a page or two near their start, if any: their release stops there
  // rather than looking through all 2048 pointers.
  for (uint32_t page = 0; allocatedIndexPages_ > 0 && page < kPageCount; ++page)
    if (pageIndex_[page]) {
      FreeBulkPage(pageIndex_[page]);
      pageIndex_[page] = nullptr;
      --allocatedIndexPages_;
    }
  // The table goes last, after its pages; a null table is ignored by FreeBulkPage.
  FreeBulkPage(pageIndex_);
  pageIndex_ = nullptr;
}

void BlockStore::DropPageIndex() {
  // Only bit 0 is cleared; the recalculation bits stay.
  for (uint8_t& flags : pageFlags_) flags &= static_cast<uint8_t>(~kPageIndexBuilt);
  indexedPages_ = 0;
}

CellBlock* BlockStore::TakeBlock() {
  CellBlock* block = spareBlocks_;
  if (block) {
    spareBlocks_ = block->next;
    --poolCount_;
  } else {
    block = static_cast<CellBlock*>(AllocateBulkPage(sizeof(CellBlock)));
    if (!block)
      return nullptr;
  }
  // Heap blocks hold arbitrary bytes, so links and fill are reset for both sources.
  block->next = nullptr;
  block->previous = nullptr;
  block->used = 0;
  return block;
}

CellBlock* BlockStore::OpenFirstBlock() {
  CellBlock* first = TakeBlock();
  if (!first)
    return nullptr;
  LinkAfter(first, nullptr);
  ++blockCount_;
  // A fresh block's whole payload counts as free.
  freeBytes_ += kBlockPayload;
  return first;
}

void BlockStore::LinkAfter(CellBlock* block, CellBlock* after) {
  block->previous = after;
  block->next = after ? after->next : firstBlock_;
  if (block->next)
    block->next->previous = block;
  if (after)
    after->next = block;
  else
    firstBlock_ = block;
  // The directory is told once the links are in place.
  directory_.Linked(block, after);
}

uint32_t BlockStore::BlocksNeededToInsert(RecordPosition at, uint16_t blockUsed, uint16_t size) const {
  if (!at.block)
    return 1;
  return NewBlocksOf(PlanInsert(at, blockUsed, size).layout);
}

bool BlockStore::InsertRecordAt(RecordPosition at, const uint8_t* record, uint16_t size, RecordPosition* placed,
                                CellBlock** through) {
  if (size == 0 || size > kBlockPayload)
    return false;
  // A caller passing through keeps the index in step itself, so only the change count moves.
  if (through)
    ++chainChanges_;
  else
    InvalidatePageIndex();
  if (!at.block) {
    // The opened block is empty and size fits a payload, so the plan below is kFitsInBlock and
    // takes no more blocks.
    CellBlock* first = OpenFirstBlock();
    if (!first)
      return false;
    at = {first, 0};
  }

  InsertPlan plan = PlanInsert(at, at.block->used, size);
  CellBlock* block = plan.at.block;
  uint32_t offset = plan.at.offset;
  // tail: the bytes after the insert point, which end up after the record; block may be the
  // previous block the plan chose.
  uint32_t tail = block->used - offset;

  CellBlock* fresh[2] = {nullptr, nullptr};
  uint32_t needed = NewBlocksOf(plan.layout);
  for (uint32_t i = 0; i < needed; ++i) {
    fresh[i] = TakeBlock();
    if (!fresh[i]) {
      // Nothing is linked yet, so a failed second block only sends the first back to the pool.
      if (i)
        ReleaseChain(fresh[0]);
      return false;
    }
  }
  blockCount_ += needed;
  freeBytes_ += needed * kBlockPayload;

  CellBlock* lastWritten = block;
  switch (plan.layout) {
    case kFitsInBlock:
      if (tail)
        std::memmove(block->payload + offset + size, block->payload + offset, tail);
      std::memcpy(block->payload + offset, record, size);
      block->used = static_cast<uint16_t>(block->used + size);
      *placed = {block, static_cast<uint16_t>(offset)};
      lastWritten = block;
      break;
    case kRecordStays:
      // E.g. used 8000, offset 1000, size 500: the 7000-byte tail moves to the new block and the
      // old block ends at 1500.
      LinkAfter(fresh[0], block);
      std::memcpy(fresh[0]->payload, block->payload + offset, tail);
      fresh[0]->used = static_cast<uint16_t>(tail);
      std::memcpy(block->payload + offset, record, size);
      block->used = static_cast<uint16_t>(offset + size);
      *placed = {block, static_cast<uint16_t>(offset)};
      lastWritten = fresh[0];
      break;
    case kRecordMoves:
      LinkAfter(fresh[0], block);
      std::memcpy(fresh[0]->payload, record, size);
      std::memcpy(fresh[0]->payload + size, block->payload + offset, tail);
      fresh[0]->used = static_cast<uint16_t>(size + tail);
      block->used = static_cast<uint16_t>(offset);
      *placed = {fresh[0], 0};
      lastWritten = fresh[0];
      break;
    case kRecordAlone:
      // The record's block sits between the head and the tail's block, so the order holds.
      LinkAfter(fresh[0], block);
      LinkAfter(fresh[1], fresh[0]);
      std::memcpy(fresh[0]->payload, record, size);
      fresh[0]->used = size;
      std::memcpy(fresh[1]->payload, block->payload + offset, tail);
      fresh[1]->used = static_cast<uint16_t>(tail);
      block->used = static_cast<uint16_t>(offset);
      *placed = {fresh[0], 0};
      lastWritten = fresh[1];
      break;
  }
  if (through)
    *through = lastWritten;
  return true;
}

bool BlockStore::CheckChain(char* message, size_t capacity) const {
  auto fail = [&](const char* what, uint32_t index) {
    if (message && capacity)
      std::snprintf(message, capacity, "%s (block %u)", what, index);
    return false;
  };
  uint32_t count = 0;
  const CellBlock* previous = nullptr;
  for (const CellBlock* block = firstBlock_; block; previous = block, block = block->next) {
    // Each count is checked before it grows past the expected one, so a looping chain stops one
    // step past the count.
    if (count > blockCount_)
      return fail("chain longer than the block count", count);
    if (block->previous != previous)
      return fail("previous link does not match", count);
    if (block->used == 0)
      return fail("empty block in the chain", count);
    if (block->used > kBlockPayload)
      return fail("block used count beyond the payload", count);
    ++count;
  }
  if (count != blockCount_)
    return fail("block count does not match the chain", count);
  uint32_t spare = 0;
  for (const CellBlock* block = spareBlocks_; block; block = block->next) {
    if (spare > poolCount_)
      return fail("pool longer than the pool count", spare);
    ++spare;
  }
  if (spare != poolCount_)
    return fail("pool count does not match the pool", spare);
  uint32_t indexed = 0;
  for (uint32_t page = 0; page < kPageCount; ++page) {
    if (!(pageFlags_[page] & kPageIndexBuilt))
      continue;
    if (!pageIndex_[page])
      return fail("page flagged as indexed without an index page", page);
    ++indexed;
  }
  if (indexed != indexedPages_)
    return fail("indexed page count does not match the flags", indexed);
  uint32_t allocated = 0;
  for (uint32_t page = 0; pageIndex_ && page < kPageCount; ++page) allocated += pageIndex_[page] != nullptr;
  if (allocated != allocatedIndexPages_)
    return fail("allocated index page count does not match the pages", allocated);
  // Only a built directory is compared; SearchBlock builds it when first needed.
  if (directory_.Built() && !directory_.Matches(firstBlock_))
    return fail("block directory does not match the chain", 0);
  return true;
}

bool BlockStore::CopyChainFrom(BlockStore* source) {
  Clear(true);
  // Copies take source's pool blocks, so sourcePooled is how many ClearToPoolOf gives back on
  // failure.
  const uint32_t sourcePooled = source->poolCount_;
  CellBlock* last = nullptr;
  for (const CellBlock* from = source->firstBlock_; from; from = from->next) {
    CellBlock* copy = source->TakeBlock();
    if (!copy) {
      // A copy that failed leaves the source holding the pages it held.
      ClearToPoolOf(source, sourcePooled);
      return false;
    }
    // Only the used bytes are copied; the rest of the payload is never read.
    std::memcpy(copy->payload, from->payload, from->used);
    copy->used = from->used;
    LinkAfter(copy, last);
    last = copy;
    ++blockCount_;
    freeBytes_ += kBlockPayload - copy->used;
  }
  return true;
}

void BlockStore::SwapContents(BlockStore& other) {
  std::swap(firstBlock_, other.firstBlock_);
  std::swap(spareBlocks_, other.spareBlocks_);
  std::swap(pageIndex_, other.pageIndex_);
  // pageFlags_ is an array, so std::swap exchanges its elements.
  std::swap(pageFlags_, other.pageFlags_);
  std::swap(blockCount_, other.blockCount_);
  std::swap(poolCount_, other.poolCount_);
  std::swap(freeBytes_, other.freeBytes_);
  std::swap(indexedPages_, other.indexedPages_);
  std::swap(allocatedIndexPages_, other.allocatedIndexPages_);
  // Positions remembered in either store and both directories describe the
  // other chain now.
  ++chainChanges_;
  ++other.chainChanges_;
  // The change counts stay with the stores, so a kept index could seem to
  // match the other store's count.
  indexKept_ = false;
  other.indexKept_ = false;
  directory_.Drop();
  other.directory_.Drop();
}
