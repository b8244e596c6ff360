// Edits of cells that the heap fails at every point in turn (a series fill,
// a range moved or copied, a transposition): each either completes with one
// undo step that takes it back, or leaves the worksheet cell for cell as it
// was with no step; and one that could not fit within the budget is refused
// at once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/allocation_limit.h"
#include "core/base/bulk_memory.h"
#include "core/bulk_budget_limit.h"
#include "core/edit/data_series.h"
#include "core/edit/move_or_copy_range.h"
#include "core/edit/undoable_transpose.h"
#include "core/edit_memory_limit.h"
#include "core/eval_test_cells.h"
#include "core/fake_text_measurer.h"
#include "core/generic_locale_test.h"
#include "core/sheet_bytes.h"
#include "core/store_records.h"
#include "core/workbook/workbook.h"

namespace {

using Bytes = std::vector<uint8_t>;

class EditRollback : public GenericLocaleTest {
 protected:
  void SetUp() override {
    GenericLocaleTest::SetUp();
    ASSERT_TRUE(book.NewDocument());
    ASSERT_TRUE(book.undoHistory.SetLevels(10));
    sheet = book.activeWorksheet;
    // Enough cells that each edit takes blocks of its own, long texts among
    // numbers.
    for (uint32_t row = 0; row < 1500; ++row) {
      PutNumber(sheet->cells, 0, row, row);
      if (row % 3 == 0) PutText(sheet->cells, 1, row, std::string(200 + row % 50, 'k'));
    }
  }

  CWorkBook book;
  CWorkSheet* sheet = nullptr;
  FakeTextMeasurer measurer;
};

TEST_F(EditRollback, EditFailingAtAnyPageLeavesTheWorksheetAsItWas) {
  struct Case {
    const char* what;
    std::function<bool(CWorkBook*)> edit;
  };
  const Case cases[] = {
      {"series fill", [](CWorkBook* b) { return FillDataSeries(b, CellRange{0, 0, 0, 20000}) == kSeriesFilled; }},
      {"range moved",
       [this](CWorkBook* b) {
         return MoveOrCopyRange(b, measurer.Measurer(), CellRange{0, 0, 1, 1499}, CellRange{3, 700, 4, 2199}, false);
       }},
      {"range copied",
       [this](CWorkBook* b) {
         return MoveOrCopyRange(b, measurer.Measurer(), CellRange{0, 0, 1, 1499}, CellRange{1, 5, 2, 1504}, true);
       }},
      {"transposed", [](CWorkBook* b) { return TransposeRangeWithUndo(b, CellRange{0, 10, 1, 400}); }},
  };
  const std::vector<Bytes> before = CellsOf(sheet->cells);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int failures = 0;
    bool completed = false;
    for (int granted = 0; granted < 400 && !completed; granted += 1 + granted / 8) {
      {
        AllocationLimit heap(granted);
        completed = c.edit(&book);
      }
      if (completed) break;
      ++failures;
      EXPECT_EQ(book.error, kWorkbookOutOfMemory) << granted;
      EXPECT_EQ(book.undoHistory.Current(), -1) << granted;
      ASSERT_EQ(CellsOf(sheet->cells), before) << granted;
      char message[200] = {};
      ASSERT_TRUE(sheet->cells.CheckInvariants(message, sizeof message)) << message;
    }
    ASSERT_TRUE(completed);
    EXPECT_GT(failures, 1);
    EXPECT_NE(CellsOf(sheet->cells), before);
    ASSERT_TRUE(book.UndoStep());
    EXPECT_EQ(CellsOf(sheet->cells), before);
    book.undoHistory.FreeAll();
  }
}

TEST_F(EditRollback, FillThatCouldNotFitIsRefusedAtOnce) {
  const std::vector<Bytes> before = CellsOf(sheet->cells);
  BulkBudgetLimit budget(100);
  const uint32_t charged = BulkPagesCharged();
  EXPECT_EQ(FillDataSeries(&book, CellRange{0, 0, 0, kMaxRow}), kSeriesFailed);
  EXPECT_EQ(book.error, kWorkbookOutOfMemory);
  EXPECT_EQ(BulkPagesCharged(), charged);
  EXPECT_EQ(book.undoHistory.Current(), -1);
  EXPECT_EQ(CellsOf(sheet->cells), before);
}

