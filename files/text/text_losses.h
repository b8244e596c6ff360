#ifndef TALVERO_FILES_TEXT_LOSSES_H
#define TALVERO_FILES_TEXT_LOSSES_H

// What a worksheet's cell values lose when the worksheet is written as a
// text file and the file is read back: the file is written in memory by the
// writer itself and split again by the reader itself, and each cell is
// compared with the cell read back at its place, so a number shown with
// fewer digits (or through a format) comes back as another number or a
// text, a text may come back as a number, a formula or shortened, and a
// field pushed elsewhere by a line break or a separator loses the cells
// whose places it takes. Formulas, formats and the workbook's other
// worksheets go with any text file; they are the caller's to weigh.

#include <cstdint>
#include <string>

#include "core/model/exchange_options.h"

class CWorkBook;
class CWorkSheet;

struct TextLosses {
  // Numbers (of number cells and formula results) that do not read back as
  // the same number, counted by the cells that held them.
  uint32_t numbers = 0;
  // The first of them: its cell, and the texts it holds and is written as.
  uint32_t numberRow = 0;
  uint16_t numberColumn = 0;
  std::string numberHeld;
  std::string numberWritten;
  // Other values (texts, error values) that do not read back the same; a
  // cell that shows nothing and reads back as none loses nothing.
  uint32_t values = 0;
  uint32_t valueRow = 0;
  uint16_t valueColumn = 0;
  // Of the numbers and values above, those shown longer than their
  // fixed-width field, which the file cuts to its width (as the number's
  // written text above is); the first of them.
  uint32_t cut = 0;
  uint32_t cutRow = 0;
  uint16_t cutColumn = 0;
};

// The options are those the file will be written and read back with.
// Throws std::bad_alloc, as its containers do, when it has no room to judge.
TextLosses FindTextLosses(const CWorkBook& book, const CWorkSheet& sheet, const TextFileOptions& options);

#endif
