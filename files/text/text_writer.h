#ifndef TALVERO_FILES_TEXT_WRITER_H
#define TALVERO_FILES_TEXT_WRITER_H

// Writes a worksheet's cells as the lines of a text file, handed one by one
// in store order: a line per row (an empty line for each empty row, no line
// break after the last), each cell's displayed text in its column's field,
// in the file's character set. The bytes go wherever the caller's put sends
// them: into the document's file when saving, into memory when judging what
// the file will give back.

#include <cstddef>
#include <cstdint>

#include "core/cells/block_store.h"
#include "core/model/exchange_options.h"

class CWorkBook;
class CWorkSheet;
struct CellRecord;

class TextFileWriter {
 public:
  using PutBytes = void (*)(void* sink, const char* bytes, size_t count);

  TextFileWriter(const CWorkBook& book, const CWorkSheet& sheet, const TextFileOptions& options, PutBytes put,
                 void* sink)
      : book_(book), sheet_(sheet), options_(options), put_(put), sink_(sink) {}

  // The cells must come in store order, each once.
  void WriteCell(const CellRecord& cell);

 private:
  void Put(const char* bytes, size_t count) { put_(sink_, bytes, count); }
  void PutRepeated(char c, size_t count);
  void WriteFixedField(uint16_t column, char* text);
  void WriteDelimitedField(uint16_t column, char* text);
  bool NeedsQuotes(const char* bytes, size_t length) const;
  const char* Convert(char* text, size_t* length, char* utf8) const;

  const CWorkBook& book_;
  const CWorkSheet& sheet_;
  const TextFileOptions& options_;
  const PutBytes put_;
  void* const sink_;
  uint32_t row_ = 0;
  uint32_t position_ = 0;  // the column after the last field of the line
  CellCursor styleCursor_;
};

#endif
