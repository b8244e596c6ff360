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
#include "core/eval_test_cells.h"
#include "core/fake_text_measurer.h"
#include "core/generic_locale_test.h"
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

}  // namespace
