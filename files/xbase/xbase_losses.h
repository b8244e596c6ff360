#ifndef TALVERO_FILES_XBASE_LOSSES_H
#define TALVERO_FILES_XBASE_LOSSES_H

// What a worksheet's cells lose when the worksheet is written as an xBase
// table and the table is read back: the first row gives way to the field
// names, each record value comes back as its field holds it (its texts
// through the table's character set), a blank number field comes back as
// 0, and a column the table has no field for is not written. Formulas,
// formats and the workbook's other worksheets go with any table; they are
// the caller's to weigh.

#include <cstdint>

#include "core/model/exchange_options.h"

class CWorkBook;
class CWorkSheet;
struct XBaseTable;

struct XBaseLosses {
  // A first-row cell that the field names do not give back, but for the
  // texts below.
  bool firstRow = false;
  // First-row texts that field names cannot hold as they are, whose fields
  // are named as a text's field is (cut, control characters made "_");
  // the first of them and its field's name.
  uint32_t renamed = 0;
  uint16_t renamedColumn = 0;
  char renamedName[kXBaseFieldNameSize] = {};
  // First-row texts whose name another field bears already, whose fields
  // are named apart ("_2" after the name, cut to leave room); the first of
  // them and its field's name.
  uint32_t clashing = 0;
  uint16_t clashingColumn = 0;
  char clashingName[kXBaseFieldNameSize] = {};
  // Record values that their fields cut, round or cannot hold (a blank
  // field of a binary or time type reads back as its placeholder text);
  // the first of them by rows.
  uint32_t values = 0;
  uint32_t valueRow = 0;
  uint16_t valueColumn = 0;
  // Empty cells of number fields within the records, which read back as 0;
  // the first of them by rows.
  uint32_t emptyNumbers = 0;
  uint32_t emptyRow = 0;
  uint16_t emptyColumn = 0;
  // Texts that the table's character set (OEM) gives back otherwise; the
  // first of them by rows.
  uint32_t characters = 0;
  uint32_t characterRow = 0;
  uint16_t characterColumn = 0;
  // Columns past the table's fields that hold values; the first of them.
  uint32_t unfieldedColumns = 0;
  uint16_t firstUnfielded = 0;
  // The first number too wide for its field, which fails the save itself.
  bool tooWide = false;
  uint32_t tooWideRow = 0;
  uint16_t tooWideColumn = 0;
  // A field name the header cannot hold, which fails the save too; the
  // first such field.
  bool illegalName = false;
  uint32_t illegalField = 0;
  // Two fields bearing one name, which fails the save as well: the later
  // field and the earlier one.
  bool duplicateName = false;
  uint32_t duplicateField = 0;
  uint32_t duplicateOf = 0;
};

// The table is the description the worksheet will be written with. A
// number too wide for its field, a field name the header cannot hold, or
// two fields of one name, is no loss but a save that cannot be made: it is
// noted apart.
XBaseLosses FindXBaseLosses(const CWorkBook& book, const CWorkSheet& sheet, const XBaseTable& table);

#endif
