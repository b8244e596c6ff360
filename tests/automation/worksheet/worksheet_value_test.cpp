// Values written into rectangles of cells and read back as a client reads
// them.

#include "automation/worksheet/worksheet_value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/base/error_code.h"
#include "core/cells/edit_room.h"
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

// A1 spills {1,2;3,4} over A1:B2 and D1 spills {5;6;7} over D1:D3; C3 holds
// a plain number between them.
void PutSpilledArrays(CellStore* cells) {
  const struct {
    uint16_t column;
    uint32_t row;
    uint16_t columns;
    uint32_t rows;
    double first;
  } arrays[] = {{0, 0, 2, 2, 1}, {3, 0, 1, 3, 5}};
  for (const auto& a : arrays) {
    FormulaCellFields fields;
    fields.formula = "={1}";
    fields.formulaLength = 4;
    fields.resultFlags = kResultArray | kResultCachedNumber;
    fields.cachedNumber = a.first;
    fields.arrayColumns = a.columns;
    fields.arrayRows = a.rows;
    uint8_t buffer[128];
    ASSERT_NE(BuildFormulaCell(buffer, sizeof buffer, a.row, a.column, fields), 0u);
    ASSERT_TRUE(cells->InsertCell(AsCellRecord(buffer), nullptr));
    for (uint32_t r = 0; r < a.rows; ++r)
      for (uint16_t c = 0; c < a.columns; ++c) {
        if (r == 0 && c == 0) continue;
        uint8_t value[kNumberCellSize];
        ASSERT_TRUE(BuildNumberCell(value, sizeof value, a.row + r, uint16_t(a.column + c), a.first + r * a.columns + c,
                                    kCellSpillValue));
        ASSERT_TRUE(cells->InsertCell(AsCellRecord(value), nullptr));
      }
  }
  ASSERT_TRUE(FillRangeWithValue(cells, {2, 2, 2, 2}, Number(42)));
}

std::string CellPlaces(const CellStore& cells) {
  std::string places;
  for (const CellBlock* block = cells.FirstBlock(); block != nullptr; block = block->next)
    for (uint32_t offset = 0; offset < block->used; offset += AsCellRecord(block->payload + offset)->Size()) {
      const CellRecord* cell = AsCellRecord(block->payload + offset);
      places += char('A' + cell->Column()) + std::to_string(cell->Row() + 1) + " ";
    }
  return places;
}

std::string CellBytes(const CellStore& cells) {
  std::string bytes;
  for (const CellBlock* block = cells.FirstBlock(); block != nullptr; block = block->next)
    bytes.append(reinterpret_cast<const char*>(block->payload), block->used);
  return bytes;
}

// Writing over an array formula removes its whole result, also outside the
// range, as deleting the range does; cells between two results stay. A
// write that fails part way leaves every cell as it was.
TEST(WorksheetValue, WritingOverAnArrayFormulaRemovesItsWholeResult) {
  const struct {
    const char* what;
    CellRange range;
    std::function<bool(CellStore*, const CellRange&)> write;
    const char* left;
  } cases[] = {
      {"value", {0, 0, 0, 0}, [](CellStore* c, const CellRange& r) { return FillRangeWithValue(c, r, Number(9)); },
       "A1 D1 D2 C3 D3 "},
      {"formula", {0, 0, 0, 0}, [](CellStore* c, const CellRange& r) { return FillRangeWithFormula(c, r, "=1"); },
       "A1 D1 D2 C3 D3 "},
      {"empty", {0, 0, 0, 0}, [](CellStore* c, const CellRange& r) { return FillRangeWithValue(c, r, {}); },
       "D1 D2 C3 D3 "},
      {"array element",
       {0, 0, 3, 0},
       [](CellStore* c, const CellRange& r) {
         return ReplaceRangeWholly(c, r, [&] { return StoreWorksheetValue(c, 0, 1, Number(7), nullptr); });
       },
       "B1 C3 "},
      {"value over a result cell", {1, 1, 1, 1},
       [](CellStore* c, const CellRange& r) { return FillRangeWithValue(c, r, Number(9)); },
       "A1 B1 D1 A2 B2 D2 C3 D3 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CellStore cells;
    PutSpilledArrays(&cells);
    const std::string before = CellBytes(cells);
    EXPECT_FALSE(ReplaceRangeWholly(&cells, c.range, [&] {
      c.write(&cells, c.range);
      return false;
    }));
    EXPECT_EQ(CellBytes(cells), before);
    ASSERT_TRUE(c.write(&cells, c.range));
    EXPECT_EQ(CellPlaces(cells), c.left);
    EXPECT_TRUE(cells.CheckInvariants());
  }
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

// Fills over cells that must move aside first, under a budget raised a
// page at a time: every fill refused takes no page at any moment and
// leaves the cells; the first one taken completes, its cells moved aside
// and its new ones written within the pages it counted.
TEST(WorksheetValue, AFillIsRefusedAtOnceUntilItCompletesWithinItsCount) {
  const struct {
    const char* what;
    CellRange range;
    uint16_t textLength;
  } cases[] = {
      {"a column over long texts", {3, 0, 3, 2999}, 300},
      {"a block among the texts", {2, 100, 4, 899}, 40},
      {"a few cells", {3, 10, 3, 12}, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string existing(200, 'e');
    const std::string text(c.textLength, 'n');
    bool done = false;
    int refusals = 0;
    for (uint32_t extra = 0; extra < 400 && !done; ++extra) {
      CellStore cells;
      ASSERT_TRUE(FillRangeWithValue(&cells, {2, 0, 4, 2999}, Text(existing.c_str())));
      cells.FreePool();
      const uint32_t before = CellCount(cells);
      BulkBudgetLimit limit(extra);
      const PageCount pages;
      done = FillRangeWithValue(&cells, c.range, Text(text.c_str()));
      if (done)
        break;
      ++refusals;
      ASSERT_TRUE(pages.Untouched()) << extra << ": held " << pages.Held();
      ASSERT_EQ(CellCount(cells), before) << extra;
    }
    EXPECT_TRUE(done);
    EXPECT_GT(refusals, 0);
  }
}

// One page short of the new cells' blocks, the blocks the cells moved
// aside keep for coming back and the spare blocks of every edit, a fill is
// refused by its count alone: no page taken, no step along the cells.
TEST(WorksheetValue, AFillOnePageShortOfItsNewBlocksAndSparesIsRefusedWithoutAWalk) {
  CellStore cells;
  const std::string existing(200, 'e');
  ASSERT_TRUE(FillRangeWithValue(&cells, {2, 0, 4, 2999}, Text(existing.c_str())));
  cells.FreePool();
  const uint32_t before = CellCount(cells);
  const std::string text(300, 'n');
  const uint64_t newBlocks = CellStore::BlocksForRecords(3000, kTextCellHeadSize + text.size());
  BulkBudgetLimit limit(uint32_t(newBlocks + kCellsStepMoveBlocks + kEditSpareBlocks - 1));
  const PageCount pages;
  const uint64_t steps = BlockStore::BlockSteps();
  EXPECT_FALSE(FillRangeWithValue(&cells, {3, 0, 3, 2999}, Text(text.c_str())));
  EXPECT_EQ(BlockStore::BlockSteps(), steps);
  EXPECT_TRUE(pages.Untouched()) << "held " << pages.Held();
  EXPECT_EQ(CellCount(cells), before);
}

}  // namespace
