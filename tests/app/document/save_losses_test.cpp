// What Save As into each kind would lose of a workbook once the document is
// read back from the new file: what the question before such a save names,
// and that a workbook such a kind holds whole is saved without one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/save_losses.h"
#include "core/edit/cell_display_text.h"
#include "core/workbook/workbook.h"
#include "files/dispatch/document_file.h"
#include "files/dispatch/native_kind.h"
#include "files/errors/file_errors.h"
#include "files/xbase/xbase_cell_value.h"
#include "tests/test_random.h"
#include "tests/test_seed.h"
#include "view/draw_context/portable_text_measurer.h"
#include "view/grid_view/cell_from_text.h"

namespace {

constexpr uint8_t kDBaseIV = kFormatXBaseFirst + 1;

// The losses as one text, for readable failures.
std::string Named(const SaveLosses& l) {
  std::string text = std::to_string(l[kLossOtherWorksheets].count) + " other";
  const std::pair<SaveLossKind, const char*> flags[] = {
      {kLossFolders, "folders"},         {kLossFormulas, "formulas"},   {kLossFormats, "formats"},
      {kLossContainers, "containers"},   {kLossDropDownLists, "drop-down lists"},
      {kLossFirstRow, "first row"},      {kLossFieldValues, "field values"}};
  for (const auto& flag : flags)
    if (l.Has(flag.first)) text += std::string(", ") + flag.second;
  return text;
}

// A counted kind as "3 numbers from A2", empty when it is not lost.
std::string Counted(const SaveLosses& l, SaveLossKind kind, const char* what) {
  if (!l.Has(kind)) return "";
  return std::to_string(l[kind].count) + " " + what + " from " + l[kind].texts[0];
}

void PutText(CWorkBook& book, uint32_t row, uint16_t column, const std::string& text) {
  alignas(8) uint8_t record[kTextCellHeadSize + 64];
  const uint32_t size = BuildTextCell(record, sizeof record, row, column, text.data(), uint16_t(text.size()), 0);
  ASSERT_NE(size, 0u);
  ASSERT_TRUE(book.activeWorksheet->cells.InsertCell(AsCellRecord(record), nullptr));
}

// Public, so that the property table of the tests below can use it.
class SaveLossesTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(book.NewDocument());
    sheet = book.activeWorksheet;
  }

  void Type(uint16_t column, uint32_t row, const char* text) {
    CellFromTextResult result;
    ASSERT_TRUE(StoreCellFromText(&book, measurer.Measurer(), text, row, column, true, true, &result)) << text;
    ASSERT_TRUE(book.Recalculate(nullptr));
  }
  // The losses of the kind; an xBase kind is judged with the description
  // derived from the active worksheet, as Save As derives it.
  SaveLosses Losses(uint8_t kind) {
    XBaseTable table;
    table.dialect = kind;
    const bool xbase = kind >= kFormatXBaseFirst && kind <= kFormatXBaseLast;
    if (xbase) {
      EXPECT_TRUE(book.BuildXBaseFields(sheet, &table));
    }
    return FindSaveLosses(book, kind, xbase ? &table : nullptr);
  }

  CWorkBook book;
  CWorkSheet* sheet = nullptr;
  PortableTextMeasurer measurer;
};

// A workbook of three sheets, a folder, a formula and a chart box: each
// file kind names what it cannot keep of them.
TEST_F(SaveLossesTest, EachKindNamesWhatItCannotKeep) {
  Type(0, 0, "10");
  Type(1, 0, "=A1*2");
  Type(0, 1, "5");
  book.InsertItems(NewWorksheet("beta", 1), nullptr);
  CWorkSheetTree::CTreeItem* folder = NewFolderItem("F", 1);
  book.InsertItems(folder, nullptr);
  book.InsertItems(NewWorksheet("gamma", 1), folder);
  auto* container = new ContainerRecord;
  ASSERT_TRUE(book.AssignContainerId(container));
  sheet->AddContainer(container);

  EXPECT_FALSE(Losses(kFormatNative).Any());
  EXPECT_EQ(Named(Losses(kFormatExcelXml)), "0 other, folders, containers");
  EXPECT_EQ(Named(Losses(kFormatText)), "2 other, folders, formulas, containers");
  // The first row's 10 and 20 become field names; 5 comes back.
  EXPECT_EQ(Named(Losses(kFormatXBaseFirst)), "2 other, folders, formulas, containers, first row");
  // Only the active worksheet's own content counts beside the others.
  book.activeWorksheet = CWorkSheet::FromItem(book.FindItemByPath("\\beta"));
  sheet = book.activeWorksheet;
  // Empty, it reads back with the field name "field_1" in A1.
  EXPECT_EQ(Named(Losses(kDBaseIV)), "2 other, folders, first row");
}

TEST_F(SaveLossesTest, AWorksheetOfValuesIsSavedWholeByEveryKind) {
  Type(0, 0, "NAME");
  Type(1, 0, "AMOUNT");
  Type(0, 1, "Ann");
  Type(1, 1, "12.25");
  for (uint8_t kind = kFormatNative; kind <= kFormatXBaseLast; ++kind) {
    // dBase III+ and Clipper derive whole-number fields.
    const bool wholeNumbers = kind == kFormatXBaseFirst || kind == kFormatXBaseLast;
    EXPECT_EQ(Named(Losses(kind)), wholeNumbers ? "0 other, field values" : "0 other") << int(kind);
  }
}

// Formats are the styles of cells and columns, column widths and the row
// heights the user fixed; the heights rows take by themselves are not, nor
// the red rows a table's deleted records are read as, which a table writes
// back as deletion marks.
TEST_F(SaveLossesTest, FormatsAreStylesWidthsAndFixedHeights) {
  Type(0, 1, "Ann");
  ASSERT_TRUE(sheet->format.rows.SetRow(1, 40, false));
  EXPECT_FALSE(Losses(kFormatText).Any());

  const struct {
    const char* name;
    std::function<void()> change;
  } formats[] = {
      {"a percent typed", [this] { Type(0, 1, "12%"); }},
      {"a column width", [this] { sheet->format.columns[3].SetWidth(90, false); }},
      {"a column style", [this] { sheet->format.columns[3].SetStyle(1); }},
      {"a fixed row height", [this] { ASSERT_TRUE(sheet->format.rows.SetRow(5, 30, true)); }},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(book.NewDocument());
    sheet = book.activeWorksheet;
    f.change();
    EXPECT_TRUE(Losses(kFormatText).Has(kLossFormats));
    EXPECT_TRUE(Losses(kDBaseIV).Has(kLossFormats));
    EXPECT_FALSE(Losses(kFormatExcelXml).Has(kLossFormats));
  }

  ASSERT_TRUE(book.NewDocument());
  sheet = book.activeWorksheet;
  Type(0, 1, "deleted");
  StyleRecord red = book.styles.StyleAt(0);
  red.fontColorSet = 1;
  red.fontColor = 0x0000FF;
  uint16_t style = 0;
  ASSERT_TRUE(book.styles.FindOrAddStyle(red, &style));
  ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{0, kMaxColumn, 1, style}, nullptr));
  EXPECT_FALSE(Losses(kDBaseIV).Has(kLossFormats));
  EXPECT_TRUE(Losses(kFormatText).Has(kLossFormats));
  // Red on a part of the row is a format of its own.
  ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{0, 3, 2, style}, nullptr));
  EXPECT_TRUE(Losses(kDBaseIV).Has(kLossFormats));
}


