/*
 * Judges what a workbook would lose by a Save As in a foreign kind and a read back, filling one
 * SaveLoss per kind in a SaveLosses that the question reads. FindSaveLosses wraps
 * FindLossesOfKind, which chooses the checks by kind: none for the native kind, whole-workbook
 * checks for Excel 2003 XML, and active-worksheet checks for text and xBase tables. Tables and
 * text files also take the findings of their own finders. Each check reports through Note or
 * NoteIf, and both drop a count of 0, so a kind stays empty unless something is lost. A table
 * header or number that cannot be written sets refusal and refusedAt instead of a loss.
 */
#include "app/document/save_losses.h"

#include <cstring>
#include <new>
#include <string>

#include "app/document/page_settings_losses.h"
#include "core/model/xbase_field_name.h"
#include "core/styles/style_run_walk.h"
#include "core/workbook/workbook.h"
#include "files/dispatch/native_kind.h"
#include "files/errors/file_errors.h"
#include "files/xbase/xbase_losses.h"
#include "services/convert/column_letters.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;  // COLORREF of (255, 0, 0)

// A table's deleted records are read as whole rows of the default style in
// red, which a table saves again as its deletion marks, not as a format.
bool IsDeletionMark(const CWorkBook& book, const StyleRun& run) {
  // Only a run that spans a whole row, from column 0 to kMaxColumn, can be a mark; a red run over
  // part of a row is a format.
  if (run.firstColumn != 0 || run.lastColumn != kMaxColumn)
    return false;
  // The mark is style 0 with only a red font colour added, so any other difference, such as a bold
  // font, makes the run a format.
  StyleRecord mark = book.styles.StyleAt(0);
  mark.fontColorSet = 1;
  mark.fontColor = kRed;
  return std::memcmp(&mark, &book.styles.StyleAt(run.style), sizeof mark) == 0;
}

// A worksheet has formats when it has a style run other than style 0, a column with a style, a
// width or a fixed width, or a row with a fixed height; with keepsDeletionMarks, whole red rows do
// not count.
bool HasFormats(const CWorkBook& book, const CWorkSheet& sheet, bool keepsDeletionMarks) {
  StyleRunWalk walk(sheet.format.runs);
  for (const StyleRun* run = walk.Current(); run != nullptr; walk.Advance(), run = walk.Current())
    if (run->style != 0 && !(keepsDeletionMarks && IsDeletionMark(book, *run)))
      return true;
  for (const ColumnRecord& column : sheet.format.columns)
    if (column.Style() != 0 || column.Width() != 0 || column.WidthFixed())
      return true;
  bool fixedRow = false;
  // The callback returns nothing, so the flag is or-ed and stays true once a fixed-height row has
  // been seen.
  sheet.format.rows.ForEachRowRecord([&](uint16_t record) { fixedRow = fixedRow || (record & RowTable::kFixedHeight); });
  return fixedRow;
}

bool HasFormulas(const CWorkSheet& sheet) {
  bool found = false;
  // The callback returns !found, so the walk goes on only while no formula has been seen, and
  // found is left true at the first one.
  ForEachRecord(sheet.cells, [&](const CellRecord& cell) {
    found = cell.IsFormula();
    return !found;
  });
  return found;
}

// Whether a style of a cell or a column of any worksheet answers test.
template <typename StyleTest>
bool AnyUsedStyle(const CWorkBook& book, StyleTest test) {
  // FromItem gives null for tree items that are not worksheets, and those are skipped; style 0 is
  // never tested.
  for (const CWorkBook::CTreeItem* item = book.firstItem; item != nullptr; item = item->next) {
    const CWorkSheet* sheet = CWorkSheet::FromItem(item);
    if (sheet == nullptr)
      continue;
    StyleRunWalk walk(sheet->format.runs);
    for (const StyleRun* run = walk.Current(); run != nullptr; walk.Advance(), run = walk.Current())
      if (run->style != 0 && test(book.styles.StyleAt(run->style)))
        return true;
    for (const ColumnRecord& column : sheet->format.columns)
      if (column.Style() != 0 && test(book.styles.StyleAt(column.Style())))
        return true;
  }
  return false;
}

