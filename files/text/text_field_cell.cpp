#include "files/text/text_field_cell.h"

#include <cstring>

#include "core/edit/cell_input.h"
#include "core/workbook/workbook.h"
#include "files/text/text_fields.h"

bool ReadTextField(const TextFileOptions& options, TextField* field, TextFieldReading* reading) {
  size_t length = field->length;
  const char* text = field->text;
  switch (options.charset) {
    case kTextCharsetUtf8:
      length = Utf8ToAnsi(field->text, field->length, reading->text);
      text = reading->text;
      break;
    case kTextCharsetOem:
      OemToAnsiInPlace(field->text, field->length);
      [[fallthrough]];
    default:
      if (length > kConvertedUnits)
        length = kConvertedUnits;
      break;
  }
  // Blanks at a fixed field's end pad it to its width (the writer adds
  // them): a text ends before them, and a field of blanks is empty, so
  // that a saved sheet reads back with the cells it had.
  while (options.fixedWidth && length > 0 && text[length - 1] == ' ') --length;
  // Nothing is left of a field whose first character UTF-8 cannot give.
  if (length == 0)
    return false;
  std::memmove(reading->text, text, length);
  reading->text[length] = '\0';
  reading->length = length;
  reading->number = 0;
  reading->value = ReadTextFieldValue(reading->text, options.recognizeValues != 0, &reading->number);
  return true;
}

uint32_t BuildTextFieldCell(CWorkBook* book, const TextFieldReading& reading, uint32_t row, uint16_t column,
                            uint8_t* record) {
  switch (reading.value) {
    case kTextFieldFormula: {
      NumFormatParams format{};
      return CWorkSheet::ParseCellInput(book, reading.text, &format, row, column, record, kCellInputCapacity);
    }
    case kTextFieldNumber:
      return BuildNumberCell(record, kCellInputCapacity, row, column, reading.number);
    default:
      return BuildTextCell(record, kCellInputCapacity, row, column, reading.text,
                           static_cast<uint16_t>(reading.length));
  }
}