// Every kind of loss alone is a loss: the question comes whenever any is
// found, and names it alone.
TEST(SaveLossesAny, EachKindAloneAsks) {
  EXPECT_FALSE(SaveLosses{}.Any());
  for (const SaveLossKindInfo& row : kSaveLossKinds) {
    SaveLosses losses;
    losses.Note(row.kind, 2, "A1", "1", "2");
    EXPECT_TRUE(losses.Any()) << int(row.kind);
    for (const SaveLossKindInfo& other : kSaveLossKinds)
      EXPECT_EQ(losses.Has(other.kind), other.kind == row.kind) << int(row.kind);
    losses.Note(row.kind, 0);
    EXPECT_TRUE(losses.Has(row.kind)) << "a count of 0 notes nothing";
  }
  // A save that cannot be made is refused, not asked about.
  SaveLosses tooWide;
  tooWide.refusal = kFileNumberTooWide;
  EXPECT_FALSE(tooWide.Any());
}

// A table whose one loss is an empty cell under a number field, and a text
// file whose one loss is a value that reads back otherwise, are asked about.
TEST_F(SaveLossesTest, AnEmptyNumberOrAValueReadBackOtherwiseAloneAsks) {
  Type(0, 0, "NAME");
  Type(1, 0, "QTY");
  Type(0, 1, "Ann");
  Type(1, 1, "5");
  Type(0, 2, "Bob");
  const SaveLosses table = Losses(kDBaseIV);
  EXPECT_EQ(Counted(table, kLossEmptyNumbers, "empty"), "1 empty from B3");
  EXPECT_EQ(Named(table), "0 other");
  EXPECT_TRUE(table.Any());

  ASSERT_TRUE(book.NewDocument());
  sheet = book.activeWorksheet;
  PutText(book, 0, 0, "007");
  const SaveLosses text = Losses(kFormatText);
  EXPECT_EQ(Counted(text, kLossShownValues, "values"), "1 values from A1");
  EXPECT_EQ(Named(text), "0 other");
  EXPECT_TRUE(text.Any());
}

// An OEM table's missing characters, columns typed after a table was
// opened, a text like a formula, page settings and what Excel 2003 XML
// drops of characters and formats: what each file would not give back is
// named with its first cell, and what it gives back is not.
TEST_F(SaveLossesTest, NamesWhatUsersMetAndNothingElse) {
  // An OEM table: the euro sign and the S with caron have no OEM character.
  PutText(book, 0, 0, "NAME");
  PutText(book, 1, 0, "caf\xE9");
  PutText(book, 2, 0, "5 \x80");
  PutText(book, 3, 0, "\x8Akoda");
  XBaseTable oem;
  oem.dialect = kDBaseIV;
  ASSERT_TRUE(book.BuildXBaseFields(sheet, &oem));
  oem.codePage = kXBaseCodePageOem;
  SaveLosses losses = FindSaveLosses(book, kDBaseIV, &oem);
  EXPECT_EQ(Counted(losses, kLossCharacters, "texts"), "2 texts from A3");
  EXPECT_FALSE(losses.Has(kLossFieldValues));
  oem.codePage = kXBaseCodePageAnsi;
  EXPECT_FALSE(FindSaveLosses(book, kDBaseIV, &oem).Any());

  // Columns typed after the table was opened have no field.
  XBaseTable opened;
  opened.dialect = kDBaseIV;
  ASSERT_TRUE(book.BuildXBaseFields(sheet, &opened));
  PutText(book, 0, 2, "NOTE");
  PutText(book, 1, 2, "added later");
  losses = FindSaveLosses(book, kDBaseIV, &opened);
  EXPECT_EQ(Counted(losses, kLossUnfieldedColumns, "columns"), "1 columns from C");
  EXPECT_FALSE(losses.Has(kLossFirstRow));
  EXPECT_FALSE(losses.Has(kLossFieldValues));

  // A text like a formula that a file reads back as the same text.
  ASSERT_TRUE(book.NewDocument());
  sheet = book.activeWorksheet;
  PutText(book, 0, 0, "=Jan!A1");
  EXPECT_FALSE(Losses(kFormatText).Any());

  // Page settings: a text file keeps none, Excel 2003 XML some.
  PageSettings& page = sheet->pageSettings;
  page.landscape = 1;
  std::snprintf(page.headerText, sizeof page.headerText, "My header");
  std::snprintf(page.footerText, sizeof page.footerText, "Page &P");
  page.scale = 50;
  page.pagesPerSheetRows = 2;
  page.pagesPerSheetColumns = 2;
  std::snprintf(page.excludedRows, sizeof page.excludedRows, "2");
  EXPECT_EQ(Losses(kFormatText)[kLossPageSettings].texts[0],
            "orientation, scale, excluded rows, header, footer, pages per sheet");
  EXPECT_EQ(Losses(kDBaseIV)[kLossPageSettings].texts[0],
            "orientation, scale, excluded rows, header, footer, pages per sheet");
  EXPECT_EQ(Losses(kFormatExcelXml)[kLossPageSettings].texts[0], "excluded rows, pages per sheet");

  // Excel 2003 XML: the formula-hidden mark, a vertical indent and a
  // control character.
  ASSERT_TRUE(book.NewDocument());
  sheet = book.activeWorksheet;
  PutText(book, 0, 0, "a\x01" "b");
  losses = Losses(kFormatExcelXml);
  EXPECT_EQ(Counted(losses, kLossCharacters, "texts"), "1 texts from \\Worksheet1!A1");
  EXPECT_FALSE(losses.Has(kLossFormats));
  for (const auto& edit : std::vector<std::function<void(StyleRecord*)>>{
           [](StyleRecord* s) { s->hidden = 1; }, [](StyleRecord* s) { s->alignment.verticalIndent = 6; }}) {
    ASSERT_TRUE(book.NewDocument());
    sheet = book.activeWorksheet;
    StyleRecord style = book.styles.StyleAt(0);
    edit(&style);
    uint16_t index = 0;
    ASSERT_TRUE(book.styles.FindOrAddStyle(style, &index));
    ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{1, 1, 3, index}, nullptr));
    EXPECT_TRUE(Losses(kFormatExcelXml).Has(kLossFormats));
  }
}

