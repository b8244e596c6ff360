// A text pasted with Ctrl+V over the whole column Ctrl+Space selects, taking
// most of what a workbook may keep (the budget is lowered to a column and a
// third of the text): Ctrl+Z brings back the cells it overwrote, Ctrl+Y the
// column, Delete clears it and Ctrl+Z brings it back; a second column beside
// it, which could not fit, is refused with the out-of-memory message and
// changes nothing; an undone column makes room for the same edit again.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/clipboard/clipboard_ring.h"
#include "app/document/document_window_fixture.h"
#include "core/bulk_budget_limit.h"
#include "core/eval_test_cells.h"
#include "core/sheet_bytes.h"
#include "numerics/numeric_function_table.h"
#include "services/messages/error_text.h"

namespace {

constexpr uint16_t kColumnB = 1;
constexpr uint16_t kColumnE = 4;

class ColumnUndoStories : public DocumentEditingTest {
 protected:
  void SetUp() override {
    DocumentEditingTest::SetUp();
    ASSERT_TRUE(InstallFunctionLibrary());
    ClipboardRing().FreeAll();
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    book = doc->Workbook();
    ASSERT_TRUE(book->undoHistory.SetLevels(20));
  }
  void SelectColumn(uint16_t column) {
    FocusCell(doc, 0, column);
    Key(VK_SPACE, VK_CONTROL);
    ASSERT_EQ(doc->GetActiveView()->Selection().lastRow, kMaxRow);
  }
  uint64_t CellCount() {
    uint64_t cells = 0;
    ForEachRecord(book->activeWorksheet->cells, [&](const CellRecord&) { return ++cells, true; });
    return cells;
  }

  // The edit under a budget raised step pages at a time from what the book
  // holds: each refusal shows the out-of-memory message and keeps no cell,
  // run, step or page; the first edit taken passes checkTaken and is undone
  // with Ctrl+Z and redone with Ctrl+Y under the same budget.
  void RefusedUntilItFitsThenUndoneAndRedone(uint32_t step, const std::function<void()>& edit,
                                             const std::function<void()>& checkTaken) {
    RefusedUntilItFitsThenUndoneAndRedone(step, edit, checkTaken,
                                          [&] { return SheetCellsAndRuns(book->activeWorksheet); });
  }
  // The same, the worksheet's state told by dump.
  void RefusedUntilItFitsThenUndoneAndRedone(uint32_t step, const std::function<void()>& edit,
                                             const std::function<void()>& checkTaken,
                                             const std::function<std::string()>& dump) {
    const std::string before = dump();
    const int32_t steps = book->undoHistory.Current();
    bool taken = false;
    int refusals = 0;
    for (uint32_t extra = 0; extra < 400 * step && !taken; extra += step) {
      BulkBudgetLimit limit(extra);
      const uint32_t charged = BulkPagesCharged();
      g_boxes.clear();
      edit();
      taken = g_boxes.empty();
      if (!taken) {
        ++refusals;
        ASSERT_EQ(g_boxes, std::vector<std::string>{GetErrorText(kWorkbookOutOfMemory)}) << extra;
        ASSERT_TRUE(dump() == before) << extra;
        ASSERT_EQ(book->undoHistory.Current(), steps) << extra;
        ASSERT_EQ(BulkPagesCharged(), charged) << extra;
        continue;
      }
      checkTaken();
      const std::string after = dump();
      Key('Z', VK_CONTROL);
      EXPECT_TRUE(dump() == before);
      Key('Y', VK_CONTROL);
      EXPECT_TRUE(dump() == after);
      EXPECT_TRUE(g_boxes.empty());
    }
    EXPECT_TRUE(taken);
    EXPECT_GT(refusals, 1);
  }

