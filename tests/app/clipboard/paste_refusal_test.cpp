// A paste of another program's text when the heap runs dry at any point of
// it, the reading of the text included: it completes as with room to spare
// or fails with "Out of memory", leaving the worksheet and the history as
// they were; it never ends the program.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/clipboard/pasted_text.h"
#include "app/clipboard/ring_paste.h"
#include "core/base/global_options.h"
#include "core/fake_text_measurer.h"
#include "core/workbook/workbook.h"
#include "tests/core/generic_locale_test.h"
#include "tests/heap_refusal.h"

namespace {

constexpr int kMostGranted = 400;

class PasteRefusal : public GenericLocaleTest {
 protected:
  FakeTextMeasurer measurer;
};

// Each cell of the worksheet's corner with its text or number.
std::string Corner(CWorkSheet* sheet) {
  std::string out;
  for (uint32_t row = 0; row < 8; ++row)
    for (uint16_t column = 0; column < 8; ++column)
      if (const CellRecord* cell = sheet->cells.GetCell(row, column)) {
        out += std::to_string(row) + ":" + std::to_string(column) + "=";
        if (cell->IsNumber()) out += std::to_string(cell->Number());
        if (cell->IsText()) out.append(cell->Text(), cell->TextLength());
        if (cell->IsFormula()) out.append(cell->FormulaText(), cell->FormulaLength());
        out += " ";
      }
  return out;
}

TEST_F(PasteRefusal, TextPasteCompletesOrChangesNothing) {
  const char* const kTexts[] = {
      "5\t6\r\n7\t\t8",
      "=A1+1\tword\r\n\"quoted\ttab\"\t2.5e3\n=SUM(A1:B2)",
  };
  for (const char* text : kTexts) {
    bool completed = false;
    int failures = 0;
    for (int granted = 0; granted <= kMostGranted && !completed; ++granted) {
      auto book = std::make_unique<CWorkBook>();
      ASSERT_TRUE(book->NewDocument());
      uint8_t record[kNumberCellSize];
      ASSERT_NE(BuildNumberCell(record, sizeof record, 1, 1, 42.0), 0u);
      ASSERT_TRUE(book->activeWorksheet->cells.InsertCell(AsCellRecord(record), nullptr));
      const std::string before = Corner(book->activeWorksheet);
      bool parsed = false;
      int refused = 0;
      {
        PastedBlock block;
        UndoRange filled{};
        HeapRefusal refusal(granted);
        parsed = ParsePastedText(book.get(), text, std::strlen(text), 1, 1, &block);
        completed =
            parsed && PasteTextBlock(block, book.get(), measurer.Measurer(), {1, 1, 1, 1}, &filled);
        refused = HeapRefusal::Refused();
      }
      if (completed) {
        EXPECT_EQ(book->undoHistory.Current(), 0) << text;
        ASSERT_TRUE(book->UndoStep());
        EXPECT_EQ(Corner(book->activeWorksheet), before) << text;
        continue;
      }
      ++failures;
      ASSERT_GT(refused, 0) << text << " failed with the heap to spare";
      if (parsed) {
        EXPECT_EQ(book->error, kWorkbookOutOfMemory) << text << " granting " << granted;
      }
      EXPECT_EQ(Corner(book->activeWorksheet), before) << text << " granting " << granted;
      EXPECT_EQ(book->undoHistory.Current(), -1) << text << " granting " << granted;
    }
    EXPECT_TRUE(completed) << text;
    EXPECT_GT(failures, 0) << text;
  }
}

}  // namespace