// A number no field of dBase III+ or Clipper can hold: the save cannot be
// made, whatever the answer, so the first such cell is named instead.
TEST_F(SaveLossesTest, ANumberTooWideForItsFieldIsNamedByItsCell) {
  Type(0, 1, "0.1234567890123456");
  Type(0, 2, "-123456789012345678");
  for (uint8_t kind : {kFormatXBaseFirst, kFormatXBaseLast}) {
    const SaveLosses losses = Losses(kind);
    EXPECT_EQ(losses.refusal, kFileNumberTooWide) << int(kind);
    EXPECT_EQ(losses.refusedAt, "A3") << int(kind);
  }
  EXPECT_EQ(Losses(kDBaseIV).refusal, 0);
}

// The lines users met without a count, a cell or the cause: a number its
// field rounds, texts that would name two fields alike, values a
// fixed-width field cuts; and a description giving two fields one name,
// which no answer could save.
TEST_F(SaveLossesTest, EachLineNamesItsCountItsCellAndItsCause) {
  Type(0, 0, "AMOUNT");
  Type(0, 1, "12.5");
  Type(0, 2, "3");
  Type(0, 3, "7.25");
  SaveLosses losses = Losses(kFormatXBaseFirst);  // N(18,0): 12.5 is written as 13
  EXPECT_EQ(Counted(losses, kLossFieldValues, "values"), "2 values from A2");

  ASSERT_TRUE(book.NewDocument());
  sheet = book.activeWorksheet;
  PutText(book, 0, 0, "LongFieldName1");
  PutText(book, 0, 1, "LongFieldName2");
  PutText(book, 0, 2, "\r");
  PutText(book, 0, 3, "\n");
  PutText(book, 0, 4, "\x1A");
  losses = Losses(kDBaseIV);
  EXPECT_EQ(Counted(losses, kLossFieldNames, "texts"), "2 texts from A1");
  EXPECT_EQ(losses[kLossFieldNames].texts[1], "LongFieldN");
  EXPECT_EQ(Counted(losses, kLossClashingNames, "texts"), "3 texts from B1");
  EXPECT_EQ(losses[kLossClashingNames].texts[1], "LongFiel_2");
  EXPECT_FALSE(losses.Has(kLossFirstRow));
  EXPECT_EQ(losses.refusal, 0);

  XBaseTable described;
  described.dialect = kDBaseIV;
  ASSERT_TRUE(book.BuildXBaseFields(sheet, &described));
  std::memcpy(XBaseFieldAt(described, 3), "longfieldn", 10);
  losses = FindSaveLosses(book, kDBaseIV, &described);
  EXPECT_EQ(losses.refusal, kFileDuplicateFieldName);
  EXPECT_EQ(losses.refusedAt, "field 4, named as field 1");

  ASSERT_TRUE(book.NewDocument());
  sheet = book.activeWorksheet;
  PutText(book, 0, 0, "ab");
  PutText(book, 1, 2, "abcdef");
  PutText(book, 2, 2, "ghijkl");
  Type(1, 1, "123456");
  TextFileOptions fixed;
  fixed.fixedWidth = 1;
  for (uint16_t column = 0; column < 3; ++column) fixed.widths[column] = 4;
  losses = FindSaveLosses(book, kFormatText, nullptr, &fixed);
  EXPECT_EQ(Counted(losses, kLossShownValues, "values"), "2 values from C2");
  EXPECT_EQ(Counted(losses, kLossShownNumbers, "numbers"), "1 numbers from B2");
  EXPECT_EQ(losses[kLossShownNumbers].texts[2], "1234");
  EXPECT_EQ(Counted(losses, kLossCutValues, "cut"), "3 cut from B2");
}

// What a cell holds as the comparison of a file read back sees it: "n:"
// and the number, "t:" and the text, "e" for an error value, "" for none.
std::string HeldText(const CellRecord* cell) {
  if (cell == nullptr) return "";
  if (cell->ErrorCode() != 0) return "e";
  const XBaseFieldValue value = XBaseValueOfCell(cell);
  if (!value.present) return "";
  if (value.isText) return "t:" + std::string(value.text, value.length);
  char number[40];
  std::snprintf(number, sizeof number, "n:%.17g", value.number);
  return number;
}

std::vector<const CWorkSheet*> Worksheets(const CWorkBook& book) {
  std::vector<const CWorkSheet*> sheets;
  for (const CWorkBook::CTreeItem* item = book.firstItem; item != nullptr; item = item->next)
    if (const CWorkSheet* sheet = CWorkSheet::FromItem(item)) sheets.push_back(sheet);
  return sheets;
}

bool HasContainers(const CWorkBook& book) {
  for (const CWorkSheet* sheet : Worksheets(book))
    if (sheet->containers != nullptr) return true;
  return false;
}

bool HasDropDownList(const CWorkBook& book) {
  for (const CWorkSheet* sheet : Worksheets(book)) {
    bool found = false;
    ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
      found = book.styles.StyleAt(sheet->format.CellStyle(cell.Row(), cell.Column())).dropDown.listId != 0;
      return !found;
    });
    if (found) return true;
  }
  return false;
}