bool AnyDropDownLists(const CWorkBook& book) {
  return AnyUsedStyle(book, [](const StyleRecord& style) { return style.dropDown.listId != 0; });
}

// What an Excel 2003 XML file writes of a style leaves out the marks of
// protection, the vertical indent and a struck-out font, and knows a font
// as bold or not, underlined once or not: a style used by a cell or a
// column that holds more is read back without it.
bool HasExcelLostFormats(const CWorkBook& book) {
  // Each mark is compared with the default style's, so a style that is hidden or protected by
  // default is no loss; font weights other than normal and bold, and underline or italic values
  // above 1, are what the file cannot keep.
  const StyleRecord plain = StyleRecord::Default();
  return AnyUsedStyle(book, [&](const StyleRecord& style) {
    const FontRecord& font = book.styles.FontAt(style.fontIndex);
    return style.hidden != plain.hidden || style.isProtected != plain.isProtected ||
           style.alignment.verticalIndent != plain.alignment.verticalIndent || font.strikeOut != 0 ||
           (font.weight != kFontWeightNormal && font.weight != kFontWeightBold) || font.underline > 1 ||
           font.italic > 1;
  });
}

// XML has no control characters but tab, line feed and carriage return:
// the file leaves the others out of texts.
bool HasXmlLostCharacters(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    // The byte is taken unsigned, so characters of 128 and above are never counted. For example, a
    // bell (7) is lost and a tab (9) is kept.
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c < 32 && c != '\t' && c != '\n' && c != '\r')
      return true;
  }
  return false;
}

// Counts each text cell of every worksheet that holds a lost character and names only the first
// one, as path!cell; with a count of 0 the Note leaves the kind empty.
void FindExcelLostCharacters(const CWorkBook& book, SaveLosses* losses) {
  uint32_t count = 0;
  std::string first;
  for (const CWorkBook::CTreeItem* item = book.firstItem; item != nullptr; item = item->next) {
    const CWorkSheet* sheet = CWorkSheet::FromItem(item);
    if (sheet == nullptr)
      continue;
    ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
      if (!cell.IsText() || !HasXmlLostCharacters(cell.Text(), cell.TextLength()))
        return true;
      if (count++ == 0) {
        char path[kTreePathCapacity];
        sheet->GetFullPath(path, sizeof path);
        first = std::string(path) + "!" + LossCellName(cell.Row(), cell.Column());
      }
      return true;
    });
  }
  losses->Note(kLossCharacters, count, first);
}

// Excel XML checks each worksheet, and other kinds check only the active one; either way only the
// first worksheet with a loss is noted, with a count of 1.
void FindPageSettingLosses(const CWorkBook& book, bool excelXml, SaveLosses* losses) {
  for (const CWorkBook::CTreeItem* item = book.firstItem; item != nullptr; item = item->next) {
    const CWorkSheet* sheet = CWorkSheet::FromItem(item);
    if (sheet == nullptr || (!excelXml && sheet != book.activeWorksheet))
      continue;
    const std::string lost = LostPageSettings(sheet->pageSettings, excelXml);
    if (lost.empty())
      continue;
    // A single worksheet, or a kind that writes only the active one, needs no path to say which
    // worksheet is meant.
    if (!excelXml || book.worksheetCount < 2) {
      losses->Note(kLossPageSettings, 1, lost);
      return;
    }
    // Which worksheet's settings go matters once there are several.
    char path[kTreePathCapacity];
    sheet->GetFullPath(path, sizeof path);
    losses->Note(kLossPageSettings, 1, std::string(path) + ": " + lost);
    return;
  }
}

bool AnyContainers(const CWorkBook& book) {
  for (const CWorkBook::CTreeItem* item = book.firstItem; item != nullptr; item = item->next)
    if (const CWorkSheet* sheet = CWorkSheet::FromItem(item); sheet != nullptr && sheet->containers != nullptr)
      return true;
  return false;
}

