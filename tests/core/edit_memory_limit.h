#ifndef TALVERO_TESTS_CORE_EDIT_MEMORY_LIMIT_H
#define TALVERO_TESTS_CORE_EDIT_MEMORY_LIMIT_H

// The memory an edit runs in, for as long as an EditMemoryLimit lives: the
// bulk budget lowered to the pages charged now and a number more, and/or a
// heap that runs dry once a number of allocations has been granted (the
// stores' blocks, the paged arrays' pages, tree items, containers and the
// scratch lists of one call). It counts what it granted and refused, and the
// bulk pages charged since it began, so that a test can say what a refusal
// took. The global operator new is left alone (tests/heap_refusal.h
// replaces it where a program wants that too); only one limit, of this kind
// or of AllocationLimit's, may live at a time.

#include <cstdint>
#include <cstdlib>

#include "core/base/bulk_memory.h"
#include "core/base/heap_list.h"
#include "core/cells/block_store.h"
#include "core/cells/paged_array.h"
#include "core/model/container_record.h"
#include "core/model/tree_item.h"

class EditMemoryLimit {
 public:
  static constexpr int64_t kNoBudget = -1;
  static constexpr int64_t kNoHeapLimit = -1;

  // morePages: the budget's pages beyond those charged now (kNoBudget
  // leaves the budget alone); granted: the allocations the heap grants
  // before it runs dry (kNoHeapLimit: all).
  EditMemoryLimit(int64_t morePages, int64_t granted) : chargedAtStart_(BulkPagesCharged()) {
    if (morePages != kNoBudget) SetBulkBudgetForTesting(uint32_t(chargedAtStart_ + uint64_t(morePages)));
    budgetLowered_ = morePages != kNoBudget;
    left_ = granted;
    granted_ = refused_ = blocks_ = pages_ = 0;
    // The gates count what they grant also when the heap has no limit.
    SetStorePageAllocatorForTesting(GrantedBlock);
    SetPagedArrayAllocationGateForTesting(GrantedPage);
    SetTreeItemAllocationGateForTesting(Gate);
    SetContainerAllocationGateForTesting(Gate);
    SetScratchAllocationGateForTesting(Gate);
    lifted_ = false;
  }
  ~EditMemoryLimit() { Lift(); }
  EditMemoryLimit(const EditMemoryLimit&) = delete;
  EditMemoryLimit& operator=(const EditMemoryLimit&) = delete;

  // Ends the limit before the object does (a second call does nothing).
  void Lift() {
    if (budgetLowered_) SetBulkBudgetForTesting(kBulkBudgetPages);
    budgetLowered_ = false;
    if (!lifted_) {
      SetStorePageAllocatorForTesting(nullptr);
      SetPagedArrayAllocationGateForTesting(nullptr);
      SetTreeItemAllocationGateForTesting(nullptr);
      SetContainerAllocationGateForTesting(nullptr);
      SetScratchAllocationGateForTesting(nullptr);
    }
    lifted_ = true;
    left_ = kNoHeapLimit;
  }

  // A new count of allocations for the heap from now on (kNoHeapLimit: all).
  static void GrantMore(int64_t granted) { left_ = granted; }

  // Since the limit began: allocations granted and refused, the store
  // blocks and the paged arrays' pages among those granted, and the bulk
  // pages charged (negative when more were given back).
  static int64_t Granted() { return granted_; }
  static int64_t Refused() { return refused_; }
  static int64_t BlocksGranted() { return blocks_; }
  static int64_t PagesGranted() { return pages_; }
  int64_t PagesTaken() const { return int64_t(BulkPagesCharged()) - int64_t(chargedAtStart_); }

 private:
  static bool Grant() {
    if (left_ == kNoHeapLimit) {
      ++granted_;
      return true;
    }
    if (left_ == 0) {
      ++refused_;
      return false;
    }
    --left_;
    ++granted_;
    return true;
  }
  static void* GrantedBlock(size_t bytes) {
    if (!Grant()) return nullptr;
    ++blocks_;
    return std::malloc(bytes);
  }
  static bool GrantedPage(size_t) {
    if (!Grant()) return false;
    ++pages_;
    return true;
  }
  static bool Gate(size_t) { return Grant(); }

  uint32_t chargedAtStart_;
  bool budgetLowered_ = false;
  bool lifted_ = false;
  static inline int64_t left_ = kNoHeapLimit;
  static inline int64_t granted_ = 0;
  static inline int64_t refused_ = 0;
  static inline int64_t blocks_ = 0;
  static inline int64_t pages_ = 0;
};

#endif
