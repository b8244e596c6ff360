#include "view/grid_view/cell_from_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/global_options.h"
#include "core/cells/block_store.h"
#include "core/workbook/workbook.h"
#include "tests/core/array_result_owners.h"
#include "tests/core/edit_memory_limit.h"
#include "tests/core/bulk_budget_limit.h"
#include "view/draw_context/portable_text_measurer.h"
#include "view/grid_view/autoscroll_steps.h"

namespace {

class CellFromText : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalOptions();
    ASSERT_TRUE(book->NewDocument());
    ASSERT_TRUE(book->undoHistory.SetLevels(50));
    sheet = book->activeWorksheet;
  }
  bool Store(const char* text, bool parse = true, bool autoFormatting = true, uint32_t row = 2,
             uint16_t column = 1) {
    return StoreCellFromText(book.get(), portable.Measurer(), text, row, column, parse, autoFormatting, &result);
  }
  const CellRecord* Cell(uint32_t row = 2, uint16_t column = 1) { return sheet->cells.GetCell(row, column); }

  std::unique_ptr<CWorkBook> book = std::make_unique<CWorkBook>();
  CWorkSheet* sheet = nullptr;
  PortableTextMeasurer portable;
  CellFromTextResult result = {};
};

TEST_F(CellFromText, ParsesUnlessForcedAndTakesOneUndoStepEach) {
  const int32_t before = book->undoHistory.Current();
  ASSERT_TRUE(Store("12"));
  ASSERT_NE(Cell(), nullptr);
  EXPECT_EQ(Cell()->Kind(), kCellNumber);
  EXPECT_EQ(book->undoHistory.Current(), before + 1);
  ASSERT_TRUE(Store("=A1+1"));
  EXPECT_EQ(Cell()->Kind(), kCellFormula);
  ASSERT_TRUE(Store("12", false));
  EXPECT_EQ(Cell()->Kind(), kCellText);
  EXPECT_EQ(std::string(Cell()->Text(), Cell()->TextLength()), "12");
  ASSERT_TRUE(Store("=A1+1", false));
  EXPECT_EQ(std::string(Cell()->Text(), Cell()->TextLength()), "=A1+1");
  ASSERT_TRUE(Store(""));
  EXPECT_EQ(Cell(), nullptr);
  EXPECT_EQ(book->undoHistory.Current(), before + 5);
  ASSERT_TRUE(CWorkSheet::Undo(book.get(), book->undoHistory.Current()));
  ASSERT_NE(Cell(), nullptr);  // the emptying undone
}

// A typed formula is kept as text, and that told, when a worksheet's path
// and the reference after it would not fit in a formula; other formulas
// kept as text (too long on the whole, or unreadable) are not told of here,
// and one that fits is a formula.
TEST_F(CellFromText, AFormulaKeptAsTextForAPathTooLongIsTold) {
  const std::string path = "\\" + std::string(250, 'p');
  const struct {
    std::string typed;
    uint8_t kind;
    bool told;
  } cases[] = {
      {"='" + path + "'!A1", kCellText, true},
      {"=SUM(1,'" + path + "'!A1:B2)", kCellText, true},
      {"='" + path.substr(0, 200) + "'!A1:B2", kCellFormula, false},
      {"=" + std::string(1100, '1'), kCellText, false},
      {"=A", kCellText, false},
      {"=A1+1", kCellFormula, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Store(c.typed.c_str()));
    ASSERT_NE(Cell(), nullptr);
    EXPECT_EQ(Cell()->Kind(), c.kind);
    EXPECT_EQ(result.formulaKeptAsText, c.told);
  }
  bool told = false;
  ASSERT_TRUE(StoreTextInRange(book.get(), portable.Measurer(), cases[0].typed.c_str(), UndoRange{0, 0, 1, 1}, false,
                               &told));
  EXPECT_TRUE(told);
  ASSERT_TRUE(StoreTextInRange(book.get(), portable.Measurer(), "=A1", UndoRange{0, 0, 1, 1}, false, &told));
  EXPECT_FALSE(told);
}

TEST_F(CellFromText, ATypedDateFormatsTheCellOnlyWithAutomaticFormatting) {
  ASSERT_TRUE(Store("2009-05-16", true, false));
  EXPECT_FALSE(result.formatApplied);
  const uint16_t plain = sheet->format.CellStyle(2, 1);
  ASSERT_TRUE(Store("2009-05-16", true, true));
  EXPECT_TRUE(result.formatApplied);
  EXPECT_NE(sheet->format.CellStyle(2, 1), plain);
}

TEST_F(CellFromText, AWrappedLongTextRefitsTheRowHeight) {
  StyleRecord wrapped = StyleRecord::Default();
  wrapped.alignment.wrapText = 1;
  uint16_t index = 0;
  ASSERT_TRUE(book->styles.FindOrAddStyle(wrapped, &index));
  sheet->format.columns[1].SetStyle(index);
  ASSERT_TRUE(Store(std::string(300, 'w').c_str()));
  EXPECT_TRUE(result.rowHeightChanged);
}

void* NoPage(size_t) { return nullptr; }

