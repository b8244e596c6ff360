// What a worksheet's values lose as a text file read back, judged before
// the file is written and checked against files really written and read
// with every kind of option: separators, quotes or none, fixed widths (none
// for some columns), character sets and values read as texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "core/base/error_code.h"
#include "core/edit/cell_input.h"
#include "files/text/text_losses.h"
#include "tests/files/exchange_test_support.h"
#include "tests/test_random.h"
#include "tests/test_seed.h"

namespace {

// A cell's value as the comparison sees it: "t:" and a text, "n:" and a
// number (a formula's result alike), "e" for an error value, "f:" and the
// text of a formula with no result; "" for no cell and for a value that
// shows nothing.
std::string Held(const CellRecord* cell) {
  if (cell == nullptr) return "";
  if (cell->ErrorCode() != 0) return "e";
  const auto text = [](const char* bytes, size_t length) { return length == 0 ? "" : "t:" + std::string(bytes, length); };
  const auto number = [](double value) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "n:%.17g", value);
    return std::string(digits);
  };
  if (cell->IsText()) return text(cell->Text(), cell->TextLength());
  if (cell->IsNumber()) return number(cell->Number());
  if (cell->HasCachedText()) return text(cell->CachedText(), cell->CachedTextLength());
  if (cell->ResultFlags() & kResultCachedNumber) return number(cell->CachedNumber());
  return "f:" + std::string(cell->FormulaText(), cell->FormulaLength());
}

// Typed into a cell, as a user types it; a formula has its result once
// the workbook is recalculated.
void PutTyped(CWorkBook* book, uint32_t row, uint16_t column, const char* typed) {
  alignas(8) uint8_t record[kCellInputCapacity];
  NumFormatParams format{};
  const uint32_t size = CWorkSheet::ParseCellInput(book, typed, &format, row, column, record, sizeof record);
  ASSERT_NE(size, 0u) << typed;
  ASSERT_TRUE(book->activeWorksheet->cells.InsertCell(AsCellRecord(record), nullptr));
}

// What the file really loses: the worksheet written with the options, read
// back, and each cell compared with the cell at its place. The file's size
// goes to fileBytes when asked.
TextLosses ReadBackLosses(CWorkBook* book, const TextFileOptions& options, long* fileBytes = nullptr) {
  const std::string path = "text_losses_read_back.txt";
  TextLosses found;
  book->textFileOptions = options;
  EXPECT_TRUE(exchange::SaveWith(book, path, [](CWorkBook* b) { return b->SaveText(b->activeWorksheet); }));
  if (fileBytes != nullptr) {
    FILE* file = std::fopen(path.c_str(), "rb");
    *fileBytes = file != nullptr && std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (file != nullptr) std::fclose(file);
  }
  CWorkBook read;
  read.textFileOptions = options;
  EXPECT_TRUE(exchange::LoadWith(&read, path, [](CWorkBook* b) { return b->LoadText(); }));
  read.bufferedFile.Close();
  std::remove(path.c_str());
  if (read.activeWorksheet == nullptr) return found;
  ForEachRecord(book->activeWorksheet->cells, [&](const CellRecord& cell) {
    const std::string held = Held(&cell);
    if (held == Held(read.activeWorksheet->cells.GetCell(cell.Row(), cell.Column()))) return true;
    const bool number = held.compare(0, 2, "n:") == 0;
    uint32_t& count = number ? found.numbers : found.values;
    if (count++ == 0) {
      (number ? found.numberRow : found.valueRow) = cell.Row();
      (number ? found.numberColumn : found.valueColumn) = cell.Column();
    }
    return true;
  });
  return found;
}

std::string Named(const TextLosses& l) {
  std::string text;
  if (l.numbers != 0)
    text += std::to_string(l.numbers) + " numbers from " + char('A' + l.numberColumn) +
            std::to_string(l.numberRow + 1);
  if (l.values != 0)
    text += (text.empty() ? "" : ", ") + std::to_string(l.values) + " values from " + char('A' + l.valueColumn) +
            std::to_string(l.valueRow + 1);
  return text;
}

