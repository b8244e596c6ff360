// The question before a save into a kind that keeps less, judged while the
// heap runs dry at any point: it names what it names with room to spare, or
// refuses the save as out of memory; it never ends the program.

#include <gtest/gtest.h>

#include <string>

#include "app/document/save_losses.h"
#include "core/workbook/workbook.h"
#include "files/dispatch/native_kind.h"
#include "core/model/exchange_options.h"
#include "core/fake_text_measurer.h"
#include "tests/heap_refusal.h"
#include "view/grid_view/cell_from_text.h"

namespace {

constexpr int kMostGranted = 2000;

// What the question would say, as one text.
std::string Said(const SaveLosses& losses) {
  std::string text = std::to_string(losses.refusal) + ":" + losses.refusedAt;
  for (const SaveLoss& loss : losses.kinds) {
    text += "|" + std::to_string(loss.count);
    for (const std::string& part : loss.texts) text += "," + part;
  }
  return text;
}

TEST(SaveLossesRefusal, NamesTheLossesOrRefusesTheSave) {
  CWorkBook book;
  ASSERT_TRUE(book.NewDocument());
  FakeTextMeasurer measurer;
  // Formulas, a first row whose texts clash as field names, values a table
  // rounds and texts a fixed-width file cuts: every line of the question.
  const char* const kTyped[][3] = {
      {"LongFieldName1", "LongFieldName2", "\x1a"}, {"12.5", "=A2*2", "a long text of many words"},
      {"1e300", "=1/3", "another long text"}};
  for (uint32_t row = 0; row < 3; ++row)
    for (uint16_t column = 0; column < 3; ++column) {
      CellFromTextResult result;
      ASSERT_TRUE(StoreCellFromText(&book, measurer.Measurer(), kTyped[row][column], row, column, true, true, &result));
    }
  ASSERT_TRUE(book.Recalculate(nullptr));

  const uint8_t kKinds[] = {kFormatText, kFormatExcelXml, kFormatXBaseFirst + 1};
  for (const uint8_t kind : kKinds) {
    XBaseTable table;
    table.dialect = kind;
    const bool xbase = kind >= kFormatXBaseFirst && kind <= kFormatXBaseLast;
    if (xbase) {
      ASSERT_TRUE(book.BuildXBaseFields(book.activeWorksheet, &table));
    }
    const std::string plain = Said(FindSaveLosses(book, kind, xbase ? &table : nullptr));
    int refusals = 0;
    bool whole = false;
    for (int granted = 0; granted <= kMostGranted && !whole; ++granted) {
      SaveLosses losses;
      {
        HeapRefusal refusal(granted);
        losses = FindSaveLosses(book, kind, xbase ? &table : nullptr);
        whole = HeapRefusal::Refused() == 0;
      }
      if (!whole && losses.refusal == kWorkbookOutOfMemory) {
        ++refusals;
        continue;
      }
      EXPECT_EQ(Said(losses), plain) << "kind " << int(kind) << ", granting " << granted;
    }
    EXPECT_TRUE(whole) << "kind " << int(kind) << " never judged whole";
    EXPECT_GT(refusals, 0) << "kind " << int(kind);
  }
}

}  // namespace