// A cell whose new record may need a block the heap cannot give keeps its
// old content, and the step that recorded it is dropped.
TEST_F(CellFromText, AFailedInsertPutsTheOldCellBack) {
  const std::string filler(900, 'f');
  for (uint16_t c = 2; c < 10; ++c) ASSERT_TRUE(Store(filler.c_str(), true, true, 2, c));
  ASSERT_TRUE(Store("7"));
  const int32_t steps = book->undoHistory.Current();
  sheet->cells.FreePool();
  SetStorePageAllocatorForTesting(NoPage);
  const bool stored = Store(std::string(1000, 'n').c_str());
  SetStorePageAllocatorForTesting(nullptr);
  ASSERT_FALSE(stored);
  EXPECT_EQ(book->error, kWorkbookOutOfMemory);
  ASSERT_NE(Cell(), nullptr);
  EXPECT_EQ(Cell()->Kind(), kCellNumber);
  EXPECT_EQ(book->undoHistory.Current(), steps);
}

std::vector<uint16_t> RowRecords(const RowTable& rows) {
  std::vector<uint16_t> records;
  rows.ForEachRowRecord([&](uint16_t record) { records.push_back(record); });
  return records;
}

std::vector<std::string> CellBytes(const CellStore& store) {
  std::vector<std::string> cells;
  ForEachRecord(store, [&](const CellRecord& cell) {
    cells.emplace_back(reinterpret_cast<const char*>(cell.Bytes()), cell.Size());
    return true;
  });
  return cells;
}

// Typing over rows whose heights were measured, with the heap running dry
// at each point in turn: every refusal leaves the cells, the formats, the
// rows' heights, the history and the pages charged as they were, whether the
// text is an array formula (whose constant the parse keeps blocks for), a
// long text or a date that formats its cells.
TEST_F(CellFromText, ARangeRefusedPartWayKeepsThePagesAndTheRowsHeights) {
  StyleRecord wrapped = StyleRecord::Default();
  wrapped.alignment.wrapText = 1;
  uint16_t index = 0;
  ASSERT_TRUE(book->styles.FindOrAddStyle(wrapped, &index));
  for (uint16_t column = 1; column <= 3; ++column) sheet->format.columns[column].SetStyle(index);
  for (uint32_t row = 0; row < 40; row += 3)
    ASSERT_TRUE(Store(std::string(200 + 40 * row, 'h').c_str(), true, true, row, 1));
  ASSERT_NE(*sheet->format.rows.At(0) & RowTable::kHeightMask, 0);
  struct Case {
    std::string text;
    bool autoFormatting;
  };
  const Case cases[] = {{"={1,2;3,4}*A1", false}, {std::string(900, 't'), false}, {"2009-05-16", true}};
  for (const auto& [text, autoFormatting] : cases) {
    SCOPED_TRACE(text.substr(0, 16));
    const UndoRange range = {2, 0, 3, 39};
    bool taken = false;
    int refusals = 0;
    for (int64_t granted = 0; granted < 200 && !taken; ++granted) {
      SCOPED_TRACE(granted);
      const std::vector<std::string> cells = CellBytes(sheet->cells);
      const uint16_t style = sheet->format.CellStyle(39, 3);
      const std::vector<uint16_t> rows = RowRecords(sheet->format.rows);
      const int32_t current = book->undoHistory.Current();
      const uint32_t pages = BulkPagesCharged();
      {
        EditMemoryLimit heap(EditMemoryLimit::kNoBudget, granted);
        taken = StoreTextInRange(book.get(), portable.Measurer(), text.c_str(), range, autoFormatting);
      }
      if (taken) break;
      ++refusals;
      EXPECT_EQ(book->undoHistory.Current(), current);
      EXPECT_EQ(CellBytes(sheet->cells), cells);
      EXPECT_EQ(sheet->format.CellStyle(39, 3), style);
      EXPECT_EQ(RowRecords(sheet->format.rows), rows);
      EXPECT_LE(BulkPagesCharged(), pages);
    }
    EXPECT_TRUE(taken);
    EXPECT_GT(refusals, 2);
    ASSERT_TRUE(book->UndoStep());
    book->undoHistory.FreeAll();
  }
}

// A cell typed far below the rows the row table reaches, under a budget
// raised a page at a time: until its record and the row's refitted height
// fit, it is refused with the cell, the history and the pages charged as
// they were; the first budget that takes it stores and fits it, and its
// undo and redo run under that budget.
TEST_F(CellFromText, ACellIsRefusedUntilItsRowsHeightFitsToo) {
  const std::string filler(900, 'f');
  for (uint16_t c = 2; c < 6; ++c) ASSERT_TRUE(Store(filler.c_str(), true, true, 2, c));
  const uint32_t row = 9000;
  const int32_t steps = book->undoHistory.Current();
  bool taken = false;
  uint32_t extra = 0;
  for (; extra < 40 && !taken; ++extra) {
    BulkBudgetLimit limit(extra);
    const uint32_t charged = BulkPagesCharged();
    book->error = kWorkbookNoError;
    taken = Store("12", true, true, row, 1);
    if (!taken) {
      ASSERT_EQ(book->error, kWorkbookOutOfMemory) << extra;
      ASSERT_EQ(Cell(row, 1), nullptr) << extra;
      ASSERT_EQ(book->undoHistory.Current(), steps) << extra;
      ASSERT_EQ(BulkPagesCharged(), charged) << extra;
      continue;
    }
    ASSERT_NE(Cell(row, 1), nullptr);
    EXPECT_GE(sheet->format.rows.Count(), row + 1);
    ASSERT_TRUE(book->UndoStep()) << int(book->error);
    EXPECT_EQ(Cell(row, 1), nullptr);
    ASSERT_TRUE(book->RedoStep()) << int(book->error);
    EXPECT_NE(Cell(row, 1), nullptr);
  }
  EXPECT_TRUE(taken);
  EXPECT_GT(extra, 2u);
}

