// Rows and columns inserted and removed with their undo step, at the edge of
// the memory budget and with a heap that runs dry: an edit taken can be
// undone and redone under the same budget; one refused or failing changes
// nothing, neither the cells and formats, nor the history, nor the pages
// charged.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/allocation_limit.h"
#include "core/array_result_owners.h"
#include "core/edit_memory_limit.h"
#include "core/base/bulk_memory.h"
#include "core/cells/edit_room.h"
#include "core/edit/sheet_backup.h"
#include "core/edit/undoable_lines.h"
#include "core/eval_test_cells.h"
#include "core/first_admitted.h"
#include "core/sheet_bytes.h"
#include "core/workbook/workbook.h"

namespace {

constexpr uint16_t kG = 6;

// The cells byte for byte, the style each cell of the area shows and the
// column and row records: runs cut and put back may come back as two runs
// where there was one, showing the same styles.
std::string Shown(CWorkBook& book, CWorkSheet* sheet) {
  std::string dump;
  ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
    dump.append(reinterpret_cast<const char*>(cell.Bytes()), cell.Size());
    return true;
  });
  for (uint32_t row = 0; row < 720; ++row)
    for (uint16_t column = 0; column < 12; ++column) {
      // By what the style is: a compaction of the styles renumbers them.
      const StyleRecord style = book.styles.StyleAt(sheet->format.CellStyle(row, column));
      dump += char('a' + style.alignment.wrapText + 2 * style.alignment.fitToCell);
    }
  for (const ColumnRecord& record : sheet->format.columns) dump += std::to_string(record.widthWord) + ",";
  for (uint32_t row = 0; row < sheet->format.rows.Count(); ++row) dump += std::to_string(*sheet->format.rows.At(row));
  return dump;
}

// What a refusal must leave as it was.
struct State {
  std::string sheet;
  int32_t current;
  bool canRedo;
  uint16_t oldestStepColumn;
  uint32_t charged;
  bool operator==(const State& other) const {
    return sheet == other.sheet && current == other.current && canRedo == other.canRedo &&
           oldestStepColumn == other.oldestStepColumn && charged == other.charged;
  }
};

// A refusal leaves everything as it was, but may give back the spare blocks
// the worksheet's pool held: no more pages are charged than before.
bool KeptAsBefore(const State& now, const State& before) {
  State same = now;
  same.charged = before.charged;
  return same == before && now.charged <= before.charged;
}

class UndoableLines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(book.NewDocument());
    sheet = book.activeWorksheet;
    // Three styles of the workbook's table, for runs to carry.
    for (int k = 0; k < 3; ++k) {
      StyleRecord style = StyleRecord::Default();
      style.alignment.wrapText = k != 1;
      style.alignment.fitToCell = k != 0;
      ASSERT_TRUE(book.styles.FindOrAddStyle(style, &styles[k]));
    }
  }
  void TearDown() override { SetBulkBudgetForTesting(kBulkBudgetPages); }

  State Now() {
    return {SheetBytes(sheet), book.undoHistory.Current(), book.undoHistory.CanRedo(),
            book.undoHistory.Record(0).range.firstColumn, BulkPagesCharged()};
  }
  // No cell, format or step.
  void EmptyBook() {
    book.undoHistory.FreeAll();
    sheet->cells.Clear(true);
    sheet->cells.FreePool();
    sheet->format.Clear(true);
    sheet->format.runs.FreePool();
  }
  // Three steps in a history of three levels, the newest undone unless
  // full is asked: a new step would discard the redo tail, or the oldest.
  void FillHistory(bool full = false) {
    ASSERT_TRUE(book.undoHistory.SetLevels(3));
    for (uint16_t column = 0; column < 3; ++column)
      ASSERT_TRUE(book.undoHistory.RecordColumnWidths(&book, column, column));
    if (!full) {
      ASSERT_TRUE(book.UndoStep());
    }
  }

  // Finds the fewest pages past what is charged that admit the line edit
  // (FirstAdmitted) and takes it there: every refusal out of memory on the
  // way leaves everything as it was, and a try taken above the edge is
  // dropped by building the book again with build; *extra: those pages,
  // plus one.
  void TakeAtTheFirstBudget(const std::function<void()>& build, bool rows, bool insert, uint32_t first,
                            uint32_t last, uint32_t* extra) {
    State before = Now();
    uint32_t base = BulkPagesCharged();
    bool taken = false;
    const int64_t edge = FirstAdmitted(4095, [&](int64_t pages) {
      if (taken) {
        SetBulkBudgetForTesting(kBulkBudgetPages);
        build();
        // Pages the dropped edit left in pools the book keeps may stay
        // charged: the budget counts past what is charged now.
        const State now = Now();
        EXPECT_TRUE(now.sheet == before.sheet && now.current == before.current);
        before = now;
        base = BulkPagesCharged();
      }
      SetBulkBudgetForTesting(uint32_t(base + pages));
      book.error = kWorkbookNoError;
      taken = EditLinesWithUndo(&book, rows, insert, first, last);
      if (taken)
        return true;
      EXPECT_EQ(book.error, kWorkbookOutOfMemory) << pages;
      const State now = Now();
      EXPECT_TRUE(now == before) << pages << ": pages " << now.charged << " for " << before.charged;
      return false;
    });
    ASSERT_GE(edge, 0);
    *extra = uint32_t(edge + 1);
  }

  CWorkBook book;
  CWorkSheet* sheet = nullptr;
  uint16_t styles[3] = {};
};