// A workbook of every kind of content, written into every foreign kind by
// the program's own writer and read back by its reader: the losses the
// question names are exactly those the file read back shows, number for
// number and formula for formula.
class SaveLossesRoundTrip : public SaveLossesTest {
 public:
  // \Sum (active): a table with a first row of names, long numbers, an
  // empty number cell, a percent, a text that looks like a number, a
  // drop-down list,
  // formulas naming worksheets in two folders, and a chart box; \X\Jan
  // and \Y\Jan of the same name; \Y\Calc naming its own folder's Jan.
  void Build() {
    ASSERT_TRUE(book.NewDocument());
    sheet = book.activeWorksheet;
    std::snprintf(sheet->name, sizeof sheet->name, "Sum");
    CWorkSheetTree::CTreeItem* x = NewFolderItem("X", 1);
    book.InsertItems(x, nullptr);
    CWorkSheet* xJan = NewWorksheet("Jan", 1);
    book.InsertItems(xJan, x);
    CWorkSheetTree::CTreeItem* y = NewFolderItem("Y", 1);
    book.InsertItems(y, nullptr);
    CWorkSheet* yJan = NewWorksheet("Jan", 1);
    book.InsertItems(yJan, y);
    CWorkSheet* calc = NewWorksheet("Calc", 1);
    book.InsertItems(calc, y);
    TypeOn(xJan, 0, 0, "111");
    TypeOn(yJan, 0, 0, "222");
    TypeOn(calc, 1, 0, "='Jan'!A1");
    TypeOn(calc, 1, 1, "=\\Sum!A4");
    const char* table[][3] = {{"VAL", "REF", "NOTE"},
                              {"0.1234567890123456", "='\\X\\Jan'!A1", "Ann"},
                              {"123456789012345678", "='\\Y\\Jan'!A1", ""},
                              {"12.5", "=A4*2", "25%"},
                              {"", "", "x"},
                              {"7", "", ""}};
    for (uint32_t row = 0; row < 6; ++row)
      for (uint16_t column = 0; column < 3; ++column)
        if (table[row][column][0] != '\0') TypeOn(sheet, column, row, table[row][column]);
    PutText(book, 2, 2, "12");
    PutText(book, 5, 2, "5 \x80");  // the euro sign, which OEM text lacks
    StyleRecord listed = book.styles.StyleAt(0);
    listed.dropDown.listId = 1;
    uint16_t style = 0;
    ASSERT_TRUE(book.styles.FindOrAddStyle(listed, &style));
    ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{2, 2, 4, style}, nullptr));
    auto* container = new ContainerRecord;
    ASSERT_TRUE(book.AssignContainerId(container));
    sheet->AddContainer(container);
    ASSERT_TRUE(book.Recalculate(nullptr));
  }
  void TypeOn(CWorkSheet* on, uint16_t column, uint32_t row, const char* text) {
    CWorkSheet* active = book.activeWorksheet;
    book.activeWorksheet = on;
    Type(column, row, text);
    book.activeWorksheet = active;
  }

  // Written as kind and read back into read; false when either failed.
  bool WriteAndRead(uint8_t kind, const XBaseTable& description, CWorkBook* read) {
    const std::string path = kind == kFormatText ? "save_losses_trip.csv"
                             : kind == kFormatExcelXml ? "save_losses_trip.xml" : "save_losses_trip.dbf";
    std::remove(path.c_str());
    book.sourceFormat = kind;
    if (kind >= kFormatXBaseFirst && !description.CopyTo(&book.xbaseTable)) return false;
    const bool saved = SaveDocumentFile(&book, path.c_str());
    book.bufferedFile.Close();
    book.sourceFormat = kFormatNative;
    if (!saved || !OpenDocumentFile(read, path.c_str())) return false;
    read->textFileOptions = book.textFileOptions;
    read->xbaseTable.dialect = kind;
    read->xbaseTable.codePage = description.codePage;
    bool loaded = kind == kFormatText       ? read->LoadText()
                  : kind == kFormatExcelXml ? read->LoadExcelXml()
                                            : read->LoadXBase();
    read->bufferedFile.Close();
    std::remove(path.c_str());
    return loaded && read->Recalculate(nullptr);
  }

  // The losses the file read back shows, in the question's terms.
  SaveLosses Found(uint8_t kind, const CWorkBook& read) {
    SaveLosses found;
    found.Note(kLossOtherWorksheets, book.worksheetCount - read.worksheetCount);
    found.NoteIf(kLossFolders, book.folderCount != 0 && read.folderCount == 0);
    found.NoteIf(kLossContainers, HasContainers(book) && !HasContainers(read));
    found.NoteIf(kLossDropDownLists, kind == kFormatExcelXml && HasDropDownList(book) && !HasDropDownList(read));
    bool formulas = false;
    if (kind == kFormatExcelXml) {
      ExcelLosses names;
      const std::vector<const CWorkSheet*> before = Worksheets(book);
      const std::vector<const CWorkSheet*> after = Worksheets(read);
      EXPECT_EQ(before.size(), after.size());
      for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        char path[kTreePathCapacity];
        before[i]->GetFullPath(path, sizeof path);
        if (std::string(before[i]->name) != after[i]->name)
          names.renamed.push_back(ExcelRenamedSheet{path, after[i]->name});
        // A formula reading another value than before reads another
        // worksheet, or none.
        ForEachRecord(before[i]->cells, [&](const CellRecord& cell) {
          const CellRecord* back = const_cast<CWorkSheet*>(after[i])->cells.GetCell(cell.Row(), cell.Column());
          if (!cell.IsFormula()) return true;
          if (back == nullptr || !back->IsFormula()) {
            formulas = true;
          } else if (HeldText(back) != HeldText(&cell) && names.brokenFormulas++ < kExcelBrokenListed) {
            names.broken.push_back(ExcelBrokenReference{path, cell.Row(), cell.Column(), ""});
          }
          return true;
        });
      }
      found.NoteIf(kLossFormulas, formulas);
      found.Note(kLossRenamedSheets, uint32_t(names.renamed.size()), RenamedSheetsText(names));
      found.Note(kLossSheetReferences, names.brokenFormulas, BrokenReferencesText(names));
      return found;
    }
    const CWorkSheet& back = *read.activeWorksheet;
    const bool table = kind >= kFormatXBaseFirst;
    bool formats = false, firstRow = false, fieldValues = false;
    uint32_t numbers = 0, values = 0, emptyNumbers = 0;
    std::string firstNumber, firstValue, firstEmpty;
    ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
      const CellRecord* got = const_cast<CWorkSheet&>(back).cells.GetCell(cell.Row(), cell.Column());
      formulas = formulas || cell.IsFormula();
      formats = formats || sheet->format.CellStyle(cell.Row(), cell.Column()) != 0;
      if (table && cell.Row() == 0) {
        firstRow = firstRow || HeldText(got) != HeldText(&cell);
        return true;
      }
      std::string held = HeldText(&cell);
      // A table's character field gives a number back as the text shown.
      if (table && held.rfind("n:", 0) == 0 && got != nullptr && got->IsText()) {
        char shown[kCellTextCapacity];
        held = "t:" + std::string(shown, XBaseNumberText(book, *sheet, cell, nullptr, shown));
      }
      if (HeldText(got) == held) return true;
      if (table) {
        fieldValues = true;
      } else if (held.rfind("n:", 0) == 0) {
        if (numbers++ == 0) firstNumber = LossCellName(cell.Row(), cell.Column());
      } else if (values++ == 0) {
        firstValue = LossCellName(cell.Row(), cell.Column());
      }
      return true;
    });
    // A table gives back its records' blank number fields as 0; in a text
    // file a cell lands elsewhere only when its own field was lost.
    ForEachRecord(back.cells, [&](const CellRecord& got) {
      if (table && got.Row() != 0 && sheet->cells.GetCell(got.Row(), got.Column()) == nullptr) {
        EXPECT_EQ(HeldText(&got), "n:0");
        if (emptyNumbers++ == 0) firstEmpty = LossCellName(got.Row(), got.Column());
      }
      return true;
    });
    found.NoteIf(kLossFormulas, formulas);
    found.NoteIf(kLossFormats, formats);
    found.NoteIf(kLossFirstRow, firstRow);
    found.NoteIf(kLossFieldValues, fieldValues);
    found.Note(kLossShownNumbers, numbers, firstNumber);
    found.Note(kLossShownValues, values, firstValue);
    found.Note(kLossEmptyNumbers, emptyNumbers, firstEmpty);
    return found;
  }
};

