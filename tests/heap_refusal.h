#ifndef TALVERO_TESTS_HEAP_REFUSAL_H
#define TALVERO_TESTS_HEAP_REFUSAL_H

// The heap running dry once a number of allocations has been granted, for as
// long as a HeapRefusal lives: the global operator new throws std::bad_alloc
// (and its nothrow form gives null), and the stores' blocks, the paged
// arrays' pages, tree items, containers, and the scratch lists and matrices
// of one call are refused. Nothing a test asserts may run while one lives:
// gtest allocates as it reports.
//
// This header replaces the program's operator new: one file of a test
// program includes it, and no other.

#include <cstddef>
#include <cstdlib>
#include <new>

#include "core/base/heap_list.h"
#include "core/cells/block_store.h"
#include "core/cells/paged_array.h"
#include "core/model/container_record.h"
#include "core/model/tree_item.h"

class HeapRefusal {
 public:
  explicit HeapRefusal(int granted) {
    left_ = granted;
    refused_ = 0;
    SetStorePageAllocatorForTesting(GrantedBlock);
    SetPagedArrayAllocationGateForTesting(Gate);
    SetTreeItemAllocationGateForTesting(Gate);
    SetContainerAllocationGateForTesting(Gate);
    SetScratchAllocationGateForTesting(Gate);
  }
  ~HeapRefusal() {
    SetStorePageAllocatorForTesting(nullptr);
    SetPagedArrayAllocationGateForTesting(nullptr);
    SetTreeItemAllocationGateForTesting(nullptr);
    SetContainerAllocationGateForTesting(nullptr);
    SetScratchAllocationGateForTesting(nullptr);
    left_ = -1;
  }
  HeapRefusal(const HeapRefusal&) = delete;
  HeapRefusal& operator=(const HeapRefusal&) = delete;

  // The allocations refused since the last HeapRefusal began.
  static int Refused() { return refused_; }

  // False once the granted allocations are used up; true while none lives.
  static bool Grant() {
    if (left_ < 0) return true;
    if (left_ == 0) {
      ++refused_;
      return false;
    }
    --left_;
    return true;
  }

 private:
  static void* GrantedBlock(size_t bytes) { return Grant() ? std::malloc(bytes) : nullptr; }
  static bool Gate(size_t) { return Grant(); }

  static inline int left_ = -1;
  static inline int refused_ = 0;
};

// Every plain form is replaced, so that new and delete meet the same heap
// whatever a sanitizer puts under the forms left alone. Not inlined: a
// caller that saw std::free under a delete of what new gave would take it
// for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return HeapRefusal::Grant() ? std::malloc(bytes != 0 ? bytes : 1) : nullptr;
}

[[gnu::noinline]] void* operator new(std::size_t bytes) {
  void* taken = operator new(bytes, std::nothrow);
  if (!taken) throw std::bad_alloc();
  return taken;
}

[[gnu::noinline]] void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return operator new(bytes, std::nothrow);
}

[[gnu::noinline]] void* operator new[](std::size_t bytes) { return operator new(bytes); }

[[gnu::noinline]] void operator delete(void* taken) noexcept { std::free(taken); }
[[gnu::noinline]] void operator delete(void* taken, std::size_t) noexcept { std::free(taken); }
[[gnu::noinline]] void operator delete(void* taken, const std::nothrow_t&) noexcept { std::free(taken); }
[[gnu::noinline]] void operator delete[](void* taken) noexcept { std::free(taken); }
[[gnu::noinline]] void operator delete[](void* taken, std::size_t) noexcept { std::free(taken); }
[[gnu::noinline]] void operator delete[](void* taken, const std::nothrow_t&) noexcept { std::free(taken); }

#endif
