// What a worksheet loses as an xBase table read back: the first row that
// the field names replace, the values their fields cut, round or cannot
// hold and the empty cells of number fields that come back as 0, judged
// before the table is written and checked against tables really written
// and read.

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "core/base/error_code.h"
#include "core/edit/cell_display_text.h"
#include "files/xbase/xbase_cell_value.h"
#include "files/xbase/xbase_losses.h"
#include "tests/files/exchange_test_support.h"
#include "tests/test_random.h"
#include "tests/test_seed.h"

namespace {

using exchange::PutNumber;
using exchange::PutText;

void SetField(XBaseTable* table, uint32_t index, char type, uint8_t length, uint8_t decimals) {
  uint8_t* field = XBaseFieldAt(*table, index);
  field[kXBaseFieldType] = uint8_t(type);
  field[kXBaseFieldLength] = length;
  field[kXBaseFieldDecimals] = decimals;
}

// Whether a cell comes back from the table as it went in: a text as the
// same text, a number as the same number, or in a character field as the
// text the cell showed.
bool CameBack(const CWorkBook& book, const CWorkSheet& sheet, const CellRecord& cell, const CellRecord* read) {
  // A date field that held no date comes back as its text with its error.
  if (cell.IsText() && cell.ErrorCode() != 0)
    return read != nullptr && read->IsText() && read->ErrorCode() == cell.ErrorCode() &&
           std::string(read->Text(), read->TextLength()) == std::string(cell.Text(), cell.TextLength());
  const XBaseFieldValue value = XBaseValueOfCell(&cell);
  if (value.isText && value.length == 0)
    return read == nullptr;
  if (read == nullptr || read->ErrorCode() != cell.ErrorCode())
    return false;
  if (value.isText)
    return read->IsText() && std::string(read->Text(), read->TextLength()) == std::string(value.text, value.length);
  if (read->IsNumber())
    return read->Number() == value.number;
  char shown[kCellTextCapacity];
  const size_t length = XBaseNumberText(book, sheet, cell, nullptr, shown);
  return read->IsText() && std::string(read->Text(), read->TextLength()) == std::string(shown, length);
}

// What a table written with the description and read back shows lost;
// *saved is false when the writer refused it.
XBaseLosses ReadBack(CWorkBook* book, const XBaseTable& table, bool* saved) {
  const std::string path = "xbase_losses_read_back.dbf";
  CWorkSheet* sheet = book->activeWorksheet;
  XBaseLosses found;
  EXPECT_TRUE(table.CopyTo(&book->xbaseTable));
  *saved = exchange::SaveWith(book, path, [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); });
  if (!*saved)
    return found;
  CWorkBook read;
  read.xbaseTable.dialect = table.dialect;
  read.xbaseTable.codePage = table.codePage;
  EXPECT_TRUE(exchange::LoadWith(&read, path, [](CWorkBook* b) { return b->LoadXBase(); }));
  read.bufferedFile.Close();
  for (const char* file : {"xbase_losses_read_back.dbf", "xbase_losses_read_back.dbt", "xbase_losses_read_back.fpt"})
    std::remove(file);
  CWorkSheet* back = read.activeWorksheet;
  ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
    const CellRecord* got = back->cells.GetCell(cell.Row(), cell.Column());
    if (CameBack(*book, *sheet, cell, got))
      return true;
    if (cell.Row() != 0) {
      // Cells come in store order: the first is the first by rows.
      if (found.values++ == 0) {
        found.valueRow = cell.Row();
        found.valueColumn = cell.Column();
      }
    } else if (cell.IsText() && got != nullptr && got->IsText()) {
      // A text that came back as another name.
      if (found.renamed++ == 0)
        found.renamedColumn = cell.Column();
    } else {
      found.firstRow = true;
    }
    return true;
  });
  // Cells the table gives back where the worksheet had none: the field
  // names over an empty first row, the blank number fields of its records.
  ForEachRecord(back->cells, [&](const CellRecord& got) {
    if (got.Row() == 0 && sheet->cells.GetCell(0, got.Column()) == nullptr)
      found.firstRow = true;
    if (got.Row() != 0 && sheet->cells.GetCell(got.Row(), got.Column()) == nullptr) {
      EXPECT_TRUE(got.IsNumber() && got.Number() == 0) << got.Row() << "," << got.Column();
      if (found.emptyNumbers++ == 0) {
        found.emptyRow = got.Row();
        found.emptyColumn = got.Column();
      }
    }
    return true;
  });
  return found;
}