// Long texts over G and H, as a series fills them: each edit is tried
// under budgets over what the book holds until its edge is found. Below
// the edge it is refused and leaves everything as it was; at the edge it
// is taken, and its undo and redo both run under that same budget.
TEST_F(UndoableLines, EditTakenAtTheEdgeIsUndoneAndRedoneUnderTheSameBudget) {
  struct Case {
    const char* what;
    bool rows;
    bool insert;
    uint32_t first, last;
    // Numbers in A:F beside the texts, and runs over B:H on every other row.
    bool crowded;
    // Formulas in L reading B, which the edit rewrites one character
    // shorter or longer.
    bool formulas = false;
  };
  const Case cases[] = {
      {"column G removed", false, false, kG, kG, false},
      {"columns A:G removed", false, false, 0, kG, false},
      {"rows 100-299 removed", true, false, 100, 299, false},
      {"column G inserted", false, true, kG, kG, false},
      {"rows 100-299 inserted", true, true, 100, 299, false},
      {"column G removed among numbers", false, false, kG, kG, true},
      {"column C removed among texts", false, false, 2, 2, true},
      {"rows 50-59 removed among numbers", true, false, 50, 59, true},
      {"column B inserted among numbers", false, true, 1, 1, true},
      {"column G removed under formulas", false, false, kG, kG, true, true},
      {"column C inserted under formulas", false, true, 2, 2, true, true},
      {"rows 30-39 removed under formulas", true, false, 29, 38, false, true},
  };
  const std::string text(894, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto build = [&] {
      EmptyBook();
      for (uint32_t row = 28; row <= 600; ++row) {
        if (c.crowded) {
          for (uint16_t column = 0; column < kG; ++column) PutNumber(sheet->cells, column, row, row * 10.0 + column);
          if (row % 2 == 0) {
            ASSERT_TRUE(sheet->format.runs.InsertRun({1, kG + 1, row, styles[row % 3]}, nullptr));
          }
        }
        PutText(sheet->cells, kG, row, text);
        PutText(sheet->cells, kG + 1, row, text);
        if (c.formulas) {
          const std::string formula = "=R[" + std::to_string(int(row) - 699) + "]C[-10]";
          PutFormula(sheet->cells, 11, row, formula.c_str(), 0, nullptr, 0, true);
        }
      }
      PutFormula(sheet->cells, 10, 700, "=R[-600]C[-4]", 0, nullptr, 0, true);
      FillHistory();
    };
    build();
    if (HasFatalFailure()) return;
    const State before = Now();
    const std::string shownBefore = Shown(book, sheet);
    uint32_t extra = 0;
    TakeAtTheFirstBudget(build, c.rows, c.insert, c.first, c.last, &extra);
    if (HasFatalFailure()) return;
    EXPECT_GT(extra, 1u);
    const std::string shownAfter = Shown(book, sheet);
    EXPECT_NE(SheetBytes(sheet), before.sheet);
    EXPECT_EQ(book.undoHistory.Current(), 2);
    EXPECT_EQ(book.undoHistory.Record(0).range.firstColumn, 0);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(book.UndoStep()) << round << " error " << int(book.error);
      EXPECT_TRUE(Shown(book, sheet) == shownBefore);
      ASSERT_TRUE(book.RedoStep()) << round << " error " << int(book.error);
      EXPECT_TRUE(Shown(book, sheet) == shownAfter);
    }
    SetBulkBudgetForTesting(kBulkBudgetPages);
  }
}