// A range takes the text as if it was typed into each of its cells (every
// "=A1" names A1), and one Undo brings back every cell and format it
// replaced.
TEST_F(CellFromText, ARangeTakesTheTextWithOneUndoStep) {
  ASSERT_TRUE(Store("5", true, true, 1, 1));
  const uint16_t plain = sheet->format.CellStyle(1, 1);
  const int32_t before = book->undoHistory.Current();
  const UndoRange range = {1, 1, 2, 3};
  ASSERT_TRUE(StoreTextInRange(book.get(), portable.Measurer(), "=A1", range, true));
  EXPECT_EQ(book->undoHistory.Current(), before + 1);
  for (uint32_t row = 1; row <= 3; ++row) {
    for (uint16_t column = 1; column <= 2; ++column) {
      ASSERT_NE(Cell(row, column), nullptr) << row << "," << column;
      const std::string expected = "=R[-" + std::to_string(row) + "]C[-" + std::to_string(column) + "]";
      EXPECT_EQ(std::string(Cell(row, column)->FormulaText(), Cell(row, column)->FormulaLength()), expected);
    }
  }
  ASSERT_TRUE(StoreTextInRange(book.get(), portable.Measurer(), "2009-05-16", range, true));
  EXPECT_NE(sheet->format.CellStyle(3, 2), plain);
  ASSERT_TRUE(CWorkSheet::Undo(book.get(), book->undoHistory.Current()));
  EXPECT_EQ(Cell(3, 2)->Kind(), kCellFormula);
  EXPECT_EQ(sheet->format.CellStyle(3, 2), plain);
  ASSERT_TRUE(CWorkSheet::Undo(book.get(), book->undoHistory.Current() - 1));
  EXPECT_EQ(Cell(1, 1)->Kind(), kCellNumber);
  EXPECT_EQ(Cell(3, 2), nullptr);
}

TEST(AutoscrollSteps, FartherMeansBiggerStepsAndShorterPauses) {
  struct Case {
    int32_t distance;
    int code;
    uint32_t pause;
  } cases[] = {
      {0, -1, 0}, {17, -1, 0}, {18, 1, 400}, {29, 1, 400}, {30, 1, 100}, {44, 1, 100},
      {45, 1, 0}, {64, 1, 0},  {65, 3, 0},   {-18, 0, 400}, {-65, 2, 0},
  };
  for (const Case& c : cases) {
    const AutoscrollStep step = AutoscrollStepFor(c.distance, 14);
    EXPECT_EQ(step.code, c.code) << c.distance;
    EXPECT_EQ(step.pause, c.pause) << c.distance;
  }
  EXPECT_EQ(AutoscrollDirection(0, 0, 14, 14), 4);
  EXPECT_EQ(AutoscrollDirection(-18, -18, 14, 14), 0);
  EXPECT_EQ(AutoscrollDirection(18, 17, 14, 14), 5);
}

// A formula typed into another's array result, calculated and undone: the
// undone cell's old value comes back only while its formula still spreads
// over it, and the next calculation spreads that result whole again.
TEST_F(CellFromText, AnUndoneCellOverAResultLeavesNoValueItsFormulaNoLongerOwns) {
  for (const char* typed : {"5", "={1,2;3,4}*5"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(Store("={1,2;3,4}", true, true, 0, 0));
    book->Recalculate(nullptr);
    ASSERT_TRUE(Store(typed, true, true, 0, 1));
    book->Recalculate(nullptr);
    ASSERT_FALSE(Cell(0, 0)->IsSpillingArrayFormula());  // its result no longer fits
    ASSERT_TRUE(book->UndoStep());
    EXPECT_EQ(OrphanArrayResults(sheet->cells), "");
    ASSERT_TRUE(book->RedoStep());
    ASSERT_TRUE(book->UndoStep());
    EXPECT_EQ(OrphanArrayResults(sheet->cells), "");
    book->Recalculate(nullptr);
    ASSERT_TRUE(Cell(0, 0)->IsSpillingArrayFormula());
    ASSERT_TRUE(Cell(0, 1) && Cell(1, 0) && Cell(1, 1));
    EXPECT_EQ(Cell(0, 1)->Number(), 2);
    EXPECT_EQ(Cell(1, 0)->Number(), 3);
    EXPECT_EQ(Cell(1, 1)->Number(), 4);
  }
}

}  // namespace
