// Edits of cells near the memory bound, as a user makes them: typed texts and
// formulas over ranges, a series, Delete, Undo and Redo. At every budget an
// edit is either refused before it takes a page, with the cells and the
// history as they were, or taken with an undo and a redo that both work; a
// rollback gives back every page the edit took; an undone step's cells make
// room for a new edit, which discards them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/bulk_memory.h"
#include "core/base/global_options.h"
#include "core/cells/cell_record.h"
#include "core/cells/edit_room.h"
#include "core/edit/data_series.h"
#include "core/workbook/workbook.h"
#include "tests/core/allocation_limit.h"
#include "tests/core/bulk_budget_limit.h"
#include "tests/core/page_count.h"
#include "tests/core/store_records.h"
#include "test_random.h"
#include "test_seed.h"
#include "view/draw_context/portable_text_measurer.h"
#include "view/grid_view/cell_from_text.h"

namespace {

using Bytes = std::vector<uint8_t>;

class EditRoomStories : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalOptions();
    NewBook();
  }
  void NewBook() {
    book = std::make_unique<CWorkBook>();
    ASSERT_TRUE(book->NewDocument());
    ASSERT_TRUE(book->undoHistory.SetLevels(50));
    sheet = book->activeWorksheet;
  }
  bool Type(const std::string& text, const UndoRange& range) {
    return StoreTextInRange(book.get(), portable.Measurer(), text.c_str(), range, true);
  }
  // A refusal took nothing: no page at any moment, the cells and the
  // newest step as before.
  void ExpectRefusedAtOnce(const PageCount& pages, const std::vector<Bytes>& cells, int32_t step) {
    EXPECT_EQ(book->error, kWorkbookOutOfMemory);
    EXPECT_TRUE(pages.Untouched()) << "held " << pages.Held() << ", peak "
                                   << BulkPagesPeakForTesting() - pages.before;
    EXPECT_EQ(book->undoHistory.Current(), step);
    EXPECT_EQ(CellsOf(sheet->cells), cells);
  }
  // The newest step undone and redone, twice, each time giving back the
  // cells before and after it.
  void ExpectUndoAndRedo(const std::vector<Bytes>& before, const std::vector<Bytes>& after) {
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(book->UndoStep()) << "error " << int(book->error);
      ASSERT_EQ(CellsOf(sheet->cells), before);
      ASSERT_TRUE(book->RedoStep()) << "error " << int(book->error);
      ASSERT_EQ(CellsOf(sheet->cells), after);
    }
  }

  std::unique_ptr<CWorkBook> book;
  CWorkSheet* sheet = nullptr;
  PortableTextMeasurer portable;
};

// A long text over A1:C300, then Delete of B1:B300: at each budget around
// the last that takes them, both are refused at once or taken with an undo
// and a redo that work.
TEST_F(EditRoomStories, TypedRangeAndItsDeleteAreUndoneAtEveryBudget) {
  int typedAt = 0;
  int deletedAt = 0;
  for (uint32_t budget = 30; budget <= 70; ++budget) {
    SCOPED_TRACE(budget);
    NewBook();
    BulkBudgetLimit limit(budget);
    const std::vector<Bytes> empty = CellsOf(sheet->cells);
    const PageCount typing;
    if (!Type(std::string(300, 'x'), {0, 0, 2, 299})) {
      // Every budget above the last refused takes the edit.
      ASSERT_EQ(typedAt, 0);
      ExpectRefusedAtOnce(typing, empty, -1);
      continue;
    }
    ++typedAt;
    const std::vector<Bytes> typed = CellsOf(sheet->cells);
    const PageCount deleting;
    if (!book->undoHistory.RecordCellsMovedOut(book.get(), {1, 0, 1, 299})) {
      ExpectRefusedAtOnce(deleting, typed, 0);
      continue;
    }
    ++deletedAt;
    ExpectUndoAndRedo(typed, CellsOf(sheet->cells));
    ASSERT_TRUE(book->UndoStep());
    ASSERT_TRUE(book->UndoStep());
    EXPECT_EQ(CellsOf(sheet->cells), empty);
  }
  // The range reaches both sides of the edge.
  EXPECT_GT(typedAt, 0);
  EXPECT_LT(typedAt, 41);
  EXPECT_GT(deletedAt, 0);
}