// A spilled array formula at (column, row) whose result is columns x rows
// cells: every other cell of it a value the result wrote, a long text on
// every third row so that the result takes blocks of its own.
// A spilled array formula's place and the size of its result.
struct Array {
  uint16_t column;
  uint32_t row;
  uint16_t columns;
  uint32_t rows;
};

void PutSpilledArray(CellStore& cells, uint16_t column, uint32_t row, uint16_t columns, uint32_t rows) {
  // Scanning its constant for references to rewrite takes the evaluator a
  // block, which a refused edit must give back.
  PutArrayFormula(cells, column, row, columns, rows, "={1,2;3,4}", 1);
  for (uint32_t r = row; r < row + rows; ++r)
    for (uint16_t c = column; c < column + columns; ++c) {
      if (r == row && c == column) continue;
      if (r % 3 == 0)
        PutText(cells, c, r, std::string(300, char('a' + c % 26)), kCellSpillValue);
      else
        PutNumber(cells, c, r, r * 100.0 + c, kCellSpillValue);
    }
}

// Values written by a result that lie in no extent of an array formula
// the store holds.
uint32_t OrphanedResultValues(const CellStore& cells) { return uint32_t(UnownedResultCells(cells).size()); }

// Spilled array results in, above and across the lines removed (also by
// the undo of an insertion): removing lines takes the whole result of
// every array formula in them, beyond the lines too, and cuts alone the
// cells of a result whose formula stays above or left of them. Taken at
// the edge of the budget, after refusals that leave everything as it was,
// the edit's undo gives back the worksheet byte for byte and its redo the
// worksheet after the edit, under that same budget, with no recalculation.
TEST_F(UndoableLines, ArrayResultsGoAndComeBackWholeWithTheLines) {
  struct Case {
    const char* what;
    bool rows;
    bool insert;
    uint32_t first, last;
    Array arrays[2];
    // A formula on the last row of the first result, reading row 6 above
    // the lines, so that the removal would rewrite it were it not removed.
    bool formulaInResult = false;
  };
  const Case cases[] = {
      {"rows 40-41 removed holding a result reaching below them", true, false, 40, 41, {{1, 41, 2, 400}, {}}},
      {"row 40 removed holding only the formula", true, false, 40, 40, {{3, 40, 1, 500}, {}}},
      {"rows 40-49 removed cutting a result from above", true, false, 40, 49, {{1, 20, 2, 300}, {}}},
      {"rows 40-49 removed across two results", true, false, 40, 49, {{1, 20, 1, 300}, {2, 45, 3, 200}}},
      {"column C removed holding a result reaching right", false, false, 2, 2, {{2, 10, 6, 80}, {}}},
      {"columns C:D removed cutting a result from the left", false, false, 2, 3, {{0, 10, 6, 80}, {}}},
      {"columns C:E removed across two results", false, false, 2, 4, {{0, 10, 3, 60}, {4, 30, 5, 90}}},
      {"rows 40-41 removed holding a result over a formula", true, false, 40, 41, {{1, 41, 2, 400}, {}}, true},
      {"column C removed holding a result over a formula", false, false, 2, 2, {{2, 10, 6, 80}, {}}, true},
      {"rows 40-41 inserted through a result", true, true, 40, 41, {{1, 20, 2, 300}, {}}},
      {"column D inserted through a result", false, true, 3, 3, {{2, 10, 6, 80}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto build = [&] {
      EmptyBook();
      // Cells around the results, which move with the lines.
      for (uint32_t row = 0; row < 600; row += 7) PutNumber(sheet->cells, 0, row, row);
      PutText(sheet->cells, 12, 5, "right of everything");
      for (const Array& array : c.arrays)
        if (array.columns > 0)
          PutSpilledArray(sheet->cells, array.column, array.row, array.columns, array.rows);
      if (c.formulaInResult) {
        const Array& array = c.arrays[0];
        const uint32_t row = array.row + array.rows - 1;
        const std::string formula = "=R[" + std::to_string(5 - int(row)) + "]C[-1]";
        PutFormula(sheet->cells, array.column + 1, row, formula.c_str(), 0, nullptr, 0, true);
      }
      FillHistory();
    };
    build();
    if (HasFatalFailure()) return;
    const State before = Now();
    uint32_t extra = 0;
    TakeAtTheFirstBudget(build, c.rows, c.insert, c.first, c.last, &extra);
    if (HasFatalFailure()) return;
    EXPECT_GT(extra, 1u);
    const std::string after = SheetBytes(sheet);
    EXPECT_NE(after, before.sheet);
    // No value is left of a result whose formula went, nor of one an
    // insertion pushed past its formula's extent.
    EXPECT_EQ(OrphanedResultValues(sheet->cells), 0u);
    if (!c.insert) {
      uint32_t plainFormulas = 0;
      ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
        plainFormulas += cell.IsFormula() && !cell.IsSpillingArrayFormula();
        return true;
      });
      EXPECT_EQ(plainFormulas, 0u);
    }
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(book.UndoStep()) << round << " error " << int(book.error);
      EXPECT_TRUE(SheetBytes(sheet) == before.sheet) << round;
      ASSERT_TRUE(book.RedoStep()) << round << " error " << int(book.error);
      EXPECT_TRUE(SheetBytes(sheet) == after) << round;
    }
    SetBulkBudgetForTesting(kBulkBudgetPages);
  }
}

