// Edits that replace a spilled array formula take its whole result with it,
// also the part outside their rectangle: an edit that fails part way gives
// the result back whole, and undo and redo give back each state's cells and
// style runs byte for byte, with no recalculation between steps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/allocation_limit.h"
#include "core/array_result_owners.h"
#include "core/bulk_budget_limit.h"
#include "core/edit/array_result_cover.h"
#include "core/edit/data_series.h"
#include "core/edit/move_or_copy_range.h"
#include "core/edit/undoable_transpose.h"
#include "core/generic_locale_test.h"
#include "core/sheet_bytes.h"
#include "core/workbook/workbook.h"
#include "view/draw_context/portable_text_measurer.h"
#include "view/grid_view/cell_from_text.h"

namespace {

class ArrayResultEdits : public GenericLocaleTest {
 protected:
  void SetUp() override {
    GenericLocaleTest::SetUp();
    Fill();
  }

  // A fresh document: numbers in A1:A2, long texts in D1:D1000, A1000
  // spilling over A1000:C1000 and E3 over E3:F4, calculated, no step.
  void Fill() {
    ASSERT_TRUE(book.NewDocument());
    ASSERT_TRUE(book.undoHistory.SetLevels(20));
    sheet = book.activeWorksheet;
    ASSERT_TRUE(Type(0, 0, "1"));
    ASSERT_TRUE(Type(0, 1, "2"));
    for (uint32_t row = 0; row < 1000; ++row) ASSERT_TRUE(Type(3, row, std::string(300, 'd').c_str()));
    ASSERT_TRUE(Type(0, 999, "={1,2,3}"));
    ASSERT_TRUE(Type(4, 2, "={1,2;3,4}"));
    ASSERT_TRUE(book.Recalculate(&sheet->cells));
    ASSERT_NE(sheet->cells.GetCell(999, 2), nullptr);
    ASSERT_NE(sheet->cells.GetCell(3, 5), nullptr);
    book.undoHistory.FreeAll();
  }

  bool Type(uint16_t column, uint32_t row, const char* text) {
    CellFromTextResult result;
    return StoreCellFromText(&book, measurer.Measurer(), text, row, column, true, false, &result);
  }

  CWorkBook book;
  CWorkSheet* sheet = nullptr;
  PortableTextMeasurer measurer;
};

// The first line where two states part, or "" when they are the same; each
// line is one cell record or style run.
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t line = a.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = line == std::string::npos ? 0 : line + 1;
  std::string shown;
  for (const std::string* s : {&a, &b}) {
    std::string part = s->substr(from, 12);
    // The record's column and row after "cell:" and its type byte.
    if (part.size() == 12)
      part += " c" + std::to_string(uint8_t(part[6])) + " r" +
              std::to_string(uint8_t(part[8]) + 256 * uint8_t(part[9]));
    for (char& c : part)
      if (c < 32 || c > 126) c = '.';
    shown += "[" + part + "] ";
  }
  return "parts at byte " + std::to_string(from) + ": " + shown;
}

struct Edit {
  const char* what;
  std::function<bool(CWorkBook*)> run;
};

