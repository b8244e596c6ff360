#ifndef TALVERO_FILES_TEXT_FIELD_CELL_H
#define TALVERO_FILES_TEXT_FIELD_CELL_H

// The cell a field of a text file is read as: the same for loading a file
// and for judging what a written one will give back.

#include <cstddef>
#include <cstdint>

#include "core/model/exchange_options.h"
#include "files/text/text_conversion.h"
#include "files/text/text_field_value.h"

class CWorkBook;
struct TextField;

// What a field reads as: its text in ANSI and the kind of cell it makes.
struct TextFieldReading {
  TextFieldValue value;
  double number;  // of a number
  size_t length;
  char text[kConvertedUnits + 1];  // NUL-terminated
};

// The field's text in ANSI (an OEM field is converted in place), cut to
// 1024 bytes, without a fixed field's padding, and what it reads as (see
// ReadTextFieldValue). False for a field that gives no cell.
bool ReadTextField(const TextFileOptions& options, TextField* field, TextFieldReading* reading);

// The record of a field read at (row, column) into record (room for
// kCellInputCapacity bytes); a formula is typed input translated in book.
// Its size, 0 when it cannot be made.
uint32_t BuildTextFieldCell(CWorkBook* book, const TextFieldReading& reading, uint32_t row, uint16_t column,
                            uint8_t* record);

#endif