// Lines inserted through a result whose formula stays above or left of
// them push its last cells past the formula's area: the insertion clears
// exactly those, and its undo and redo, with no recalculation between,
// give back the worksheet before and after it, every result owned.
TEST_F(UndoableLines, InsertedLinesClearTheResultCellsTheyPushOutOfTheirArea) {
  struct Case {
    const char* what;
    bool rows;
    uint32_t first, last;
    Array arrays[2];
    uint32_t cleared;
  };
  const Case cases[] = {
      {"rows 41-42 through a result one column wide", true, 40, 41, {{1, 20, 1, 300}, {}}, 2},
      {"rows 41-45 through a block", true, 40, 44, {{1, 30, 3, 20}, {}}, 15},
      {"more rows than the result has below the cut", true, 40, 49, {{1, 30, 2, 12}, {}}, 4},
      {"a row at the result's formula moves it whole", true, 30, 30, {{1, 30, 2, 12}, {}}, 0},
      {"a row right below the result", true, 42, 42, {{1, 30, 2, 12}, {}}, 0},
      {"column D through a result one row high", false, 3, 3, {{2, 10, 6, 1}, {}}, 1},
      {"columns C:D through a block, a result right of them moving whole", false, 2, 3,
       {{0, 10, 4, 3}, {5, 30, 2, 2}}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    book.undoHistory.FreeAll();
    sheet->cells.Clear(true);
    sheet->cells.FreePool();
    for (uint32_t row = 0; row < 400; row += 7) PutNumber(sheet->cells, 9, row, row);
    for (const Array& array : c.arrays)
      if (array.columns > 0)
        PutSpilledArray(sheet->cells, array.column, array.row, array.columns, array.rows);
    ASSERT_TRUE(book.undoHistory.SetLevels(5));
    const std::string before = SheetBytes(sheet);
    const uint32_t valuesBefore = ResultValues(sheet->cells);
    ASSERT_TRUE(EditLinesWithUndo(&book, c.rows, true, c.first, c.last)) << int(book.error);
    EXPECT_EQ(OrphanedResultValues(sheet->cells), 0u);
    EXPECT_EQ(valuesBefore - ResultValues(sheet->cells), c.cleared);
    const std::string after = SheetBytes(sheet);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(book.UndoStep()) << round << " error " << int(book.error);
      EXPECT_TRUE(SheetBytes(sheet) == before) << round;
      ASSERT_TRUE(book.RedoStep()) << round << " error " << int(book.error);
      EXPECT_TRUE(SheetBytes(sheet) == after) << round;
      EXPECT_EQ(OrphanedResultValues(sheet->cells), 0u);
    }
  }
}

// A recalculation that gives the array formula at (column, row) a smaller
// result: its area narrowed, the values it no longer holds gone.
void NarrowResult(CellStore& cells, uint16_t column, uint32_t row, uint16_t columns, uint32_t rows) {
  CellRecord* formula = cells.GetCell(row, column);
  ASSERT_NE(formula, nullptr);
  formula->SetArrayColumns(columns);
  formula->SetArrayRows(rows);
  for (const auto& [c, r] : UnownedResultCells(cells)) cells.DeleteRange(c, c, r, r, nullptr, true);
}