// Each edit is run with the heap failing after ever more grants, then with
// ever more pages of the bulk budget: every refusal or failure part way
// leaves the worksheet as it was with no step; the edit that completes is
// undone, redone and undone again, each state exactly the one it stands
// for.
TEST_F(ArrayResultEdits, EditsOverAnArrayFormulaGiveItsWholeResultBack) {
  const std::string text(1000, 't');
  const Edit edits[] = {
      {"text typed over a range",
       [&](CWorkBook* b) {
         return StoreTextInRange(b, measurer.Measurer(), text.c_str(), UndoRange{0, 0, 0, 999}, false, nullptr);
       }},
      {"series filled", [](CWorkBook* b) { return FillDataSeries(b, CellRange{0, 0, 0, 999}) == kSeriesFilled; }},
      {"formula cell moved",
       [&](CWorkBook* b) {
         return MoveOrCopyRange(b, measurer.Measurer(), CellRange{0, 999, 0, 999}, CellRange{0, 1500, 0, 1500}, false);
       }},
      {"block copied over it",
       [&](CWorkBook* b) {
         return MoveOrCopyRange(b, measurer.Measurer(), CellRange{3, 0, 3, 999}, CellRange{0, 0, 0, 999}, true);
       }},
      {"block transposed over it", [](CWorkBook* b) { return TransposeRangeWithUndo(b, CellRange{0, 998, 0, 999}); }},
      {"formulas converted to values",
       [](CWorkBook* b) {
         // As the convert command records and converts the selection.
         const CellRange range = CoverArrayResults(b->activeWorksheet->cells, CellRange{0, 998, 0, 999});
         if (!b->undoHistory.RecordCellsAndStyles(
                 b, UndoRange{range.firstColumn, range.firstRow, range.lastColumn, range.lastRow}, true, false))
           return false;
         if (b->activeWorksheet->TransformCells(b, range.firstColumn, range.lastColumn, range.firstRow, range.lastRow,
                                                kTransformFormulasToValues)) {
           b->undoHistory.CommitPreparedStep();
           return true;
         }
         b->undoHistory.DiscardPreparedStep();
         return false;
       }},
      {"one cell typed over it",
       [&](CWorkBook* b) {
         CellFromTextResult result;
         return StoreCellFromText(b, measurer.Measurer(), text.c_str(), 999, 0, true, false, &result);
       }},
  };
  for (const Edit& edit : edits) {
    for (const bool budget : {false, true}) {
      SCOPED_TRACE(std::string(edit.what) + (budget ? ", pages of the budget" : ", grants of the heap"));
      Fill();
      ASSERT_FALSE(HasFatalFailure());
      const std::string before = SheetCellsAndRuns(sheet);
      int failures = 0;
      bool completed = false;
      bool rolledBack = true;
      for (int limit = 0; limit < 2000 && !completed && rolledBack; limit += 1 + limit / 4) {
        {
          std::unique_ptr<AllocationLimit> heap(budget ? nullptr : new AllocationLimit(limit));
          std::unique_ptr<BulkBudgetLimit> pages(budget ? new BulkBudgetLimit(uint32_t(limit)) : nullptr);
          // Typed text whose rows' heights could not be refitted is stored
          // all the same, with its step.
          completed = edit.run(&book) || book.undoHistory.Current() >= 0;
        }
        if (completed) break;
        ++failures;
        EXPECT_EQ(book.undoHistory.Current(), -1) << limit;
        const std::string difference = FirstDifference(SheetCellsAndRuns(sheet), before);
        rolledBack = difference.empty();
        EXPECT_EQ(difference, "") << "rolled back at a limit of " << limit;
        char message[200] = {};
        EXPECT_TRUE(sheet->cells.CheckInvariants(message, sizeof message)) << message;
      }
      if (!rolledBack) continue;
      ASSERT_TRUE(completed);
      EXPECT_GT(failures, 0);
      const std::string after = SheetCellsAndRuns(sheet);
      EXPECT_NE(after, before);
      ASSERT_TRUE(book.UndoStep());
      EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), before), "") << "undone";
      ASSERT_TRUE(book.RedoStep());
      EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), after), "") << "redone";
      ASSERT_TRUE(book.UndoStep());
      EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), before), "") << "undone again";
    }
  }
}

// Edits that cut an array result: a paste, move or copy of some of its
// values without its formula, a transposition that turns them out of their
// formula's extent, a series over its formula, and typing over a range
// whose step, widened over one result, takes in a formula whose own result
// reaches further. Each leaves no value that no formula's extent covers,
// and its undo and redo give back each state byte for byte, with no
// recalculation between.
TEST_F(ArrayResultEdits, EditsThatCutAnArrayResultLeaveNoValueWithoutItsFormula) {
  struct Cut {
    const char* what;
    // Cells typed and calculated before the edit, row by row.
    std::vector<std::pair<CellRange, const char*>> typed;
    std::function<bool(CWorkBook*)> run;
  };
  const auto copy = [&](CellRange from, CellRange to, bool copying) {
    return [this, from, to, copying](CWorkBook* b) {
      return MoveOrCopyRange(b, measurer.Measurer(), from, to, copying);
    };
  };
  const Cut cuts[] = {
      {"values copied without their formula", {}, copy({5, 2, 5, 3}, {7, 2, 7, 3}, true)},
      {"values moved away from their formula", {}, copy({5, 2, 5, 3}, {7, 5, 7, 6}, false)},
      {"a row of a result copied below it", {}, copy({1, 999, 2, 999}, {1, 1001, 2, 1001}, true)},
      {"a row result transposed into a column",
       {},
       [](CWorkBook* b) { return TransposeRangeWithUndo(b, CellRange{0, 999, 2, 999}); }},
      {"a series over the formula",
       {},
       [](CWorkBook* b) { return FillDataSeries(b, CellRange{3, 2, 4, 2}) == kSeriesFilled; }},
      {"typed over a range whose widened step holds another formula",
       {{{0, 1101, 0, 1101}, "={1,2}"}, {{1, 1100, 1, 1100}, "={1,2,3}"}},
       [this](CWorkBook* b) {
         return StoreTextInRange(b, measurer.Measurer(), "x", UndoRange{0, 1100, 0, 1101}, false, nullptr);
       }},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    Fill();
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [cell, text] : cut.typed) ASSERT_TRUE(Type(cell.firstColumn, cell.firstRow, text));
    ASSERT_TRUE(book.Recalculate(&sheet->cells));
    book.undoHistory.FreeAll();
    ASSERT_EQ(OrphanArrayResults(sheet->cells), "");
    const std::string before = SheetCellsAndRuns(sheet);
    ASSERT_TRUE(cut.run(&book));
    EXPECT_EQ(OrphanArrayResults(sheet->cells), "") << "edited";
    const std::string after = SheetCellsAndRuns(sheet);
    ASSERT_TRUE(book.UndoStep());
    EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), before), "") << "undone";
    ASSERT_TRUE(book.RedoStep());
    EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), after), "") << "redone";
    EXPECT_EQ(OrphanArrayResults(sheet->cells), "") << "redone";
  }
}