// Each Note with a count of 0 is dropped, so only the table losses that were found get a line.
void NoteTableLosses(const XBaseLosses& cells, SaveLosses* losses) {
  losses->NoteIf(kLossFirstRow, cells.firstRow);
  losses->Note(kLossFieldNames, cells.renamed, LossCellName(0, cells.renamedColumn), cells.renamedName);
  losses->Note(kLossClashingNames, cells.clashing, LossCellName(0, cells.clashingColumn), cells.clashingName);
  losses->Note(kLossFieldValues, cells.values, LossCellName(cells.valueRow, cells.valueColumn));
  losses->Note(kLossEmptyNumbers, cells.emptyNumbers, LossCellName(cells.emptyRow, cells.emptyColumn));
  losses->Note(kLossCharacters, cells.characters, LossCellName(cells.characterRow, cells.characterColumn));
  losses->Note(kLossUnfieldedColumns, cells.unfieldedColumns, LossColumnName(cells.firstUnfielded));
  // The header comes first in the file, and so does its refusal.
  if (cells.illegalName) {
    losses->refusal = kFileBadFieldName;
    // illegalField counts from 0 and the place is named from 1, so index 1 reads "field 2".
    losses->refusedAt = "field " + std::to_string(cells.illegalField + 1);
  } else if (cells.duplicateName) {
    losses->refusal = kFileDuplicateFieldName;
    char place[64];
    FormatXBaseDuplicateName(cells.duplicateField, cells.duplicateOf, place, sizeof place);
    losses->refusedAt = place;
  } else if (cells.tooWide) {
    losses->refusal = kFileNumberTooWide;
    losses->refusedAt = LossCellName(cells.tooWideRow, cells.tooWideColumn);
  }
}

void NoteShownLosses(const TextLosses& shown, SaveLosses* losses) {
  losses->Note(kLossShownNumbers, shown.numbers, LossCellName(shown.numberRow, shown.numberColumn),
               shown.numberHeld, shown.numberWritten);
  losses->Note(kLossShownValues, shown.values, LossCellName(shown.valueRow, shown.valueColumn));
  losses->Note(kLossCutValues, shown.cut, LossCellName(shown.cutRow, shown.cutColumn));
}

}  // namespace

// Only the counts are read; refusal and refusedAt play no part in the answer.
bool SaveLosses::Any() const {
  for (const SaveLoss& loss : kinds)
    if (loss.count != 0)
      return true;
  return false;
}

// A count of 0 returns before the entry is touched, so an earlier note of the kind stays. A later
// nonzero note replaces the count and all three texts, and texts not given become empty.
void SaveLosses::Note(SaveLossKind kind, uint32_t count, std::string first, std::string second, std::string third) {
  if (count == 0)
    return;
  SaveLoss& loss = kinds[kind];
  loss.count = count;
  loss.texts[0] = std::move(first);
  loss.texts[1] = std::move(second);
  loss.texts[2] = std::move(third);
}

