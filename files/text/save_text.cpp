/*
 * Writes a worksheet's cells as text into the open buffered file. PutIntoFile adapts fwrite to the
 * writer's sink callback, and the stream's error flag both stops the walk and decides the result.
 */
#include <cstdio>

#include "core/workbook/workbook.h"
#include "files/errors/file_errors.h"
#include "files/text/text_writer.h"

namespace {

void PutIntoFile(void* file, const char* bytes, size_t count) {
  std::fwrite(bytes, 1, count, static_cast<std::FILE*>(file));
}

}  // namespace

bool CWorkBook::SaveText(CWorkSheet* sheet) {
  if (!bufferedFile.file || !sheet) {
    error = kFileWriteError;
    return false;
  }
  std::FILE* file = bufferedFile.file;
  TextFileWriter writer(*this, *sheet, textFileOptions, PutIntoFile, file);
  // A failed write ends the walk.
  ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
    if (std::ferror(file))
      return false;
    writer.WriteCell(cell);
    return true;
  });
  // Catches a failure from the last cell's write, which the walk never checks.
  if (std::ferror(file)) {
    error = kFileWriteError;
    return false;
  }
  return true;
}
