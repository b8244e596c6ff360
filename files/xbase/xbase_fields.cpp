/*
 * Builds an xBase table's field descriptors and header from a worksheet when the table has none
 * yet. BuildXBaseFields walks the cells once: first-row texts become field names, and each later
 * cell updates its column's ColumnState through TakeCell. Each column then gets a default name if
 * it has none and a descriptor from PutDescriptor, and the names are made unique. Record and
 * header lengths are checked against their limits before StampXBaseHeader fills the header,
 * recomputing memo use and record length from the descriptors alone.
 */
#include <cstdio>
#include <cstring>

#include "core/model/xbase_field_name.h"
#include "core/workbook/workbook.h"
#include "files/errors/file_errors.h"
#include "files/xbase/xbase_header.h"
#include "platform/os_services.h"

namespace {

// Texts from this length on need a memo field in dBase tables.
constexpr uint32_t kLongText = 255;
constexpr uint32_t kLargestRecord = 65534;
constexpr uint32_t kLargestHeader = 65534;
// Float fields keep the six decimals numbers were always written with.
constexpr uint8_t kFloatDecimals = 6;

// A text makes a column character whatever came before, a number decides only an undecided column,
// and once memo the column no longer changes.
enum ColumnKind : uint8_t { kUndecided, kNumeric, kCharacter, kMemo };

struct ColumnState {
  ColumnKind kind;
  // For a numeric column the fixed width, for a character column the longest text seen; a numeric
  // column of 20 that later meets a 5-character text becomes a character field of 20.
  uint32_t length;
};

// The text a cell offers a field: a text, or a formula's text result; none
// for cells with an error.
bool CellText(const CellRecord& cell, const char** text, uint32_t* length) {
  if (cell.ErrorCode() != 0)
    return false;
  if (cell.IsText()) {
    *text = cell.Text();
    *length = cell.TextLength();
    return true;
  }
  if (cell.IsFormula() && cell.HasCachedText()) {
    *text = cell.CachedText();
    *length = cell.CachedTextLength();
    return true;
  }
  return false;
}

// A formula counts as a number only when its cached result is a number and not a text.
bool CellNumber(const CellRecord& cell) {
  return cell.ErrorCode() == 0 &&
         (cell.IsNumber() || (cell.IsFormula() && !cell.HasCachedText() && (cell.ResultFlags() & kResultCachedNumber)));
}

void TakeCell(const CellRecord& cell, uint8_t dialect, ColumnState* column) {
  if (column->kind == kMemo)
    return;
  const char* text = nullptr;
  uint32_t length = 0;
  if (CellNumber(cell)) {
    if (column->kind == kUndecided) {
      column->kind = kNumeric;
      column->length = dialect == kXBaseDBaseIII || dialect == kXBaseClipper ? 18 : 20;
    }
  } else if (CellText(cell, &text, &length)) {
    // A 300-character text turns the column into a memo in a dialect without wide character
    // fields; with them it stays character, capped at 65535 in PutDescriptor.
    if (length >= kLongText && !XBaseWideCharacterFields(dialect)) {
      column->kind = kMemo;
      return;
    }
    column->kind = kCharacter;
    if (length > column->length)
      column->length = length;
  }
}

void PutDescriptor(uint8_t* field, const ColumnState& column, uint8_t dialect) {
  switch (column.kind) {
    case kMemo:
      field[kXBaseFieldType] = 'M';
      field[kXBaseFieldLength] = 10;
      break;
    case kNumeric:
      field[kXBaseFieldType] = uint8_t(dialect == kXBaseDBaseIII || dialect == kXBaseClipper ? 'N' : 'F');
      field[kXBaseFieldLength] = uint8_t(column.length);
      if (field[kXBaseFieldType] == 'F')
        field[kXBaseFieldDecimals] = kFloatDecimals;
      break;
    default: {
      field[kXBaseFieldType] = 'C';
      // Wide character fields keep the length's high byte in the decimals byte: a length of 300 is
      // stored as 44 in the length byte and 1 in the decimals byte.
      const uint32_t length = column.length < 65535 ? column.length : 65535;
      field[kXBaseFieldLength] = uint8_t(length & 0xFF);
      if (XBaseWideCharacterFields(dialect))
        field[kXBaseFieldDecimals] = uint8_t(length >> 8);
      break;
    }
  }
}

uint8_t VersionByte(uint8_t dialect, bool memo) {
  // A table without memo fields gets the same version byte in every dialect.
  if (!memo)
    return 0x03;
  switch (dialect) {
    case kXBaseDBaseIV: return 0x8B;
    case kXBaseFoxPro: return 0xF5;
    default: return 0x83;
  }
}

}  // namespace

