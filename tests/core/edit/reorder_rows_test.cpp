/*
 * Tests ReorderCellRows and ReorderStyleRows, which rearrange the rows of a column-and-row block
 * by an order array: row firstRow + i takes the contents of row order[i]. The random test
 * snapshots values, styles and fixed heights of a 40 × 7 area before and after, and checks every
 * cell against its source row. It then undoes and redoes through a step recorded with RecordSort.
 * Further tests check that an identity order keeps runs whole, that a page allocator that runs dry
 * leaves the block unchanged, and that a source row outside the block is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/workbook/workbook.h"
#include "test_seed.h"

namespace {

void PutNumber(CellStore& cells, uint32_t row, uint16_t column, double value) {
  uint8_t record[kNumberCellSize];
  BuildNumberCell(record, sizeof record, row, column, value);
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(record), nullptr));
}

double NumberAt(CellStore& cells, uint32_t row, uint16_t column) {
  const CellRecord* cell = cells.GetCell(row, column);
  // Every cell put here is a number, so only a missing cell gives -1.0.
  return cell ? cell->Number() : -1.0;
}

uint16_t FixedHeight(const SheetFormat& format, uint32_t row) {
  const uint16_t* record = format.rows.At(row);
  // A row record counts only with its kFixedHeight bit set. The whole word, flag included, is
  // returned, so snapshots compare height and flag together.
  return record && (*record & RowTable::kFixedHeight) ? *record : 0;
}

// The cursor starts at the first run block with kCursorAfterRecord set, and NextRun is called
// until it returns false.
uint32_t RunCount(const SheetFormat& format) {
  uint32_t count = 0;
  CellCursor cursor;
  cursor.block = format.runs.FirstBlock();
  cursor.flags = kCursorAfterRecord;
  while (StyleRunStore::NextRun(&cursor)) ++count;
  return count;
}

struct Grid {
  std::vector<std::vector<double>> values;
  std::vector<std::vector<uint16_t>> styles;
  std::vector<uint16_t> heights;
};

constexpr uint16_t kColumns = 7;
constexpr uint32_t kRows = 40;

// Snapshots the area row by row: values[row][column], styles likewise, and one height per row.
Grid Capture(CWorkSheet& sheet) {
  Grid grid;
  for (uint32_t row = 0; row < kRows; ++row) {
    grid.values.emplace_back();
    grid.styles.emplace_back();
    for (uint16_t column = 0; column < kColumns; ++column) {
      grid.values.back().push_back(NumberAt(sheet.cells, row, column));
      grid.styles.back().push_back(sheet.format.CellStyle(row, column));
    }
    grid.heights.push_back(FixedHeight(sheet.format, row));
  }
  return grid;
}

TEST(ReorderRows, MovesCellsFormatsAndHeightsWithTheirRows) {
  for (uint32_t seed = TestSeed(1), end = seed + 40; seed < end; ++seed) {
    SCOPED_TRACE(SeedTrace(seed));
    std::mt19937 random(seed);
    auto book = std::make_unique<CWorkBook>();
    ASSERT_TRUE(book->NewDocument());
    // Four undo levels let the reorder be undone and redone below.
    ASSERT_TRUE(book->undoHistory.SetLevels(4));
    CWorkSheet& sheet = *book->activeWorksheet;
    for (uint32_t row = 0; row < kRows; ++row) {
      for (uint16_t column = 0; column < kColumns; ++column)
        if (random() % 3)
          PutNumber(sheet.cells, row, column, row * 100.0 + column);
      if (random() % 3 == 0) {
        const uint16_t first = uint16_t(random() % kColumns);
        // last falls between first and the last column; with first 4 it is 4, 5 or 6.
        const uint16_t last = uint16_t(first + random() % (kColumns - first));
        ASSERT_TRUE(sheet.format.runs.InsertRun({first, last, row, uint16_t(1 + random() % 3)}, nullptr));
      }
      if (random() % 4 == 0) {
        // Each fixed height is 10 + row, distinct per row, so a misplaced height shows which row
        // it came from.
        ASSERT_TRUE(sheet.format.rows.SetRow(row, uint16_t(10 + row), true));
      }
    }
    const uint16_t firstColumn = uint16_t(random() % kColumns);
    const uint16_t lastColumn = uint16_t(firstColumn + random() % (kColumns - firstColumn));
    const uint32_t firstRow = random() % kRows;
    const uint32_t lastRow = firstRow + random() % (kRows - firstRow);
    std::vector<uint32_t> order;
    for (uint32_t row = firstRow; row <= lastRow; ++row) order.push_back(row);
    // The order is a shuffled permutation of firstRow to lastRow.
    std::shuffle(order.begin(), order.end(), random);

    const Grid before = Capture(sheet);
    // The step is recorded with the same order before the rows move, so UndoStep can put them
    // back.
    ASSERT_TRUE(book->undoHistory.RecordSort(book.get(), {firstColumn, firstRow, lastColumn, lastRow}, order.data()));
    book->undoHistory.CommitPreparedStep();
    // Cells and styles move in two separate calls, yet the check below also expects fixed heights
    // to follow the order.
    ASSERT_TRUE(book->ReorderCellRows(&sheet.cells, firstColumn, lastColumn, firstRow, lastRow, order.data()));
    ASSERT_TRUE(book->ReorderStyleRows(&sheet.format, firstColumn, lastColumn, firstRow, lastRow, order.data()));
    ASSERT_TRUE(sheet.cells.CheckInvariants());
    ASSERT_TRUE(sheet.format.CheckInvariants());
    const Grid after = Capture(sheet);
    for (uint32_t row = 0; row < kRows; ++row) {
      const bool inBlock = row >= firstRow && row <= lastRow;
      // With firstRow 5 and order {7, 5, 6}: row 5 takes row 7, row 6 takes row 5, and row 7 takes
      // row 6.
      const uint32_t from = inBlock ? order[row - firstRow] : row;
      // Heights move with the whole row; values and styles move only inside the column span.
      EXPECT_EQ(before.heights[from], after.heights[row]) << "row " << row;
      for (uint16_t column = 0; column < kColumns; ++column) {
        const bool moved = inBlock && column >= firstColumn && column <= lastColumn;
        const uint32_t source = moved ? from : row;
        EXPECT_EQ(before.values[source][column], after.values[row][column]) << row << "," << column;
        EXPECT_EQ(before.styles[source][column], after.styles[row][column]) << row << "," << column;
      }
    }
    // The step undoes with the inverse order, and applying it again redoes.
    ASSERT_TRUE(book->UndoStep());
    const Grid undone = Capture(sheet);
    EXPECT_EQ(before.values, undone.values);
    EXPECT_EQ(before.styles, undone.styles);
    EXPECT_EQ(before.heights, undone.heights);
    ASSERT_TRUE(book->RedoStep());
    const Grid redone = Capture(sheet);
    EXPECT_EQ(after.values, redone.values);
    EXPECT_EQ(after.styles, redone.styles);
    EXPECT_EQ(after.heights, redone.heights);
  }
}

TEST(ReorderRows, IdentityOrderKeepsRunsAsWideAsBefore) {
  auto book = std::make_unique<CWorkBook>();
  ASSERT_TRUE(book->NewDocument());
  SheetFormat& format = book->activeWorksheet->format;
  for (uint32_t row = 10; row <= 12; ++row) ASSERT_TRUE(format.runs.InsertRun({0, 5, row, 2}, nullptr));
  const uint32_t identity[] = {10, 11, 12};
  ASSERT_TRUE(book->ReorderStyleRows(&format, 0, 5, 10, 12, identity));
  // An identity reorder must leave three runs, and column 5 of row 11 keeps style 2, so the run
  // still reaches column 5.
  EXPECT_EQ(3u, RunCount(format));
  EXPECT_EQ(2, format.CellStyle(11, 5));
}

// Store pages run out after a chosen number of allocations.
int g_pagesLeft = -1;
// g_pagesLeft at -1 allows every allocation. At a positive value it counts down, and at 0 it
// returns nullptr.
void* LimitedPages(size_t bytes) {
  if (g_pagesLeft == 0)
    return nullptr;
  if (g_pagesLeft > 0)
    --g_pagesLeft;
  return std::malloc(bytes);
}

TEST(ReorderRows, RunningOutOfMemoryLeavesTheBlockAsItWas) {
  constexpr uint32_t kBlockRows = 1200;
  std::vector<uint32_t> order;
  // Order 1199, 1198, …, 0 reverses all 1200 rows.
  for (uint32_t row = 0; row < kBlockRows; ++row) order.push_back(kBlockRows - 1 - row);
  int failures = 0;
  // Each budget of 0 to 39 page allocations gets a new book. The reorder must either finish or
  // leave every row as it was, and at least one budget must fail.
  for (int budget = 0; budget < 40; ++budget) {
    SCOPED_TRACE("budget " + std::to_string(budget));
    auto book = std::make_unique<CWorkBook>();
    ASSERT_TRUE(book->NewDocument());
    CWorkSheet& sheet = *book->activeWorksheet;
    for (uint32_t row = 0; row < kBlockRows; ++row)
      for (uint16_t column = 0; column < 3; ++column) PutNumber(sheet.cells, row, column, row * 10.0 + column);
    g_pagesLeft = budget;
    // The limited allocator is installed only around the reorder, so filling and checking the
    // sheet are not limited.
    SetStorePageAllocatorForTesting(LimitedPages);
    const bool done = book->ReorderCellRows(&sheet.cells, 0, 2, 0, kBlockRows - 1, order.data());
    SetStorePageAllocatorForTesting(nullptr);
    g_pagesLeft = -1;
    ASSERT_TRUE(sheet.cells.CheckInvariants());
    if (!done) {
      ++failures;
      EXPECT_EQ(kWorkbookOutOfMemory, book->error);
    }
    for (uint32_t row = 0; row < kBlockRows; ++row)
      for (uint16_t column = 0; column < 3; ++column)
        ASSERT_EQ((done ? order[row] : row) * 10.0 + column, NumberAt(sheet.cells, row, column)) << row;
  }
  EXPECT_GT(failures, 0);
}

TEST(ReorderRows, RefusesSourceRowsOutsideTheBlock) {
  auto book = std::make_unique<CWorkBook>();
  ASSERT_TRUE(book->NewDocument());
  CWorkSheet& sheet = *book->activeWorksheet;
  PutNumber(sheet.cells, 10, 0, 1.0);
  // Row 13 is outside rows 10 and 11, so both calls refuse, and the check below expects row 10,
  // column 0 to keep 1.0.
  const uint32_t outside[] = {10, 13};
  EXPECT_FALSE(book->ReorderCellRows(&sheet.cells, 0, 0, 10, 11, outside));
  EXPECT_FALSE(book->ReorderStyleRows(&sheet.format, 0, 0, 10, 11, outside));
  EXPECT_EQ(1.0, NumberAt(sheet.cells, 10, 0));
}

}  // namespace
