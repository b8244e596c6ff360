// The bulk budget: every block, index page and paged array's page charges
// one page of it while it lives, whatever it takes in this build, so that
// both builds run out at the same point; a store at the budget refuses what
// it cannot take and keeps what it held.

#include "core/base/bulk_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/cells/cell_store.h"
#include "core/cells/paged_array.h"
#include "tests/core/allocation_limit.h"
#include "tests/core/bulk_budget_limit.h"
#include "test_random.h"
#include "test_seed.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Model = std::map<std::pair<uint32_t, uint16_t>, Bytes>;

Bytes TextCell(uint32_t row, uint16_t column, size_t length) {
  Bytes bytes(kTextCellHeadSize + length);
  const std::string text(length, char('a' + (row + column) % 26));
  BuildTextCell(bytes.data(), bytes.size(), row, column, text.data(), uint16_t(length), 0);
  return bytes;
}

::testing::AssertionResult MatchesModel(const CellStore& store, const Model& model) {
  char problem[160];
  if (!store.CheckInvariants(problem, sizeof problem)) return ::testing::AssertionFailure() << problem;
  auto expected = model.begin();
  CellCursor walk = store.StartRangeWalk(0);
  uint32_t size = 0;
  while (const CellRecord* record = walk.Next(&size)) {
    if (expected == model.end() || Bytes(record->Bytes(), record->Bytes() + size) != expected->second)
      return ::testing::AssertionFailure() << "differs at row " << record->Row() << " column " << record->Column();
    ++expected;
  }
  if (expected != model.end())
    return ::testing::AssertionFailure() << "cells missing from row " << expected->first.first;
  return ::testing::AssertionSuccess();
}

// The default budget is 1.5 GiB of 8192-byte pages, and it is the budget
// in effect wherever no test lowered it: what is charged and what is left
// make it up, and a lowered budget goes back to it. First in this program,
// before any test lowers the budget, so that it sees the budget the
// process starts with.
TEST(BulkMemory, TheDefaultBudgetIsAGibibyteAndAHalf) {
  EXPECT_EQ(kBulkBudgetPages, 196608u);
  EXPECT_EQ(uint64_t(kBulkBudgetPages) * kBulkPageBytes, uint64_t(3) << 29);
  EXPECT_EQ(BulkPagesCharged() + BulkPagesLeft(), kBulkBudgetPages);
  const uint32_t left = BulkPagesLeft();
  EXPECT_FALSE(ChargeBulkPages(left + 1));
  ASSERT_TRUE(ChargeBulkPages(left));
  EXPECT_EQ(BulkPagesLeft(), 0u);
  ReleaseBulkPages(left);
  {
    BulkBudgetLimit limit(5);
    EXPECT_EQ(BulkPagesLeft(), 5u);
  }
  EXPECT_EQ(BulkPagesCharged() + BulkPagesLeft(), kBulkBudgetPages);
}

TEST(BulkMemory, ChargesOnlyWhatTheBudgetHasLeft) {
  BulkBudgetLimit limit(10);
  const uint32_t before = BulkPagesCharged();
  EXPECT_EQ(BulkPagesLeft(), 10u);
  EXPECT_TRUE(ChargeBulkPages(4));
  EXPECT_FALSE(ChargeBulkPages(7));
  EXPECT_EQ(BulkPagesLeft(), 6u);
  EXPECT_TRUE(ChargeBulkPages(6));
  EXPECT_FALSE(ChargeBulkPages(1));
  ReleaseBulkPages(10);
  EXPECT_EQ(BulkPagesCharged(), before);
}