bool CWorkBook::BuildXBaseFields(CWorkSheet* sheet, XBaseTable* table) {
  uint16_t lastColumn = 0;
  uint32_t lastRow = 0;
  const bool any = sheet->cells.GetUsedRange(nullptr, &lastColumn, nullptr, &lastRow);
  // An empty worksheet still gives one field, so the table is never without descriptors.
  const uint32_t fields = any ? lastColumn + 1u : 1u;
  if (!table->AllocFields()) {
    error = kFileOutOfMemory;
    return false;
  }
  const uint8_t dialect = table->dialect;
  ColumnState columns[kXBaseMaxFields] = {};
  // Starting at 1 makes a column with no values a one-character field.
  for (uint32_t c = 0; c < fields; ++c) columns[c].length = 1;
  ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
    uint8_t* field = table->fieldDescriptors + size_t(cell.Column()) * kXBaseFieldSize;
    const char* text = nullptr;
    uint32_t length = 0;
    // First-row cells only name fields; they never shape a field's type or length, and a number
    // there names nothing.
    if (cell.Row() != 0)
      TakeCell(cell, dialect, &columns[cell.Column()]);
    else if (CellText(cell, &text, &length))
      PutXBaseFieldName(field, text, length);
    return true;
  });
  uint32_t recordLength = 1;
  for (uint32_t c = 0; c < fields; ++c) {
    uint8_t* field = table->fieldDescriptors + size_t(c) * kXBaseFieldSize;
    if (field[0] == '\0') {
      // At most "field_2047": it fits the name's 10 characters.
      char name[24];
      const int length = std::snprintf(name, sizeof name, "field_%u", c + 1);
      PutXBaseFieldName(field, name, size_t(length));
    }
    PutDescriptor(field, columns[c], dialect);
    recordLength += XBaseFieldWidth(field, dialect);
  }
  // Texts that cut or clean to one name, or a text that reads as another
  // column's default name, would give two fields one name.
  MakeXBaseFieldNamesUnique(table->fieldDescriptors, fields);
  // The same limits the writer checks: wide dialects must stay below 65534, others may reach it.
  const bool tooLong = XBaseWideCharacterFields(dialect) ? recordLength >= kLargestRecord : recordLength > kLargestRecord;
  const uint32_t headerLength = kXBaseHeaderSize + fields * kXBaseFieldSize + 1;
  if (tooLong || headerLength > kLargestHeader) {
    error = kFileTooManyFields;
    return false;
  }
  // Rows 1 to lastRow are the records, row 0 holding the names, so an empty worksheet gives zero
  // records.
  StampXBaseHeader(table, fields, any ? lastRow : 0);
  return true;
}

void StampXBaseHeader(XBaseTable* table, uint32_t fields, uint32_t recordCount) {
  bool memo = false;
  uint32_t recordLength = 1;
  for (uint32_t c = 0; c < fields; ++c) {
    const uint8_t* field = table->fieldDescriptors + size_t(c) * kXBaseFieldSize;
    memo = memo || field[kXBaseFieldType] == 'M';
    recordLength += XBaseFieldWidth(field, table->dialect);
  }
  OsLocalTime today{};
  OsGetLocalTime(&today);
  // Zeroed first, so every header byte not set below is zero.
  std::memset(table->header, 0, sizeof table->header);
  table->header[kXBaseHeaderVersion] = VersionByte(table->dialect, memo);
  // The year is stored as its distance from 1900 in one byte.
  table->header[kXBaseHeaderDate] = uint8_t(today.year - 1900);
  table->header[kXBaseHeaderDate + 1] = uint8_t(today.month);
  table->header[kXBaseHeaderDate + 2] = uint8_t(today.day);
  SetXBaseRecordCount(table, recordCount);
  SetXBaseHeaderWord(table, kXBaseHeaderLength, uint16_t(kXBaseHeaderSize + fields * kXBaseFieldSize + 1));
  SetXBaseHeaderWord(table, kXBaseHeaderRecordLength, uint16_t(recordLength));
}