// The cells a list of broken references names: "\\Sum!B2 naming 'X', ..."
// gives " \\Sum!B2".
std::string BrokenCells(const std::string& list) {
  std::string cells;
  for (size_t at = 0; at < list.size();) {
    const size_t end = std::min(list.find(", ", at), list.size());
    const std::string entry = list.substr(at, end - at);
    cells += " " + entry.substr(0, entry.find(" naming "));
    at = end + 2;
  }
  return cells;
}

// The losses with their first examples, for comparison.
std::string Described(const SaveLosses& l) {
  std::string text = Named(l);
  for (const auto& counted : {std::make_pair(kLossEmptyNumbers, "empty numbers"),
                              std::make_pair(kLossShownNumbers, "numbers"), std::make_pair(kLossShownValues, "values")})
    if (l.Has(counted.first)) text += ", " + Counted(l, counted.first, counted.second);
  if (l.Has(kLossRenamedSheets)) text += ", renamed " + l[kLossRenamedSheets].texts[0];
  if (l.Has(kLossSheetReferences))
    text += ", " + std::to_string(l[kLossSheetReferences].count) + " broken:" +
            BrokenCells(l[kLossSheetReferences].texts[0]);
  return text;
}

TEST_F(SaveLossesRoundTrip, TheQuestionNamesExactlyWhatEachKindGivesBack) {
  const auto fixed = [](uint16_t a, uint16_t b, uint16_t c) {
    TextFileOptions options;
    options.fixedWidth = 1;
    const uint16_t widths[] = {a, b, c, 5};
    std::copy(widths, widths + 4, options.widths);
    return options;
  };
  TextFileOptions plainText;
  plainText.recognizeValues = 0;
  TextFileOptions oem;
  oem.charset = kTextCharsetOem;
  TextFileOptions noQuote;
  noQuote.quote = '\0';
  noQuote.separator = 'n';
  const struct {
    uint8_t kind;
    TextFileOptions text;
    const char* lost;  // what the file read back shows
  } kinds[] = {
      {kFormatText, {}, "3 other, folders, formulas, formats, containers, 3 numbers from A2, 1 values from C3"},
      // Cut to their widths; a field without a width takes the rest of its line.
      {kFormatText, fixed(6, 6, 6),
       "3 other, folders, formulas, formats, containers, 3 numbers from A2, 1 values from C3"},
      {kFormatText, fixed(20, 0, 6),
       "3 other, folders, formulas, formats, containers, 6 numbers from A2, 6 values from B1"},
      // Every field read as a text.
      {kFormatText, plainText, "3 other, folders, formulas, formats, containers, 8 numbers from A2"},
      // A character the file's character set lacks comes back as another.
      {kFormatText, oem, "3 other, folders, formulas, formats, containers, 3 numbers from A2, 2 values from C3"},
      // A separator inside a field splits it.
      {kFormatText, noQuote, "3 other, folders, formulas, formats, containers, 3 numbers from A2, 2 values from C2"},
      {kFormatXBaseFirst, {}, "3 other, folders, formulas, formats, containers, field values, 3 empty numbers from A5"},
      {kDBaseIV, {}, "3 other, folders, formulas, formats, containers, field values, 3 empty numbers from A5"},
      {kFormatXBaseFirst + 2,
       {},
       "3 other, folders, formulas, formats, containers, field values, 3 empty numbers from A5"},
      {kFormatXBaseLast, {}, "3 other, folders, formulas, formats, containers, field values, 3 empty numbers from A5"},
      {kFormatExcelXml,
       {},
       "0 other, folders, containers, drop-down lists, renamed \\Y\\Jan as Jan(0), 3 broken: \\Sum!B2 \\Sum!B3 "
       "\\Y\\Calc!B1"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(int(k.kind));
    Build();
    book.textFileOptions = k.text;
    XBaseTable description;
    description.dialect = k.kind;
    if (k.kind >= kFormatXBaseFirst) {
      ASSERT_TRUE(book.BuildXBaseFields(sheet, &description));
    }
    const SaveLosses judged = FindSaveLosses(book, k.kind, &description);
    CWorkBook read;
    ASSERT_TRUE(WriteAndRead(k.kind, description, &read));
    EXPECT_EQ(Described(Found(k.kind, read)), k.lost);
    EXPECT_EQ(Described(judged), k.lost);
  }
}

// One property of a worksheet set apart from its plain table (each on a
// cell of its own, so that any of them mix): each page
// setting (with the bytes of the record it lives in), a cell format
// attribute, a column width, a row height, a container, a drop-down list,
// and values a kind may not give back.
struct SheetProperty {
  const char* name;
  std::function<void(SaveLossesRoundTrip*)> set;
  size_t pageOffset = 0;  // the page setting's bytes, when it is one
  size_t pageSize = 0;
};

template <size_t N>
void PutPageText(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

void SetCellStyle(SaveLossesRoundTrip* t, uint32_t row, uint16_t column,
                  const std::function<void(StyleRecord*)>& edit) {
  StyleRecord style = t->book.styles.StyleAt(0);
  edit(&style);
  uint16_t index = 0;
  ASSERT_TRUE(t->book.styles.FindOrAddStyle(style, &index));
  ASSERT_TRUE(t->sheet->format.runs.InsertRun(StyleRun{column, column, row, index}, nullptr));
}

void SetCellFont(SaveLossesRoundTrip* t, uint32_t row, uint16_t column, void (*edit)(FontRecord*)) {
  FontRecord font = t->book.styles.FontAt(0);
  edit(&font);
  uint8_t index = 0;
  ASSERT_TRUE(t->book.styles.FindOrAddFont(font, &index));
  SetCellStyle(t, row, column, [index](StyleRecord* s) { s->fontIndex = index; });
}

#define PAGE_SETTING(label, member, statement)                                                     \
  SheetProperty {                                                                                  \
    label, [](SaveLossesRoundTrip* t) { PageSettings& p = t->sheet->pageSettings; statement; },     \
        offsetof(PageSettings, member), sizeof(PageSettings::member)                               \
  }

const std::vector<SheetProperty>& SheetProperties() {
  static const std::vector<SheetProperty> properties = {
      PAGE_SETTING("orientation", landscape, p.landscape = 1),
      PAGE_SETTING("header", headerText, PutPageText(p.headerText, "My header")),
      PAGE_SETTING("footer", footerText, PutPageText(p.footerText, "Page &P")),
      PAGE_SETTING("scale", scale, p.scale = 50),
      PAGE_SETTING("margins", marginLeft, p.marginLeft = 40),
      PAGE_SETTING("pages per sheet", pagesPerSheetRows, p.pagesPerSheetRows = 2; p.pagesPerSheetColumns = 2),
      PAGE_SETTING("excluded rows", excludedRows, PutPageText(p.excludedRows, "2")),
      PAGE_SETTING("excluded columns", excludedColumns, PutPageText(p.excludedColumns, "3")),
      PAGE_SETTING("copies", copies, p.copies = 2),
      PAGE_SETTING("first page number", firstPageNumber, p.firstPageNumber = 3),
      PAGE_SETTING("header and footer on the first page", onFirstPage, p.onFirstPage = 0),
      PAGE_SETTING("printer", printerName, PutPageText(p.printerName, "Lab")),
      PAGE_SETTING("collation", collate, p.collate = 1),
      PAGE_SETTING("fit to paper", fitToSheetSize, p.fitToSheetSize = 1),
      PAGE_SETTING("paper", sheetSizeName, PutPageText(p.sheetSizeName, "A5")),
      PAGE_SETTING("print range", printRangeKind, SelectPrintCells(&p, 0, 0, 1, 3)),
      PAGE_SETTING("header and footer font", headerFont, p.headerFont.size = 14),
      PAGE_SETTING("headings", rowHeadings, p.rowHeadings = 0),
      PAGE_SETTING("headings", columnHeadings, p.columnHeadings = 0),
      PAGE_SETTING("alignment", alignment, p.alignment ^= 2),
      PAGE_SETTING("alignment", alignment, p.alignment ^= 1),
      PAGE_SETTING("header and footer margins", headerMargin, p.headerMargin = 5),
      {"formula hidden", [](SaveLossesRoundTrip* t) { SetCellStyle(t, 1, 0, [](StyleRecord* s) { s->hidden = 1; }); }},
      {"locked", [](SaveLossesRoundTrip* t) { SetCellStyle(t, 2, 1, [](StyleRecord* s) { s->isProtected ^= 1; }); }},
      {"vertical indent",
       [](SaveLossesRoundTrip* t) { SetCellStyle(t, 1, 1, [](StyleRecord* s) { s->alignment.verticalIndent = 6; }); }},
      {"font colour", [](SaveLossesRoundTrip* t) {
         SetCellStyle(t, 3, 0, [](StyleRecord* s) {
           s->fontColorSet = 1;
           s->fontColor = 0x00FF00;
         });
       }},
      {"heavy",
       [](SaveLossesRoundTrip* t) { SetCellFont(t, 0, 2, [](FontRecord* f) { f->weight = kFontWeightHeavy; }); }},
      {"bold and struck out", [](SaveLossesRoundTrip* t) {
         SetCellFont(t, 1, 2, [](FontRecord* f) {
           f->weight = kFontWeightBold;
           f->strikeOut = 1;
         });
       }},
      {"bold italic", [](SaveLossesRoundTrip* t) {
         SetCellFont(t, 2, 2, [](FontRecord* f) {
           f->weight = kFontWeightBold;
           f->italic = 1;
         });
       }},
      {"a border", [](SaveLossesRoundTrip* t) {
         SetCellStyle(t, 3, 2, [](StyleRecord* s) {
           s->borders.sides = 1;
           s->borders.line.style = 1;
         });
       }},
      {"a fill", [](SaveLossesRoundTrip* t) {
         SetCellStyle(t, 4, 2, [](StyleRecord* s) {
           s->interior.pattern = 1;
           s->interior.patternColorSet = 1;
           s->interior.patternColor = 0x0000FF;
         });
       }},
      {"wrap, centre and rotation", [](SaveLossesRoundTrip* t) {
         SetCellStyle(t, 0, 4, [](StyleRecord* s) {
           s->alignment.wrapText = 1;
           s->alignment.horizontal = 2;
           s->alignment.rotation = 45;
         });
       }},
      {"a percent format", [](SaveLossesRoundTrip* t) { t->Type(4, 1, "50%"); }},
      {"column width", [](SaveLossesRoundTrip* t) { t->sheet->format.columns[1].SetWidth(90, false); }},
      {"a column style",
       [](SaveLossesRoundTrip* t) {
         StyleRecord style = t->book.styles.StyleAt(0);
         style.alignment.horizontal = 3;
         uint16_t index = 0;
         ASSERT_TRUE(t->book.styles.FindOrAddStyle(style, &index));
         t->sheet->format.columns[5].SetStyle(index);
       }},
      {"a formula", [](SaveLossesRoundTrip* t) { t->Type(5, 2, "=B2*2"); }},
      {"another worksheet", [](SaveLossesRoundTrip* t) { t->book.InsertItems(NewWorksheet("Second", 1), nullptr); }},
      {"row height", [](SaveLossesRoundTrip* t) { ASSERT_TRUE(t->sheet->format.rows.SetRow(2, 30, true)); }},
      {"container",
       [](SaveLossesRoundTrip* t) {
         auto* container = new ContainerRecord;
         ASSERT_TRUE(t->book.AssignContainerId(container));
         t->sheet->AddContainer(container);
       }},
      {"drop-down list",
       [](SaveLossesRoundTrip* t) { SetCellStyle(t, 2, 0, [](StyleRecord* s) { s->dropDown.listId = 1; }); }},
      {"a euro sign", [](SaveLossesRoundTrip* t) { PutText(t->book, 1, 0, "5 \x80"); }},
      {"accents", [](SaveLossesRoundTrip* t) { PutText(t->book, 2, 0, "caf\xE9"); }},
      {"a control character", [](SaveLossesRoundTrip* t) { PutText(t->book, 3, 0, "a\x01b"); }},
      {"line breaks", [](SaveLossesRoundTrip* t) { PutText(t->book, 1, 0, "a\r\nb\rc"); }},
      {"a byte no character has", [](SaveLossesRoundTrip* t) { PutText(t->book, 2, 0, "a\x81"); }},
      {"a text like a formula", [](SaveLossesRoundTrip* t) { PutText(t->book, 3, 0, "=Jan!A1"); }},
      {"many digits", [](SaveLossesRoundTrip* t) { t->Type(1, 1, "0.1234567890123456"); }},
      {"an empty number", [](SaveLossesRoundTrip* t) { CellCursor cursor;
         t->sheet->cells.DeleteRange(1, 1, 2, 2, &cursor, true); }},
      {"a column past the fields",
       [](SaveLossesRoundTrip* t) {
         PutText(t->book, 0, 3, "NOTE");
         PutText(t->book, 1, 3, "later");
       }},
  };
  return properties;
}

#undef PAGE_SETTING

// The page settings named, in one order, after the worksheet's path when
// one is given ("\\Jan: margins, scale").
std::string SortedNames(const std::string& names) {
  const size_t pathEnd = names.rfind(": ");
  const size_t start = names[0] == '\\' && pathEnd != std::string::npos ? pathEnd + 2 : 0;
  std::vector<std::string> list;
  for (size_t at = start; at < names.size();) {
    const size_t end = std::min(names.find(", ", at), names.size());
    list.push_back(names.substr(at, end - at));
    at = end + 2;
  }
  std::sort(list.begin(), list.end());
  std::string sorted = names.substr(0, start);
  for (size_t i = 0; i < list.size(); ++i) sorted += (i == 0 ? "" : ", ") + list[i];
  return sorted;
}

// What differs between a worksheet and the same worksheet read back, in the
// question's kinds, with the first cell of each: found by looking at both,
// never by the rules the judge follows.
class EveryProperty : public SaveLossesRoundTrip {
 protected:
  // The plain table, which every kind keeps: names, texts and whole numbers.
  void BuildTable() {
    ASSERT_TRUE(book.NewDocument());
    sheet = book.activeWorksheet;
    const char* names[] = {"NAME", "QTY"};
    const char* texts[] = {"Ann", "Bob", "Cy"};
    for (uint16_t column = 0; column < 2; ++column) PutText(book, 0, column, names[column]);
    for (uint32_t row = 1; row <= 3; ++row) {
      PutText(book, row, 0, texts[row - 1]);
      Type(1, row, std::to_string(row * 5).c_str());
    }
  }

  static void Note(uint32_t* count, std::string* first, const std::string& cell) {
    if ((*count)++ == 0) *first = cell;
  }

  std::string Differences(uint8_t kind, const XBaseTable& description, const CWorkBook& read) {
    const CWorkSheet& back = *read.activeWorksheet;
    const bool table = kind >= kFormatXBaseFirst;
    const uint32_t fields = table ? XBaseFieldCount(description) : kColumnCount;
    char path[kTreePathCapacity];
    sheet->GetFullPath(path, sizeof path);
    uint32_t characters = 0, numbers = 0, values = 0, emptyNumbers = 0;
    std::string firstCharacter, firstNumber, firstValue, firstEmpty;
    bool firstRow = false, fieldValues = false;
    std::vector<bool> unfielded(kColumnCount, false);
    uint32_t unfieldedCount = 0;
    uint16_t firstUnfielded = kColumnCount;
    ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
      const CellRecord* got = const_cast<CWorkSheet&>(back).cells.GetCell(cell.Row(), cell.Column());
      const std::string held = HeldText(&cell);
      const std::string gotText = HeldText(got);
      if (held == gotText || held.empty()) return true;
      const std::string name = LossCellName(cell.Row(), cell.Column());
      if (table && cell.Column() >= fields) {
        if (!unfielded[cell.Column()]) {
          unfielded[cell.Column()] = true;
          ++unfieldedCount;
          firstUnfielded = std::min(firstUnfielded, cell.Column());
        }
      } else if (table && cell.Row() == 0) {
        firstRow = true;
      } else if (kind == kFormatExcelXml || (table && held[0] == 't' && gotText.size() == held.size())) {
        // Excel 2003 XML changes no text but by its characters; a table's
        // text of the same length came back with other characters.
        Note(&characters, &firstCharacter, kind == kFormatExcelXml ? std::string(path) + "!" + name : name);
      } else if (table) {
        fieldValues = true;
      } else if (held[0] == 'n') {
        Note(&numbers, &firstNumber, name);
      } else {
        Note(&values, &firstValue, name);
      }
      return true;
    });
    ForEachRecord(back.cells, [&](const CellRecord& got) {
      if (sheet->cells.GetCell(got.Row(), got.Column()) != nullptr) return true;
      // In a text file a cell lands elsewhere only when its own field was
      // lost, and is counted there.
      if (!table) {
        return true;
      } else if (got.Row() == 0) {
        firstRow = true;
      } else {
        Note(&emptyNumbers, &firstEmpty, LossCellName(got.Row(), got.Column()));
      }
      return true;
    });
    std::string text;
    const auto add = [&](const std::string& entry) { text += (text.empty() ? "" : ", ") + entry; };
    if (read.worksheetCount != book.worksheetCount)
      add(std::to_string(book.worksheetCount - read.worksheetCount) + " other worksheets");
    bool formulas = false;
    ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
      const CellRecord* got = const_cast<CWorkSheet&>(back).cells.GetCell(cell.Row(), cell.Column());
      formulas = formulas || (cell.IsFormula() && (got == nullptr || !got->IsFormula()));
      return true;
    });
    if (formulas) add("formulas");
    // Only Excel 2003 XML keeps other formats without the drop-down lists;
    // with the others the lists are formats that go.
    const bool listsLost = HasDropDownList(book) != HasDropDownList(read);
    if (FormatsDiffer(read, back) || (listsLost && kind != kFormatExcelXml)) add("formats");
    if ((sheet->containers != nullptr) != (back.containers != nullptr)) add("containers");
    if (listsLost && kind == kFormatExcelXml) add("drop-down lists");
    if (firstRow) add("first row");
    if (fieldValues) add("field values");
    if (emptyNumbers != 0) add(std::to_string(emptyNumbers) + " empty numbers from " + firstEmpty);
    if (unfieldedCount != 0) add(std::to_string(unfieldedCount) + " columns from " + LossColumnName(firstUnfielded));
    if (numbers != 0) add(std::to_string(numbers) + " numbers from " + firstNumber);
    if (values != 0) add(std::to_string(values) + " values from " + firstValue);
    if (characters != 0) add(std::to_string(characters) + " characters from " + firstCharacter);
    std::string pages;
    const auto* held = reinterpret_cast<const uint8_t*>(&sheet->pageSettings);
    const auto* got = reinterpret_cast<const uint8_t*>(&back.pageSettings);
    std::vector<std::string> names;
    for (const SheetProperty& p : SheetProperties()) {
      // Excel 2003 XML derives the header and footer margins from the
      // margins: they differ after any save, and are not asked about.
      if (kind == kFormatExcelXml && p.pageOffset == offsetof(PageSettings, headerMargin)) continue;
      if (p.pageSize != 0 && std::memcmp(held + p.pageOffset, got + p.pageOffset, p.pageSize) != 0 &&
          std::find(names.begin(), names.end(), p.name) == names.end())
        names.push_back(p.name);
    }
    for (const std::string& name : names) pages += (pages.empty() ? "" : ", ") + name;
    // Once the file holds several worksheets, the question says whose.
    if (!pages.empty() && kind == kFormatExcelXml && book.worksheetCount > 1) pages = std::string(path) + ": " + pages;
    if (!pages.empty()) add("page settings: " + SortedNames(pages));
    return text;
  }

  // The formats a user sees: each cell's style attributes, the column
  // widths and the fixed row heights.
  bool FormatsDiffer(const CWorkBook& read, const CWorkSheet& back) {
    bool differ = false;
    const auto compare = [&](uint32_t row, uint16_t column) {
      const StyleRecord& a = book.styles.StyleAt(sheet->format.CellStyle(row, column));
      const StyleRecord& b = read.styles.StyleAt(back.format.CellStyle(row, column));
      const FontRecord& fa = book.styles.FontAt(a.fontIndex);
      const FontRecord& fb = read.styles.FontAt(b.fontIndex);
      differ = differ || a.hidden != b.hidden || a.isProtected != b.isProtected ||
               std::memcmp(&a.alignment, &b.alignment, sizeof a.alignment) != 0 ||
               a.fontColorSet != b.fontColorSet || (a.fontColorSet != 0 && a.fontColor != b.fontColor) ||
               a.numFormat.category != b.numFormat.category || a.borders.sides != b.borders.sides ||
               a.borders.line.style != b.borders.line.style || a.interior.pattern != b.interior.pattern ||
               a.interior.patternColorSet != b.interior.patternColorSet ||
               (a.interior.patternColorSet != 0 && a.interior.patternColor != b.interior.patternColor) ||
               fa.weight != fb.weight || fa.italic != fb.italic || fa.underline != fb.underline ||
               fa.strikeOut != fb.strikeOut || fa.size != fb.size;
    };
    for (uint32_t row = 0; row < 6; ++row)
      for (uint16_t column = 0; column < 6; ++column) compare(row, column);
    for (uint16_t column = 0; column < 4; ++column)
      differ = differ || sheet->format.columns[column].Width() != back.format.columns[column].Width();
    const auto fixedRows = [](const CWorkSheet& s) {
      std::vector<std::pair<uint32_t, uint16_t>> rows;
      uint32_t row = 0;
      s.format.rows.ForEachRowRecord([&](uint16_t record) {
        if (record & RowTable::kFixedHeight)
          rows.emplace_back(row, record & (RowTable::kHeightMask | RowTable::kFixedHeight));
        ++row;
      });
      return rows;
    };
    return differ || fixedRows(*sheet) != fixedRows(back);
  }
};

