#include "core/cells/block_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/cells/cell_store.h"
#include "test_random.h"
#include "test_seed.h"

namespace {

// A chain of blocks linked and unlinked as a store does, with the directory
// told of every change and compared with the chain after each.
class Chain {
 public:
  explicit Chain(uint32_t blocks) {
    for (uint32_t i = 0; i < blocks; ++i) Link(NewBlock(), order_.empty() ? nullptr : order_.back());
  }
  void Build() { ASSERT_TRUE(directory_.Build(First(), uint32_t(order_.size()))); }

  CellBlock* NewBlock() {
    pool_.push_back(std::make_unique<CellBlock>());
    return pool_.back().get();
  }
  // Links block after `after` (null: first), in the chain and the directory.
  void Link(CellBlock* block, CellBlock* after) {
    const auto at = after ? std::find(order_.begin(), order_.end(), after) + 1 : order_.begin();
    block->previous = after;
    block->next = at == order_.end() ? nullptr : *at;
    if (block->next) block->next->previous = block;
    if (after) after->next = block;
    order_.insert(at, block);
    directory_.Linked(block, after);
  }
  void Unlink(CellBlock* block) {
    if (block->previous) block->previous->next = block->next;
    if (block->next) block->next->previous = block->previous;
    order_.erase(std::find(order_.begin(), order_.end(), block));
    directory_.Unlinked(block);
  }

  CellBlock* First() const { return order_.empty() ? nullptr : order_.front(); }
  const std::vector<CellBlock*>& Order() const { return order_; }
  BlockDirectory& Directory() { return directory_; }

 private:
  std::vector<std::unique_ptr<CellBlock>> pool_;
  std::vector<CellBlock*> order_;
  BlockDirectory directory_;
};

// Random links and unlinks, near the last change and anywhere, through the
// directory's growth: it keeps matching the chain, and a search finds the
// last block of every leading run.
TEST(BlockDirectory, FollowsRandomLinksAndUnlinks) {
  const uint32_t seed = TestSeed(20261212);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  Chain chain(20);
  chain.Build();
  uint32_t last = 0;
  for (int step = 0; step < 3000; ++step) {
    const auto& order = chain.Order();
    const uint32_t count = uint32_t(order.size());
    const uint32_t at =
        rng.OneIn(3) ? rng.Below(count ? count : 1) : std::min(last + rng.Below(3), count ? count - 1 : 0);
    if (count < 2 || (rng.Below(5) < 3 && count < 400)) {
      chain.Link(chain.NewBlock(), count == 0 || rng.OneIn(20) ? nullptr : order[at]);
    } else {
      chain.Unlink(order[at]);
    }
    last = at;
    ASSERT_TRUE(chain.Directory().Built()) << step;
    ASSERT_TRUE(chain.Directory().Matches(chain.First())) << step;
    if (chain.Order().empty()) continue;
    const uint32_t run = rng.Below(uint32_t(chain.Order().size()));
    const CellBlock* found = chain.Directory().LastBlockWhere([&](const CellBlock* block) {
      return uint32_t(std::find(chain.Order().begin(), chain.Order().end(), block) - chain.Order().begin()) <= run;
    });
    ASSERT_EQ(found, chain.Order()[run]) << step;
  }
}

// A pass along the chain, unlinking every block from the head or linking a
// block after each one, moves each entry a bounded number of times, not the
// whole tail at every change.
TEST(BlockDirectory, PassesAlongTheChainMoveEachEntryAboutOnce) {
  constexpr uint32_t kBlocks = 4000;
  Chain chain(kBlocks);
  chain.Build();
  uint64_t before = BlockDirectory::EntriesMoved();
  for (uint32_t i = 0; i < kBlocks; i += 2) chain.Link(chain.NewBlock(), chain.Order()[i]);
  EXPECT_LE(BlockDirectory::EntriesMoved() - before, 3u * kBlocks);
  before = BlockDirectory::EntriesMoved();
  while (!chain.Order().empty()) chain.Unlink(chain.Order().front());
  EXPECT_LE(BlockDirectory::EntriesMoved() - before, 3u * kBlocks);
  EXPECT_TRUE(chain.Directory().Matches(nullptr));
}

std::vector<uint8_t> TextCell(uint32_t row, uint16_t column, size_t length) {
  std::vector<uint8_t> bytes(kTextCellHeadSize + length);
  const std::string text(length, 't');
  BuildTextCell(bytes.data(), bytes.size(), row, column, text.data(), uint16_t(length));
  return bytes;
}

// A client's heavy pattern on a store whose directory is built: texts put
// between those of a long column split every block of it, and the column
// is then deleted block by block. The directory follows both passes with a
// bounded number of moves per block. (The column is kept short enough that
// the split blocks' free bytes never start a compaction, which rewrites the
// whole chain.)
TEST(BlockDirectory, AColumnSplitAndDeletedBlockByBlockCostsMovesInProportion) {
  constexpr uint32_t kRows = 3200;
  constexpr uint16_t kColumnD = 3;
  constexpr uint16_t kColumnE = 4;
  CellStore store;
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  for (uint32_t row = 0; row < kRows; ++row)
    ASSERT_TRUE(store.InsertCell(AsCellRecord(TextCell(row, kColumnD, 500).data()), &cursor));
  const uint32_t columnBlocks = store.BlockCount();
  ASSERT_GE(columnBlocks, kRows / 16);
  // A lookup without a cursor builds the directory; the first pass moves
  // its entries, so a pass that kept none would count nothing.
  ASSERT_NE(store.GetCell(kRows / 2, kColumnD), nullptr);

  uint64_t before = BlockDirectory::EntriesMoved();
  CellCursor fill;
  fill.flags = kCursorAfterRecord;
  for (uint32_t row = 0; row < kRows; ++row)
    ASSERT_TRUE(store.InsertCell(AsCellRecord(TextCell(row, kColumnE, 100).data()), &fill));
  const uint64_t splitMoves = BlockDirectory::EntriesMoved() - before;
  const uint32_t splitBlocks = store.BlockCount();
  EXPECT_GT(splitBlocks, columnBlocks + columnBlocks / 2);
  EXPECT_GT(splitMoves, 0u);
  EXPECT_LE(splitMoves, 4u * splitBlocks);
  ASSERT_TRUE(store.CheckInvariants());

  ASSERT_NE(store.GetCell(kRows / 2, kColumnD), nullptr);
  before = BlockDirectory::EntriesMoved();
  store.DeleteRange(kColumnD, kColumnE, 0, kMaxRow, nullptr, false);
  const uint64_t deleteMoves = BlockDirectory::EntriesMoved() - before;
  EXPECT_EQ(store.BlockCount(), 0u);
  EXPECT_GE(deleteMoves, splitBlocks / 2);
  EXPECT_LE(deleteMoves, 4u * splitBlocks);
  ASSERT_TRUE(store.CheckInvariants());
}

}  // namespace
