// Every reader when the heap runs dry at any point of a load: the load
// either reads the file as it does with room to spare or fails with error 8
// ("Out of memory ...", or the XML reader's own code for it), never ends the
// program, and a refused native file leaves nothing of itself in the
// workbook.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/workbook/workbook.h"
#include "files/dispatch/native_kind.h"
#include "files/errors/file_errors.h"
#include "files/native_xml/native_xml.h"
#include "tests/core/fake_text_measurer.h"
#include "tests/files/exchange_test_support.h"
#include "tests/files/fuzz/same_cells.h"
#include "tests/files/old_binary/old_file_writer.h"
#include "tests/files/sample_workbook.h"
#include "tests/heap_refusal.h"

namespace {

// Allocations granted before the heap runs dry, at most, in one sweep; every
// file below loads within far fewer.
constexpr int kMostGranted = 3000;

constexpr uint8_t kDBaseIV = kFormatXBaseFirst + 1;

struct ReaderCase {
  const char* what;
  const char* path;
  bool native;  // a refused load leaves no item
  bool xml;     // the XML reader's own memory code may stand for error 8
  std::function<bool(CWorkBook*)> load;
};

// A small workbook of numbers, texts and a formula in one worksheet, for
// the exchange formats.
std::unique_ptr<CWorkBook> ExchangeBook() {
  auto book = exchange::NewBook();
  CWorkSheet* sheet = book->activeWorksheet;
  exchange::PutText(sheet, 0, 0, "name");
  exchange::PutText(sheet, 0, 1, "value");
  for (uint32_t row = 1; row < 40; ++row) {
    exchange::PutText(sheet, row, 0, "item " + std::to_string(row));
    exchange::PutNumber(sheet, row, 1, row * 1.5);
  }
  return book;
}

class MemoryRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sample = sample::MakeSampleWorkbook(sample::TestSeed(), 2, 80);
    ASSERT_TRUE(exchange::SaveWith(sample.get(), "files_refusal.tlv", [](CWorkBook* b) { return b->SaveBinary(); }));
    ASSERT_TRUE(exchange::SaveWith(sample.get(), "files_refusal.xml", [this](CWorkBook* b) {
      return SaveXml(b, &measurer.Measurer());
    }));
    auto book = ExchangeBook();
    ASSERT_TRUE(exchange::SaveWith(book.get(), "files_refusal_excel.xml",
                                   [this](CWorkBook* b) { return b->SaveExcelXml(&measurer.Measurer()); }));
    ASSERT_TRUE(exchange::SaveWith(book.get(), "files_refusal.txt", [](CWorkBook* b) {
      return b->SaveText(b->activeWorksheet);
    }));
    book->xbaseTable.dialect = kDBaseIV;  // dBase IV
    ASSERT_TRUE(book->BuildXBaseFields(book->activeWorksheet, &book->xbaseTable));
    ASSERT_TRUE(exchange::SaveWith(book.get(), "files_refusal.dbf", [](CWorkBook* b) {
      return b->SaveXBase(b->activeWorksheet);
    }));
    oldfile::File old;
    old.lists = {{7, "Colours", "red\r\nblue"}};
    old.sheets[0].objects = oldfile::ObjectsWith({oldfile::TextObject("Note", 1), oldfile::ChartObject(1, 2)});
    ASSERT_TRUE(filetest::WriteAll("files_refusal_old.tlv", old.Encoded()));
  }

  FakeTextMeasurer measurer;
};

TEST_F(MemoryRefusal, EveryReaderLoadsWholeOrFailsWithOutOfMemory) {
  const TextMeasurer* screen = &measurer.Measurer();
  const ReaderCase kCases[] = {
      {"native binary", "files_refusal.tlv", true, false, [](CWorkBook* b) { return b->LoadNative(nullptr); }},
      {"native XML", "files_refusal.xml", true, true, [](CWorkBook* b) { return b->LoadNative(nullptr); }},
      {"older binary", "files_refusal_old.tlv", true, false, [](CWorkBook* b) { return b->LoadNative(nullptr); }},
      {"Excel XML", "files_refusal_excel.xml", false, true, [screen](CWorkBook* b) { return b->LoadExcelXml(screen); }},
      {"text", "files_refusal.txt", false, false, [](CWorkBook* b) { return b->LoadText(); }},
      {"xBase", "files_refusal.dbf", false, false,
       [](CWorkBook* b) {
         b->xbaseTable.dialect = kDBaseIV;
         return b->LoadXBase();
       }},
  };
  for (const ReaderCase& c : kCases) {
    auto reference = std::make_unique<CWorkBook>();
    ASSERT_TRUE(exchange::LoadWith(reference.get(), c.path, c.load)) << c.what;
    // A document holds its file against others while it is open.
    reference->bufferedFile.Close();
    const std::string expected = fuzzing::BookCells(reference.get());
    int failures = 0;
    bool whole = false;
    for (int granted = 0; granted <= kMostGranted && !whole; ++granted) {
      auto book = std::make_unique<CWorkBook>();
      ASSERT_TRUE(book->bufferedFile.Open(c.path, "r+b")) << c.what;
      bool loaded = false;
      int refused = 0;
      {
        HeapRefusal refusal(granted);
        loaded = c.load(book.get());
        refused = HeapRefusal::Refused();
      }
      book->bufferedFile.Close();
      if (loaded) {
        EXPECT_EQ(fuzzing::BookCells(book.get()), expected) << c.what << " granting " << granted;
        whole = refused == 0;
        continue;
      }
      ++failures;
      if (!c.xml || book->error != kFileXmlOutOfMemory) {
        EXPECT_EQ(book->error, kFileOutOfMemory) << c.what << " granting " << granted;
      }
      if (c.native) {
        EXPECT_EQ(book->firstItem, nullptr) << c.what << " granting " << granted;
      }
      ASSERT_GT(refused, 0) << c.what << " failed with the heap to spare";
    }
    EXPECT_TRUE(whole) << c.what;
    EXPECT_GT(failures, 0) << c.what;
  }
}

}  // namespace
