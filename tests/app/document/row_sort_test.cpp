#include "app/document/row_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/bulk_memory.h"
#include "core/workbook/workbook.h"
#include "tests/core/allocation_limit.h"
#include "tests/core/array_result_owners.h"
#include "tests/core/eval_test_cells.h"
#include "tests/core/sheet_bytes.h"

namespace {

std::vector<double> Column(CellStore& cells, uint16_t column, uint32_t first, uint32_t last) {
  std::vector<double> values;
  for (uint32_t row = first; row <= last; ++row) {
    const CellRecord* cell = cells.GetCell(row, column);
    values.push_back(cell != nullptr && cell->IsNumber() ? cell->Number() : -1);
  }
  return values;
}

TEST(RowSort, TheSortedRangeIsTheSelectionWithinTheUsedCells) {
  CellStore cells;
  const SelectionRange all{0, 0, kMaxColumn, kMaxRow};
  UndoRange range{};
  EXPECT_FALSE(SortedRange(cells, all, &range));
  PutNumber(cells, 2, 3, 1);
  PutNumber(cells, 5, 9, 1);
  const struct {
    SelectionRange selection;
    bool sorted;
    UndoRange range;
  } cases[] = {
      {all, true, {2, 3, 5, 9}},
      {{0, 0, 3, 4}, true, {2, 3, 3, 4}},
      {{4, 6, 100, 100}, true, {4, 6, 5, 9}},
      // A single row, or nothing of the used cells, is not sorted.
      {{0, 9, 100, 100}, false, {}},
      {{0, 3, 10, 3}, false, {}},
      {{6, 0, 10, 100}, false, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortedRange(cells, c.selection, &range), c.sorted) << c.selection.firstColumn;
    if (!c.sorted) continue;
    // Fields of the packed record are read by value.
    EXPECT_EQ(uint32_t{range.firstColumn}, uint32_t{c.range.firstColumn});
    EXPECT_EQ(uint32_t{range.firstRow}, uint32_t{c.range.firstRow});
    EXPECT_EQ(uint32_t{range.lastColumn}, uint32_t{c.range.lastColumn});
    EXPECT_EQ(uint32_t{range.lastRow}, uint32_t{c.range.lastRow});
  }
}

TEST(RowSort, KeysAreTheRangesColumnsInKeyOrderAndThoseOutsideItAreLeftOut) {
  SortKeySettings keys = DefaultSortKeys();
  const UndoRange range{3, 0, 6, 10};
  // Key 1 off, key 2 at position 2, key 3 at 4 descending; key 4 past the
  // range and key 5 at position 0 count for nothing.
  const uint32_t enabled[kSortKeyCount] = {0, 1, 2, 1, 1};
  const uint32_t position[kSortKeyCount] = {1, 2, 4, 5, 0};
  for (int k = 0; k < kSortKeyCount; ++k) {
    keys.enabled[k] = enabled[k];
    keys.position[k] = position[k];
  }
  keys.order[2] = kSortDescending;
  SortColumns columns = SortColumnsOfKeys(keys, range);
  ASSERT_EQ(columns.count, 2u);
  EXPECT_EQ(columns.column[0], 4);
  EXPECT_EQ(columns.ascending[0], 1);
  EXPECT_EQ(columns.column[1], 6);
  EXPECT_EQ(columns.ascending[1], 0);
  // An enabled flag out of its range is off.
  keys.enabled[1] = keys.enabled[2] = 7;
  EXPECT_EQ(SortColumnsOfKeys(keys, range).count, 0u);
}

TEST(RowSort, RowsMoveWithTheirStylesAsOneUndoStep) {
  CWorkBook book;
  ASSERT_TRUE(book.NewDocument());
  ASSERT_TRUE(book.undoHistory.SetLevels(10));
  CWorkSheet& sheet = *book.activeWorksheet;
  const double keys[] = {3, 1, 2, 5, 4};
  for (uint32_t row = 0; row < 5; ++row) {
    PutNumber(sheet.cells, 0, row + 1, keys[row]);
    PutNumber(sheet.cells, 1, row + 1, keys[row] * 10);
    ASSERT_TRUE(sheet.format.runs.InsertRun({1, 1, row + 1, uint16_t(keys[row])}, nullptr));
  }
  const UndoRange range{0, 1, 1, 5};
  ASSERT_TRUE(SortRangeRows(&book, range, FirstColumnSort(range, false)));
  EXPECT_EQ(Column(sheet.cells, 0, 1, 5), (std::vector<double>{5, 4, 3, 2, 1}));
  EXPECT_EQ(Column(sheet.cells, 1, 1, 5), (std::vector<double>{50, 40, 30, 20, 10}));
  for (uint32_t row = 1; row <= 5; ++row) EXPECT_EQ(sheet.format.CellStyle(row, 1), uint16_t(6 - row));
  EXPECT_EQ(book.undoHistory.Current(), 0);
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(Column(sheet.cells, 0, 1, 5), (std::vector<double>{3, 1, 2, 5, 4}));
  EXPECT_EQ(sheet.format.CellStyle(1, 1), 3);
  EXPECT_FALSE(book.undoHistory.CanUndo());
}

// C19:C22 with styles and fixed heights, among blocks of other cells: a heap
// that runs dry at any point refuses the sort, or its undo or redo, with the
// rows, their formats, the history and the pages charged as they were;
// once it grants enough, each completes.
TEST(RowSort, ASortFailingAtAnyAllocationChangesNothing) {
  CWorkBook book;
  ASSERT_TRUE(book.NewDocument());
  ASSERT_TRUE(book.undoHistory.SetLevels(10));
  CWorkSheet& sheet = *book.activeWorksheet;
  for (uint32_t row = 0; row < 2000; ++row) PutText(sheet.cells, 0, row, std::string(40 + row % 7, 'a'));
  const double keys[] = {4, 2, 3, 1};
  for (uint32_t k = 0; k < 4; ++k) {
    PutNumber(sheet.cells, 2, 18 + k, keys[k]);
    ASSERT_TRUE(sheet.format.runs.InsertRun({2, 3, 18 + k, uint16_t(k + 1)}, nullptr));
    ASSERT_TRUE(sheet.format.rows.SetRow(18 + k, uint16_t(20 + k), k % 2 == 0));
  }
  const UndoRange range{2, 18, 2, 21};
  const std::string before = SheetBytes(&sheet);
  std::string sorted;
  // The sort, its undo and its redo in turn, each retried with one more
  // allocation granted until it completes.
  for (int action = 0; action < 3; ++action) {
    const std::string start = SheetBytes(&sheet);
    const int32_t current = book.undoHistory.Current();
    bool done = false;
    int failures = 0;
    for (int granted = 0; granted < 100 && !done; ++granted) {
      const uint32_t charged = BulkPagesCharged();
      {
        AllocationLimit heap(granted);
        done = action == 0 ? SortRangeRows(&book, range, FirstColumnSort(range, true))
                           : action == 1 ? book.UndoStep() : book.RedoStep();
      }
      if (done) break;
      ++failures;
      ASSERT_EQ(book.error, kWorkbookOutOfMemory) << action << " " << granted;
      ASSERT_EQ(SheetBytes(&sheet), start) << action << " " << granted;
      ASSERT_EQ(book.undoHistory.Current(), current) << action << " " << granted;
      ASSERT_EQ(BulkPagesCharged(), charged) << action << " " << granted;
    }
    ASSERT_TRUE(done) << action;
    EXPECT_GT(failures, 0) << action;
    if (action == 0) {
      sorted = SheetBytes(&sheet);
      EXPECT_EQ(Column(sheet.cells, 2, 18, 21), (std::vector<double>{1, 2, 3, 4}));
      EXPECT_EQ(sheet.format.CellStyle(18, 2), 4);
      EXPECT_EQ(sheet.format.CellStyle(18, 3), 1);
    }
    EXPECT_EQ(SheetBytes(&sheet), action == 1 ? before : sorted) << action;
  }
}

// Long texts sorted over many rows under a budget raised a page at a time:
// below the edge the sort is refused with the rows, the history and the
// pages charged as they were; at the edge it is taken, and its undo and
// redo run under the same budget.
TEST(RowSort, ASortTakenAtTheBudgetsEdgeIsUndoneAndRedone) {
  CWorkBook book;
  ASSERT_TRUE(book.NewDocument());
  ASSERT_TRUE(book.undoHistory.SetLevels(10));
  CWorkSheet& sheet = *book.activeWorksheet;
  for (uint32_t row = 0; row < 3000; ++row) {
    PutNumber(sheet.cells, 0, row, double((row * 7919) % 3000));
    PutText(sheet.cells, 1, row, std::string(200 + row % 50, 'b'));
    if (row % 5 == 0) {
      ASSERT_TRUE(sheet.format.runs.InsertRun({0, 1, row, uint16_t(1 + row % 3)}, nullptr));
    }
  }
  const UndoRange range{0, 0, 1, 2999};
  const std::string before = SheetBytes(&sheet);
  const uint32_t base = BulkPagesCharged();
  bool taken = false;
  uint32_t extra = 0;
  for (; extra < 1000 && !taken; ++extra) {
    SetBulkBudgetForTesting(base + extra);
    taken = SortRangeRows(&book, range, FirstColumnSort(range, true));
    if (!taken) {
      ASSERT_EQ(book.error, kWorkbookOutOfMemory) << extra;
      ASSERT_EQ(SheetBytes(&sheet), before) << extra;
      ASSERT_EQ(book.undoHistory.Current(), -1) << extra;
      ASSERT_EQ(BulkPagesCharged(), base) << extra;
    }
  }
  ASSERT_TRUE(taken);
  EXPECT_GT(extra, 1u);
  const std::string sorted = SheetBytes(&sheet);
  EXPECT_EQ(Column(sheet.cells, 0, 0, 2), (std::vector<double>{0, 1, 2}));
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(book.UndoStep()) << round;
    EXPECT_EQ(SheetBytes(&sheet), before);
    ASSERT_TRUE(book.RedoStep()) << round;
    EXPECT_EQ(SheetBytes(&sheet), sorted);
  }
  SetBulkBudgetForTesting(kBulkBudgetPages);
}