// A field without a width, a line break without quotes and a cell that
// shows nothing after one: the judgement names the cells the file loses,
// and only those, as the file read back shows.
TEST(TextLosses, NameTheCellsTheFileLoses) {
  TextFileOptions fixed;
  fixed.fixedWidth = 1;
  const uint16_t widths[] = {11, 14, 17, 20, 0, 3};
  std::copy(widths, widths + 6, fixed.widths);
  TextFileOptions unquoted;
  unquoted.quote = '\0';
  const struct {
    const char* name;
    const TextFileOptions& options;
    std::function<void(CWorkBook*)> fill;
    const char* lost;
  } cases[] = {
      // Column E takes the rest of its line: 0.1 and the 0 after it read
      // back as 0.10, the same number; 7 and 8 as 78.
      {"a field without a width", fixed,
       [](CWorkBook* book) {
         exchange::PutNumber(book->activeWorksheet, 2, 0, 5);
         exchange::PutNumber(book->activeWorksheet, 2, 4, 0.1);
         exchange::PutNumber(book->activeWorksheet, 2, 5, 0);
         exchange::PutNumber(book->activeWorksheet, 3, 4, 7);
         exchange::PutNumber(book->activeWorksheet, 3, 5, 8);
       },
       "3 numbers from F3"},
      // The line break ends A1's line: "b" lands in A2, and B1, which
      // shows nothing, reads back as nothing.
      {"a line break without quotes", unquoted,
       [](CWorkBook* book) {
         exchange::PutText(book->activeWorksheet, 0, 0, "a\nb");
         PutTyped(book, 0, 1, "=\"\"");
       },
       "1 values from A1"},
      {"a cell that shows nothing after a line break", unquoted,
       [](CWorkBook* book) {
         exchange::PutText(book->activeWorksheet, 0, 0, "a\r\nb");
         exchange::PutText(book->activeWorksheet, 0, 1, "");
         exchange::PutText(book->activeWorksheet, 1, 1, "c");
       },
       "2 values from A1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto book = exchange::NewBook();
    c.fill(book.get());
    ASSERT_TRUE(book->Recalculate(nullptr));
    EXPECT_EQ(Named(FindTextLosses(*book, *book->activeWorksheet, c.options)), c.lost);
    EXPECT_EQ(Named(ReadBackLosses(book.get(), c.options)), c.lost);
  }
}

TEST(TextLosses, AgreeWithFilesWrittenAndReadBack) {
  const uint32_t seed = TestSeed(94);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  const double numbers[] = {7, -12, 12.5, 0.1234567890123456, 123456789012345678.0, 1e-20, 1.0 / 3, 250000, -0.5};
  // Numbers that may run into each other and read back the same: "0.1"
  // and "0" as "0.10".
  const double runs[] = {0, 0.1, 1, 10};
  // A formula naming a worksheet the file does not have stays a text.
  // "%" takes the cell's own number, so that most values moved by a split
  // or a line break land on other ones.
  const char* texts[] = {"abc%", "%", "-%", "=1+%", "a,b%", "x;y%", "q\"t%", "tab\t%", "ab% ", " lead%",
                         "\x80uro%", "line%\r\nbreak", "'q%'", "#N/A%", "=Jan!A%"};
  const char separators[] = {',', ';', '\t', '|', 'a'};
  const char quotes[] = {'"', '\'', '\0'};
  int lossy = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto book = exchange::NewBook();
    CWorkSheet* sheet = book->activeWorksheet;
    TextFileOptions options;
    options.fixedWidth = rng.OneIn(3) ? 1 : 0;
    for (uint16_t column = 0; column < 5; ++column)
      options.widths[column] = uint16_t(rng.OneIn(5) ? 0 : 1 + rng.Below(14));
    options.separator = separators[rng.Below(5)];
    options.quote = quotes[rng.Below(3)];
    options.charset = uint8_t(1 + rng.Below(3));
    options.recognizeValues = rng.OneIn(5) ? 0 : 1;
    for (uint32_t row = 0; row < 4; ++row)
      for (uint16_t column = 0; column < 5; ++column) {
        const uint32_t own = 10 + row * 5 + column;
        switch (rng.Below(7)) {
          case 0: break;
          case 1: exchange::PutNumber(sheet, row, column, numbers[rng.Below(9)] + 1000.0 * own); break;
          case 2: exchange::PutNumber(sheet, row, column, 0, kErrorDivZero); break;
          case 3: exchange::PutNumber(sheet, row, column, runs[rng.Below(4)]); break;
          // Cells that show nothing.
          case 4:
            if (rng.OneIn(2))
              exchange::PutText(sheet, row, column, "");
            else
              PutTyped(book.get(), row, column, "=\"\"");
            break;
          default: {
            std::string text = texts[rng.Below(15)];
            text.replace(text.find('%'), 1, std::to_string(own));
            exchange::PutText(sheet, row, column, text);
            break;
          }
        }
      }
    ASSERT_TRUE(book->Recalculate(nullptr));
    const TextLosses judged = FindTextLosses(*book, *sheet, options);
    const TextLosses found = ReadBackLosses(book.get(), options);
    if (judged.numbers != found.numbers || judged.values != found.values) {
      std::fprintf(stderr, "fixed %d sep %d quote %d charset %d recog %d widths %d %d %d %d %d\n", options.fixedWidth,
                   options.separator, options.quote, options.charset, options.recognizeValues, options.widths[0],
                   options.widths[1], options.widths[2], options.widths[3], options.widths[4]);
      ForEachRecord(sheet->cells, [&](const CellRecord& cell) {
        std::fprintf(stderr, "%u,%u [%s]\n", cell.Row(), cell.Column(), Held(&cell).c_str());
        return true;
      });
    }
    EXPECT_EQ(judged.numbers, found.numbers);
    EXPECT_EQ(judged.values, found.values);
    if (found.numbers != 0) {
      EXPECT_EQ(judged.numberRow, found.numberRow);
      EXPECT_EQ(judged.numberColumn, found.numberColumn);
    }
    if (found.values != 0) {
      EXPECT_EQ(judged.valueRow, found.valueRow);
      EXPECT_EQ(judged.valueColumn, found.valueColumn);
    }
    lossy += found.numbers + found.values != 0 ? 1 : 0;
    if (HasFailure()) break;
  }
  EXPECT_GT(lossy, 50);
}

