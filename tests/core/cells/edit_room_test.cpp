// The room an edit of cells counts: over random stores and rectangles, the
// writes of a rectangle's cells never take more blocks than its records and
// its split count say; the count refuses at the exact edge of the memory
// left; and a move's spare blocks are gathered whole or not at all.

#include "core/cells/edit_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/bulk_memory.h"
#include "tests/core/bulk_budget_limit.h"
#include "tests/core/page_count.h"
#include "test_random.h"
#include "test_seed.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes TextCell(uint32_t row, uint16_t column, size_t length) {
  const std::string text(length, 't');
  Bytes bytes(kTextCellHeadSize + length);
  BuildTextCell(bytes.data(), bytes.size(), row, column, text.data(), uint16_t(length), 0);
  return bytes;
}

TEST(EditRoom, WritesOfARectangleTakeNoMoreBlocksThanCounted) {
  const uint32_t seed = TestSeed(115);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    CellStore store;
    const uint32_t rows = 1 + rng.Below(600);
    const uint16_t columns = uint16_t(1 + rng.Below(8));
    // Columns of long and short texts, and now and then a full column, so
    // that the rectangle's rows are full blocks of kept cells.
    const uint32_t cells = rng.Below(3000);
    for (uint32_t i = 0; i < cells; ++i) {
      const uint32_t row = rng.Below(rows);
      const uint16_t column = uint16_t(rng.Below(columns));
      const Bytes cell = TextCell(row, column, rng.OneIn(4) ? 400 + rng.Below(600) : 1 + rng.Below(40));
      ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), nullptr));
    }
    const uint16_t firstColumn = uint16_t(rng.Below(columns + 2));
    const uint16_t lastColumn = uint16_t(firstColumn + rng.Below(3));
    const uint32_t firstRow = rng.Below(rows);
    const uint32_t lastRow = firstRow + rng.Below(rows - firstRow);
    // The rectangle's own cells go first, as every edit of it does.
    CellStore replaced;
    ASSERT_TRUE(store.MoveRangeTo(firstColumn, lastColumn, firstRow, lastRow, &replaced));
    store.FreePool();
    const size_t length = rng.OneIn(2) ? 1 + rng.Below(20) : 200 + rng.Below(3000);
    const uint64_t written = (uint64_t(lastRow) - firstRow + 1) * (lastColumn - firstColumn + 1);
    const uint32_t size = uint32_t(kTextCellHeadSize + length);
    const uint64_t packed = CellStore::BlocksForRecords(written, size);
    const uint64_t counted = packed + SplitBlocksOfWrite(store, firstColumn, lastColumn, firstRow, lastRow, packed);
    const PageCount pages;
    CellCursor cursor;
    cursor.flags = kCursorAfterRecord;
    for (uint32_t row = firstRow; row <= lastRow; ++row)
      for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
        const Bytes cell = TextCell(row, uint16_t(column), length);
        ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), &cursor));
      }
    EXPECT_LE(BulkPagesPeakForTesting() - pages.before, counted)
        << "rows " << firstRow << ".." << lastRow << " columns " << firstColumn << ".." << lastColumn << " length "
        << length;
  }
}

TEST(EditRoom, FitsUpToTheLastPageLeftAndNoFurther) {
  struct Case {
    uint64_t freedPages;
    uint32_t pool;
  };
  for (const Case c : {Case{0, 0}, Case{7, 0}, Case{0, 3}, Case{5, 2}}) {
    SCOPED_TRACE(c.freedPages);
    CellStore store;
    ASSERT_TRUE(store.ReserveSpareBlocks(c.pool));
    BulkBudgetLimit budget(40);
    EditRoom room;
    room.stepBlocks = kCellsStepSpareBlocks;
    room.splitBlocks = 2;
    room.keptBlocks = 3;
    room.freedPages = c.freedPages;
    room.newBlocks = 40 + c.pool + c.freedPages - kEditSpareBlocks - kCellsStepSpareBlocks - 5;
    EXPECT_TRUE(EditRoomFits(store, room));
    ++room.newBlocks;
    EXPECT_FALSE(EditRoomFits(store, room));
    room.newBlocks = UINT64_MAX;
    EXPECT_FALSE(EditRoomFits(store, room));
  }
}

TEST(EditRoom, SpareBlocksAreGatheredWholeOrNotAtAll) {
  CellStore into;
  CellStore from;
  ASSERT_TRUE(from.ReserveSpareBlocks(3));
  ASSERT_TRUE(into.ReserveSpareBlocks(1));
  for (const uint32_t left : {0u, 3u}) {
    SCOPED_TRACE(left);
    BulkBudgetLimit budget(left);
    const PageCount pages;
    // 1 + 3 held, 4 more needed: the budget must give them all.
    ASSERT_FALSE(GatherSpareBlocks(&into, &from, 8));
    EXPECT_EQ(pages.Held(), 0);
    EXPECT_EQ(into.PoolCount(), 1u);
    EXPECT_EQ(from.PoolCount(), 3u);
  }
  {
    // The last budget that makes up what is needed, and one page more,
    // which stays in the budget.
    BulkBudgetLimit budget(5);
    ASSERT_TRUE(GatherSpareBlocks(&into, &from, 8));
    EXPECT_EQ(into.PoolCount(), 8u);
    EXPECT_EQ(from.PoolCount(), 0u);
    EXPECT_EQ(BulkPagesLeft(), 1u);
  }
  // Afterwards a store keeps at most its spare count, the rest goes back.
  const PageCount pages;
  ASSERT_TRUE(into.ReserveSpareBlocks(10));
  KeepSpareBlocks(&from, &into, 6);
  EXPECT_EQ(from.PoolCount(), 6u);
  EXPECT_EQ(into.PoolCount(), 0u);
  EXPECT_EQ(pages.Held(), -2);
}

}  // namespace
