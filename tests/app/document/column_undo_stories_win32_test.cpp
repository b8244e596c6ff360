// A text pasted with Ctrl+V over the whole column Ctrl+Space selects, taking
// most of what a workbook may keep (the budget is lowered to a column and a
// third of the text): Ctrl+Z brings back the cells it overwrote, Ctrl+Y the
// column, Delete clears it and Ctrl+Z brings it back; a second column beside
// it, which could not fit, is refused with the out-of-memory message and
// changes nothing; an undone column makes room for the same edit again.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/clipboard/clipboard_ring.h"
#include "app/document/document_window_fixture.h"
#include "core/bulk_budget_limit.h"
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

}  // namespace
