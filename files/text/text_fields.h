#ifndef TALVERO_FILES_TEXT_FIELDS_H
#define TALVERO_FILES_TEXT_FIELDS_H

// Splits the text of a whole file into its fields, by separators and
// quotes or by fixed widths, each field with the row and column it starts
// in.

#include <cstddef>
#include <cstdint>

#include "core/model/exchange_options.h"

// Characters a field keeps; the rest of a longer field is dropped.
constexpr size_t kTextFieldCapacity = 3072;

struct TextField {
  uint32_t row;
  uint32_t column;
  size_t length;
  // kTextFieldCapacity characters and a NUL; characters below 32 taken into
  // a field are spaces.
  char text[kTextFieldCapacity + 1];
};

class TextFieldSplitter {
 public:
  // The text ends at its first NUL. A splitter may take up a text where
  // another left off between two fields: from that one's Position, in its
  // Row and Column.
  TextFieldSplitter(const char* text, const TextFileOptions& options, uint32_t row = 0, uint32_t column = 0)
      : p_(text), options_(options), row_(row), column_(column) {}
  // The next field, empty ones included; false once the text is used up.
  // A field that ends where the text ends (Position at its NUL) may not be
  // whole: what follows in a longer text could still belong to it.
  bool Next(TextField* field);

  // Where the next field starts, and its row and column.
  const char* Position() const { return p_; }
  uint32_t Row() const { return row_; }
  uint32_t Column() const { return column_; }

 private:
  void Take(TextField* field, char c) {
    if (field->length < kTextFieldCapacity)
      field->text[field->length++] = static_cast<uint8_t>(c) < 32 ? ' ' : c;
  }
  // At CR or LF: moves past the line break (CR LF counts once) to the next row.
  void EndLine();
  void ReadQuoted(TextField* field);
  void ReadDelimited(TextField* field);
  void ReadFixed(TextField* field);

  const char* p_;
  const TextFileOptions& options_;
  uint32_t row_;
  uint32_t column_;
  bool done_ = false;
};

#endif