  CChildFrame* doc = nullptr;
  CWorkBook* book = nullptr;
};

TEST_F(ColumnUndoStories, ColumnPasteIsTakenBackAndForthAndClearedWithinTheBudget) {
  PutText(*book, 0, kColumnB, "keep1");
  PutText(*book, 2, kColumnB, "keep2");
  PutExternalText(frame.m_hWnd, "pasted");
  const uint64_t columnPages = CellStore::BlocksForRecords(uint64_t(kMaxRow) + 1, kTextCellHeadSize + 6);
  BulkBudgetLimit limit(uint32_t(columnPages * 4 / 3));

  SelectColumn(kColumnB);
  Key('V', VK_CONTROL);
  ASSERT_EQ(TextAt(*book, 0, kColumnB), "pasted");
  EXPECT_EQ(TextAt(*book, kMaxRow, kColumnB), "pasted");
  Key('Z', VK_CONTROL);
  EXPECT_EQ(TextAt(*book, 0, kColumnB), "keep1");
  EXPECT_EQ(TextAt(*book, 2, kColumnB), "keep2");
  EXPECT_EQ(CellCount(), 2u);
  Key('Y', VK_CONTROL);
  EXPECT_EQ(TextAt(*book, 2, kColumnB), "pasted");
  EXPECT_EQ(CellCount(), uint64_t(kMaxRow) + 1);

  SelectColumn(kColumnB);
  Key(VK_DELETE);
  EXPECT_EQ(CellCount(), 0u);
  Key('Z', VK_CONTROL);
  EXPECT_EQ(TextAt(*book, kMaxRow, kColumnB), "pasted");
  EXPECT_EQ(CellCount(), uint64_t(kMaxRow) + 1);
  EXPECT_TRUE(g_boxes.empty());

  // A second column does not fit beside the first: refused, nothing lost.
  const int32_t steps = book->undoHistory.Current();
  SelectColumn(kColumnE);
  Key('V', VK_CONTROL);
  EXPECT_EQ(g_boxes, std::vector<std::string>{GetErrorText(kWorkbookOutOfMemory)});
  EXPECT_EQ(book->activeWorksheet->cells.GetCell(0, kColumnE), nullptr);
  EXPECT_EQ(CellCount(), uint64_t(kMaxRow) + 1);
  EXPECT_EQ(book->undoHistory.Current(), steps);
  // The first paste's step still takes it back.
  Key('Z', VK_CONTROL);
  EXPECT_EQ(TextAt(*book, 0, kColumnB), "keep1");
  EXPECT_EQ(CellCount(), 2u);
}

// Column G of long texts beside H, as a series fills them, removed with
// Ctrl+Shift+L under a budget raised a few pages at a time: until the
// removal, its undo and its redo can all fit, it is refused with the
// out-of-memory message and nothing changes, its history neither; the first
// removal taken is undone with Ctrl+Z and redone with Ctrl+Y under the same
// budget.
TEST_F(ColumnUndoStories, AColumnRemovalIsTakenOnlyWhenItsUndoAndRedoFit) {
  constexpr uint16_t kColumnG = 6;
  const std::string text(894, 'x');
  for (uint32_t row = 28; row <= 1124; ++row) {
    PutText(*book, row, kColumnG, text);
    PutText(*book, row, kColumnG + 1, text);
  }
  RefusedUntilItFitsThenUndoneAndRedone(
      16,
      [&] {
        FocusCell(doc, 0, kColumnG);
        Key('L', VK_CONTROL, VK_SHIFT);
      },
      [&] {
        EXPECT_EQ(TextAt(*book, 28, kColumnG), text);
        EXPECT_EQ(book->activeWorksheet->cells.GetCell(28, kColumnG + 1), nullptr);
      });
}

// With room for one column of the text but not two, B1 keep1: Ctrl+V over
// column B, Ctrl+Z and Ctrl+V again is taken, as the new paste discards the
// undone cells; Data Series (F8) over the column the same.
TEST_F(ColumnUndoStories, AnUndoneColumnMakesRoomForTheSameEditAgain) {
  PutText(*book, 0, kColumnB, "keep1");
  PutExternalText(frame.m_hWnd, "pasted");
  const uint64_t columnPages = CellStore::BlocksForRecords(uint64_t(kMaxRow) + 1, kTextCellHeadSize + 6);
  BulkBudgetLimit limit(uint32_t(columnPages * 4 / 3));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SelectColumn(kColumnB);
    Key('V', VK_CONTROL);
    EXPECT_TRUE(g_boxes.empty());
    ASSERT_EQ(TextAt(*book, kMaxRow, kColumnB), "pasted");
    Key('Z', VK_CONTROL);
    ASSERT_EQ(TextAt(*book, 0, kColumnB), "keep1");
    ASSERT_EQ(CellCount(), 1u);
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SelectColumn(kColumnB);
    Key(VK_F8);
    EXPECT_TRUE(g_boxes.empty());
    ASSERT_EQ(TextAt(*book, kMaxRow, kColumnB), "keep1");
    Key('Z', VK_CONTROL);
    ASSERT_EQ(CellCount(), 1u);
  }
}

