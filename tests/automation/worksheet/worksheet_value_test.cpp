// Values written into rectangles of cells and read back as a client reads
// them.

#include "automation/worksheet/worksheet_value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/error_code.h"
#include "tests/core/bulk_budget_limit.h"
#include "tests/core/page_count.h"

namespace {

WorksheetValue Number(double number) { return WorksheetValue{kWorksheetNumber, 0, number, nullptr, 0}; }
WorksheetValue Text(const char* text) {
  return WorksheetValue{kWorksheetText, 0, 0, text, static_cast<uint16_t>(std::strlen(text))};
}
WorksheetValue Error(uint8_t code) { return WorksheetValue{kWorksheetError, code, 0, nullptr, 0}; }

uint32_t CellCount(const CellStore& cells) {
  uint32_t count = 0;
  for (const CellBlock* block = cells.FirstBlock(); block != nullptr; block = block->next)
    for (uint32_t offset = 0; offset < block->used; offset += AsCellRecord(block->payload + offset)->Size()) ++count;
  return count;
}

TEST(WorksheetValue, EachKindFillsTheRectangleAndReadsBackAsWritten) {
  const CellRange square = {0, 0, 1, 1};
  const std::string longText(1500, 'x');
  const WorksheetValue values[] = {Number(5), Text("two words"), Error(7), Text(longText.c_str())};
  for (const WorksheetValue& value : values) {
    CellStore cells;
    ASSERT_TRUE(FillRangeWithValue(&cells, square, value));
    EXPECT_EQ(CellCount(cells), 4u);
    for (uint32_t row = 0; row <= 1; ++row) {
      for (uint16_t column = 0; column <= 1; ++column) {
        const WorksheetValue read = ReadWorksheetValue(cells.GetCell(row, column));
        ASSERT_EQ(read.kind, value.kind);
        if (value.kind == kWorksheetNumber) {
          EXPECT_EQ(read.number, 5.0);
        }
        if (value.kind == kWorksheetError) {
          EXPECT_EQ(read.error, 7);
        }
        if (value.kind == kWorksheetText) {
          // Cells keep the texts typing keeps.
          const size_t kept = value.length < kMaxCellTextLength ? value.length : kMaxCellTextLength;
          EXPECT_EQ(std::string(read.text, read.length), std::string(value.text, kept));
        }
      }
    }
    EXPECT_TRUE(cells.CheckInvariants());
  }
}

TEST(WorksheetValue, AFormulaGivesItsErrorFirstThenItsCachedResult) {
  const char formula[] = "=1";
  struct Case {
    uint8_t typeExtra;
    const char* cachedText;
    WorksheetValueKind kind;
  } cases[] = {
      {0, nullptr, kWorksheetNumber},
      {0, "result", kWorksheetText},
      {kErrorDivZero, "result", kWorksheetError},
  };
  for (const Case& c : cases) {
    uint8_t buffer[128];
    FormulaCellFields fields;
    fields.formula = formula;
    fields.formulaLength = 2;
    fields.resultFlags = kResultCachedNumber;
    fields.cachedNumber = 3.5;
    fields.cachedText = c.cachedText;
    fields.cachedTextLength = c.cachedText ? static_cast<uint16_t>(std::strlen(c.cachedText)) : 0;
    fields.typeExtra = c.typeExtra;
    ASSERT_NE(BuildFormulaCell(buffer, sizeof buffer, 0, 0, fields), 0u);
    const WorksheetValue read = ReadWorksheetValue(AsCellRecord(buffer));
    EXPECT_EQ(read.kind, c.kind);
    if (c.kind == kWorksheetNumber) {
      EXPECT_EQ(read.number, 3.5);
    }
    if (c.kind == kWorksheetText) {
      EXPECT_EQ(std::string(read.text, read.length), "result");
    }
    if (c.kind == kWorksheetError) {
      EXPECT_EQ(read.error, 1);
    }
  }
}

// A fill whose cells, packed into full blocks, could not fit in the blocks
// the store holds and the bulk budget has left is refused before the range
// loses anything, a value as a formula; one that fits is not.
TEST(WorksheetValue, AFillThatCannotFitIsRefusedWithTheRangeAsItWas) {
  CellStore cells;
  ASSERT_TRUE(FillRangeWithValue(&cells, {0, 0, 3, 9}, Number(1)));
  ASSERT_TRUE(FillRangeWithValue(&cells, {5, 0, 5, 0}, Text("kept")));
  const uint32_t before = CellCount(cells);
  // 10 blocks of numbers, 3 for the block the writes land in, 6 for moving
  // the range's cells back and 4 to spare: the last budget that fits.
  BulkBudgetLimit limit(23);
  const uint32_t charged = BulkPagesCharged();
  const CellRange wide = {0, 0, 9, 19999};  // 200,000 numbers need 367 blocks
  EXPECT_FALSE(FillRangeWithValue(&cells, wide, Number(2)));
  EXPECT_FALSE(FillRangeWithFormula(&cells, wide, "=1"));
  const CellRange grid = {0, 0, kMaxColumn, kMaxRow};
  EXPECT_FALSE(FillRangeWithValue(&cells, grid, Number(2)));
  EXPECT_EQ(BulkPagesCharged(), charged);
  EXPECT_EQ(CellCount(cells), before);
  EXPECT_EQ(ReadWorksheetValue(cells.GetCell(9, 3)).number, 1.0);
  EXPECT_EQ(std::string(ReadWorksheetValue(cells.GetCell(0, 5)).text, 4), "kept");
  // 5,000 numbers take 10 blocks; clearing the whole grid takes none.
  EXPECT_TRUE(FillRangeWithValue(&cells, {0, 0, 9, 499}, Number(3)));
  EXPECT_TRUE(FillRangeWithValue(&cells, grid, WorksheetValue{}));
  EXPECT_EQ(CellCount(cells), 0u);
}

// A column of long texts beside the range: a fill would split every block of
// it, so it is refused before it takes a page, and a fill of one cell after
// it is taken.
TEST(WorksheetValue, AFillThatWouldSplitTheBlocksBesideItIsRefusedAtOnce) {
  CellStore cells;
  const std::string longText(500, 'd');
  ASSERT_TRUE(FillRangeWithValue(&cells, {3, 0, 3, 5000}, Text(longText.c_str())));
  const uint32_t before = CellCount(cells);
  // 67 blocks of new texts and their spare ones fit; the splits do not.
  BulkBudgetLimit limit(120);
  const PageCount pages;
  const std::string shortText(100, 'f');
  EXPECT_FALSE(FillRangeWithValue(&cells, {5, 0, 5, 5000}, Text(shortText.c_str())));
  EXPECT_TRUE(pages.Untouched()) << "held " << pages.Held();
  EXPECT_EQ(CellCount(cells), before);
  EXPECT_TRUE(FillRangeWithValue(&cells, {7, 0, 7, 0}, Number(1)));
  EXPECT_EQ(CellCount(cells), before + 1);
}

}  // namespace