// Fields of every type, each case as the table written and read back shows
// it; the tables written and read below try character and numeric fields
// at random. A first row left empty reads back holding the field names.
TEST(XBaseLosses, FirstRowAndValuesAsTheirFieldsGiveThemBack) {
  const struct {
    const char* name;
    uint8_t dialect;
    std::function<void(CWorkSheet*)> fill;
    std::function<void(XBaseTable*)> edit;  // the user's changes in the xBase dialog
    bool firstRow;
    bool values;
    uint32_t renamed = 0;  // first-row texts the names cannot hold as they are
    uint32_t clashing = 0;  // first-row texts whose name another field bears
  } cases[] = {
      {"names and numbers", kXBaseDBaseIV,
       [](CWorkSheet* s) {
         PutText(s, 0, 0, "NAME");
         PutText(s, 0, 1, "AMOUNT");
         PutText(s, 1, 0, "Ann");
         PutNumber(s, 1, 1, 12.25);
       },
       nullptr, false, false},
      {"a name longer than ten characters", kXBaseDBaseIV, [](CWorkSheet* s) { PutText(s, 0, 0, "ThirteenChars"); },
       nullptr, false, false, 1},
      {"control characters in names, and a number", kXBaseClipper,
       [](CWorkSheet* s) {
         PutText(s, 0, 0, "\rA");
         PutText(s, 0, 1, "B\x7F");
         PutNumber(s, 0, 2, 3);
         PutText(s, 0, 3, "OK");
       },
       nullptr, true, false, 2},
      {"texts cut or cleaned to one name", kXBaseDBaseIV,
       [](CWorkSheet* s) {
         PutText(s, 0, 0, "LongFieldName1");
         PutText(s, 0, 1, "LongFieldName2");
         PutText(s, 0, 2, "\r");
         PutText(s, 0, 3, "\n");
         PutText(s, 0, 4, "\x1A");
         PutText(s, 0, 5, "Same");
         PutText(s, 0, 6, "SAME");
       },
       nullptr, false, false, 2, 4},
      {"a text naming a field as another's default name", kXBaseDBaseIV,
       [](CWorkSheet* s) {
         PutText(s, 0, 0, "field_2");
         PutText(s, 1, 1, "x");
       },
       nullptr, true, false, 0, 0},
      {"a name the user gave the field", kXBaseDBaseIV, [](CWorkSheet* s) { PutText(s, 0, 0, "\tTAB"); },
       [](XBaseTable* t) { std::memcpy(XBaseFieldAt(*t, 0), "TAB\0", 4); }, true, false},
      {"decimals rounded in dBase III+", kXBaseDBaseIII, [](CWorkSheet* s) { PutNumber(s, 1, 0, 12.25); }, nullptr,
       true, true},
      {"a blank at a text's end", kXBaseDBaseIV, [](CWorkSheet* s) { PutText(s, 1, 0, "ab "); }, nullptr, true,
       true},
      {"a text in a numeric field", kXBaseDBaseIV, [](CWorkSheet* s) { PutText(s, 1, 0, "12"); },
       [](XBaseTable* t) { SetField(t, 0, 'N', 10, 0); }, true, true},
      {"logicals as the reader gives them", kXBaseDBaseIV,
       [](CWorkSheet* s) {
         PutText(s, 1, 0, "Y");
         PutText(s, 2, 0, "N");
       },
       [](XBaseTable* t) { SetField(t, 0, 'L', 1, 0); }, true, false},
      {"a logical spelt out", kXBaseDBaseIV, [](CWorkSheet* s) { PutText(s, 1, 0, "yes"); },
       [](XBaseTable* t) { SetField(t, 0, 'L', 1, 0); }, true, true},
      {"dates as the reader gives them, and one it found none in", kXBaseDBaseIV,
       [](CWorkSheet* s) {
         PutText(s, 1, 0, "2009-03-05");
         PutText(s, 2, 0, "20091305", kErrorValue);
       },
       [](XBaseTable* t) { SetField(t, 0, 'D', 8, 0); }, true, false},
      {"a date in another form", kXBaseDBaseIV, [](CWorkSheet* s) { PutText(s, 1, 0, "5.3.2009"); },
       [](XBaseTable* t) { SetField(t, 0, 'D', 8, 0); }, true, true},
      {"a memo in dBase IV", kXBaseDBaseIV, [](CWorkSheet* s) { PutText(s, 1, 0, std::string(300, 'm')); },
       nullptr, true, false},
      {"a memo in FoxPro", kXBaseFoxPro, [](CWorkSheet* s) { PutText(s, 1, 0, "note"); },
       [](XBaseTable* t) { SetField(t, 0, 'M', 10, 0); }, true, false},
      // The memo files of dBase III+ end a memo at two end bytes.
      {"a memo holding the end mark", kXBaseDBaseIII, [](CWorkSheet* s) { PutText(s, 1, 0, "a\x1A\x1A" "b"); },
       [](XBaseTable* t) { SetField(t, 0, 'M', 10, 0); }, true, true},
      {"a memo holding one end byte", kXBaseClipper, [](CWorkSheet* s) { PutText(s, 1, 0, "a\x1A" "b"); },
       [](XBaseTable* t) { SetField(t, 0, 'M', 10, 0); }, true, false},
      {"a memo holding the end mark in dBase IV", kXBaseDBaseIV,
       [](CWorkSheet* s) { PutText(s, 1, 0, "a\x1A\x1A" "b"); }, [](XBaseTable* t) { SetField(t, 0, 'M', 10, 0); },
       true, false},
      {"an error value", kXBaseDBaseIV, [](CWorkSheet* s) { PutNumber(s, 1, 0, 0, kErrorDivZero); }, nullptr, true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto book = exchange::NewBook();
    CWorkSheet* sheet = book->activeWorksheet;
    c.fill(sheet);
    XBaseTable table;
    table.dialect = c.dialect;
    ASSERT_TRUE(book->BuildXBaseFields(sheet, &table));
    if (c.edit)
      c.edit(&table);
    const XBaseLosses losses = FindXBaseLosses(*book, *sheet, table);
    EXPECT_EQ(losses.firstRow, c.firstRow);
    EXPECT_EQ(losses.values != 0, c.values);
    EXPECT_EQ(losses.renamed, c.renamed);
    EXPECT_EQ(losses.clashing, c.clashing);
    EXPECT_FALSE(losses.duplicateName);
    // As the table written and read back shows, which cannot tell a name
    // the user gave from one a text could not be.
    bool saved = false;
    const XBaseLosses found = ReadBack(book.get(), table, &saved);
    ASSERT_TRUE(saved);
    EXPECT_EQ(found.firstRow || found.renamed != 0, c.firstRow || c.renamed + c.clashing != 0);
    EXPECT_EQ(found.values, losses.values);
  }
}

// A memo's text goes through the table's character set as a character
// field's does: a character the OEM set lacks (the euro sign) is named in
// every dialect, and the table read back shows the loss.
TEST(XBaseLosses, OemCharactersOfMemosAreNamed) {
  const std::string path = "xbase_losses_memo.dbf";
  for (uint8_t dialect : {kXBaseDBaseIII, kXBaseDBaseIV, kXBaseClipper, kXBaseFoxPro}) {
    SCOPED_TRACE(int(dialect));
    auto book = exchange::NewBook();
    CWorkSheet* sheet = book->activeWorksheet;
    PutText(sheet, 0, 0, "NOTE");
    PutText(sheet, 1, 0, "caf\xE9");
    PutText(sheet, 2, 0, "5 \x80");
    XBaseTable table;
    table.dialect = dialect;
    ASSERT_TRUE(book->BuildXBaseFields(sheet, &table));
    SetField(&table, 0, 'M', 10, 0);
    table.codePage = kXBaseCodePageOem;
    const XBaseLosses losses = FindXBaseLosses(*book, *sheet, table);
    EXPECT_EQ(losses.characters, 1u);
    EXPECT_EQ(losses.characterRow, 2u);
    EXPECT_FALSE(losses.values);
    table.codePage = kXBaseCodePageAnsi;
    EXPECT_EQ(FindXBaseLosses(*book, *sheet, table).characters, 0u);

    table.codePage = kXBaseCodePageOem;
    ASSERT_TRUE(table.CopyTo(&book->xbaseTable));
    ASSERT_TRUE(exchange::SaveWith(book.get(), path, [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); }));
    CWorkBook read;
    read.xbaseTable.dialect = dialect;
    read.xbaseTable.codePage = kXBaseCodePageOem;
    ASSERT_TRUE(exchange::LoadWith(&read, path, [](CWorkBook* b) { return b->LoadXBase(); }));
    read.bufferedFile.Close();
    EXPECT_EQ(exchange::Describe(read.activeWorksheet, 1, 0), "t:caf\xE9");
    EXPECT_NE(exchange::Describe(read.activeWorksheet, 2, 0), "t:5 \x80");
  }
  std::remove(path.c_str());
  std::remove("xbase_losses_memo.dbt");
  std::remove("xbase_losses_memo.fpt");
}

