/*
 * Keeps block pointers as a gap buffer mirroring a chain; Build lists the chain, Linked and
 * Unlinked move the gap to each change and leave the hint there, and a block not found or a failed
 * growth leaves the directory unbuilt until the next Build.
 */
#include "core/cells/block_directory.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/cells/block_store.h"

uint64_t BlockDirectory::entriesMoved_ = 0;

BlockDirectory::~BlockDirectory() { std::free(blocks_); }

// The entries after the gap move to the end of the grown list, so the gap
// takes the new room.
bool BlockDirectory::Grow() {
  // Starts at 64 entries and doubles; the next check catches a doubling that wraps the 32-bit
  // capacity.
  const uint32_t grown = capacity_ ? capacity_ * 2 : 64;
  if (grown <= capacity_)
    return false;
  void* moved = std::realloc(blocks_, size_t(grown) * sizeof *blocks_);
  if (!moved)
    return false;
  blocks_ = static_cast<CellBlock**>(moved);
  const uint32_t after = count_ - gapStart_;
  // After realloc the tail still sits at the old end; moving it to the new end widens the gap.
  // With capacity 64, count 64 and the gap at 10, 54 entries move from slots 10..63 to 74..127.
  std::memmove(blocks_ + grown - after, blocks_ + capacity_ - after, size_t(after) * sizeof *blocks_);
  entriesMoved_ += after;
  capacity_ = grown;
  return true;
}

bool BlockDirectory::Build(CellBlock* first, uint32_t blockCount) {
  built_ = false;
  count_ = 0;
  gapStart_ = 0;
  hint_ = 0;
  while (capacity_ < blockCount)
    if (!Grow())
      return false;
  for (CellBlock* block = first; block; block = block->next) {
    if (count_ == capacity_ && !Grow())
      return false;
    blocks_[count_++] = block;
    // Each entry lands before the gap, so a finished build leaves the gap at the end.
    gapStart_ = count_;
  }
  built_ = true;
  return true;
}

void BlockDirectory::MoveGapTo(uint32_t at) {
  const uint32_t gap = capacity_ - count_;
  if (at < gapStart_) {
    std::memmove(blocks_ + at + gap, blocks_ + at, size_t(gapStart_ - at) * sizeof *blocks_);
    entriesMoved_ += gapStart_ - at;
  } else if (at > gapStart_) {
    std::memmove(blocks_ + gapStart_, blocks_ + gapStart_ + gap, size_t(at - gapStart_) * sizeof *blocks_);
    entriesMoved_ += at - gapStart_;
  }
  gapStart_ = at;
}

uint32_t BlockDirectory::IndexOf(const CellBlock* block) const {
  // Splits and deletions happen where the last search led, or at the end.
  for (uint32_t near : {hint_, hint_ + 1, hint_ - 1, count_ - 1})
    if (near < count_ && At(near) == block)
      return near;
  for (uint32_t i = 0; i < count_; ++i)
    if (At(i) == block)
      return i;
  return count_;
}

void BlockDirectory::Linked(CellBlock* block, const CellBlock* after) {
  if (!built_)
    return;
  uint32_t at = 0;
  if (after) {
    at = IndexOf(after);
    // An unlisted block means the list no longer mirrors the chain, so it is dropped.
    if (at == count_) {
      built_ = false;
      return;
    }
    ++at;
  }
  if (count_ == capacity_ && !Grow()) {
    built_ = false;
    return;
  }
  MoveGapTo(at);
  blocks_[gapStart_++] = block;
  ++count_;
  hint_ = at;
}

void BlockDirectory::Unlinked(const CellBlock* block) {
  if (!built_)
    return;
  const uint32_t at = IndexOf(block);
  if (at == count_) {
    built_ = false;
    return;
  }
  // The entry becomes the gap's last slot before it.
  MoveGapTo(at + 1);
  --gapStart_;
  --count_;
  // Points the hint at the entry before the removed one, or at 0.
  hint_ = at ? at - 1 : 0;
}

bool BlockDirectory::Matches(const CellBlock* first) const {
  uint32_t i = 0;
  for (const CellBlock* block = first; block; block = block->next, ++i)
    if (i >= count_ || At(i) != block)
      return false;
  // Also false when the list holds more entries than the chain has blocks.
  return i == count_;
}