// The question splits what it writes a stretch of 64 KiB at a time. A
// worksheet whose file runs to several stretches, with quoted fields that
// hold separators and quotes wherever a stretch ends: the cells lost far
// past the first stretch are named, and the judgement agrees with the file
// read back with separators, without quotes and in fixed widths.
TEST(TextLosses, NameWhatIsLostPastTheFirstStretchOfTheFile) {
  constexpr uint32_t kRows = 3000;
  constexpr long kStretch = 64 * 1024;
  const std::string longText = [] {
    std::string text;
    while (text.size() < 900) text += "a long field, with \"quotes\"; and separators ";
    return text;
  }();
  auto book = exchange::NewBook();
  CWorkSheet* sheet = book->activeWorksheet;
  for (uint32_t row = 0; row < kRows; ++row) {
    exchange::PutText(sheet, row, 0, "row " + std::to_string(row) + ", \"quoted\"");
    exchange::PutNumber(sheet, row, 1, row * 0.25);
    // In fixed widths C has no width: its field takes the rest of the
    // line, D's number with it, even where a stretch ends after C.
    if (row % 7 == 3) {
      exchange::PutText(sheet, row, 2, longText + std::to_string(row));
      exchange::PutNumber(sheet, row, 3, row);
    }
  }
  // A text that reads back as a number, a number shown with fewer digits
  // than it holds, and in the last row a line break, which ends the row in
  // the file (read within quotes, it is a space).
  exchange::PutText(sheet, 2400, 3, "007");
  exchange::PutNumber(sheet, 2800, 3, 1.0 / 3);
  exchange::PutText(sheet, kRows - 1, 4, "x\ny");
  ASSERT_TRUE(book->Recalculate(nullptr));

  TextFileOptions quoted;
  TextFileOptions unquoted;
  unquoted.quote = '\0';
  TextFileOptions fixed;
  fixed.fixedWidth = 1;
  const uint16_t widths[] = {12, 6, 0, 8};
  std::copy(widths, widths + 4, fixed.widths);
  const struct {
    const char* name;
    const TextFileOptions& options;
    const char* lost;  // null: as the file read back shows
  } cases[] = {
      {"separators and quotes", quoted, "1 numbers from D2801, 2 values from D2401"},
      {"no quotes", unquoted, nullptr},
      {"fixed widths", fixed, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLosses judged = FindTextLosses(*book, *sheet, c.options);
    long fileBytes = 0;
    const TextLosses found = ReadBackLosses(book.get(), c.options, &fileBytes);
    EXPECT_GT(fileBytes, 4 * kStretch);
    EXPECT_EQ(Named(judged), Named(found));
    if (c.lost != nullptr) {
      EXPECT_EQ(Named(judged), c.lost);
    }
  }
}

}  // namespace