// Cells typed one at a time until a budget of 60 pages is full: Delete of
// one cell is taken, with an undo and a redo, however full the budget; a
// Delete of a range is refused at once, keeping the undone steps, when its
// step's blocks are not left, and taken when they are.
TEST_F(EditRoomStories, ACellIsDeletedAndPutBackWithTheBudgetFull) {
  BulkBudgetLimit limit(60);
  CellFromTextResult result;
  const std::string text(300, 'f');
  uint32_t typed = 0;
  while (typed < 2000 && StoreCellFromText(book.get(), portable.Measurer(), text.c_str(), typed / 4,
                                           uint16_t(typed % 4), true, true, &result))
    ++typed;
  ASSERT_GT(typed, 100u);
  ASSERT_LT(typed, 2000u);
  for (const uint32_t cell : {0u, typed / 2, typed - 1}) {
    SCOPED_TRACE(cell);
    const UndoRange one = {uint16_t(cell % 4), cell / 4, uint16_t(cell % 4), cell / 4};
    const std::vector<Bytes> before = CellsOf(sheet->cells);
    ASSERT_TRUE(book->undoHistory.RecordCellsMovedOut(book.get(), one)) << "error " << int(book->error);
    EXPECT_EQ(sheet->cells.GetCell(one.firstRow, one.firstColumn), nullptr);
    ExpectUndoAndRedo(before, CellsOf(sheet->cells));
    ASSERT_TRUE(book->UndoStep());
  }
  const UndoRange rows = {0, 0, 3, 9};
  const std::vector<Bytes> before = CellsOf(sheet->cells);
  const int32_t step = book->undoHistory.Current();
  const PageCount pages;
  ASSERT_TRUE(book->undoHistory.CanRedo());
  // Its step could not keep the blocks its undo moves cells with.
  EXPECT_FALSE(book->undoHistory.RecordCellsMovedOut(book.get(), rows));
  ExpectRefusedAtOnce(pages, before, step);
  // The undone Delete is still there to redo.
  EXPECT_TRUE(book->undoHistory.CanRedo());
  // With those blocks and the move's own left, it is taken, and undone and
  // redone.
  BulkBudgetLimit more(kCellsStepSpareBlocks + kCellsStepMoveBlocks);
  ASSERT_TRUE(book->undoHistory.RecordCellsMovedOut(book.get(), rows)) << "error " << int(book->error);
  ExpectUndoAndRedo(before, CellsOf(sheet->cells));
}

// A1:A1301 numbered by a series; a long text typed over B1:E1301 would split
// a block for every row of numbers: refused before it takes a page, and the
// series' undo still works.
TEST_F(EditRoomStories, TextBesideAColumnOfNumbersIsRefusedBeforeItSplitsBlocks) {
  ASSERT_TRUE(Type("1", {0, 0, 0, 0}));
  ASSERT_EQ(FillDataSeries(book.get(), CellRange{0, 0, 0, 1300}), kSeriesFilled);
  ASSERT_TRUE(Type(std::string(264, 's'), {1, 0, 1, 0}));
  const std::vector<Bytes> numbered = CellsOf(sheet->cells);
  BulkBudgetLimit limit(225);
  const PageCount typing;
  EXPECT_FALSE(Type(std::string(264, 'b'), {1, 0, 4, 1300}));
  ExpectRefusedAtOnce(typing, numbered, 2);
  // The same text as a series from B1.
  const PageCount filling;
  EXPECT_EQ(FillDataSeries(book.get(), CellRange{1, 0, 4, 1300}), kSeriesFailed);
  ExpectRefusedAtOnce(filling, numbered, 2);
  ASSERT_TRUE(book->UndoStep());
  ASSERT_TRUE(book->UndoStep());
  EXPECT_EQ(CellsOf(sheet->cells).size(), 1u);
}