// Typing over part of a result blocks its formula once calculated, which
// then owns no more than its own cell: the undo that brings the result's
// old values back leaves none of them without their formula, and the next
// calculation spills the result whole again.
TEST_F(ArrayResultEdits, UndoAfterACalculationLeavesNoValueWithoutItsFormula) {
  ASSERT_TRUE(StoreTextInRange(&book, measurer.Measurer(), "x", UndoRange{5, 2, 5, 3}, false, nullptr));
  ASSERT_TRUE(book.Recalculate(&sheet->cells));
  ASSERT_FALSE(sheet->cells.GetCell(2, 4)->IsSpillingArrayFormula()) << "E3 is blocked";
  const std::string typed = SheetCellsAndRuns(sheet);
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(OrphanArrayResults(sheet->cells), "");
  ASSERT_TRUE(book.RedoStep());
  EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), typed), "");
  ASSERT_TRUE(book.UndoStep());
  ASSERT_TRUE(book.Recalculate(&sheet->cells));
  const CellRecord* last = sheet->cells.GetCell(3, 5);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->IsSpillValue());
  EXPECT_EQ(last->Number(), 4.0);
}

// The same with one typed cell, kept as a single value: F4's value comes
// back only while E3's result reaches it.
TEST_F(ArrayResultEdits, UndoOfOneTypedResultCellAfterACalculationLeavesNoValueWithoutItsFormula) {
  ASSERT_TRUE(Type(5, 3, "x"));
  ASSERT_TRUE(book.Recalculate(&sheet->cells));
  ASSERT_FALSE(sheet->cells.GetCell(2, 4)->IsSpillingArrayFormula()) << "E3 is blocked";
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(OrphanArrayResults(sheet->cells), "");
  ASSERT_TRUE(book.Recalculate(&sheet->cells));
  const CellRecord* last = sheet->cells.GetCell(3, 5);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->IsSpillValue());
  EXPECT_EQ(last->Number(), 4.0);
}

// Steps whose cells move rather than copy: a cleared formula's result comes
// back with it, and a formula typed into one cell and then calculated comes
// back with its result on redo.
TEST_F(ArrayResultEdits, UndoAndRedoOfMovedCellsKeepResultsWhole) {
  const std::string before = SheetCellsAndRuns(sheet);
  ASSERT_TRUE(book.undoHistory.RecordCellsMovedOut(&book, UndoRange{0, 999, 0, 999}));
  EXPECT_EQ(sheet->cells.GetCell(999, 1), nullptr);
  const std::string cleared = SheetCellsAndRuns(sheet);
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), before), "");
  ASSERT_TRUE(book.RedoStep());
  EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), cleared), "");
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), before), "");

  ASSERT_TRUE(Type(7, 10, "={5;6;7}"));
  ASSERT_TRUE(book.Recalculate(&sheet->cells));
  ASSERT_NE(sheet->cells.GetCell(12, 7), nullptr);
  const std::string typed = SheetCellsAndRuns(sheet);
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), before), "");
  ASSERT_TRUE(book.RedoStep());
  EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), typed), "");
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(FirstDifference(SheetCellsAndRuns(sheet), before), "");
}

}  // namespace
