/*
 * Keeps a doubly linked chain of cell blocks, each taken as a bulk page, and frees whatever is
 * still in it when the chain is destroyed. AttachTo hands the whole chain to a block store and
 * empties the chain first. IndexEveryRowPage builds the index page of each row page that holds
 * records.
 */
#include "core/cells/stored_blocks.h"

#include "core/cells/cell_store.h"

StoredBlockChain::~StoredBlockChain() {
  while (first_) {
    CellBlock* next = first_->next;
    FreeBulkPage(first_);
    first_ = next;
  }
}

CellBlock* StoredBlockChain::AddBlock(uint16_t used) {
  auto* block = static_cast<CellBlock*>(AllocateBulkPage(sizeof(CellBlock)));
  if (!block)
    return nullptr;
  block->next = nullptr;
  block->previous = last_;
  block->used = used;
  if (last_)
    last_->next = block;
  else
    first_ = block;
  last_ = block;
  return block;
}

void StoredBlockChain::DropLast() {
  // Needs at least one block in the chain, since last_ is read unchecked.
  CellBlock* block = last_;
  last_ = block->previous;
  if (last_)
    last_->next = nullptr;
  else
    first_ = nullptr;
  FreeBulkPage(block);
}

void StoredBlockChain::AttachTo(BlockStore* store) {
  CellBlock* chain = first_;
  // The chain is emptied before the store takes it, so the destructor frees none of the blocks the
  // store now holds.
  first_ = last_ = nullptr;
  store->Attach(chain);
}

bool IndexEveryRowPage(CellStore* store) {
  CellCursor cursor;
  // Every valid page number lies below kPageCount, so the first record always starts a new page.
  uint32_t lastPage = kPageCount;
  bool built = true;
  // Building an index page reads the chain and changes none of its records.
  ForEachRecord(*store, [&](const CellRecord& record) {
    const uint32_t page = record.Row() / kRowsPerPage;
    // Only a page that differs from the previous record's page is built, so the records of one
    // page in a row are indexed once.
    if (page == lastPage)
      return true;
    lastPage = page;
    built = store->BuildPageIndex(page, &cursor);
    return built;
  });
  return built;
}