// Columns past a table's fields are named from the leftmost of them, in
// whatever rows their values stand.
TEST(XBaseLosses, ColumnsWithoutAFieldAreNamedFromTheLeftmost) {
  auto book = exchange::NewBook();
  CWorkSheet* sheet = book->activeWorksheet;
  PutText(sheet, 0, 0, "NAME");
  PutText(sheet, 1, 0, "Ann");
  XBaseTable table;
  table.dialect = kXBaseDBaseIV;
  ASSERT_TRUE(book->BuildXBaseFields(sheet, &table));
  PutText(sheet, 1, 4, "later");
  PutNumber(sheet, 2, 2, 5);
  PutText(sheet, 3, 4, "again");
  const XBaseLosses losses = FindXBaseLosses(*book, *sheet, table);
  EXPECT_EQ(losses.unfieldedColumns, 2u);
  EXPECT_EQ(losses.firstUnfielded, 2u);
  EXPECT_FALSE(losses.values);
  EXPECT_FALSE(losses.firstRow);
}

// Sheets of numbers and texts written with descriptions the dialog may have
// changed: the judgement made before writing agrees with what the table
// really gives back.
TEST(XBaseLosses, AgreeWithTablesWrittenAndReadBack) {
  const uint32_t seed = TestSeed(90);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  const uint8_t dialects[] = {kXBaseDBaseIII, kXBaseDBaseIV, kXBaseFoxPro, kXBaseClipper};
  int written = 0;
  int lossy = 0;
  int blanks = 0;
  int renamed = 0;
  int clashed = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto book = exchange::NewBook();
    CWorkSheet* sheet = book->activeWorksheet;
    const uint16_t columns = uint16_t(1 + rng.Below(4));
    const uint32_t rows = 1 + rng.Below(5);
    for (uint32_t row = 0; row <= rows; ++row) {
      for (uint16_t column = 0; column < columns; ++column) {
        // Names that clash, without regard to case.
        if (row == 0 && rng.OneIn(3)) {
          PutText(sheet, row, column, rng.OneIn(2) ? "Same" : "SAME");
          continue;
        }
        switch (rng.Below(row == 0 ? 4 : 6)) {
          case 0: break;
          case 1: {
            std::string text(1 + rng.Below(12), char('a' + rng.Below(26)));
            // A field name holds no control character.
            if (row == 0 && rng.OneIn(3))
              text[rng.Below(uint32_t(text.size()))] = char(rng.OneIn(8) ? 0x7F : rng.Below(32));
            PutText(sheet, row, column, text);
            break;
          }
          case 2: PutNumber(sheet, row, column, double(rng.Below(2000)) - 1000); break;
          default: PutNumber(sheet, row, column, (double(rng.Below(200000)) - 100000) / 1000); break;
        }
      }
    }
    XBaseTable table;
    table.dialect = dialects[rng.Below(4)];
    ASSERT_TRUE(book->BuildXBaseFields(sheet, &table));
    for (uint32_t i = 0; i < XBaseFieldCount(table); ++i) {
      if (!rng.OneIn(3))
        continue;
      const char* types = "CNF";
      SetField(&table, i, types[rng.Below(3)], uint8_t(1 + rng.Below(12)), uint8_t(rng.Below(4)));
    }
    const XBaseLosses judged = FindXBaseLosses(*book, *sheet, table);

    bool saved = false;
    const XBaseLosses found = ReadBack(book.get(), table, &saved);
    if (!saved)
      continue;  // a number too wide for its field: refused, nothing lost
    ++written;
    EXPECT_EQ(judged.firstRow, found.firstRow);
    // The table read back cannot tell a text cut from one named apart.
    EXPECT_EQ(judged.renamed + judged.clashing, found.renamed);
    if (found.renamed != 0) {
      const uint16_t first = judged.renamed == 0    ? judged.clashingColumn
                             : judged.clashing == 0 ? judged.renamedColumn
                                                    : std::min(judged.renamedColumn, judged.clashingColumn);
      EXPECT_EQ(first, found.renamedColumn);
    }
    EXPECT_FALSE(judged.duplicateName);
    EXPECT_EQ(judged.values, found.values);
    if (found.values != 0) {
      EXPECT_EQ(judged.valueRow, found.valueRow);
      EXPECT_EQ(judged.valueColumn, found.valueColumn);
    }
    EXPECT_EQ(judged.emptyNumbers, found.emptyNumbers);
    EXPECT_EQ(judged.emptyRow, found.emptyRow);
    EXPECT_EQ(judged.emptyColumn, found.emptyColumn);
    lossy += found.values != 0 ? 1 : 0;
    blanks += found.emptyNumbers != 0 ? 1 : 0;
    renamed += found.renamed != 0 ? 1 : 0;
    clashed += judged.clashing != 0 ? 1 : 0;
  }
  // The rounds reach both answers.
  EXPECT_GT(written, 100);
  EXPECT_GT(lossy, 10);
  EXPECT_LT(lossy, written - 10);
  EXPECT_GT(blanks, 10);
  EXPECT_LT(blanks, written - 10);
  EXPECT_GT(renamed, 10);
  EXPECT_GT(clashed, 5);
}

}  // namespace
