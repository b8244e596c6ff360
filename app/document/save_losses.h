#ifndef TALVERO_APP_SAVE_LOSSES_H
#define TALVERO_APP_SAVE_LOSSES_H

// What a document loses when Save As writes a kind that keeps less than
// the workbook holds and the document is then read back from the new file:
// what the question before such a save names, kind by kind (the kinds are
// those of save_loss_kinds.h).

#include <cstdint>
#include <string>
#include <utility>

#include "app/document/save_loss_kinds.h"
#include "files/excel_xml/excel_losses.h"
#include "files/text/text_losses.h"

class CWorkBook;
struct XBaseTable;

// One kind's loss: how many (1 for a kind the question only names), and
// the texts its line names, as the kind's row says.
struct SaveLoss {
  uint32_t count = 0;  // 0: nothing of the kind is lost
  std::string texts[kSaveLossTexts];
};

struct SaveLosses {
  SaveLoss kinds[kSaveLossKindCount];
  // A save that cannot be made whatever the answer is refused before any
  // question: the error code it would fail with, and where ("A3", "field
  // 2"). 0 when the save can be made.
  uint8_t refusal = 0;
  std::string refusedAt;

  const SaveLoss& operator[](SaveLossKind kind) const { return kinds[kind]; }
  bool Has(SaveLossKind kind) const { return kinds[kind].count != 0; }
  // Whether the question is to be asked.
  bool Any() const;
  // Notes count losses of a kind with the texts its line names; nothing
  // for a count of 0.
  void Note(SaveLossKind kind, uint32_t count, std::string first = {}, std::string second = {},
            std::string third = {});
  void NoteIf(SaveLossKind kind, bool lost, std::string first = {}) { Note(kind, lost ? 1 : 0, std::move(first)); }
};

// Nothing for the native kind. Excel 2003 XML keeps every worksheet with
// its formulas and most formats, but not the folders (each worksheet keeps
// its own name, made unique, and formulas keep their texts), the
// containers, some page settings, the formula-hidden and locked marks,
// vertical indents and struck-out fonts of cells, nor control characters
// in texts;
// text and xBase tables keep the values of the active worksheet alone, a
// text file as they are shown, a table with its first row as field names.
// An xBase kind (3 to 6) is judged with the description the table will be
// written with, which must be given; a text file with the options given,
// else with the workbook's own.
SaveLosses FindSaveLosses(const CWorkBook& book, uint8_t kind, const XBaseTable* description,
                          const TextFileOptions* textOptions = nullptr);

// A cell as the question names it: "B3".
std::string LossCellName(uint32_t row, uint16_t column);
// A column as the question names it: "C".
std::string LossColumnName(uint16_t column);
// The renamed worksheets, "\Y\Jan as Jan(0)", and the formulas whose
// qualifiers break, "\Sum!B1 naming '\X\Jan'", joined by ", ", the
// first few of each and then "...".
std::string RenamedSheetsText(const ExcelLosses& names);
std::string BrokenReferencesText(const ExcelLosses& names);

#endif
