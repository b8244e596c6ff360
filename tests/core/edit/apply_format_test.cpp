/*
 * Applies one attribute (weight, font colour or size) over a rectangle of a fresh workbook's
 * formats and checks that each cell keeps every other attribute and cells outside are untouched.
 * It also checks that a run is needed only where the column's style differs, and that a full style
 * table or a failing allocator returns false with the old formats intact. An undo step recorded
 * before the edit gives them back. Each test sets fields of the fixture's style or font, then
 * calls Apply with the kind that names the attribute to take from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/allocation_limit.h"
#include "core/workbook/workbook.h"

namespace {

struct Fixture {
  std::unique_ptr<CWorkBook> book = std::make_unique<CWorkBook>();
  CWorkSheet* sheet = nullptr;
  StyleRecord style = StyleRecord::Default();
  FontRecord font;

  // Keeps the new document's active sheet and its first font, so font edits start from what cells
  // show by default.
  Fixture() {
    EXPECT_TRUE(book->NewDocument());
    sheet = book->activeWorksheet;
    font = book->styles.FontAt(0);
  }

  // Adds to the table the default style with only a font colour set and returns its index, ready
  // to put in a run.
  uint16_t AddColoredStyle(uint32_t color) {
    StyleRecord record = StyleRecord::Default();
    record.fontColorSet = 1;
    record.fontColor = color;
    uint16_t index = 0;
    EXPECT_TRUE(book->styles.FindOrAddStyle(record, &index));
    return index;
  }

  // Resolves the style index the sheet's format gives the cell through the workbook's table;
  // FontOf follows that style on to its font record.
  const StyleRecord& StyleOf(uint32_t row, uint16_t column) {
    return book->styles.StyleAt(sheet->format.CellStyle(row, column));
  }
  const FontRecord& FontOf(uint32_t row, uint16_t column) { return book->styles.FontAt(StyleOf(row, column).fontIndex); }

  // The fixture's style and font are the source of the one attribute named by kind; the rest of
  // each cell's style is kept.
  bool Apply(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow, int kind) {
    return book->ApplyFormatToRange(&book->styles, firstColumn, lastColumn, firstRow, lastRow, &sheet->format, kind,
                                    style, font);
  }
};

TEST(ApplyFormat, BoldKeepsEveryOtherAttributeOfEachCell) {
  Fixture f;
  const uint16_t red = f.AddColoredStyle(0xFF);
  const uint16_t blue = f.AddColoredStyle(0xFF0000);
  // Runs are {first column, last column, row, style}: red covers columns 0..1 of row 2, blue
  // columns 2..3.
  ASSERT_TRUE(f.sheet->format.runs.InsertRun({0, 1, 2, red}, nullptr));
  ASSERT_TRUE(f.sheet->format.runs.InsertRun({2, 3, 2, blue}, nullptr));
  f.font.weight = 2;
  ASSERT_TRUE(f.Apply(0, 5, 1, 3, kApplyWeight));
  for (uint32_t row = 1; row <= 3; ++row)
    for (uint16_t column = 0; column <= 5; ++column) EXPECT_EQ(2, f.FontOf(row, column).weight) << row << column;
  // Adding 0u compares the colour as unsigned; column 4 of row 2 had no run, so its colour stays
  // the default 0.
  EXPECT_EQ(0xFFu, f.StyleOf(2, 1).fontColor + 0u);
  EXPECT_EQ(0xFF0000u, f.StyleOf(2, 3).fontColor + 0u);
  EXPECT_EQ(0u, f.StyleOf(2, 4).fontColor + 0u);
  // Cells that began with the same style end with the same index, so bold over default cells
  // shares one new style.
  EXPECT_EQ(f.sheet->format.CellStyle(1, 0), f.sheet->format.CellStyle(3, 5));
  // Outside the rectangle nothing changed.
  EXPECT_EQ(0, f.sheet->format.CellStyle(0, 0));
  EXPECT_EQ(0, f.sheet->format.CellStyle(2, 6));
  EXPECT_TRUE(f.sheet->format.CheckInvariants());
}

TEST(ApplyFormat, ColumnStylesDecideWhereRunsAreNeeded) {
  Fixture f;
  const uint16_t red = f.AddColoredStyle(0xFF);
  f.sheet->format.columns[2].SetStyle(red);
  f.style.fontColorSet = 1;
  f.style.fontColor = 0xFF;
  // Red over a red column needs no run there; the other columns get one.
  ASSERT_TRUE(f.Apply(1, 3, 5, 5, kApplyFontColor));
  EXPECT_EQ(nullptr, f.sheet->format.runs.FindRun(5, 2));
  ASSERT_NE(nullptr, f.sheet->format.runs.FindRun(5, 1));
  EXPECT_EQ(red, f.sheet->format.CellStyle(5, 3));
  // Setting the default colour back over a run drops the run: the cells show
  // their column's style again.
  f.style.fontColorSet = 0;
  f.style.fontColor = 0;
  ASSERT_TRUE(f.Apply(1, 1, 5, 5, kApplyFontColor));
  EXPECT_EQ(nullptr, f.sheet->format.runs.FindRun(5, 1));
}

TEST(ApplyFormat, FullStyleTableFailsAndKeepsTheOldFormats) {
  Fixture f;
  std::mt19937 random(7);
  // Every row of the rectangle gets styles of its own, then the table fills up.
  for (uint32_t row = 0; row < 30; ++row)
    ASSERT_TRUE(f.sheet->format.runs.InsertRun({uint16_t(row % 3), 4, row, f.AddColoredStyle(row + 1)}, nullptr));
  uint32_t color = 1000;
  while (f.book->styles.styleCount < StyleTable::kMaxStyles - 10) f.AddColoredStyle(color++);
  std::vector<uint16_t> before;
  for (uint32_t row = 0; row < 30; ++row)
    for (uint16_t column = 0; column < 6; ++column) before.push_back(f.sheet->format.CellStyle(row, column));

  f.font.weight = 2;
  // The failure reports kWorkbookTooManyStyles, and every sampled cell's style index is as before,
  // so nothing was half applied.
  EXPECT_FALSE(f.Apply(0, 5, 0, 29, kApplyWeight));
  EXPECT_EQ(kWorkbookTooManyStyles, f.book->error);
  std::vector<uint16_t> after;
  for (uint32_t row = 0; row < 30; ++row)
    for (uint16_t column = 0; column < 6; ++column) after.push_back(f.sheet->format.CellStyle(row, column));
  EXPECT_EQ(before, after);
  EXPECT_TRUE(f.sheet->format.CheckInvariants());
}

// Runs in many blocks, each row split at a different place, so that both
// rebuilding the rectangle and putting it back need blocks.
TEST(ApplyFormat, RunningOutOfMemoryKeepsTheOldFormats) {
  Fixture f;
  const uint16_t red = f.AddColoredStyle(0x0000FF);
  const uint16_t blue = f.AddColoredStyle(0xFF0000);
  // 400 rows of runs every 4 columns, 2 or 3 columns wide by row parity, red or blue by (row +
  // column) % 3.
  for (uint32_t row = 0; row < 400; ++row)
    for (uint16_t column = 0; column < 40; column += 4)
      ASSERT_TRUE(f.sheet->format.runs.InsertRun(
          {column, uint16_t(column + 1 + row % 2), row, (row + column) % 3 ? red : blue}, nullptr));
  const auto styles = [&f] {
    std::vector<uint16_t> all;
    // Samples two rows and two columns past the runs as well, so a change outside them is caught
    // too.
    for (uint32_t row = 0; row < 402; ++row)
      for (uint16_t column = 0; column < 42; ++column) all.push_back(f.sheet->format.CellStyle(row, column));
    return all;
  };
  const std::vector<uint16_t> before = styles();
  f.font.weight = 2;
  bool applied = false;
  // Grants 0, 1, 2… blocks until the apply succeeds; each refusal must report out of memory and
  // leave every sampled style as it was.
  for (int granted = 0; granted < 200 && !applied; ++granted) {
    SCOPED_TRACE("blocks granted " + std::to_string(granted));
    {
      AllocationLimit limit(granted);
      applied = f.Apply(1, 38, 3, 396, kApplyWeight);
    }
    ASSERT_TRUE(f.sheet->format.CheckInvariants());
    if (!applied) {
      ASSERT_EQ(kWorkbookOutOfMemory, f.book->error);
      ASSERT_EQ(before, styles());
    }
  }
  ASSERT_TRUE(applied);
  // Row 3 is the rectangle's first row and row 2 lies just outside it.
  EXPECT_EQ(2, f.FontOf(3, 1).weight);
  EXPECT_EQ(0, f.FontOf(2, 1).weight);
}

TEST(ApplyFormat, UndoStepGivesBackTheFormats) {
  Fixture f;
  ASSERT_TRUE(f.book->undoHistory.SetLevels(5));
  const uint16_t red = f.AddColoredStyle(0xFF);
  ASSERT_TRUE(f.sheet->format.runs.InsertRun({0, 3, 4, red}, nullptr));
  f.font.size = 14;
  // The step records rows and columns 0..9 before the edit; committing it makes it the step
  // UndoStep takes back.
  ASSERT_TRUE(f.book->undoHistory.RecordCellsAndStyles(f.book.get(), {0, 0, 9, 9}, false, true));
  f.book->undoHistory.CommitPreparedStep();
  ASSERT_TRUE(f.Apply(0, 9, 0, 9, kApplyFontSize));
  EXPECT_EQ(14, f.FontOf(4, 2).size);
  ASSERT_TRUE(f.book->UndoStep());
  // Undo restores size 0 but keeps the red run over columns 0..3 of row 4, so (4,5) is back at
  // style 0.
  EXPECT_EQ(0, f.FontOf(4, 2).size);
  EXPECT_EQ(0xFFu, f.StyleOf(4, 2).fontColor + 0u);
  EXPECT_EQ(0, f.sheet->format.CellStyle(4, 5));
  // Redo reapplies size 14 over the whole rectangle, down to (9,9), while keeping the red colour.
  ASSERT_TRUE(f.book->RedoStep());
  EXPECT_EQ(14, f.FontOf(4, 2).size);
  EXPECT_EQ(0xFFu, f.StyleOf(4, 2).fontColor + 0u);
  EXPECT_EQ(14, f.FontOf(9, 9).size);
}

}  // namespace