// "1" typed into A1 of a book with a few other cells, under a budget
// raised a page at a time: until it fits it is refused with the
// out-of-memory message and A1 stays empty; from the first budget that
// takes it, and at each of the eight pages above, Ctrl+Z takes it back and
// Ctrl+Y types it again with no message.
TEST_F(ColumnUndoStories, ACellTypedAtTheEdgeOfTheBudgetIsUndoneAndRedone) {
  PutText(*book, 1, 0, "beside");
  PutText(*book, 0, kColumnB, std::string(300, 'b'));
  PutText(*book, 5, 2, "below");
  CWorkSheet* sheet = book->activeWorksheet;
  const auto a1 = [&]() { return sheet->cells.GetCell(0, 0); };
  const std::string before = SheetCellsAndRuns(sheet);
  uint32_t first = UINT32_MAX;
  for (uint32_t extra = 0; extra < 200 && (first == UINT32_MAX || extra <= first + 8); ++extra) {
    SCOPED_TRACE("pages to spare " + std::to_string(extra));
    // Each budget starts from the same book and an empty history.
    book->undoHistory.FreeAll();
    ASSERT_EQ(SheetCellsAndRuns(sheet), before);
    BulkBudgetLimit limit(extra);
    g_boxes.clear();
    FocusCell(doc, 0, 0);
    Type("1");
    Key(VK_RETURN);
    if (!g_boxes.empty()) {
      ASSERT_EQ(first, UINT32_MAX) << "refused above the first budget that took it";
      ASSERT_EQ(g_boxes, std::vector<std::string>{GetErrorText(kWorkbookOutOfMemory)});
      ASSERT_EQ(a1(), nullptr);
      ASSERT_EQ(SheetCellsAndRuns(sheet), before);
      continue;
    }
    if (first == UINT32_MAX)
      first = extra;
    ASSERT_NE(a1(), nullptr);
    EXPECT_EQ(a1()->Number(), 1.0);
    Key('Z', VK_CONTROL);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(a1(), nullptr);
    EXPECT_EQ(SheetCellsAndRuns(sheet), before);
    Key('Y', VK_CONTROL);
    EXPECT_TRUE(g_boxes.empty());
    ASSERT_NE(a1(), nullptr);
    EXPECT_EQ(a1()->Number(), 1.0);
    Key('Z', VK_CONTROL);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(a1(), nullptr);
  }
  EXPECT_NE(first, UINT32_MAX);
  EXPECT_GT(first, 0u);
}

