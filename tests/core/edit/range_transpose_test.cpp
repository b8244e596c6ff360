/*
 * Tests TransposeRange, which moves a block of cells so that a cell's row becomes its column and
 * its column its row. Style runs and formulas referring into the block follow the moved cells.
 * Fixed cases check exact values, styles and rewritten references. Two loops raise a block grant
 * or a page budget step by step: every refused attempt must leave cells, runs, formulas and
 * charged pages as they were, and the final attempt must succeed. A seeded random test checks that
 * every surviving number and formula reference lands where the Transposition model puts it.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

#include "core/formula/eval_state.h"

#include "core/edit/reference_adjust.h"
#include "core/allocation_limit.h"
#include "core/base/bulk_memory.h"
#include "core/edit_memory_limit.h"
#include "core/workbook/workbook.h"
#include "test_seed.h"

namespace {

// Helpers build cell records in stack buffers and insert them. An insert that fails stops the test
// through ASSERT_TRUE.
class RangeTranspose : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(book.NewDocument());
    sheet = book.activeWorksheet;
  }
  void PutNumber(uint32_t row, uint16_t column, double value) {
    uint8_t record[kNumberCellSize];
    BuildNumberCell(record, sizeof record, row, column, value);
    ASSERT_TRUE(sheet->cells.InsertCell(AsCellRecord(record), nullptr));
  }
  void PutFormula(uint32_t row, uint16_t column, const std::string& text) {
    // The formula text must fit in 256 bytes after the head; a zero size from BuildFormulaCell
    // fails the test.
    uint8_t record[kFormulaCellHeadSize + 256];
    FormulaCellFields fields;
    fields.formula = text.data();
    fields.formulaLength = uint16_t(text.size());
    ASSERT_NE(0u, BuildFormulaCell(record, sizeof record, row, column, fields));
    ASSERT_TRUE(sheet->cells.InsertCell(AsCellRecord(record), nullptr));
  }
  std::string FormulaAt(uint32_t row, uint16_t column) {
    const CellRecord* cell = sheet->cells.GetCell(row, column);
    // "(none)" stands for a missing or non-formula cell, so a mismatch shows plainly in the
    // failure message.
    return cell && cell->IsFormula() ? std::string(cell->FormulaText(), cell->FormulaLength()) : "(none)";
  }
  // A default style with only the font colour set. FindOrAddStyle gives back its index, so equal
  // colours yield one style.
  uint16_t AddColoredStyle(uint32_t color) {
    StyleRecord record = StyleRecord::Default();
    record.fontColorSet = 1;
    record.fontColor = color;
    uint16_t index = 0;
    EXPECT_TRUE(book.styles.FindOrAddStyle(record, &index));
    return index;
  }
  // A1:J20 of numbers with cells right of it that fill the blocks, so that
  // the transposed rows need new ones; styled runs crossing the block and,
  // with formula, a formula below it that refers into it.
  void FillAroundBlock(bool formula) {
    // Columns 10 to 29 stay empty. Each value is row * 100 + column, for example row 3, column 7
    // holds 307.
    for (uint32_t row = 0; row < 20; ++row)
      for (uint16_t column = 0; column < 100; ++column)
        if (column < 10 || column >= 30) PutNumber(row, column, row * 100.0 + column);
    // From A31 (row 30, column 0), the reference points 30 rows up and 9 columns right, to J1 (row
    // 0, column 9).
    if (formula) PutFormula(30, 0, "=R[-30]C[9]");
    style = AddColoredStyle(0x00FF00);
    // Even rows are styled over columns 0 to 9, inside the block. Odd rows are styled over columns
    // 5 to 40, crossing the block's right edge.
    for (uint32_t row = 0; row < 20; row += 2)
      ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{0, 9, row, style}, nullptr));
    for (uint32_t row = 1; row < 20; row += 2)
      ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{5, 40, row, style}, nullptr));
  }
  // The block as FillAroundBlock left it.
  void ExpectBlockUntouched() {
    for (uint32_t row = 0; row < 20; ++row)
      for (uint16_t column = 0; column < 10; ++column)
        ASSERT_EQ(row * 100.0 + column, NumberAt(row, column)) << row << "," << column;
    // Row 2 is even, so column 5 is styled and column 15 is not. Row 3 is odd, so column 15 is
    // styled.
    ASSERT_EQ(style, sheet->format.CellStyle(2, 5));
    ASSERT_EQ(0, sheet->format.CellStyle(2, 15));
    ASSERT_EQ(style, sheet->format.CellStyle(3, 15));
  }
  double NumberAt(uint32_t row, uint16_t column) {
    const CellRecord* cell = sheet->cells.GetCell(row, column);
    // -1.0 marks a missing cell or one that is not a number.
    return cell && cell->IsNumber() ? cell->Number() : -1.0;
  }
  CWorkBook book;
  CWorkSheet* sheet = nullptr;
  uint16_t style = 0;
};

// Expected layout: (row r, column c) takes what was at (row c, column r). Red at row 0, columns 1
// and 2, lands at rows 1 and 2 of column 0. Blue at A2 lands at B1. D5 referred to C1 (the 3),
// which is now A3, two rows up and three columns left.
TEST_F(RangeTranspose, TurnsThreeByTwoIntoTwoByThreeWithFormats) {
  // A1:C2 holds 1 2 3 / 4 5 6; B1..C1 carry style red, A2 style blue.
  for (uint16_t column = 0; column < 3; ++column)
    for (uint32_t row = 0; row < 2; ++row) PutNumber(row, column, 1 + column + 3.0 * row);
  const uint16_t red = AddColoredStyle(0x0000FF);
  const uint16_t blue = AddColoredStyle(0xFF0000);
  ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{1, 2, 0, red}, nullptr));
  ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{0, 0, 1, blue}, nullptr));
  PutFormula(4, 3, "=R[-4]C[-1]");  // D5 = C1

  ASSERT_TRUE(book.TransposeRange(sheet, CellRange{0, 0, 2, 1}));
  const double expected[3][2] = {{1, 4}, {2, 5}, {3, 6}};
  for (uint32_t row = 0; row < 3; ++row)
    for (uint16_t column = 0; column < 2; ++column)
      EXPECT_EQ(expected[row][column], NumberAt(row, column)) << row << "," << column;
  // C1 and C2 lie outside the two-column result, so after the move they are left empty.
  EXPECT_EQ(-1.0, NumberAt(0, 2));
  EXPECT_EQ(-1.0, NumberAt(1, 2));
  EXPECT_EQ(red, sheet->format.CellStyle(1, 0));
  EXPECT_EQ(red, sheet->format.CellStyle(2, 0));
  EXPECT_EQ(blue, sheet->format.CellStyle(0, 1));
  EXPECT_EQ(0, sheet->format.CellStyle(0, 2));
  EXPECT_EQ(0, sheet->format.CellStyle(1, 1));
  EXPECT_EQ("=R[-2]C[-3]", FormulaAt(4, 3));  // still the 3, now at A3
  EXPECT_TRUE(sheet->cells.CheckInvariants());
  EXPECT_TRUE(sheet->format.CheckInvariants());
}

// Transposing the row covers A2, and nothing else used its style, so the style table shrinks by
// one.
TEST_F(RangeTranspose, DropsStylesThatOnlyOverwrittenCellsUsed) {
  // A1:C1 turns into A1:A3; the style of A2, outside the row, is pasted over.
  PutNumber(0, 0, 1);
  ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{0, 0, 1, AddColoredStyle(0x00FF00)}, nullptr));
  const uint16_t before = book.styles.styleCount;
  ASSERT_TRUE(book.TransposeRange(sheet, CellRange{0, 0, 2, 0}));
  EXPECT_EQ(0, sheet->format.CellStyle(1, 0));
  EXPECT_EQ(before - 1, book.styles.styleCount);
}

// Whatever allocation fails, the transposition happens whole or not at all.
TEST_F(RangeTranspose, RunningOutOfMemoryChangesNothing) {
  FillAroundBlock(true);
  const uint32_t pagesBefore = BulkPagesCharged();
  bool transposed = false;
  // The allocation grant rises from zero until the transposition succeeds. Each refused attempt is
  // checked for an unchanged block, formula and page charge.
  for (int granted = 0; granted < 64 && !transposed; ++granted) {
    SCOPED_TRACE("blocks granted " + std::to_string(granted));
    {
      // The limit is scoped so it is lifted before the invariant checks allocate or read.
      AllocationLimit limit(granted);
      transposed = book.TransposeRange(sheet, CellRange{0, 0, 9, 19});
    }
    ASSERT_TRUE(sheet->cells.CheckInvariants());
    ASSERT_TRUE(sheet->format.CheckInvariants());
    if (transposed) break;
    ASSERT_EQ(kWorkbookOutOfMemory, book.error);
    ExpectBlockUntouched();
    ASSERT_EQ("=R[-30]C[9]", FormulaAt(30, 0));
    // The blocks its writes split off go back with the cells.
    ASSERT_EQ(pagesBefore, BulkPagesCharged());
  }
  ASSERT_TRUE(transposed);
  // After success, row r, column c holds the value from row c, column r: row 2, column 5 holds
  // 502.
  for (uint32_t row = 0; row < 10; ++row)
    for (uint16_t column = 0; column < 20; ++column)
      ASSERT_EQ(column * 100.0 + row, NumberAt(row, column)) << row << "," << column;
  // J1 (row 0, column 9) moved to A10 (row 9, column 0), which is 21 rows above A31 in the same
  // column.
  EXPECT_EQ("=R[-21]C", FormulaAt(30, 0));
}

// Under a budget a page at a time larger, the transposition is refused by
// its count before it takes a block or a page, until it is taken whole.
// (A formula to rewrite takes its new text's block before the count that
// needs it.)
TEST_F(RangeTranspose, RefusedBelowItsRoomBeforeTakingAPage) {
  FillAroundBlock(false);
  const uint32_t pagesBefore = BulkPagesCharged();
  bool transposed = false;
  // The spare page budget grows from zero. A refusal must show no blocks or pages granted, which
  // proves the check came before any allocation.
  for (int64_t pages = 0; pages <= 200 && !transposed; ++pages) {
    SCOPED_TRACE("pages spare " + std::to_string(pages));
    EditMemoryLimit limit(pages, EditMemoryLimit::kNoHeapLimit);
    transposed = book.TransposeRange(sheet, CellRange{0, 0, 9, 19});
    if (transposed) break;
    ASSERT_EQ(kWorkbookOutOfMemory, book.error);
    ASSERT_EQ(0, EditMemoryLimit::BlocksGranted() + EditMemoryLimit::PagesGranted());
    ASSERT_EQ(pagesBefore, BulkPagesCharged());
    ExpectBlockUntouched();
  }
  ASSERT_TRUE(transposed);
  // Row 5, column 2 comes from row 2, column 5, which is even and styled. Row 5, column 3 comes
  // from odd row 3, column 5, also styled.
  EXPECT_EQ(style, sheet->format.CellStyle(5, 2));
  EXPECT_EQ(style, sheet->format.CellStyle(5, 3));
  // Row 3, column 15 is pasted over from row 15, column 3; that odd row is styled only from column
  // 5, so no style. Column 25 is outside the 20-column result, so row 3 keeps its own run there.
  EXPECT_EQ(0, sheet->format.CellStyle(3, 15));
  EXPECT_EQ(style, sheet->format.CellStyle(3, 25));
  // Row 15, column 2 is a block cell outside the result and is expected to carry no style.
  EXPECT_EQ(0, sheet->format.CellStyle(15, 2));
}

// A four-row block starting at column kMaxColumn - 1 would need four columns from there, past the
// grid. The edit is refused with kWorkbookNoRoomForColumns and the cell stays.
TEST_F(RangeTranspose, RefusesToPassTheGridWithNothingChanged) {
  PutNumber(0, kMaxColumn - 1, 1.0);
  EXPECT_FALSE(book.TransposeRange(sheet, CellRange{uint16_t(kMaxColumn - 1), 0, kMaxColumn, 3}));
  EXPECT_EQ(kWorkbookNoRoomForColumns, book.error);
  EXPECT_EQ(1.0, NumberAt(0, kMaxColumn - 1));
}

// Cells in the block go to their transposed place, cells under the
// transposed block outside the block are pasted over, the rest stay.
struct Transposition {
  // Coordinates are (column, row). The model checks the random test without calling the code under
  // test.
  CellRange block;
  bool InBlock(uint32_t c, uint32_t r) const {
    return c >= block.firstColumn && c <= block.lastColumn && r >= block.firstRow && r <= block.lastRow;
  }
  bool Covered(uint32_t c, uint32_t r) const {
    // The covered area is as wide as the block is tall and as tall as the block is wide, both
    // counted from the block's top-left corner.
    return c >= block.firstColumn && c <= block.firstColumn + (block.lastRow - block.firstRow) &&
           r >= block.firstRow && r <= block.firstRow + (block.lastColumn - block.firstColumn);
  }
  std::pair<uint32_t, uint32_t> Moved(uint32_t c, uint32_t r) const {
    // With the block at column 2, row 1, the cell at column 3, row 1 moves to column 2, row 2.
    return {block.firstColumn + (r - block.firstRow), block.firstRow + (c - block.firstColumn)};
  }
};

TEST_F(RangeTranspose, FormulasFollowMovedCellsAtRandom) {
  // Sixty seeds from TestSeed(1). A 14 × 14 grid gets numbers with probability 4 in 10 and
  // formulas with probability 2 in 10.
  for (uint32_t seed = TestSeed(1), end = seed + 60; seed < end; ++seed) {
    SCOPED_TRACE(SeedTrace(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The cell store is emptied at each seed so that cells from earlier rounds do not remain.
    sheet->cells.Clear(true);
    std::map<std::pair<uint32_t, uint32_t>, std::pair<uint32_t, uint32_t>> formulas;  // (c, r) -> target
    std::map<std::pair<uint32_t, uint32_t>, double> numbers;
    for (uint32_t r = 0; r < 14; ++r)
      for (uint32_t c = 0; c < 14; ++c) {
        const int dice = pick(0, 9);
        if (dice < 4) {
          PutNumber(r, uint16_t(c), r * 1000.0 + c);
          numbers[{c, r}] = r * 1000.0 + c;
        } else if (dice < 6) {
          // Targets run to 16, past the filled 14 × 14 area, so some references point at empty
          // cells or outside the block.
          const uint32_t tc = pick(0, 16), tr = pick(0, 16);
          PutFormula(r, uint16_t(c), "=R[" + std::to_string(int(tr) - int(r)) + "]C[" +
                                         std::to_string(int(tc) - int(c)) + "]");
          formulas[{c, r}] = {tc, tr};
        }
      }
    Transposition t;
    // Corners start at most at 8 and ends reach at most 12, so the block and its transposed area
    // stay well inside the grid.
    t.block.firstColumn = uint16_t(pick(0, 8));
    t.block.lastColumn = uint16_t(pick(t.block.firstColumn, 12));
    t.block.firstRow = pick(0, 8);
    t.block.lastRow = pick(t.block.firstRow, 12);
    ASSERT_TRUE(book.TransposeRange(sheet, t.block));
    ASSERT_TRUE(sheet->cells.CheckInvariants());

    // A cell survives if it was in the block, since it moves, or lies outside the covered area,
    // since it stays. Cells covered but outside the block are pasted over and skipped.
    const auto place = [&](std::pair<uint32_t, uint32_t> at, bool* kept) {
      *kept = t.InBlock(at.first, at.second) || !t.Covered(at.first, at.second);
      return t.InBlock(at.first, at.second) ? t.Moved(at.first, at.second) : at;
    };
    for (const auto& n : numbers) {
      bool kept = false;
      const auto at = place(n.first, &kept);
      if (!kept) continue;
      EXPECT_EQ(n.second, NumberAt(at.second, uint16_t(at.first)));
    }
    for (const auto& f : formulas) {
      bool kept = false;
      const auto at = place(f.first, &kept);
      if (!kept) continue;
      // A reference follows its target only if the target cell was in the block; otherwise it
      // still names the same cell.
      const auto target = t.InBlock(f.second.first, f.second.second) ? t.Moved(f.second.first, f.second.second)
                                                                       : f.second;
      const std::string text = FormulaAt(at.second, uint16_t(at.first));
      // Setting the evaluator to the formula's new cell lets the relative R[]C[] token resolve to
      // an absolute column and row. Parsing starts after the '='.
      book.evaluator.ResetForFormula(at.first, at.second);
      const char* p = text.c_str() + 1;
      EvalValue token;
      ASSERT_EQ(uint32_t(kEvalCellRef), book.evaluator.NextToken(&p, &token, true)) << text;
      EXPECT_EQ(target.first, token.cell.column) << text;
      EXPECT_EQ(target.second, token.cell.row) << text;
    }
  }
}

}  // namespace
