#ifndef TALVERO_APP_SAVE_LOSS_KINDS_H
#define TALVERO_APP_SAVE_LOSS_KINDS_H

// Every kind of loss the question before a foreign save can name, declared
// once: its place in the question, the line of the string table that names
// it and what the line's inserts are. The finder notes a kind with its count
// and texts; the question and SaveLosses::Any read this table alone, so a
// new kind is a name below, its row, its line in the string table and the
// finder's note.

#include <cstddef>
#include <cstdint>

#include "resources/resource_ids.h"

// In the question's order.
enum SaveLossKind : uint8_t {
  kLossOtherWorksheets,
  kLossFolders,
  kLossRenamedSheets,
  kLossSheetReferences,
  kLossFormulas,
  kLossUnfieldedColumns,
  kLossShownNumbers,
  kLossShownValues,
  kLossCutValues,
  kLossCharacters,
  kLossFormats,
  kLossPageSettings,
  kLossContainers,
  kLossDropDownLists,
  kLossFirstRow,
  kLossFieldNames,
  kLossClashingNames,
  kLossFieldValues,
  kLossEmptyNumbers,
  kSaveLossKindCount
};

// How a kind is counted: whether its line begins with the count ("%1!u!").
enum SaveLossCount : uint8_t {
  kLossNamed,    // the line only says that it is lost
  kLossCounted,  // the line says how many: worksheets, cells, columns, formulas
};

// The most texts a line takes after its count.
constexpr size_t kSaveLossTexts = 3;

struct SaveLossKindInfo {
  SaveLossKind kind;
  uint16_t message;  // string-table entry of the line
  SaveLossCount count;
  uint8_t texts;  // "%n!s!" inserts after the count, filled from the loss's texts in order
};

constexpr SaveLossKindInfo kSaveLossKinds[] = {
    // The active worksheet's path.
    {kLossOtherWorksheets, IDS_LOSES_OTHER_WORKSHEETS, kLossCounted, 1},
    {kLossFolders, IDS_LOSES_FOLDERS, kLossNamed, 0},
    // The worksheets and the names the file gives them, listed.
    {kLossRenamedSheets, IDS_LOSES_RENAMED_SHEETS, kLossNamed, 1},
    // The formulas and the qualifiers that break, listed.
    {kLossSheetReferences, IDS_LOSES_SHEET_REFERENCES, kLossCounted, 1},
    {kLossFormulas, IDS_LOSES_FORMULAS, kLossNamed, 0},
    // The first column.
    {kLossUnfieldedColumns, IDS_LOSES_UNFIELDED_COLUMNS, kLossCounted, 1},
    // The first cell, its number and the text it is written as.
    {kLossShownNumbers, IDS_LOSES_SHOWN_NUMBERS, kLossCounted, 3},
    // The first cell.
    {kLossShownValues, IDS_LOSES_SHOWN_VALUES, kLossCounted, 1},
    // The first cell, one of those the two lines above count.
    {kLossCutValues, IDS_LOSES_CUT_VALUES, kLossCounted, 1},
    // The first cell.
    {kLossCharacters, IDS_LOSES_CHARACTERS, kLossCounted, 1},
    {kLossFormats, IDS_LOSES_FORMATS, kLossNamed, 0},
    // The settings lost, named.
    {kLossPageSettings, IDS_LOSES_PAGE_SETTINGS, kLossNamed, 1},
    {kLossContainers, IDS_LOSES_CONTAINERS, kLossNamed, 0},
    {kLossDropDownLists, IDS_LOSES_DROP_DOWN_LISTS, kLossNamed, 0},
    {kLossFirstRow, IDS_LOSES_FIRST_ROW, kLossNamed, 0},
    // The first cell and the name its field takes.
    {kLossFieldNames, IDS_LOSES_FIELD_NAMES, kLossCounted, 2},
    // The first cell and the name its field takes.
    {kLossClashingNames, IDS_LOSES_CLASHING_NAMES, kLossCounted, 2},
    // The first cell.
    {kLossFieldValues, IDS_LOSES_FIELD_VALUES, kLossCounted, 1},
    // The first cell.
    {kLossEmptyNumbers, IDS_LOSES_EMPTY_NUMBERS, kLossCounted, 1},
};

constexpr bool SaveLossKindsInOrder() {
  if (sizeof kSaveLossKinds / sizeof kSaveLossKinds[0] != kSaveLossKindCount)
    return false;
  for (size_t i = 0; i < kSaveLossKindCount; ++i)
    if (kSaveLossKinds[i].kind != i || kSaveLossKinds[i].texts > kSaveLossTexts)
      return false;
  return true;
}
static_assert(SaveLossKindsInOrder(), "one row for each kind, in the kinds' order");

#endif
