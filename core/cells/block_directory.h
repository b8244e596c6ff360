#ifndef TALVERO_CORE_BLOCK_DIRECTORY_H
#define TALVERO_CORE_BLOCK_DIRECTORY_H

// The blocks of a chain in chain order, so that a search reaches the block of
// any row by bisection instead of stepping along the chain from its head.
// It holds only block pointers: the keys are read from each block's first
// record when searching, so renumbering rows or columns, or records moving
// within and between blocks, leave it valid; only linking and unlinking
// blocks change it. It is an accelerator: built when first asked for, kept
// up to date while built, and dropped (to be built again later) when the
// chain is replaced wholesale or when it cannot grow. Its memory comes
// straight from the heap, outside the store-page allocator, so that a
// failure here never changes what a store operation reports.
//
// The list keeps its spare room as a gap where it was last changed, so that
// a pass linking or unlinking blocks one after another along the chain (a
// column deleted, cells put between those of a full column, a compaction)
// moves each entry about once instead of the whole tail at every block: a
// change costs the distance from the one before it.

#include <cstdint>

struct CellBlock;

class BlockDirectory {
 public:
  // Chains shorter than this are walked: a bisection would gain nothing.
  static constexpr uint32_t kMinBlocks = 8;

  BlockDirectory() = default;
  ~BlockDirectory();
  BlockDirectory(const BlockDirectory&) = delete;
  BlockDirectory& operator=(const BlockDirectory&) = delete;

  bool Built() const { return built_; }
  // Lists the chain from first; false (not built) when memory runs out.
  bool Build(CellBlock* first, uint32_t blockCount);
  // Forgets the chain; the memory is kept for the next build.
  void Drop() { built_ = false; }

  // Keeps a built directory in step with the chain: block was linked right
  // after `after` (null: as the first block), or taken out of the chain.
  void Linked(CellBlock* block, const CellBlock* after);
  void Unlinked(const CellBlock* block);

  // The last block whose first record satisfies atOrBefore, which must hold
  // for a leading run of the chain's blocks and for no block after it; the
  // first block when it holds for none. Only while built.
  template <class AtOrBefore>
  CellBlock* LastBlockWhere(AtOrBefore atOrBefore) const {
    // Walks in row order usually stay in the block found last time.
    if (hint_ < count_ && atOrBefore(At(hint_)) && (hint_ + 1 == count_ || !atOrBefore(At(hint_ + 1))))
      return At(hint_);
    uint32_t low = 0;  // entries 0 .. low - 1 satisfy it
    uint32_t high = count_;
    while (low < high) {
      const uint32_t middle = low + (high - low) / 2;
      if (atOrBefore(At(middle)))
        low = middle + 1;
      else
        high = middle;
    }
    hint_ = low ? low - 1 : 0;
    return count_ ? At(hint_) : nullptr;
  }

  // Its blocks match the chain from first exactly; for invariant checkers.
  bool Matches(const CellBlock* first) const;

  // Entries moved to make room or close up, over every directory of the
  // process: what a run of links and unlinks costs, for tests.
  static uint64_t EntriesMoved() { return entriesMoved_; }

 private:
  // Entry i of the list, counted across the gap.
  CellBlock* At(uint32_t i) const { return blocks_[i < gapStart_ ? i : i + (capacity_ - count_)]; }
  // Position of block, or count_ when it is not listed.
  uint32_t IndexOf(const CellBlock* block) const;
  // Makes entries 0 .. at - 1 the ones before the gap.
  void MoveGapTo(uint32_t at);
  bool Grow();

  // Entries 0 .. gapStart_ - 1, then capacity_ - count_ unused slots, then
  // the rest.
  CellBlock** blocks_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  uint32_t gapStart_ = 0;
  bool built_ = false;
  mutable uint32_t hint_ = 0;
  static uint64_t entriesMoved_;
};

#endif