// The heap failing at every point of a typed range over cells that stay:
// the range as it was, no step, and no page more held than before.
TEST_F(EditRoomStories, RollbackGivesBackEveryPageTheEditTook) {
  for (uint32_t row = 0; row < 600; ++row) {
    const std::string number = std::to_string(row);
    ASSERT_TRUE(Type(number, {0, row, 0, row}));
    ASSERT_TRUE(Type(number, {3, row, 3, row}));
  }
  book->undoHistory.FreeAll();
  const std::vector<Bytes> before = CellsOf(sheet->cells);
  int failures = 0;
  bool taken = false;
  for (int granted = 0; granted < 400 && !taken; granted += 1 + granted / 10) {
    SCOPED_TRACE(granted);
    const PageCount pages;
    {
      AllocationLimit heap(granted);
      taken = Type(std::string(200, 'r'), {1, 0, 2, 599});
    }
    if (taken) break;
    ++failures;
    EXPECT_EQ(book->undoHistory.Current(), -1);
    ASSERT_EQ(CellsOf(sheet->cells), before);
    EXPECT_LE(pages.Held(), 0);
  }
  ASSERT_TRUE(taken);
  EXPECT_GT(failures, 1);
}

// B1 keep1; a long text over B1:B3000 at the last budget that takes it,
// undone: the same edit again is taken, as it discards the undone cells.
TEST_F(EditRoomStories, AnUndoneStepsCellsMakeRoomForANewEdit) {
  ASSERT_TRUE(Type("keep1", {1, 0, 1, 0}));
  book->undoHistory.FreeAll();
  const std::string text(500, 'p');
  const UndoRange column = {1, 0, 1, 2999};
  const uint32_t base = BulkPagesCharged();
  uint32_t budget = 150;
  for (; budget < 400; ++budget) {
    SetBulkBudgetForTesting(base + budget);
    if (Type(text, column)) break;
  }
  ASSERT_LT(budget, 400u);
  const std::vector<Bytes> typed = CellsOf(sheet->cells);
  ASSERT_TRUE(book->UndoStep());
  // The same edit again at the same budget, though the undone step holds
  // the pages it took.
  EXPECT_TRUE(Type(text, column)) << "error " << int(book->error);
  EXPECT_EQ(CellsOf(sheet->cells), typed);
  EXPECT_FALSE(book->undoHistory.CanRedo());
  ASSERT_TRUE(book->UndoStep());
  EXPECT_EQ(CellsOf(sheet->cells).size(), 1u);
  SetBulkBudgetForTesting(kBulkBudgetPages);
}

// =A1 typed over B100001:B130001 is stored as =R[-100000]C[-1] and longer:
// counted as stored, it is refused before it takes a page at every budget
// that cannot hold it, and taken with a working undo where it fits.
TEST_F(EditRoomStories, AFormulaOverARangeIsCountedAsStored) {
  const UndoRange range = {1, 100000, 1, 130000};
  int taken = 0;
  for (uint32_t budget = 150; budget <= 290; budget += 5) {
    SCOPED_TRACE(budget);
    NewBook();
    BulkBudgetLimit limit(budget);
    const PageCount pages;
    if (!Type("=A1", range)) {
      ExpectRefusedAtOnce(pages, {}, -1);
      continue;
    }
    ++taken;
    const CellRecord* last = sheet->cells.GetCell(130000, 1);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->IsFormula());
    ASSERT_TRUE(book->UndoStep());
    EXPECT_TRUE(CellsOf(sheet->cells).empty());
  }
  EXPECT_GT(taken, 0);
}

// A1 spills a result over A1:A20000; "x" typed into A1 replaces the whole
// result, so its step copies all of it: at every budget the edit is refused
// before it takes a page, or taken with an undo and a redo that give the
// result back whole. A count of the copy over A1 alone admits it where the
// copy runs out part way.
TEST_F(EditRoomStories, AStepCopiesTheWholeResultOfAnArrayItReplaces) {
  constexpr uint32_t kResultRows = 20000;
  FormulaCellFields fields;
  fields.formula = "={1}";
  fields.formulaLength = 4;
  fields.resultFlags = kResultArray | kResultCachedNumber;
  fields.cachedNumber = 1;
  fields.arrayRows = kResultRows;
  uint8_t formula[128];
  ASSERT_NE(BuildFormulaCell(formula, sizeof formula, 0, 0, fields), 0u);
  ASSERT_TRUE(sheet->cells.InsertCell(AsCellRecord(formula), nullptr));
  for (uint32_t row = 1; row < kResultRows; ++row) {
    uint8_t value[kNumberCellSize];
    ASSERT_TRUE(BuildNumberCell(value, sizeof value, row, 0, double(row + 1), kCellSpillValue));
    ASSERT_TRUE(sheet->cells.InsertCell(AsCellRecord(value), nullptr));
  }
  const std::vector<Bytes> spilled = CellsOf(sheet->cells);
  const uint64_t copy = sheet->cells.RangeCopyBlocks(0, 0, 0, kResultRows - 1);
  ASSERT_GT(copy, 30u);
  int refused = 0;
  bool taken = false;
  for (uint32_t budget = 10; budget < 200 && !taken; ++budget) {
    SCOPED_TRACE(budget);
    BulkBudgetLimit limit(budget);
    const PageCount pages;
    if (!Type("x", {0, 0, 0, 0})) {
      ++refused;
      ExpectRefusedAtOnce(pages, spilled, -1);
      continue;
    }
    taken = true;
    // The step holds the whole result, counted before the edit began.
    EXPECT_GE(budget, copy + kCellsStepSpareBlocks);
    EXPECT_EQ(CellsOf(sheet->cells).size(), 1u);
    ExpectUndoAndRedo(spilled, CellsOf(sheet->cells));
  }
  EXPECT_TRUE(taken);
  EXPECT_GT(refused, 30);
}