// A block is 8200 bytes in a 64-bit build and an index page 16384, yet each
// counts as the 8192 bytes of the 32-bit build, as do the table of index
// pages and a paged array's page; all go back with their store.
TEST(BulkMemory, EachBlockAndPageCountsOnePageUntilFreed) {
  const uint32_t before = BulkPagesCharged();
  {
    CellStore cells;
    PagedArray16 points;
    CellCursor cursor;
    cursor.flags = kCursorAfterRecord;
    for (uint32_t row = 0; row < 3000; ++row) {
      const Bytes cell = TextCell(row, 1, 200);
      ASSERT_TRUE(cells.InsertCell(AsCellRecord(cell.data()), &cursor));
    }
    for (uint32_t page = 0; page < 3; ++page) ASSERT_TRUE(cells.BuildPageIndex(page, nullptr));
    cells.DeleteRange(0, 10, 100, 900, nullptr, false);
    ASSERT_GT(cells.PoolCount(), 0u);
    const uint8_t point[16] = {};
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(points.Append(point));
    ASSERT_EQ(points.PageCount(), 4u);
    cells.ClearPageIndex(false);  // the pages stay allocated
    EXPECT_EQ(BulkPagesCharged() - before, cells.BlockCount() + cells.PoolCount() + 1 + 3 + points.PageCount());
  }
  EXPECT_EQ(BulkPagesCharged(), before);
}

// Random inserts, deletions, clears, compactions and appends under a small
// budget: every page charged is a block or a page the store or the array
// holds, the budget is never passed, and an insert the budget refuses
// leaves the store as it was.
TEST(BulkMemory, AStoreAtTheBudgetRefusesWhatItCannotTakeAndKeepsItsCells) {
  const uint32_t seed = TestSeed(20260214);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  const uint32_t before = BulkPagesCharged();
  uint32_t refused = 0;
  {
    BulkBudgetLimit limit(40);
    CellStore store;
    PagedArray32 pages;
    Model model;
    for (int step = 0; step < 6000; ++step) {
      const uint32_t action = rng.Below(100);
      if (action < 80) {
        const uint32_t row = rng.Below(5000);
        const uint16_t column = uint16_t(rng.Below(8));
        const Bytes cell = TextCell(row, column, rng.OneIn(4) ? 800 + rng.Below(1500) : 1 + rng.Below(60));
        if (store.InsertCell(AsCellRecord(cell.data()), nullptr)) {
          model[{row, column}] = cell;
        } else {
          ++refused;
          ASSERT_EQ(store.LastError(), kCellStoreOutOfMemory);
          ASSERT_TRUE(MatchesModel(store, model)) << "step " << step;
        }
      } else if (action < 84) {
        const uint32_t first = rng.Below(5000);
        const uint32_t last = first + rng.Below(rng.OneIn(10) ? 2000 : 40);
        store.DeleteRange(0, 7, first, last, nullptr, rng.OneIn(2));
        model.erase(model.lower_bound({first, 0}), model.lower_bound({last + 1, 0}));
      } else if (action < 86) {
        store.Compact(rng.OneIn(2));
      } else if (action < 88) {
        store.FreePool();
      } else if (action < 98) {
        const uint8_t record[32] = {};
        pages.Append(record);
      } else {
        pages.Clear(rng.OneIn(2));
      }
      ASSERT_LE(BulkPagesCharged() - before, 40u);
      ASSERT_EQ(BulkPagesCharged() - before,
                store.BlockCount() + store.PoolCount() + pages.PageCount() + pages.PoolCount())
          << "step " << step;
    }
    ASSERT_TRUE(MatchesModel(store, model));
  }
  EXPECT_GT(refused, 100u);
  EXPECT_EQ(BulkPagesCharged(), before);
}

