// Deleting the values of array results that no formula's area holds: only
// inside the rectangle asked, every one of them however many, none that an
// area holds wherever its formula lies, and with a heap that grants nothing;
// after a step of lines, also those two areas hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/cells/results_left_behind.h"
#include "tests/core/array_result_owners.h"
#include "tests/core/edit_memory_limit.h"
#include "tests/core/eval_test_cells.h"

namespace {

struct Formula {
  uint16_t column;
  uint32_t row;
  uint16_t columns;
  uint32_t rows;
};

struct Block {
  uint16_t firstColumn, lastColumn;
  uint32_t firstRow, lastRow;
};

using Places = std::vector<std::pair<uint16_t, uint32_t>>;

bool Inside(const Block& b, uint16_t column, uint32_t row) {
  return column >= b.firstColumn && column <= b.lastColumn && row >= b.firstRow && row <= b.lastRow;
}

}  // namespace

TEST(ResultValuesWithoutFormula, DeletesInsideTheRectangleExactlyTheValuesNoAreaHolds) {
  struct Case {
    const char* what;
    std::vector<Formula> formulas;
    // Values an array result wrote, placed wherever no formula is.
    Block values;
    Block rectangle;
  };
  const Case cases[] = {
      {"an area from a formula above and left of the rectangle holds part of it", {{1, 2, 3, 5}}, {0, 5, 0, 9},
       {2, 4, 4, 8}},
      {"an area narrowed to one column, its other values cut", {{3, 10, 1, 4}}, {3, 5, 10, 13}, {3, 5, 10, 13}},
      {"a formula with no rows holds nothing", {{2, 3, 2, 0}}, {2, 3, 3, 5}, {0, 10, 0, 10}},
      // Hundreds of values left in batches, a formula's area met half way
      // down: those it holds stay, those above, beside and below it go.
      {"many values around an area met part way", {{0, 50, 3, 100}}, {1, 3, 0, 199}, {0, 3, 0, 199}},
      {"two areas overlapping, a rectangle on the grid's last column", {{2040, 4, 4, 4}, {2043, 6, 4, 3}},
       {2040, kMaxColumn, 3, 9}, {2044, kMaxColumn, 0, 8}},
      {"an area past the grid's last row", {{5, kMaxRow - 2, 2, 10}}, {5, 7, kMaxRow - 2, kMaxRow},
       {5, 7, kMaxRow - 1, kMaxRow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellStore cells;
    for (const Formula& f : c.formulas) PutArrayFormula(cells, f.column, f.row, f.columns, f.rows, "={1,2;3,4}", 1);
    for (uint32_t row = c.values.firstRow; row <= c.values.lastRow; ++row)
      for (uint32_t column = c.values.firstColumn; column <= c.values.lastColumn; ++column)
        if (cells.GetCell(row, uint16_t(column)) == nullptr)
          PutNumber(cells, uint16_t(column), row, row * 10.0 + column, kCellSpillValue);
    const Places unowned = UnownedResultCells(cells);
    Places expected;
    for (const auto& place : ResultValuePlaces(cells))
      if (!Inside(c.rectangle, place.first, place.second) ||
          std::find(unowned.begin(), unowned.end(), place) == unowned.end())
        expected.push_back(place);
    ASSERT_LT(expected.size(), ResultValuePlaces(cells).size());
    {
      EditMemoryLimit dry(EditMemoryLimit::kNoBudget, 0);
      DeleteResultValuesWithoutFormula(&cells, c.rectangle.firstColumn, c.rectangle.lastColumn,
                                       c.rectangle.firstRow, c.rectangle.lastRow);
      EXPECT_EQ(EditMemoryLimit::Refused(), 0);
    }
    EXPECT_EQ(ResultValuePlaces(cells), expected);
  }
}

// Cells put back: the rectangle that holds them all is the one cleaned.
TEST(ResultValuesWithoutFormula, CellsPutBackBoundTheRectangle) {
  CellStore cells;
  PutArrayFormula(cells, 2, 0, 1, 3, "={1,2;3,4}", 1);
  for (uint32_t row = 0; row < 8; ++row)
    for (uint16_t column = 1; column <= 4; ++column)
      if (cells.GetCell(row, column) == nullptr) PutNumber(cells, column, row, row, kCellSpillValue);
  CellStore putBack;
  PutNumber(putBack, 2, 2, 0);
  PutNumber(putBack, 3, 5, 0);
  DeleteResultValuesWithoutFormula(&cells, putBack);
  Places expected;
  for (uint32_t row = 0; row < 8; ++row)
    for (uint16_t column = 1; column <= 4; ++column)
      if ((row != 0 || column != 2) && (row < 2 || row > 5 || column < 2 || column > 3 || (column == 2 && row == 2)))
        expected.emplace_back(column, row);
  EXPECT_EQ(ResultValuePlaces(cells), expected);
  CellStore empty;
  DeleteResultValuesWithoutFormula(&cells, empty);
  EXPECT_EQ(ResultValuePlaces(cells), expected);
}

// A step of lines puts back values where a formula calculated since spread
// over another's result: those two areas hold go with those none holds,
// those one holds stay, wherever the areas' formulas lie.
TEST(ResultValuesWithoutFormula, AfterAStepOfLinesValuesTwoAreasHoldGoToo) {
  CellStore cells;
  PutArrayFormula(cells, 1, 0, 2, 2, "={1,2;3,4}", 1);  // B1:C2
  PutArrayFormula(cells, 0, 1, 4, 1, "={1,2;3,4}", 1);  // A2:D2, over B2:C2
  PutArrayFormula(cells, 6, 3, 1, 3, "={1,2;3,4}", 1);  // G4:G6, alone
  const Places values = {{2, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {6, 4}, {6, 5}, {6, 6}};
  for (const auto& place : values) PutNumber(cells, place.first, place.second, 0, kCellSpillValue);
  CellStore putBack;
  PutNumber(putBack, 0, 0, 0);
  PutNumber(putBack, 6, 6, 0);
  CellStore plain;
  ASSERT_TRUE(plain.CopyFrom(&cells));
  DeleteResultValuesWithoutFormula(&plain, putBack);
  EXPECT_EQ(ResultValuePlaces(plain), (Places{{2, 0}, {1, 1}, {2, 1}, {3, 1}, {6, 4}, {6, 5}}));
  {
    EditMemoryLimit dry(EditMemoryLimit::kNoBudget, 0);
    DeleteResultValuesWithoutOneFormula(&cells, putBack);
    EXPECT_EQ(EditMemoryLimit::Refused(), 0);
  }
  EXPECT_EQ(ResultValuePlaces(cells), (Places{{2, 0}, {3, 1}, {6, 4}, {6, 5}}));
}