namespace {

// kind is a file kind, compared with kFormatNative, kFormatExcelXml, kFormatText and the xBase
// range, not a SaveLossKind.
SaveLosses FindLossesOfKind(const CWorkBook& book, uint8_t kind, const XBaseTable* description,
                            const TextFileOptions* textOptions) {
  SaveLosses losses;
  if (kind == kFormatNative)
    return losses;
  // Every kind but the native one loses folders, so they are noted before the kinds part ways.
  losses.NoteIf(kLossFolders, book.folderCount != 0);
  if (kind == kFormatExcelXml) {
    losses.NoteIf(kLossContainers, AnyContainers(book));
    losses.NoteIf(kLossDropDownLists, AnyDropDownLists(book));
    const ExcelLosses names = FindExcelLosses(book);
    losses.Note(kLossRenamedSheets, uint32_t(names.renamed.size()), RenamedSheetsText(names));
    losses.Note(kLossSheetReferences, names.brokenFormulas, BrokenReferencesText(names));
    losses.NoteIf(kLossFormats, HasExcelLostFormats(book));
    FindExcelLostCharacters(book, &losses);
    FindPageSettingLosses(book, true, &losses);
    return losses;
  }
  const CWorkSheet* sheet = book.activeWorksheet;
  // With no active worksheet, nothing of the text and table kinds is judged and only the folders
  // can be noted.
  if (sheet == nullptr)
    return losses;
  // Every kind from kFormatXBaseFirst to kFormatXBaseLast is a table, and only tables let
  // HasFormats pass whole red rows as deletion marks.
  const bool table = kind >= kFormatXBaseFirst && kind <= kFormatXBaseLast;
  if (book.worksheetCount > 1) {
    char path[kTreePathCapacity];
    sheet->GetFullPath(path, sizeof path);
    // For example, three worksheets note a count of 2, with the path of the active worksheet,
    // which is the one kept.
    losses.Note(kLossOtherWorksheets, book.worksheetCount - 1, path);
  }
  losses.NoteIf(kLossFormulas, HasFormulas(*sheet));
  losses.NoteIf(kLossFormats, HasFormats(book, *sheet, table));
  losses.NoteIf(kLossContainers, sheet->containers != nullptr);
  FindPageSettingLosses(book, false, &losses);
  // Without a description, the table's field checks and refusals are skipped.
  if (table && description != nullptr)
    NoteTableLosses(FindXBaseLosses(book, *sheet, *description), &losses);
  // Options given for this save are used over the workbook's own.
  if (kind == kFormatText)
    NoteShownLosses(FindTextLosses(book, *sheet, textOptions != nullptr ? *textOptions : book.textFileOptions),
                    &losses);
  return losses;
}

}  // namespace

SaveLosses FindSaveLosses(const CWorkBook& book, uint8_t kind, const XBaseTable* description,
                          const TextFileOptions* textOptions) {
  // The judgement keeps its names and cells in standard containers; with no
  // room for them the save is refused as out of memory instead of ending the
  // program with the document unsaved.
  try {
    return FindLossesOfKind(book, kind, description, textOptions);
  } catch (const std::bad_alloc&) {
    // The refusal replaces any losses found so far, so every kind is empty in this answer.
    SaveLosses refused;
    refused.refusal = kWorkbookOutOfMemory;
    return refused;
  }
}

std::string LossColumnName(uint16_t column) {
  char letters[kColumnLettersCapacity];
  // Columns count from 0 here and are named from 1, which is why 1 is added.
  ColumnNumberToLetters(letters, uint32_t(column) + 1);
  return letters;
}

// Rows are named from 1 as well: row 2 becomes "3".
std::string LossCellName(uint32_t row, uint16_t column) { return LossColumnName(column) + std::to_string(row + 1); }

namespace {

// At most five entries are listed; a sixth adds ", ..." and any later ones add nothing.
constexpr size_t kListedLosses = 5;

// Expects indexes 0, 1, 2 and so on in order; seven entries give "a, b, c, d, e, ...".
void AppendListed(std::string* text, size_t index, const std::string& entry) {
  if (index == kListedLosses) {
    text->append(", ...");
    return;
  }
  if (index > kListedLosses)
    return;
  if (index != 0)
    text->append(", ");
  text->append(entry);
}

}  // namespace

std::string RenamedSheetsText(const ExcelLosses& names) {
  std::string text;
  for (size_t i = 0; i < names.renamed.size(); ++i)
    AppendListed(&text, i, names.renamed[i].path + " as " + names.renamed[i].name);
  return text;
}

std::string BrokenReferencesText(const ExcelLosses& names) {
  std::string text;
  for (size_t i = 0; i < names.broken.size(); ++i) {
    const ExcelBrokenReference& broken = names.broken[i];
    AppendListed(&text, i,
                 broken.sheet + "!" + LossCellName(broken.row, broken.column) + " naming '" + broken.qualifier + "'");
  }
  // broken may hold fewer references than brokenFormulas counts. The ellipsis is added only when
  // AppendListed did not add one, that is, with five or fewer listed; for example, 5 listed out of
  // 8 broken gives five entries and ", ...".
  if (names.brokenFormulas > names.broken.size() && names.broken.size() <= kListedLosses)
    text.append(", ...");
  return text;
}