// Rows of long and short texts in turn in B, each pair filling a block
// with the text beside it in E; Sort Descending on A:B brings the long
// ones together, one row to a block where there were two. Under a budget
// raised a page at a time the sort is refused with the out-of-memory
// message, keeping no cell, step or page, until its new order's packing
// fits; the first one taken is undone and redone under the same budget.
TEST_F(ColumnUndoStories, ASortIsTakenOnlyWhenItsNewOrderPacksIntoTheBudget) {
  constexpr uint32_t kRows = 120;
  constexpr uint32_t kBeside = 1500;
  constexpr uint32_t kLongRow = 5000;
  for (uint32_t row = 0; row < kRows; ++row) {
    const bool isLong = row % 2 == 0;
    const uint32_t rowBytes = isLong ? kLongRow : kBlockPayload - kLongRow;
    PutNumber(*book, row, 0, isLong ? 1000.0 + row : row);
    CellStore& cells = book->activeWorksheet->cells;
    PutText(cells, kColumnB, row, std::string(rowBytes - kNumberCellSize - 2 * kTextCellHeadSize - kBeside, 't'));
    PutText(cells, kColumnE, row, std::string(kBeside, 'e'));
  }
  book->activeWorksheet->cells.FreePool();
  RefusedUntilItFitsThenUndoneAndRedone(
      1,
      [&] {
        doc->GetActiveView()->m_selection = GridSelection{0, 0, kColumnB, kRows - 1, 0, 0, 0};
        frame.SendMessage(WM_COMMAND, ID_SORT_DESCENDING, 0);
        Pump();
      },
      [&] {
        EXPECT_EQ(NumberAt(*book, 0, 0), 1000.0 + kRows - 2);
        EXPECT_EQ(TextAt(*book, kRows / 2 - 1, kColumnB).size(), TextAt(*book, 0, kColumnB).size());
      });
}

// Bold set from the font-style button on whole columns C to E, which split
// the runs of two styles in turn over A to G of 1,900 rows, under a budget
// raised a page at a time: until the runs it writes, its step and the room
// the step keeps all fit, it is refused with the out-of-memory message and
// no run, step or page changes; the first taken is undone with Ctrl+Z and
// redone with Ctrl+Y under the same budget.
TEST_F(ColumnUndoStories, BoldOnWholeColumnsIsTakenOnlyWhenItsRunsAndStepFit) {
  uint16_t styles[2] = {};
  for (uint16_t i = 0; i < 2; ++i) {
    StyleRecord style = StyleRecord::Default();
    style.fontColorSet = 1;
    style.fontColor = 0x1000u * (i + 1);
    ASSERT_TRUE(book->styles.FindOrAddStyle(style, &styles[i]));
  }
  CellCursor at;
  at.flags = kCursorAfterRecord;
  for (uint32_t row = 100; row < 2000; ++row)
    ASSERT_TRUE(book->activeWorksheet->format.runs.InsertRun(StyleRun{0, 6, row, styles[row % 2]}, &at));
  const auto weight = [&](uint32_t row, uint16_t column) {
    const CWorkSheet* sheet = book->activeWorksheet;
    return book->styles.FontAt(book->styles.StyleAt(sheet->format.CellStyle(row, column)).fontIndex).weight;
  };
  // The formats as the cells show them: a step taken back and again may
  // store the same look in other runs and number the styles anew.
  const auto shown = [&] {
    const CWorkSheet* sheet = book->activeWorksheet;
    std::string dump;
    const auto cell = [&](uint32_t row, uint16_t column) {
      StyleRecord record = book->styles.StyleAt(sheet->format.CellStyle(row, column));
      const FontRecord font = book->styles.FontAt(record.fontIndex);
      record.fontIndex = 0;
      dump += std::string(reinterpret_cast<const char*>(&record), sizeof record) +
              std::string(reinterpret_cast<const char*>(&font), sizeof font);
    };
    for (const uint32_t row : {0u, 99u, kMaxRow})
      for (uint16_t column = 0; column < 8; ++column) cell(row, column);
    for (uint32_t row = 100; row < 2000; ++row)
      for (uint16_t column = 0; column < 8; ++column) cell(row, column);
    return dump;
  };
  RefusedUntilItFitsThenUndoneAndRedone(
      1,
      [&] {
        doc->GetActiveView()->m_selection = GridSelection{2, 0, kColumnE, kMaxRow, 2, 0, 0};
        frame.SendMessage(WM_COMMAND, ID_FONT_BOLD, 0);
        Pump();
      },
      [&] {
        EXPECT_EQ(weight(150, 3), kFontWeightBold);
        EXPECT_EQ(weight(kMaxRow, kColumnE), kFontWeightBold);
        EXPECT_EQ(weight(150, 1), kFontWeightNormal);
        EXPECT_EQ(weight(150, 5), kFontWeightNormal);
      },
      shown);
}

}  // namespace