// An array formula at (column, row) whose result is columns x rows cells,
// caching first; its other cells the values from (a number each, with the
// result's mark) in storage order.
void PutArray(CellStore& cells, uint16_t column, uint32_t row, uint16_t columns, uint32_t rows, double first,
              const std::vector<double>& values) {
  PutArrayFormula(cells, column, row, columns, rows, "={1,2,3,4}", first);
  size_t next = 0;
  for (uint32_t r = row; r < row + rows; ++r)
    for (uint16_t c = column; c < column + columns; ++c)
      if ((r != row || c != column) && next < values.size()) PutNumber(cells, c, r, values[next++], kCellSpillValue);
}

// Array results the sorted block scatters: the block's rows are numbered
// up its first column, so that sorting it down reverses them. The cells of
// a result the new order leaves outside its formula's area (the formula
// moved away from them, or they from it) are cleared by the sort, exactly
// those; its undo and redo, with no recalculation between, give back the
// worksheet before and after it, every result owned. A heap that runs dry
// at any point refuses the sort, its undo or its redo with nothing changed.
TEST(RowSort, ASortClearsTheResultCellsItMovesOutOfTheirArea) {
  struct Array {
    uint16_t column;
    uint32_t row;
    uint16_t columns;
    uint32_t rows;
    double first;
    std::vector<double> values;
  };
  struct Case {
    const char* what;
    UndoRange block;
    Array array;
    // Plain numbers of the block's first column, at its first rows on.
    std::vector<std::pair<uint32_t, double>> numbers;
    uint32_t cleared;
  };
  const Case cases[] = {
      {"a result right of the block, its formula in it", {0, 1, 0, 6}, {0, 2, 2, 1, 2, {99}},
       {{1, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, 1},
      {"a result below the block, its formula in it", {0, 1, 0, 4}, {0, 3, 1, 4, 3, {4, 7, 8}},
       {{1, 1}, {2, 2}}, 2},
      {"a result across the block's top, its formula above it", {0, 2, 0, 5}, {0, 0, 1, 4, 0, {5, 1, 2}},
       {{4, 3}, {5, 4}}, 2},
      {"a result in one row of the block moving whole with it", {0, 1, 2, 4}, {0, 2, 3, 1, 2, {20, 30}},
       {{1, 1}, {3, 3}, {4, 4}}, 0},
      {"a result the block's columns cut, its cells staying in its area", {1, 1, 1, 4},
       {0, 1, 2, 4, 0, {1, 0, 2, 0, 3, 0, 4}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWorkBook book;
    ASSERT_TRUE(book.NewDocument());
    ASSERT_TRUE(book.undoHistory.SetLevels(10));
    CWorkSheet& sheet = *book.activeWorksheet;
    for (uint32_t row = 0; row < 300; ++row) PutText(sheet.cells, 5, row, std::string(60, 'c'));
    PutArray(sheet.cells, c.array.column, c.array.row, c.array.columns, c.array.rows, c.array.first, c.array.values);
    for (const auto& [row, value] : c.numbers) PutNumber(sheet.cells, c.block.firstColumn, row, value);
    ASSERT_EQ(OrphanArrayResults(&book), "");
    const std::string before = SheetBytes(&sheet);
    const uint32_t valuesBefore = ResultValues(sheet.cells);
    std::string sorted;
    for (int action = 0; action < 5; ++action) {
      const std::string start = SheetBytes(&sheet);
      const int32_t current = book.undoHistory.Current();
      bool done = false;
      for (int granted = 0; granted < 100 && !done; ++granted) {
        const uint32_t charged = BulkPagesCharged();
        {
          AllocationLimit heap(granted);
          done = action == 0       ? SortRangeRows(&book, c.block, FirstColumnSort(c.block, false))
                 : action % 2 == 1 ? book.UndoStep()
                                   : book.RedoStep();
        }
        if (done) break;
        ASSERT_EQ(book.error, kWorkbookOutOfMemory) << action << " " << granted;
        ASSERT_EQ(SheetBytes(&sheet), start) << action << " " << granted;
        ASSERT_EQ(book.undoHistory.Current(), current) << action << " " << granted;
        ASSERT_EQ(BulkPagesCharged(), charged) << action << " " << granted;
      }
      ASSERT_TRUE(done) << action;
      EXPECT_EQ(OrphanArrayResults(&book), "") << action;
      if (action == 0) {
        const UndoRecord& step = book.undoHistory.Record(0);
        for (uint32_t row = c.block.firstRow; row <= c.block.lastRow; ++row)
          ASSERT_EQ(step.permutation[row - c.block.firstRow], c.block.firstRow + c.block.lastRow - row);
        EXPECT_EQ(valuesBefore - ResultValues(sheet.cells), c.cleared);
        sorted = SheetBytes(&sheet);
      }
      EXPECT_TRUE(SheetBytes(&sheet) == (action % 2 == 1 ? before : sorted)) << action;
    }
  }
}

// A sort's undo after a recalculation narrowed the area of a result it
// cut: the cell it cleared, which the area no longer holds, stays out.
TEST(RowSort, ACellPutBackOutsideAResultNarrowedSinceStaysOut) {
  CWorkBook book;
  ASSERT_TRUE(book.NewDocument());
  ASSERT_TRUE(book.undoHistory.SetLevels(10));
  CWorkSheet& sheet = *book.activeWorksheet;
  PutArray(sheet.cells, 0, 2, 2, 1, 2, {99});
  for (uint32_t row : {1u, 3u, 4u, 5u, 6u}) PutNumber(sheet.cells, 0, row, row);
  const UndoRange block{0, 1, 0, 6};
  ASSERT_TRUE(SortRangeRows(&book, block, FirstColumnSort(block, false)));
  ASSERT_EQ(sheet.cells.GetCell(2, 1), nullptr) << "B3 cleared, its formula sorted to A6";
  CellRecord* formula = sheet.cells.GetCell(5, 0);
  ASSERT_TRUE(formula != nullptr && formula->IsFormula());
  formula->SetArrayColumns(1);
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(OrphanArrayResults(&book), "");
  EXPECT_EQ(sheet.cells.GetCell(2, 1), nullptr);
  const std::string undone = SheetBytes(&sheet);
  ASSERT_TRUE(book.RedoStep());
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(SheetBytes(&sheet), undone);
}

}  // namespace
