// Writes the text files and xBase tables of tests/files/exchange_samples.h
// into a folder, for tests/golden/generate_text_interop.py and
// generate_xbase_interop.py, which let other programs read them.
//
// Usage: files_exchange_samples FOLDER

#include <cstdio>
#include <string>

#include "tests/files/exchange_samples.h"

int main(int argc, char** argv) {
  // Exit codes: 2 for a wrong argument count, 1 for the first sample not written (earlier files
  // stay in the folder), 0 once every sample is written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // Each sample's file name is appended to this, so "out" gives "out/" plus the name.
  const std::string folder = std::string(argv[1]) + "/";
  for (const samples::TextSample& sample : samples::kTextSamples) {
    // Each sample gets a fresh book, so no sheet or options carry over from the one before.
    auto book = exchange::NewBook();
    samples::FillTextSheet(book->activeWorksheet);
    samples::SetTextOptions(sample, &book->textFileOptions);
    if (!exchange::SaveWith(book.get(), folder + sample.file,
                            [](CWorkBook* b) { return b->SaveText(b->activeWorksheet); })) {
      std::fprintf(stderr, "%s: not written\n", sample.file);
      return 1;
    }
  }
  for (const samples::XBaseSample& sample : samples::kXBaseSamples) {
    auto book = exchange::NewBook();
    // The || short-circuits: a failed fill skips the save, and the message reports the book's
    // error.
    if (!samples::FillXBaseBook(book.get(), sample.dialect) ||
        !exchange::SaveWith(book.get(), folder + sample.file,
                            [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); })) {
      std::fprintf(stderr, "%s: not written (error %d)\n", sample.file, book->error);
      return 1;
    }
  }
  // The table with clashing names is written once, after all dialect samples.
  auto names = exchange::NewBook();
  if (!samples::FillClashingNamesBook(names.get()) ||
      !exchange::SaveWith(names.get(), folder + samples::kClashingNamesSample,
                          [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); })) {
    std::fprintf(stderr, "%s: not written (error %d)\n", samples::kClashingNamesSample, names->error);
    return 1;
  }
  return 0;
}
