// A text pasted over a whole column that fills most of the memory: the
// paste, its undo and redo, clearing the column and undoing that all hold
// within the budget, as the cells move rather than being copied; a second
// column that could not fit is refused before anything changes, and a paste
// or a request whose pages the heap refuses part way leaves the document
// as it was.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/clipboard/ring_paste.h"
#include "automation/worksheet/worksheet_value.h"
#include "core/allocation_limit.h"
#include "core/base/bulk_memory.h"
#include "core/bulk_budget_limit.h"
#include "core/fake_text_measurer.h"
#include "core/workbook/workbook.h"
#include "tests/core/generic_locale_test.h"

namespace {

constexpr uint16_t kColumnB = 1;
constexpr uint16_t kColumnE = 4;
constexpr uint64_t kColumnCells = uint64_t(kMaxRow) + 1;

// Every cell of a worksheet, in order: a count and a hash of their bytes.
struct Contents {
  uint64_t cells = 0;
  uint64_t hash = 1469598103934665603ull;
  bool operator==(const Contents& other) const { return cells == other.cells && hash == other.hash; }
};

Contents ContentsOf(const CellStore& store) {
  Contents contents;
  ForEachRecord(store, [&](const CellRecord& record) {
    ++contents.cells;
    const uint8_t* bytes = record.Bytes();
    for (uint32_t i = 0; i < record.Size(); ++i) contents.hash = (contents.hash ^ bytes[i]) * 1099511628211ull;
    return true;
  });
  return contents;
}

std::string TextAt(const CellStore& store, uint32_t row, uint16_t column) {
  const CellRecord* cell = const_cast<CellStore&>(store).GetCell(row, column);
  if (cell == nullptr) return "(empty)";
  const WorksheetValue value = ReadWorksheetValue(cell);
  return value.kind == kWorksheetText ? std::string(value.text, value.length) : "(not a text)";
}

void PutText(CWorkSheet* sheet, uint32_t row, uint16_t column, const char* text) {
  uint8_t record[256];
  ASSERT_NE(BuildTextCell(record, sizeof record, row, column, text, uint16_t(std::strlen(text))), 0u);
  ASSERT_TRUE(sheet->cells.InsertCell(AsCellRecord(record), nullptr));
}

class PasteWithinTheBudget : public GenericLocaleTest {
 protected:
  void SetUp() override {
    GenericLocaleTest::SetUp();
    ASSERT_TRUE(book.NewDocument());
    sheet = book.activeWorksheet;
    ASSERT_TRUE(book.undoHistory.SetLevels(20));
    PutText(sheet, 0, kColumnB, "keep1");
    PutText(sheet, 2, kColumnB, "keep2");
    ASSERT_TRUE(ParsePastedText(&book, "pasted", 6, kColumnB, 0, &block));
    // A column of the text takes about 4,400 pages: the budget leaves room
    // for one, well short of two.
    const uint64_t columnPages = CellStore::BlocksForRecords(kColumnCells, kTextCellHeadSize + 6);
    budget = std::make_unique<BulkBudgetLimit>(uint32_t(columnPages * 13 / 10));
  }
  void TearDown() override {
    budget.reset();
    GenericLocaleTest::TearDown();
  }

  bool Paste(uint16_t column, uint32_t firstRow = 0, uint32_t lastRow = kMaxRow) {
    UndoRange filled{};
    return PasteTextBlock(block, &book, measurer.Measurer(), {column, firstRow, column, lastRow}, &filled);
  }

  CWorkBook book;
  CWorkSheet* sheet = nullptr;
  PastedBlock block;
  FakeTextMeasurer measurer;
  std::unique_ptr<BulkBudgetLimit> budget;
};

TEST_F(PasteWithinTheBudget, ColumnPasteUndoRedoAndClearHoldWithinTheBudget) {
  const Contents before = ContentsOf(sheet->cells);
  ASSERT_TRUE(Paste(kColumnB)) << int(book.error);
  const Contents pasted = ContentsOf(sheet->cells);
  // The pasted column is held once, in the worksheet or in its step.
  const uint32_t chargedPasted = BulkPagesCharged();
  EXPECT_EQ(pasted.cells, kColumnCells);
  EXPECT_EQ(TextAt(sheet->cells, kMaxRow, kColumnB), "pasted");

  // Undo brings keep1 and keep2 back, redo the column, each twice over.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(book.UndoStep()) << int(book.error);
    EXPECT_EQ(ContentsOf(sheet->cells), before);
    EXPECT_EQ(TextAt(sheet->cells, 0, kColumnB), "keep1");
    EXPECT_EQ(TextAt(sheet->cells, 2, kColumnB), "keep2");
    EXPECT_LE(BulkPagesCharged(), chargedPasted + kEditSpareBlocks);
    ASSERT_TRUE(book.RedoStep()) << int(book.error);
    EXPECT_EQ(ContentsOf(sheet->cells), pasted);
    EXPECT_LE(BulkPagesCharged(), chargedPasted + kEditSpareBlocks);
  }

