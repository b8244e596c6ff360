/*
 * Stores records of one fixed size in a doubly linked chain of pages, each page charged as one
 * page of the bulk budget, with pages taken off the chain kept in a singly linked spare pool for
 * reuse. Appends fill the page last written and take a fresh page from the pool, or else from the
 * budget, when the next record does not fit. Truncate and Clear(true) push pages onto the pool,
 * while Free gives every page back. Reads turn an index into a page and an offset, through a page
 * table that BuildPageTable fills or else by walking the chain. Every append marks that table
 * stale.
 */
#include "core/cells/paged_array.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/base/bulk_memory.h"

namespace {

PagedArrayAllocationGate allocationGate = nullptr;

void* AllocatePagedArrayMemory(size_t bytes) {
  // A gate that returns false makes the allocation fail just as a failed malloc would, with null.
  if (allocationGate && !allocationGate(bytes)) return nullptr;
  return std::malloc(bytes);
}

// A page is one page of the bulk budget; the table of pages is not counted.
PagedArrayPage* AllocatePage() {
  // The page is charged before memory is taken, and the charge is undone if malloc fails, so the
  // budget counts no page that does not exist.
  if (!ChargeBulkPages(1)) return nullptr;
  void* page = AllocatePagedArrayMemory(sizeof(PagedArrayPage));
  if (!page) ReleaseBulkPages(1);
  return static_cast<PagedArrayPage*>(page);
}

void FreePage(PagedArrayPage* page) {
  std::free(page);
  ReleaseBulkPages(1);
}

void ClearPageHeader(PagedArrayPage* page) {
  page->next = nullptr;
  page->previous = nullptr;
  page->used = 0;
}

}  // namespace

void SetPagedArrayAllocationGateForTesting(PagedArrayAllocationGate gate) {
  allocationGate = gate;
}

// perPage_ is zero for a record size of 0 or one larger than a page's payload; reads and appends
// then fail.
PagedArray::PagedArray(uint16_t recordSize)
    : recordSize_(recordSize),
      perPage_(recordSize >= 1 && recordSize <= PagedArrayPage::kPayload
                   ? static_cast<uint32_t>(PagedArrayPage::kPayload / recordSize)
                   : 0) {}

PagedArray::~PagedArray() { Free(); }

const uint8_t* PagedArray::Locate(uint32_t i) const {
  if (i >= elementCount_ || perPage_ == 0) return nullptr;
  // With perPage_ at 100, index 250 is record 50 of page 2, at byte offset 50 * recordSize_.
  const uint32_t pageIndex = i / perPage_;
  const size_t offset = static_cast<size_t>(i % perPage_) * recordSize_;
  if (tableValid_) return pageTable_[pageIndex] + offset;
  const PagedArrayPage* page = firstPage_;
  for (uint32_t hop = 0; page && hop < pageIndex; ++hop) page = page->next;
  // A missing page or an offset past the page's used bytes yields null rather than stale bytes.
  if (!page || offset + recordSize_ > page->used) return nullptr;
  return page->payload + offset;
}

uint8_t* PagedArray::At(uint32_t i) { return const_cast<uint8_t*>(Locate(i)); }

const uint8_t* PagedArray::At(uint32_t i) const { return Locate(i); }

PagedArrayPage* PagedArray::TakePage() {
  PagedArrayPage* page = sparePool_;
  if (page) {
    sparePool_ = page->next;
    --poolCount_;
  } else {
    page = AllocatePage();
    if (!page) return nullptr;
  }
  // A pooled page still carries its old links and count, so its header is reset before it joins
  // the chain.
  ClearPageHeader(page);
  ++pageCount_;
  return page;
}

PagedArrayPage* PagedArray::PageForAppend() {
  if (perPage_ == 0) return nullptr;
  if (!firstPage_) {
    PagedArrayPage* page = TakePage();
    if (!page) return nullptr;
    firstPage_ = page;
  }
  // The search starts at the last page appended to and stops at the chain's tail or at the first
  // empty page. A new page is spliced in after it when the next record would not fit there.
  PagedArrayPage* page = lastPage_ ? lastPage_ : firstPage_;
  while (page->next && page->used != 0) page = page->next;
  if (page->used + recordSize_ > PagedArrayPage::kPayload) {
    PagedArrayPage* fresh = TakePage();
    if (!fresh) return nullptr;
    fresh->previous = page;
    fresh->next = page->next;
    if (page->next) page->next->previous = fresh;
    page->next = fresh;
    page = fresh;
  }
  return page;
}

bool PagedArray::Append(const void* record) {
  PagedArrayPage* page = PageForAppend();
  if (!page) return false;
  std::memcpy(page->payload + page->used, record, recordSize_);
  page->used = static_cast<uint16_t>(page->used + recordSize_);
  ++elementCount_;
  lastPage_ = page;
  tableValid_ = 0;
  return true;
}