// The undo and the redo of edits that keep cells and formats, with the heap
// running dry at every allocation in turn: one that fails has moved the
// present cells back, so the worksheet (cells, runs and rows) and the
// history are as before it; once the heap grants enough each completes.
TEST_F(EditRollback, UndoAndRedoFailingAtAnyAllocationLeaveTheWorksheetAsItWas) {
  for (uint32_t row = 0; row < 1500; row += 2)
    ASSERT_TRUE(sheet->format.runs.InsertRun({0, 4, row, uint16_t(1 + row % 3)}, nullptr));
  struct Case {
    const char* what;
    std::function<bool(CWorkBook*)> edit;
  };
  const Case cases[] = {
      {"range copied",
       [this](CWorkBook* b) {
         return MoveOrCopyRange(b, measurer.Measurer(), CellRange{0, 0, 1, 499}, CellRange{1, 5, 2, 504}, true);
       }},
      {"range moved",
       [this](CWorkBook* b) {
         return MoveOrCopyRange(b, measurer.Measurer(), CellRange{0, 600, 1, 899}, CellRange{3, 700, 4, 999}, false);
       }},
      {"series fill", [](CWorkBook* b) { return FillDataSeries(b, CellRange{1, 0, 1, 900}) == kSeriesFilled; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    book.undoHistory.FreeAll();
    ASSERT_TRUE(c.edit(&book));
    for (const bool undo : {true, false}) {
      SCOPED_TRACE(undo ? "undo" : "redo");
      const std::string start = SheetBytes(sheet);
      const int32_t current = book.undoHistory.Current();
      bool done = false;
      int failures = 0;
      for (int granted = 0; granted < 400 && !done; ++granted) {
        {
          EditMemoryLimit heap(EditMemoryLimit::kNoBudget, granted);
          done = undo ? book.UndoStep() : book.RedoStep();
        }
        if (done) break;
        ++failures;
        ASSERT_EQ(book.error, kWorkbookOutOfMemory) << granted;
        ASSERT_EQ(SheetBytes(sheet), start) << granted;
        ASSERT_EQ(book.undoHistory.Current(), current) << granted;
      }
      ASSERT_TRUE(done);
      EXPECT_GT(failures, 0);
    }
  }
}

// An undo that moved the present cells aside and then cannot give the
// kept formats their style back, the workbook's table being full, moves the
// cells back: the worksheet is as it was, and once a style is free again
// the undo completes.
TEST_F(EditRollback, UndoRefusedForAFullStyleTableMovesThePresentCellsBack) {
  StyleRecord kept = StyleRecord::Default();
  kept.alignment.wrapText = 1;
  uint16_t keptIndex = 0;
  ASSERT_TRUE(book.styles.FindOrAddStyle(kept, &keptIndex));
  for (uint32_t row = 0; row < 40; ++row)
    ASSERT_TRUE(sheet->format.runs.InsertRun({3, 4, row, keptIndex}, nullptr));
  ASSERT_TRUE(
      MoveOrCopyRange(&book, measurer.Measurer(), CellRange{0, 0, 1, 39}, CellRange{3, 0, 4, 39}, true));
  // The style only the step's formats use goes, and the table fills up.
  book.CompactStyles();
  StyleRecord filler = StyleRecord::Default();
  filler.fontColorSet = 1;
  uint16_t index = 0;
  for (uint32_t k = 1; k <= StyleTable::kMaxStyles && book.styles.FindOrAddStyle(filler, &index); ++k)
    filler.fontColor = k;
  ASSERT_FALSE(book.styles.FindOrAddStyle(filler, &index));
  const std::vector<Bytes> cells = CellsOf(sheet->cells);
  const StyleRecord shown = book.styles.StyleAt(sheet->format.CellStyle(5, 3));
  const int32_t current = book.undoHistory.Current();
  EXPECT_FALSE(book.UndoStep());
  EXPECT_TRUE(CellsOf(sheet->cells) == cells);
  // The formats show what they showed, whatever index their style has now.
  EXPECT_TRUE(StyleTable::StylesEqual(book.styles.StyleAt(sheet->format.CellStyle(5, 3)), shown));
  EXPECT_EQ(book.undoHistory.Current(), current);
  book.CompactStyles();
  ASSERT_TRUE(book.UndoStep()) << int(book.error);
  EXPECT_TRUE(StyleTable::StylesEqual(book.styles.StyleAt(sheet->format.CellStyle(5, 3)), kept));
}

}  // namespace