  // Clearing the column moves its cells into the step; undoing that moves
  // them back.
  const UndoRange column = {kColumnB, 0, kColumnB, kMaxRow};
  ASSERT_TRUE(book.undoHistory.RecordCellsMovedOut(&book, column)) << int(book.error);
  EXPECT_EQ(ContentsOf(sheet->cells).cells, 0u);
  ASSERT_TRUE(book.UndoStep()) << int(book.error);
  EXPECT_EQ(ContentsOf(sheet->cells), pasted);
  ASSERT_TRUE(book.RedoStep()) << int(book.error);
  EXPECT_EQ(ContentsOf(sheet->cells).cells, 0u);
  ASSERT_TRUE(book.UndoStep()) << int(book.error) << " pages left " << BulkPagesLeft();
  ASSERT_TRUE(book.UndoStep()) << int(book.error) << " pages left " << BulkPagesLeft();
  EXPECT_EQ(ContentsOf(sheet->cells), before);
  char message[200] = {};
  EXPECT_TRUE(sheet->cells.CheckInvariants(message, sizeof message)) << message;
}

// With the first column in place a second could not fit beside it: the
// paste, the request and the formula over it are refused before a cell or
// a page changes, and so are lines inserted or removed.
TEST_F(PasteWithinTheBudget, SecondColumnIsRefusedAtOnceWithTheDocumentUnchanged) {
  ASSERT_TRUE(Paste(kColumnB));
  const Contents pasted = ContentsOf(sheet->cells);
  const uint64_t changes = sheet->cells.ChainChanges();
  const uint32_t charged = BulkPagesCharged();
  const int32_t step = book.undoHistory.Current();

  EXPECT_FALSE(Paste(kColumnE));
  EXPECT_EQ(book.error, kWorkbookOutOfMemory);
  WorksheetValue text = {};
  text.kind = kWorksheetText;
  text.text = "pasted";
  text.length = 6;
  const CellRange columnE = {kColumnE, 0, kColumnE, kMaxRow};
  EXPECT_FALSE(FillRangeWithValue(&sheet->cells, columnE, text));
  EXPECT_FALSE(FillRangeWithFormula(&sheet->cells, columnE, "=1"));

  // Lines inserted or removed are taken back from a copy of the whole
  // worksheet, which could not fit beside it: they are refused before they
  // move.
  EXPECT_FALSE(book.undoHistory.RecordRowsChangeWithSnapshot(&book, 5, 5));
  EXPECT_EQ(book.error, kWorkbookOutOfMemory);
  EXPECT_FALSE(book.undoHistory.RecordColumnsChange(&book, 2, 2));

  EXPECT_EQ(sheet->cells.ChainChanges(), changes);
  EXPECT_EQ(BulkPagesCharged(), charged);
  EXPECT_EQ(book.undoHistory.Current(), step);
  EXPECT_EQ(ContentsOf(sheet->cells), pasted);
}

// The heap refuses a page part way: the paste or the request is taken back
// whole, the cells it replaced with it, and no step stands for it.
TEST_F(PasteWithinTheBudget, HeapRefusingAPagePartWayLeavesTheDocumentAsItWas) {
  for (uint32_t row = 0; row < 3000; row += 3) PutText(sheet, row, kColumnE, "old");
  const Contents before = ContentsOf(sheet->cells);
  const int32_t step = book.undoHistory.Current();
  WorksheetValue text = {};
  text.kind = kWorksheetText;
  text.text = "request";
  text.length = 7;
  const CellRange range = {kColumnB, 0, kColumnE, 40000};
  for (const int granted : {3, 40, 200}) {
    SCOPED_TRACE("pages granted " + std::to_string(granted));
    {
      AllocationLimit heap(granted);
      EXPECT_FALSE(Paste(kColumnE, 0, 200000));
    }
    EXPECT_EQ(book.error, kWorkbookOutOfMemory);
    EXPECT_EQ(book.undoHistory.Current(), step);
    EXPECT_EQ(ContentsOf(sheet->cells), before);
    {
      AllocationLimit heap(granted);
      EXPECT_FALSE(FillRangeWithValue(&sheet->cells, range, text));
    }
    EXPECT_EQ(ContentsOf(sheet->cells), before);
    char message[200] = {};
    EXPECT_TRUE(sheet->cells.CheckInvariants(message, sizeof message)) << message;
  }
  // With the heap back, both go through.
  ASSERT_TRUE(Paste(kColumnE, 0, 200000));
  EXPECT_EQ(TextAt(sheet->cells, 3, kColumnE), "pasted");
  ASSERT_TRUE(book.UndoStep());
  EXPECT_EQ(ContentsOf(sheet->cells), before);
  ASSERT_TRUE(FillRangeWithValue(&sheet->cells, range, text));
  EXPECT_EQ(TextAt(sheet->cells, 40000, kColumnE), "request");
}

}  // namespace