bool PagedArray::AppendZeroed(uint32_t count) {
  while (count != 0) {
    PagedArrayPage* page = PageForAppend();
    if (!page) return false;
    // room counts whole records: with 8-byte records and 40 bytes left, room is 5.
    const uint32_t room = (PagedArrayPage::kPayload - page->used) / recordSize_;
    const uint32_t filled = room < count ? room : count;
    std::memset(page->payload + page->used, 0, size_t(filled) * recordSize_);
    page->used = static_cast<uint16_t>(page->used + filled * recordSize_);
    elementCount_ += filled;
    lastPage_ = page;
    tableValid_ = 0;
    count -= filled;
  }
  return true;
}

bool PagedArray::BuildPageTable() {
  if (tableValid_) return true;
  // The old table is freed before a larger one is allocated. On failure no table is left and the
  // method returns false, and Locate keeps walking the chain.
  if (tableCapacity_ < pageCount_) {
    std::free(pageTable_);
    pageTable_ = nullptr;
    tableCapacity_ = 0;
    void* table = AllocatePagedArrayMemory(static_cast<size_t>(pageCount_) * sizeof(uint8_t*));
    if (!table) return false;
    pageTable_ = static_cast<uint8_t**>(table);
    tableCapacity_ = pageCount_;
  }
  uint32_t n = 0;
  for (PagedArrayPage* page = firstPage_; page && n < tableCapacity_; page = page->next) {
    pageTable_[n++] = page->payload;
  }
  tableValid_ = 1;
  return true;
}

void PagedArray::Clear(bool keepPages) {
  PagedArrayPage* page = firstPage_;
  while (page) {
    PagedArrayPage* next = page->next;
    // Pooled pages are linked through next only. Their other header fields are reset when TakePage
    // reuses them.
    if (keepPages) {
      page->next = sparePool_;
      sparePool_ = page;
      ++poolCount_;
    } else {
      FreePage(page);
    }
    page = next;
  }
  firstPage_ = nullptr;
  lastPage_ = nullptr;
  pageCount_ = 0;
  elementCount_ = 0;
  tableValid_ = 0;
}

void PagedArray::Truncate(uint32_t count) {
  if (count >= elementCount_) return;
  if (count == 0) {
    Clear(true);
    return;
  }
  // This is a ceiling division: 250 records at 100 per page keep 3 pages, and the last of them
  // holds 50.
  const uint32_t keptPages = (count + perPage_ - 1) / perPage_;
  PagedArrayPage* last = firstPage_;
  for (uint32_t i = 1; i < keptPages; ++i) last = last->next;
  last->used = static_cast<uint16_t>((count - (keptPages - 1) * perPage_) * recordSize_);
  PagedArrayPage* page = last->next;
  last->next = nullptr;
  while (page) {
    PagedArrayPage* next = page->next;
    page->next = sparePool_;
    sparePool_ = page;
    ++poolCount_;
    --pageCount_;
    page = next;
  }
  lastPage_ = last;
  elementCount_ = count;
}

void PagedArray::Free() {
  Clear(false);
  // Pooled pages are freed too, which releases each page's charge on the budget.
  while (sparePool_) {
    PagedArrayPage* next = sparePool_->next;
    FreePage(sparePool_);
    sparePool_ = next;
  }
  poolCount_ = 0;
  std::free(pageTable_);
  pageTable_ = nullptr;
  tableCapacity_ = 0;
}

bool PagedArray::CheckInvariants() const {
  // An array that cannot hold records must have no pages and no elements.
  if (perPage_ == 0) return !firstPage_ && elementCount_ == 0;
  uint32_t pages = 0;
  uint64_t records = 0;
  const PagedArrayPage* previous = nullptr;
  for (const PagedArrayPage* page = firstPage_; page; page = page->next) {
    if (page->previous != previous) return false;
    if (page->used > PagedArrayPage::kPayload || page->used % recordSize_ != 0) return false;
    // Only the last page may have room left, so that index arithmetic holds.
    if (page->next && page->used != perPage_ * recordSize_) return false;
    if (tableValid_ && (pages >= tableCapacity_ || pageTable_[pages] != page->payload)) {
      return false;
    }
    records += page->used / recordSize_;
    previous = page;
    ++pages;
  }
  if (pages != pageCount_ || records != elementCount_) return false;
  // lastPage_ is the chain's tail whenever there are records, and null when there are none.
  if (lastPage_ != (elementCount_ ? previous : nullptr)) return false;
  uint32_t spare = 0;
  for (const PagedArrayPage* page = sparePool_; page; page = page->next) ++spare;
  return spare == poolCount_;
}

bool PagedArray::SwapContents(PagedArray& other) {
  // The swap is refused when record sizes differ, because recordSize_ and perPage_ stay with each
  // object. Both arrays are then left unchanged.
  if (recordSize_ != other.recordSize_) return false;
  std::swap(firstPage_, other.firstPage_);
  std::swap(sparePool_, other.sparePool_);
  std::swap(lastPage_, other.lastPage_);
  std::swap(pageTable_, other.pageTable_);
  std::swap(tableCapacity_, other.tableCapacity_);
  std::swap(tableValid_, other.tableValid_);
  std::swap(pageCount_, other.pageCount_);
  std::swap(poolCount_, other.poolCount_);
  std::swap(elementCount_, other.elementCount_);
  return true;
}
