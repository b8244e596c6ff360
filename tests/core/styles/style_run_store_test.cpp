/*
 * Tests for the style run store, which keeps runs of columns on one row with a style in a chain of
 * fixed-size blocks, sorted by row and column. The helpers turn comparable Spans into StyleRuns,
 * read the whole chain back in order through a cursor, and turn the store's invariant check into a
 * gtest result that carries its message. The tests cover merging on insert, refusal of malformed
 * runs, and rectangle clears that cut runs or split them across blocks. They also check that
 * failed allocations leave the store unchanged, and they cover compaction, copying, the number of
 * block steps a search takes, and fills against a page budget.
 */
#include "core/styles/style_run_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/bulk_memory.h"
#include "tests/core/allocation_limit.h"
#include "tests/core/large_sheet.h"

namespace {

// A plain, comparable copy of a StyleRun's fields, so expected runs can be compared with
// EXPECT_EQ. Both columns are inclusive: {5, 5} is one cell.
struct Span {
  uint16_t first, last;
  uint32_t row;
  uint16_t style;
  bool operator==(const Span& o) const {
    return first == o.first && last == o.last && row == o.row && style == o.style;
  }
};

// gtest uses this to print a Span in failure messages, for example {1,5 row 7 style 2}.
std::ostream& operator<<(std::ostream& out, const Span& r) {
  return out << "{" << r.first << "," << r.last << " row " << r.row << " style " << r.style << "}";
}

// The field order must match StyleRun: firstColumn, lastColumn, row, style.
StyleRun Make(const Span& r) { return {r.first, r.last, r.row, r.style}; }

// Copies out every run from the first block onward, in chain order. The test cases expect a store
// whose runs were all cleared to give an empty vector.
std::vector<Span> Contents(const StyleRunStore& store) {
  std::vector<Span> runs;
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  cursor.block = store.FirstBlock();
  while (const StyleRun* run = StyleRunStore::NextRun(&cursor))
    runs.push_back({run->firstColumn, run->lastColumn, run->row, run->style});
  return runs;
}

::testing::AssertionResult Valid(const StyleRunStore& store) {
  // CheckInvariants writes at most this many bytes of text about the first problem it finds, and
  // that text is attached to the failure.
  char problem[160];
  if (store.CheckInvariants(problem, sizeof problem))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem;
}

// One run {first, last} on each of rows firstRow.., appended in order, so
// that every block but the last holds 818 runs.
void FillRows(StyleRunStore& store, uint32_t firstRow, uint32_t count, uint16_t first, uint16_t last) {
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  // The cursor is shared across the loop, so each append starts where the previous one stopped.
  // The style row % 7 is recomputed by later tests to build their expected runs.
  for (uint32_t row = firstRow; row < firstRow + count; ++row)
    ASSERT_TRUE(store.InsertRun({first, last, row, uint16_t(row % 7)}, &cursor));
}

TEST(StyleRunStore, InsertExtendsOneNeighbourOfTheSameStyle) {
  struct Case {
    const char* name;
    std::vector<Span> before;
    Span inserted;
    std::vector<Span> after;
  };
  // Only same-style runs that touch the inserted run's columns on the same row are merged. When
  // both sides match, only the left run is extended, so {1, 5} and {6, 9} stay as two runs. In "a
  // gap", column 2 keeps {1, 1} apart from {3, 5}.
  const Case cases[] = {
      {"left neighbour", {{1, 2, 7, 2}}, {3, 5, 7, 2}, {{1, 5, 7, 2}}},
      {"right neighbour", {{6, 9, 7, 2}}, {3, 5, 7, 2}, {{3, 9, 7, 2}}},
      {"both: only the left one grows", {{1, 2, 7, 2}, {6, 9, 7, 2}}, {3, 5, 7, 2}, {{1, 5, 7, 2}, {6, 9, 7, 2}}},
      {"left of another style", {{1, 2, 7, 1}, {6, 9, 7, 2}}, {3, 5, 7, 2}, {{1, 2, 7, 1}, {3, 9, 7, 2}}},
      {"other styles", {{1, 2, 7, 1}, {6, 9, 7, 3}}, {3, 5, 7, 2}, {{1, 2, 7, 1}, {3, 5, 7, 2}, {6, 9, 7, 3}}},
      {"a gap", {{1, 1, 7, 2}}, {3, 5, 7, 2}, {{1, 1, 7, 2}, {3, 5, 7, 2}}},
      {"rows apart", {{1, 2, 6, 2}, {6, 9, 8, 2}}, {3, 5, 7, 2}, {{1, 2, 6, 2}, {3, 5, 7, 2}, {6, 9, 8, 2}}},
      {"before everything", {{0, 4, 1, 1}}, {0, 0, 0, 1}, {{0, 0, 0, 1}, {0, 4, 1, 1}}},
      {"last column", {{2040, 2045, 9, 1}}, {2046, 2046, 9, 1}, {{2040, 2046, 9, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleRunStore store;
    // Setup inserts use no cursor; only the insert under test reports where it landed.
    for (const Span& r : c.before) ASSERT_TRUE(store.InsertRun(Make(r), nullptr));
    CellCursor cursor;
    cursor.flags = kCursorAfterRecord;
    ASSERT_TRUE(store.InsertRun(Make(c.inserted), &cursor));
    EXPECT_EQ(c.after, Contents(store));
    EXPECT_TRUE(Valid(store));
    // The cursor is left on the run that now covers the inserted span.
    ASSERT_NE(nullptr, cursor.block);
    const StyleRun on = *AsStyleRun(cursor.block->payload + cursor.offset);  // a copy: runs are packed
    // The run under the cursor can be wider than the inserted span after a merge; for example, {1,
    // 5} covers the inserted {3, 5}.
    EXPECT_EQ(c.inserted.row, uint32_t(on.row));
    EXPECT_LE(on.firstColumn, c.inserted.first);
    EXPECT_GE(on.lastColumn, c.inserted.last);
  }
}

TEST(StyleRunStore, InsertRefusesMalformedRuns) {
  StyleRunStore store;
  // The bad runs are: first after last, a last column one past the grid, and a row one past the
  // grid.
  const Span bad[] = {{5, 4, 0, 1}, {0, kColumnCount, 0, 1}, {0, 0, kRowCount, 1}};
  for (const Span& r : bad) {
    EXPECT_FALSE(store.InsertRun(Make(r), nullptr)) << r;
    EXPECT_EQ(kStyleRunBadRun, store.LastError());
  }
  // No block is allocated for a refused run.
  EXPECT_EQ(nullptr, store.FirstBlock());
}

TEST(StyleRunStore, InsertWithACursorPastThePlaceStillKeepsTheOrder) {
  StyleRunStore store;
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  // After this loop the cursor sits after the run for row 1999. The next three inserts land far
  // before it: row 5 goes before every other run, and on row 20 the run {8, 9} is inserted before
  // {0, 1}, which must go ahead of it.
  for (uint32_t row = 10; row < 2000; ++row) ASSERT_TRUE(store.InsertRun({4, 6, row, 1}, &cursor));
  ASSERT_TRUE(store.InsertRun({0, 0, 5, 2}, &cursor));
  ASSERT_TRUE(store.InsertRun({8, 9, 20, 2}, &cursor));
  ASSERT_TRUE(store.InsertRun({0, 1, 20, 2}, &cursor));
  EXPECT_TRUE(Valid(store));
  EXPECT_EQ(5u, uint32_t(store.FindRun(5, 0)->row));
  // Row 20 also holds {4, 6} with style 1, so columns 1 and 9 must find the two new style 2 runs.
  EXPECT_EQ(2, store.FindRun(20, 1)->style);
  EXPECT_EQ(2, store.FindRun(20, 9)->style);
}

TEST(StyleRunStore, ClearRectCutsRunsAtTheRectangleEdges) {
  struct Case {
    const char* name;
    Span run;
    std::vector<Span> after;
  };
  // Columns 4-6 of rows 7-8 are cleared.
  const Case cases[] = {
      {"covering both edges is split", {1, 9, 7, 3}, {{1, 3, 7, 3}, {7, 9, 7, 3}}},
      {"over the left edge", {1, 5, 7, 3}, {{1, 3, 7, 3}}},
      {"over the right edge", {5, 9, 8, 3}, {{7, 9, 8, 3}}},
      {"inside", {4, 6, 8, 3}, {}},
      {"one cell inside", {5, 5, 8, 3}, {}},
      {"right of it", {7, 9, 7, 3}, {{7, 9, 7, 3}}},
      {"left of it", {0, 3, 7, 3}, {{0, 3, 7, 3}}},
      {"row above", {1, 9, 6, 3}, {{1, 9, 6, 3}}},
      {"row below", {1, 9, 9, 3}, {{1, 9, 9, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleRunStore store;
    ASSERT_TRUE(store.InsertRun(Make(c.run), nullptr));
    // The arguments are the first and last column, then the first and last row, then a cursor and
    // a flag. In the clearing test, this flag decides whether emptied blocks are released or
    // pooled.
    ASSERT_TRUE(store.ClearRect(4, 6, 7, 8, nullptr, true));
    EXPECT_EQ(c.after, Contents(store));
    EXPECT_TRUE(Valid(store));
    // An emptied store holds no blocks at all.
    EXPECT_EQ(c.after.empty() ? 0u : 1u, store.BlockCount());
  }
}

// Splitting every run of a full block nearly doubles its runs: the block
// keeps 818 and the rest goes to the next block when it fits there, else to
// a block of its own, however the blocks follow each other.
TEST(StyleRunStore, ClearRectSplitsOverflowIntoFollowingBlocks) {
  struct Case {
    const char* name;
    uint32_t rows;       // one run {0, 100} a row, 818 a block
    uint32_t splitRows;  // rows 0.. whose runs get split
    uint32_t blocksAfter;
  };
  // Tracing the third case: 1518 rows fill two blocks (818 + 700). Splitting 818 runs gives 1636
  // runs. The first block keeps 818, and the 818 that overflow do not fit beside the 700, so a
  // third block is made. In the last case, 2451 rows in 3 blocks become 4902 runs in 6 blocks.
  const Case cases[] = {
      {"one full block, all split", 818, 818, 2},
      {"one run split, the rest fits the next block", 818 + 5, 1, 2},
      {"all split, the next block too full to take the rest", 818 + 700, 818, 3},
      {"two full blocks, all split", 2 * 818, 2 * 818, 4},
      {"three blocks, all split", 3 * 818 - 3, 3 * 818 - 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleRunStore store;
    FillRows(store, 0, c.rows, 0, 100);
    // The expected count rounds up, for example 823 rows give 2 blocks.
    ASSERT_EQ((c.rows + kRunsPerBlock - 1) / kRunsPerBlock, store.BlockCount());

    // Clearing columns 10 to 20 leaves {0, 9} and {21, 100} on each split row.
    ASSERT_TRUE(store.ClearRect(10, 20, 0, c.splitRows - 1, nullptr, true));
    EXPECT_TRUE(Valid(store));
    EXPECT_EQ(c.blocksAfter, store.BlockCount());
    std::vector<Span> expected;
    for (uint32_t row = 0; row < c.rows; ++row) {
      const uint16_t style = uint16_t(row % 7);
      if (row < c.splitRows) {
        expected.push_back({0, 9, row, style});
        expected.push_back({21, 100, row, style});
      } else {
        expected.push_back({0, 100, row, style});
      }
    }
    EXPECT_EQ(expected, Contents(store));
  }
}

TEST(StyleRunStore, ClearRectThatCannotGetABlockChangesNothing) {
  StyleRunStore store;
  FillRows(store, 0, 2 * 818, 0, 100);
  const std::vector<Span> before = Contents(store);
  {
    // The clear needs every block it will use before it changes anything, so one allocation short
    // means the whole clear is refused.
    AllocationLimit limit(1);  // two blocks are needed
    EXPECT_FALSE(store.ClearRect(10, 20, 0, kMaxRow, nullptr, false));
  }
  EXPECT_EQ(kStyleRunOutOfMemory, store.LastError());
  EXPECT_EQ(before, Contents(store));
  EXPECT_TRUE(Valid(store));
  // Clearing whole rows or a span at the grid's edge never splits a run.
  AllocationLimit none(0);
  // Cutting away columns 0 to 50 leaves {51, 100}, and cutting away 50 to kMaxColumn leaves {0,
  // 49}. Neither cut adds a run, so no allocation is needed.
  EXPECT_TRUE(store.ClearRect(0, 50, 0, 9, nullptr, false));
  EXPECT_TRUE(store.ClearRect(50, kMaxColumn, 10, 19, nullptr, false));
  EXPECT_TRUE(Valid(store));
  EXPECT_EQ(nullptr, store.FindRun(5, 0));
  EXPECT_EQ(49, store.FindRun(15, 0)->lastColumn);
}

TEST(StyleRunStore, InsertThatCannotGetABlockChangesNothing) {
  StyleRunStore store;
  FillRows(store, 0, 818, 0, 5);
  const std::vector<Span> before = Contents(store);
  AllocationLimit limit(0);
  // The block is full, and columns 6 to 9 separate {10, 12} from the row's {0, 5}, so the new run
  // needs a slot it cannot get.
  EXPECT_FALSE(store.InsertRun({10, 12, 400, 1}, nullptr));
  EXPECT_EQ(kStyleRunOutOfMemory, store.LastError());
  EXPECT_EQ(before, Contents(store));
  EXPECT_TRUE(Valid(store));
  // Extending a neighbour needs no block.
  EXPECT_TRUE(store.InsertRun({6, 12, 400, uint16_t(400 % 7)}, nullptr));
  EXPECT_EQ(12, store.FindRun(400, 12)->lastColumn);
}

TEST(StyleRunStore, ClearingEveryRunEmptiesTheChain) {
  for (bool free : {false, true}) {
    StyleRunStore store;
    FillRows(store, 100, 3000, 3, 8);
    const uint32_t blocks = store.BlockCount();
    CellCursor cursor;
    ASSERT_TRUE(store.ClearRect(0, kMaxColumn, 0, kMaxRow, &cursor, free));
    EXPECT_EQ(nullptr, store.FirstBlock());
    EXPECT_EQ(nullptr, cursor.block);
    // When blocks are not released they go to the pool, one pooled block for each block that was
    // emptied.
    EXPECT_EQ(free ? 0u : blocks, store.PoolCount());
    EXPECT_EQ(0u, store.FreeBytes());
    EXPECT_TRUE(Valid(store));
  }
}

TEST(StyleRunStore, CompactionMergesContinuingRunsOfOneBlock) {
  StyleRunStore store;
  // {3, 4} extends {1, 2} and leaves {5, 6} beside it, unmerged.
  for (const Span& r : std::vector<Span>{{1, 2, 0, 1}, {5, 6, 0, 1}, {3, 4, 0, 1}, {7, 8, 0, 2}, {9, 9, 1, 2}})
    ASSERT_TRUE(store.InsertRun(Make(r), nullptr));
  ASSERT_EQ(4u, Contents(store).size());
  // Compaction joins {1, 4} with {5, 6}, which continues it in the same style.
  store.Compact(true);
  const std::vector<Span> expected = {{1, 6, 0, 1}, {7, 8, 0, 2}, {9, 9, 1, 2}};
  EXPECT_EQ(expected, Contents(store));
  EXPECT_EQ(0u, store.FreeBytes());
  EXPECT_TRUE(Valid(store));
}

TEST(StyleRunStore, InsertCompactsAStoreLeftMostlyEmpty) {
  StyleRunStore store;
  // Two runs a row over 300 blocks; clearing one of them everywhere leaves
  // every block half empty and counts well over a megabyte free.
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  // This gives 122700 rows of two runs each, 245400 runs in all.
  const uint32_t rows = 300 * 818 / 2;
  for (uint32_t row = 0; row < rows; ++row) {
    ASSERT_TRUE(store.InsertRun({0, 0, row, 1}, &cursor));
    ASSERT_TRUE(store.InsertRun({5, 5, row, 1}, &cursor));
  }
  ASSERT_TRUE(store.ClearRect(5, 5, 0, kMaxRow, nullptr, false));
  const uint32_t blocks = store.BlockCount();
  ASSERT_GE(store.FreeBytes(), 1000001u);

  cursor.block = nullptr;
  // The expectations show that this insert compacts the chain: the block count roughly halves, no
  // free bytes remain, and the cursor is reset to the start of the first block rather than left on
  // the new run.
  ASSERT_TRUE(store.InsertRun({3, 3, rows / 2, 2}, &cursor));
  EXPECT_LT(store.BlockCount(), blocks / 2 + 2);
  EXPECT_EQ(0u, store.FreeBytes());
  EXPECT_EQ(store.FirstBlock(), cursor.block);
  EXPECT_EQ(0u, cursor.offset);
  EXPECT_TRUE(Valid(store));
  EXPECT_EQ(2, store.FindRun(rows / 2, 3)->style);
  EXPECT_EQ(1, store.FindRun(rows - 1, 0)->style);
}

TEST(StyleRunStore, InvariantCheckerNoticesOverlappingRuns) {
  StyleRunStore store;
  ASSERT_TRUE(store.InsertRun({1, 5, 3, 1}, nullptr));
  EXPECT_TRUE(Valid(store));
  // The insert does not clear what it overlaps, so this leaves columns 4 and 5 covered twice.
  ASSERT_TRUE(store.InsertRun({4, 8, 3, 2}, nullptr));  // not cleared first
  EXPECT_FALSE(Valid(store));
}

TEST(StyleRunStore, CopyRunsFromCopiesOrLeavesNothing) {
  StyleRunStore source;
  // 3000 runs need four blocks, because three blocks hold at most 2454.
  FillRows(source, 0, 3000, 1, 2);
  const std::vector<Span> runs = Contents(source);
  for (int granted = 0; granted <= 4; ++granted) {
    StyleRunStore target;
    ASSERT_TRUE(target.InsertRun({0, 0, 0, 9}, nullptr));
    AllocationLimit limit(granted);
    const bool copied = target.CopyRunsFrom(&source);
    EXPECT_EQ(granted >= 4, copied) << granted;
    // On success the target holds exactly the source's runs, and its own run at row 0 is gone. On
    // failure it is left empty.
    EXPECT_EQ(copied ? runs : std::vector<Span>(), Contents(target));
    EXPECT_TRUE(Valid(target));
  }
  EXPECT_EQ(runs, Contents(source));
}

}  // namespace

TEST(StyleRunStore, SearchesWithoutACursorStepOnlyOverTheBlocksOfTheirRows) {
  StyleRunStore store;
  CellCursor at;
  at.flags = kCursorAfterRecord;
  constexpr uint32_t kRows = 100000;
  // A shared cursor builds a long chain of 100000 rows.
  for (uint32_t row = 0; row < kRows; ++row) ASSERT_TRUE(store.InsertRun(Make({2, 5, row, 1}), &at));
  ASSERT_GT(store.BlockCount(), 100u);
  // Lookups, rectangle walks, clearing and inserting typed cells' styles
  // start at the row's block, wherever it lies in the chain.
  constexpr uint64_t kMaxSteps = 2;
  // Row kRows - 2 is the last one tested, so that row + 1 still exists for the rectangle search.
  for (const uint32_t row : {0u, 50000u, kRows - 2}) {
    SCOPED_TRACE("row " + std::to_string(row));
    const StyleRun* found = nullptr;
    EXPECT_LE(BlockStepsOf([&] { found = store.FindRun(row, 3); }), kMaxSteps);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(uint32_t{found->row}, row);
    CellCursor walk;
    // A fresh cursor has no block, so the search has to find the row's block on its own.
    EXPECT_LE(BlockStepsOf([&] { found = store.FindFirstInRect(&walk, 0, 9, row + 1, row + 1); }), kMaxSteps);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(uint32_t{found->row}, row + 1);
    EXPECT_LE(BlockStepsOf([&] {
                // Clearing column 4 splits the row's {2, 5} run into {2, 3} and {5, 5}. The insert
                // then fills the gap with style 2, and both calls together stay within the step
                // limit.
                EXPECT_TRUE(store.ClearRect(4, 4, row, row, nullptr, false));
                EXPECT_TRUE(store.InsertRun(Make({4, 4, row, 2}), nullptr));
              }),
              kMaxSteps);
    EXPECT_EQ(uint16_t{store.FindRun(row, 4)->style}, 2);
    EXPECT_EQ(uint16_t{store.FindRun(row, 5)->style}, 1);
  }
  EXPECT_TRUE(Valid(store));
}

namespace {

// Runs over D:F on every third row, among others, then column E given one
// style over many rows, as an automation client asks: below the budget's
// edge, and with a heap that runs dry at any point, it is refused with the
// runs and the pages charged as they were; at the edge every row of E
// carries the style and the runs beside it stay.
TEST(StyleRunStore, FillRectIsCountedFirstAndRefusedUnchanged) {
  // Every third row gets {3, 5} in style 2 and {9, 9} in style 3, which makes 10000 rows of runs.
  constexpr uint32_t kRows = 30000;
  StyleRunStore store;
  for (uint32_t row = 0; row < kRows; row += 3) {
    ASSERT_TRUE(store.InsertRun(Make({3, 5, row, 2}), nullptr));
    ASSERT_TRUE(store.InsertRun(Make({9, 9, row, 3}), nullptr));
  }
  const std::vector<Span> before = Contents(store);
  const uint32_t base = BulkPagesCharged();
  bool filled = false;
  uint32_t extra = 0;
  // The budget grows by one page above what is already charged until the fill succeeds. Each
  // refusal must report out of memory, charge nothing and change no run.
  for (; extra < 1000 && !filled; ++extra) {
    SetBulkBudgetForTesting(base + extra);
    filled = store.FillRect(4, 4, 0, kRows - 1, 4);
    if (!filled) {
      ASSERT_EQ(store.LastError(), kStyleRunOutOfMemory) << extra;
      ASSERT_EQ(BulkPagesCharged(), base) << extra;
      ASSERT_TRUE(Contents(store) == before) << extra;
    }
  }
  // The default budget is restored so later tests are not held to this limit.
  SetBulkBudgetForTesting(kBulkBudgetPages);
  ASSERT_TRUE(filled);
  // extra is incremented once after the successful fill, so a value above 1 shows that the budget
  // at base alone was refused.
  EXPECT_GT(extra, 1u);
  EXPECT_TRUE(Valid(store));
  for (uint32_t row : {0u, 1u, 2999u, kRows - 1}) {
    ASSERT_NE(store.FindRun(row, 4), nullptr) << row;
    EXPECT_EQ(store.FindRun(row, 4)->style, 4) << row;
  }
  EXPECT_EQ(store.FindRun(3, 3)->style, 2);
  // The fill splits {3, 5} around column 4, and both pieces keep style 2.
  EXPECT_EQ(store.FindRun(3, 5)->style, 2);
  EXPECT_EQ(store.FindRun(3, 9)->style, 3);

  StyleRunStore dry;
  for (uint32_t row = 0; row < kRows; row += 3) ASSERT_TRUE(dry.InsertRun(Make({3, 5, row, 2}), nullptr));
  const std::vector<Span> dryBefore = Contents(dry);
  // The heap runs out after each count of allocations from 0 to 19. Every attempt must fail and
  // leave both the pages charged and the runs unchanged.
  for (int granted = 0; granted < 20; ++granted) {
    const uint32_t charged = BulkPagesCharged();
    AllocationLimit heap(granted);
    ASSERT_FALSE(dry.FillRect(4, 4, 0, kRows - 1, 4)) << granted;
    ASSERT_EQ(BulkPagesCharged(), charged) << granted;
    ASSERT_TRUE(Contents(dry) == dryBefore) << granted;
  }
}

}  // namespace
