/*
 * Loads a text file into the workbook's new worksheet. LoadText checks that the buffered file is
 * open, starts the loaded sheet, and reads the whole file into one NUL-terminated buffer. TextLoad
 * then splits that buffer into fields and stores each field as a cell. Every failure sets the
 * workbook's error code and returns false.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/edit/cell_input.h"
#include "core/workbook/workbook.h"
#include "files/errors/file_errors.h"
#include "files/text/loaded_sheet.h"
#include "files/text/text_field_cell.h"
#include "files/text/text_fields.h"

namespace {

struct FreeBuffer {
  void operator()(char* buffer) const { std::free(buffer); }
};
using FileText = std::unique_ptr<char, FreeBuffer>;

// The whole file from its start, NUL-terminated; null with the error code.
FileText ReadWholeFile(std::FILE* file, uint8_t* code) {
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0)
    length = std::ftell(file);
  // A failed ftell gives -1, and failing to seek back to the start would read from the end, so
  // both count as read errors.
  if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    *code = kFileReadError;
    return nullptr;
  }
  // The extra byte holds the terminating NUL, so an empty file still gets a one-byte buffer
  // holding just that NUL.
  FileText text(static_cast<char*>(std::malloc(size_t(length) + 1)));
  if (!text) {
    *code = kFileOutOfMemory;
    return nullptr;
  }
  const size_t got = std::fread(text.get(), 1, size_t(length), file);
  // A short read without a stream error is kept, and the NUL goes after the bytes actually read.
  if (got != size_t(length) && std::ferror(file)) {
    *code = kFileReadError;
    return nullptr;
  }
  text.get()[got] = '\0';
  return text;
}

// Makes the cells of the fields, in the order they come.
class TextLoad {
 public:
  TextLoad(CWorkBook* book, CWorkSheet* sheet)
      : book_(book), sheet_(sheet), options_(book->textFileOptions) {}

  bool Run(const char* text) {
    TextFieldSplitter splitter(text, options_);
    std::unique_ptr<TextField> field(new (std::nothrow) TextField);
    if (!field)
      return Fail(kFileOutOfMemory);
    // Empty fields and fields outside the sheet's rows or columns are skipped. Only a failed store
    // ends the load, reported as out of memory.
    while (splitter.Next(field.get()))
      if (field->length != 0 && field->row < kRowCount && field->column < kColumnCount && !StoreField(field.get()))
        return Fail(kFileOutOfMemory);
    return true;
  }

 private:
  bool Fail(uint8_t code) {
    book_->error = code;
    return false;
  }

  bool StoreField(TextField* field) {
    // A field that reads as no cell, such as one of only padding, is skipped and is not a failure.
    if (!ReadTextField(options_, field, &reading_))
      return true;
    alignas(8) uint8_t record[kCellInputCapacity];
    const uint32_t size =
        BuildTextFieldCell(book_, reading_, field->row, static_cast<uint16_t>(field->column), record);
    // A size of 0 means the record could not be built; the same cursor_ is passed to every
    // insertion.
    return size != 0 && sheet_->cells.InsertCell(AsCellRecord(record), &cursor_);
  }

  CWorkBook* book_;
  CWorkSheet* sheet_;
  const TextFileOptions& options_;
  TextFieldReading reading_;
  CellCursor cursor_;
};

}  // namespace

bool CWorkBook::LoadText() {
  if (!bufferedFile.file) {
    error = kFileReadError;
    return false;
  }
  CWorkSheet* sheet = StartLoadedSheet(this, bufferedFile.path);
  if (!sheet)
    return false;
  uint8_t code = 0;
  const FileText text = ReadWholeFile(bufferedFile.file, &code);
  if (!text) {
    error = code;
    return false;
  }
  return TextLoad(this, sheet).Run(text.get());
}