// ={1,2,3} typed into A1, then calculated, spills over A1:C1; its undo
// takes the whole result out, and the step, now of cells, keeps the blocks
// they move with: with no page left in the budget after it, the redo puts
// the result back and the undo takes it out again.
TEST_F(EditRoomStories, ATypedArrayFormulaIsRedoneWithNoPageLeft) {
  for (const uint32_t filler : {0u, 3000u}) {
    SCOPED_TRACE(filler);
    NewBook();
    for (uint32_t row = 0; row < filler; ++row) ASSERT_TRUE(Type(std::string(100, 'f'), {0, row + 1, 0, row + 1}));
    CellFromTextResult result;
    ASSERT_TRUE(StoreCellFromText(book.get(), portable.Measurer(), "={1,2,3}", 0, 0, true, true, &result));
    ASSERT_TRUE(book->Recalculate(&sheet->cells));
    ASSERT_NE(sheet->cells.GetCell(0, 2), nullptr);
    const std::vector<Bytes> spilled = CellsOf(sheet->cells);
    ASSERT_TRUE(book->UndoStep()) << "error " << int(book->error);
    const std::vector<Bytes> before = CellsOf(sheet->cells);
    ASSERT_EQ(sheet->cells.GetCell(0, 2), nullptr);
    SetBulkBudgetForTesting(BulkPagesCharged());
    EXPECT_TRUE(book->RedoStep()) << "error " << int(book->error);
    EXPECT_TRUE(CellsOf(sheet->cells) == spilled);
    ExpectUndoAndRedo(before, spilled);
    SetBulkBudgetForTesting(kBulkBudgetPages);
  }
}

// Random typed ranges and Deletes over random cells: once a step is taken,
// its undo and redo work with no page left in the budget, as the step keeps
// the blocks they move cells with.
TEST_F(EditRoomStories, StepsAreUndoneAndRedoneWithNoPageLeft) {
  const uint32_t seed = TestSeed(115);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(trial);
    NewBook();
    for (int i = 0; i < 40; ++i) {
      const uint16_t column = uint16_t(rng.Below(6));
      const uint32_t row = rng.Below(400);
      ASSERT_TRUE(Type(std::string(1 + rng.Below(rng.OneIn(3) ? 2000 : 60), 'a'),
                       {column, row, uint16_t(column + rng.Below(2)), row + rng.Below(40)}));
    }
    for (int edit = 0; edit < 6; ++edit) {
      SCOPED_TRACE(edit);
      const uint16_t column = uint16_t(rng.Below(7));
      const uint32_t row = rng.Below(420);
      const UndoRange range = {column, row, uint16_t(column + rng.Below(3)), row + rng.Below(100)};
      const std::vector<Bytes> before = CellsOf(sheet->cells);
      const bool taken = rng.OneIn(3) ? book->undoHistory.RecordCellsMovedOut(book.get(), range)
                                      : Type(std::string(1 + rng.Below(700), 'z'), range);
      ASSERT_TRUE(taken);
      const std::vector<Bytes> after = CellsOf(sheet->cells);
      SetBulkBudgetForTesting(BulkPagesCharged());
      ExpectUndoAndRedo(before, after);
      SetBulkBudgetForTesting(kBulkBudgetPages);
    }
  }
}

}  // namespace