// What the question names, in the same terms.
std::string Judged(const SaveLosses& l) {
  std::string text;
  const auto add = [&](const std::string& entry) { text += (text.empty() ? "" : ", ") + entry; };
  if (l.Has(kLossOtherWorksheets)) add(std::to_string(l[kLossOtherWorksheets].count) + " other worksheets");
  const std::pair<SaveLossKind, const char*> named[] = {
      {kLossFormulas, "formulas"},           {kLossFormats, "formats"},
      {kLossContainers, "containers"},       {kLossDropDownLists, "drop-down lists"},
      {kLossFirstRow, "first row"},          {kLossFieldValues, "field values"}};
  for (const auto& n : named)
    if (l.Has(n.first)) add(n.second);
  const std::pair<SaveLossKind, const char*> counted[] = {
      {kLossEmptyNumbers, "empty numbers"}, {kLossUnfieldedColumns, "columns"}, {kLossShownNumbers, "numbers"},
      {kLossShownValues, "values"},         {kLossCharacters, "characters"}};
  for (const auto& c : counted)
    if (l.Has(c.first)) add(Counted(l, c.first, c.second));
  if (l.Has(kLossPageSettings)) add("page settings: " + SortedNames(l[kLossPageSettings].texts[0]));
  return text;
}

// Each property alone, then mixtures, written into every foreign kind with
// each set of options and read back: the question names exactly what the
// file read back shows lost, the first cell of each kind included.
TEST_F(EveryProperty, TheQuestionNamesExactlyWhatTheFileReadBackLoses) {
  const uint32_t seed = TestSeed(99);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  TextFileOptions oem;
  oem.charset = kTextCharsetOem;
  TextFileOptions fixed;
  fixed.fixedWidth = 1;
  for (uint16_t column = 0; column < 4; ++column) fixed.widths[column] = 24;
  TextFileOptions plain;
  plain.recognizeValues = 0;
  TextFileOptions semicolons;
  semicolons.separator = ';';
  semicolons.charset = kTextCharsetAnsi;
  const TextFileOptions textOptions[] = {{}, oem, fixed, plain, semicolons};
  const std::vector<SheetProperty>& properties = SheetProperties();
  const size_t singles = properties.size();
  int lossy = 0;
  int whole = 0;
  for (size_t round = 0; round < singles + 40; ++round) {
    // Round i < singles sets property i alone; later rounds mix two to four.
    std::vector<size_t> chosen;
    if (round < singles) {
      chosen.push_back(round);
    } else {
      for (uint32_t n = 2 + rng.Below(3); n > 0; --n) chosen.push_back(rng.Below(uint32_t(singles)));
    }
    for (uint8_t kind = kFormatText; kind <= kFormatXBaseLast; ++kind) {
      const size_t optionSets = kind == kFormatText ? 5 : kind >= kFormatXBaseFirst ? 2 : 1;
      for (size_t option = 0; option < optionSets; ++option) {
        std::string trace = "kind " + std::to_string(kind) + " options " + std::to_string(option) + ":";
        for (size_t i : chosen) trace += std::string(" ") + properties[i].name;
        SCOPED_TRACE(trace);
        BuildTable();
        // A table's fields are those of the plain table, as when it was
        // opened; what is typed later must fit them or be named.
        XBaseTable description;
        description.dialect = kind;
        if (kind >= kFormatXBaseFirst) {
          ASSERT_TRUE(book.BuildXBaseFields(sheet, &description));
          description.codePage = option == 1 ? kXBaseCodePageOem : kXBaseCodePageAnsi;
        }
        for (size_t i : chosen) properties[i].set(this);
        ASSERT_TRUE(book.Recalculate(nullptr));
        book.textFileOptions = kind == kFormatText ? textOptions[option] : TextFileOptions{};
        const SaveLosses judged = FindSaveLosses(book, kind, &description, &book.textFileOptions);
        if (judged.refusal != 0) continue;
        CWorkBook read;
        ASSERT_TRUE(WriteAndRead(kind, description, &read));
        const std::string found = Differences(kind, description, read);
        EXPECT_EQ(Judged(judged), found);
        (found.empty() ? whole : lossy) += 1;
      }
    }
    if (HasFailure()) break;
  }
  // Both answers are reached.
  EXPECT_GT(lossy, 100);
  EXPECT_GT(whole, 20);
}

}  // namespace