// A step applied after a recalculation gave a result a smaller area than
// the step's edit saw: the cells of that result it puts back (those removed
// lines held, those an insertion cleared) that the area no longer holds
// stay out, and the step goes on taking the worksheet back and forth.
TEST_F(UndoableLines, CellsPutBackOutsideAResultNarrowedSinceStayOut) {
  struct Case {
    const char* what;
    bool rows;
    bool insert;
    uint32_t first, last;
    uint16_t column;
    uint32_t row;
    uint16_t columns, rows_;
    uint16_t narrowedColumns;
    uint32_t narrowedRows;
  };
  const Case cases[] = {
      {"column C removed from a result, its formula narrowed to column B", false, false, 2, 2, 1, 30, 2, 2, 1, 2},
      {"rows inserted through a result, its formula cut short", true, true, 40, 41, 1, 20, 1, 30, 1, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    book.undoHistory.FreeAll();
    sheet->cells.Clear(true);
    sheet->cells.FreePool();
    ASSERT_TRUE(book.undoHistory.SetLevels(5));
    for (uint32_t row = 0; row < 100; row += 7) PutNumber(sheet->cells, 9, row, row);
    PutSpilledArray(sheet->cells, c.column, c.row, c.columns, c.rows_);
    ASSERT_TRUE(EditLinesWithUndo(&book, c.rows, c.insert, c.first, c.last)) << int(book.error);
    NarrowResult(sheet->cells, c.column, c.row, c.narrowedColumns, c.narrowedRows);
    ASSERT_TRUE(book.UndoStep()) << int(book.error);
    EXPECT_EQ(OrphanedResultValues(sheet->cells), 0u);
    const std::string undone = SheetBytes(sheet);
    ASSERT_TRUE(book.RedoStep()) << int(book.error);
    EXPECT_EQ(OrphanedResultValues(sheet->cells), 0u);
    ASSERT_TRUE(book.UndoStep()) << int(book.error);
    EXPECT_TRUE(SheetBytes(sheet) == undone);
  }
}

// Sums over B1:B3 down column D: rewriting them takes memory, and a heap
// that runs dry at any point refuses the removal of row 2 with nothing
// moved and no step, until it grants enough; that removal is undone.
TEST_F(UndoableLines, RemovalFailingAtAnyAllocationLeavesNoStep) {
  for (uint32_t row = 0; row < 40; ++row) {
    PutNumber(sheet->cells, 0, row, row);
    PutNumber(sheet->cells, 1, row, row * 2);
    const std::string formula = "=SUM(R[" + std::to_string(-int(row)) + "]C[-2]:R[" + std::to_string(2 - int(row)) +
                                "]C[-2])";
    PutFormula(sheet->cells, 3, row, formula.c_str(), 0, nullptr, 0, true);
  }
  FillHistory(true);
  const State before = Now();
  bool done = false;
  int failures = 0;
  for (int granted = 0; granted < 200 && !done; ++granted) {
    {
      AllocationLimit heap(granted);
      done = EditLinesWithUndo(&book, true, false, 1, 1);
    }
    if (done) break;
    ++failures;
    ASSERT_EQ(book.error, kWorkbookOutOfMemory) << granted;
    ASSERT_TRUE(Now() == before) << granted;
  }
  ASSERT_TRUE(done);
  EXPECT_GT(failures, 3);
  // Taken, the step pushes the oldest out.
  EXPECT_EQ(book.undoHistory.Current(), 2);
  EXPECT_EQ(book.undoHistory.Record(0).range.firstColumn, 1);
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(SheetBytes(sheet), before.sheet);
}

// An insertion pushing a cell off the grid is refused with its own error,
// also with no memory left, and leaves the history as it was.
TEST_F(UndoableLines, InsertionOffTheGridKeepsTheHistory) {
  PutNumber(sheet->cells, 0, kMaxRow, 1);
  FillHistory();
  const State before = Now();
  // Whatever the memory left: the grid refuses it before the budget does.
  for (const uint32_t extra : {0u, 1000u}) {
    SetBulkBudgetForTesting(BulkPagesCharged() + extra);
    EXPECT_FALSE(EditLinesWithUndo(&book, true, true, 5, 5));
    EXPECT_EQ(book.error, kWorkbookNoRoomForRows) << extra;
    EXPECT_TRUE(Now() == before) << extra;
  }
}

// An undo that fails part way puts the worksheet back from its copy; the
// sizes the view measured stay, and nothing throws on the next measure.
TEST_F(UndoableLines, FailedUndoKeepsTheViewsCachedSizes) {
  for (uint32_t row = 0; row < 300; ++row) PutText(sheet->cells, 2, row, std::string(300, 'c'));
  // Rewritten by the undo after the worksheet is kept aside.
  PutFormula(sheet->cells, 3, 0, "=RC[-3]", 0, nullptr, 0, true);
  sheet->format.defaultColumnWidth = 64;
  sheet->format.defaultRowHeight = 17;
  ASSERT_TRUE(EditLinesWithUndo(&book, false, true, 1, 1));
  const std::string inserted = SheetBytes(sheet);
  bool undone = false;
  int failures = 0;
  for (int granted = 0; granted < 400 && !undone; ++granted) {
    {
      AllocationLimit heap(granted);
      undone = book.UndoStep();
    }
    if (undone) break;
    ++failures;
    ASSERT_EQ(SheetBytes(sheet), inserted) << granted;
    ASSERT_EQ(sheet->format.defaultColumnWidth, 64) << granted;
    ASSERT_EQ(sheet->format.defaultRowHeight, 17) << granted;
  }
  ASSERT_TRUE(undone);
  EXPECT_GT(failures, 1);
  EXPECT_EQ(sheet->format.defaultColumnWidth, 64);
}


// Lines of long texts among numbers and runs, for the tests below.
void FillLinesBook(CWorkSheet* sheet, const uint16_t* styles) {
  for (uint32_t row = 0; row < 400; ++row) {
    PutNumber(sheet->cells, 0, row, row);
    PutText(sheet->cells, 2, row, std::string(250 + row % 40, char('a' + row % 26)));
    if (row % 3 == 0) {
      ASSERT_TRUE(sheet->format.runs.InsertRun({1, 3, row, styles[row % 3]}, nullptr));
    }
  }
}

struct LinesEdit {
  const char* what;
  bool rows;
  bool insert;
  uint32_t first, last;

  // What the edit counts for itself, its undo and its redo.
  uint64_t Blocks(CWorkBook* book, CWorkSheet* sheet) const {
    const uint32_t operation =
        rows ? (insert ? kEditRowsInserted : kEditRowsDeleted) : (insert ? kEditColumnsInserted : kEditColumnsDeleted);
    const CellRange area =
        rows ? CellRange{0, first, kMaxColumn, last} : CellRange{uint16_t(first), 0, uint16_t(last), kMaxRow};
    return SheetBackup::LinesEditBlocks(book, sheet, operation, area);
  }
};
const LinesEdit kLinesEdits[] = {
    {"rows 10-59 inserted", true, true, 10, 59},
    {"rows 10-59 removed", true, false, 10, 59},
    {"column C inserted", false, true, 2, 2},
    {"columns B:C removed", false, false, 1, 2},
};

// A line edit is admitted exactly when the blocks it counts for itself, its
// undo and its redo and the spare blocks every edit keeps fit what the
// worksheet may count on: with those pages left it is taken, with one fewer
// refused, leaving everything as it was.
TEST_F(UndoableLines, AdmittedAtItsCountWithTheSpareBlocksAndNotAPageBelow) {
  for (const LinesEdit& e : kLinesEdits) {
    for (const uint32_t shortBy : {1u, 0u}) {
      SCOPED_TRACE(std::string(e.what) + (shortBy ? ", one page short" : ", at the edge"));
      EmptyBook();
      FillLinesBook(sheet, styles);
      FillHistory();
      const uint64_t blocks = e.Blocks(&book, sheet);
      ASSERT_GT(blocks, 0u);
      ASSERT_LT(blocks, 100000u);
      const State before = Now();
      SetBulkBudgetForTesting(
          uint32_t(BulkPagesCharged() + kStepReserveBlocks + blocks + kEditSpareBlocks - sheet->cells.PoolCount() - shortBy));
      book.error = kWorkbookNoError;
      const bool taken = EditLinesWithUndo(&book, e.rows, e.insert, e.first, e.last);
      SetBulkBudgetForTesting(kBulkBudgetPages);
      if (shortBy) {
        EXPECT_FALSE(taken);
        EXPECT_EQ(book.error, kWorkbookOutOfMemory);
        EXPECT_TRUE(KeptAsBefore(Now(), before));
      } else {
        EXPECT_TRUE(taken) << int(book.error);
      }
    }
  }
}

// The count of a line edit walks the formulas it rewrites without storing
// a new text: it comes out the same with the heap dry, taking no block.
TEST_F(UndoableLines, TheCountOfRewrittenFormulasTakesNoBlock) {
  for (const LinesEdit& e : kLinesEdits) {
    SCOPED_TRACE(e.what);
    EmptyBook();
    FillLinesBook(sheet, styles);
    for (uint32_t row = 60; row < 400; ++row) {
      const std::string formula = "=R[" + std::to_string(-int(row)) + "]C[-5]+R[-1]C[-3]";
      PutFormula(sheet->cells, 5, row, formula.c_str(), 0, nullptr, 0, true);
    }
    const uint64_t blocks = e.Blocks(&book, sheet);
    ASSERT_GT(blocks, 0u);
    EditMemoryLimit dry(EditMemoryLimit::kNoBudget, 0);
    EXPECT_EQ(e.Blocks(&book, sheet), blocks);
    EXPECT_EQ(EditMemoryLimit::BlocksGranted() + EditMemoryLimit::PagesGranted(), 0);
  }
}

// The undo of a line edit keeps the whole worksheet aside before it moves
// anything: one page short of that copy and the spare blocks, it is refused
// at once, taking no block or page, with everything as it was.
TEST_F(UndoableLines, UndoOnePageShortOfTheWorksheetsCopyIsRefusedAtOnce) {
  for (const LinesEdit& e : kLinesEdits) {
    SCOPED_TRACE(e.what);
    EmptyBook();
    FillLinesBook(sheet, styles);
    ASSERT_TRUE(EditLinesWithUndo(&book, e.rows, e.insert, e.first, e.last));
    const State before = Now();
    const uint64_t copy = SheetBackup::WholeCopyBlocks(*sheet);
    bool undone = true;
    {
      EditMemoryLimit limit(int64_t(copy + kEditSpareBlocks - kStepReserveBlocks - sheet->cells.PoolCount() - 1),
                            EditMemoryLimit::kNoHeapLimit);
      undone = book.UndoStep();
      EXPECT_EQ(EditMemoryLimit::Granted(), 0);
    }
    EXPECT_FALSE(undone);
    EXPECT_EQ(book.error, kWorkbookOutOfMemory);
    EXPECT_TRUE(KeptAsBefore(Now(), before));
  }
}

// An undo or redo of a line edit that runs out of memory at any allocation
// puts the worksheet back and gives back every page it took: the cells and
// formats and the history are as before it, no more pages are charged, and once
// the heap grants enough it completes.
TEST_F(UndoableLines, UndoFailingAtAnyAllocationGivesBackEveryPage) {
  for (const LinesEdit& e : kLinesEdits) {
    SCOPED_TRACE(e.what);
    EmptyBook();
    FillLinesBook(sheet, styles);
    // A formula the reversal rewrites, below and right of the lines.
    PutFormula(sheet->cells, 5, 300, "=R[-250]C[-3]", 0, nullptr, 0, true);
    ASSERT_TRUE(EditLinesWithUndo(&book, e.rows, e.insert, e.first, e.last));
    for (const bool undo : {true, false}) {
      SCOPED_TRACE(undo ? "undo" : "redo");
      const State before = Now();
      bool done = false;
      int failures = 0;
      for (int granted = 0; granted < 2000 && !done; ++granted) {
        {
          EditMemoryLimit limit(EditMemoryLimit::kNoBudget, granted);
          done = undo ? book.UndoStep() : book.RedoStep();
        }
        if (done) break;
        ++failures;
        ASSERT_EQ(book.error, kWorkbookOutOfMemory) << granted;
        const State now = Now();
        ASSERT_EQ(now.sheet, before.sheet) << granted;
        ASSERT_EQ(now.current, before.current) << granted;
        ASSERT_EQ(now.canRedo, before.canRedo) << granted;
        ASSERT_LE(now.charged, before.charged) << granted;
      }
      ASSERT_TRUE(done);
      EXPECT_GT(failures, 1);
    }
  }
}

}  // namespace
