// The bulk budget: every block, index page and paged array's page charges
// one page of it while it lives, whatever it takes in this build, so that
// both builds run out at the same point; a store at the budget refuses what
// it cannot take and keeps what it held.

#include "core/base/bulk_memory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/cells/cell_store.h"
#include "core/cells/paged_array.h"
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

}  // namespace