// Blocks for records that do not fill the last one round up: an edit
// checked against too few blocks runs out of memory half done.
TEST(BulkMemory, BlocksForRecordsCountAPartlyFilledBlock) {
  const uint32_t perBlock = kBlockPayload / 15;  // 545 number cells
  const struct {
    uint64_t count;
    uint32_t size;
    uint64_t blocks;
  } cases[] = {
      {0, 15, 0},
      {1, 15, 1},
      {perBlock, 15, 1},
      {perBlock + 1, 15, 2},
      {2 * uint64_t(perBlock) - 1, 15, 2},
      {2 * uint64_t(perBlock) + 1, 15, 3},
      // 8182 / 4091 is 2, 8182 / 4092 is 1: no record spans two blocks.
      {3, 4091, 2},
      {3, 4092, 3},
      {1, kBlockPayload, 1},
      {2, kBlockPayload, 2},
      // A whole grid column of texts of 1000 characters, eight to a block.
      {kRowCount, kTextCellHeadSize + 1000, (uint64_t(kRowCount) + 7) / 8},
      {1, kBlockPayload + 1u, UINT64_MAX},
      {0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " records of " + std::to_string(c.size) + " bytes");
    EXPECT_EQ(CellStore::BlocksForRecords(c.count, c.size), c.blocks);
  }
  const struct {
    uint64_t bytes;
    uint64_t blocks;
  } byteCases[] = {{0, 0}, {1, 1}, {kBlockPayload, 1}, {kBlockPayload + 1u, 2}, {3 * uint64_t(kBlockPayload), 3}};
  for (const auto& c : byteCases) EXPECT_EQ(CellStore::BlocksForBytes(c.bytes), c.blocks) << c.bytes << " bytes";
}

// A page the budget grants but the heap refuses goes back to the budget,
// on every path that takes one: after a refused step the pages charged are
// exactly those held.
TEST(BulkMemory, APageTheHeapRefusesGivesItsChargeBack) {
  const Bytes cell = TextCell(5, 1, 100);
  const uint8_t point[16] = {};
  const struct {
    const char* name;
    std::function<bool(CellStore&, PagedArray16&)> step;
  } steps[] = {
      {"a page alone", [](CellStore&, PagedArray16&) { return AllocateBulkPage(kBulkPageBytes) != nullptr; }},
      {"a first block", [&](CellStore& s, PagedArray16&) { return s.InsertCell(AsCellRecord(cell.data()), nullptr); }},
      {"a spare block", [](CellStore& s, PagedArray16&) { return s.ReserveBlock(); }},
      {"an index page", [](CellStore& s, PagedArray16&) { return s.BuildPageIndex(0, nullptr); }},
      {"a paged array's page", [&](CellStore&, PagedArray16& a) { return a.Append(point); }},
  };
  const uint32_t before = BulkPagesCharged();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    {
      CellStore store;
      PagedArray16 points;
      AllocationLimit dry(0);
      EXPECT_FALSE(step.step(store, points));
      EXPECT_EQ(BulkPagesCharged(), before);
    }
    EXPECT_EQ(BulkPagesCharged(), before);
  }
}

// Cells added to a store until a block it must split cannot be had, with
// the heap granting none or one more block: the refused insert leaves
// charged only the blocks the store holds, its pool included.
TEST(BulkMemory, ASplitTheHeapRefusesChargesOnlyTheBlocksHeld) {
  const uint32_t before = BulkPagesCharged();
  for (int granted : {0, 1}) {
    SCOPED_TRACE("blocks granted: " + std::to_string(granted));
    CellStore store;
    CellCursor cursor;
    cursor.flags = kCursorAfterRecord;
    uint32_t row = 0;
    for (; row < 200; ++row) {
      const Bytes cell = TextCell(row, 0, 150);
      ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), &cursor));
    }
    store.FreePool();
    bool refused = false;
    {
      AllocationLimit limit(granted);
      for (int tries = 0; tries < 400 && !refused; ++tries, ++row) {
        const Bytes cell = TextCell(row, 0, 150);
        refused = !store.InsertCell(AsCellRecord(cell.data()), nullptr);
      }
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(BulkPagesCharged() - before, store.BlockCount() + store.PoolCount());
  }
  EXPECT_EQ(BulkPagesCharged(), before);
}

}  // namespace
