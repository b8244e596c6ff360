// The field names of xBase tables: whatever text the first row holds, a
// table derived from it is written with names its header can hold and
// reads back, in every dialect and character set; a description whose names
// the header cannot hold is refused before anything is written.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "files/errors/file_errors.h"
#include "files/xbase/xbase_losses.h"
#include "tests/files/exchange_test_support.h"

namespace {

using exchange::PutText;

constexpr uint8_t kDialects[] = {kXBaseDBaseIII, kXBaseDBaseIV, kXBaseFoxPro, kXBaseClipper};
constexpr uint8_t kCodePages[] = {kXBaseCodePageAnsi, kXBaseCodePageOem};

// The three first-row texts of each byte: the byte first, the byte last,
// and the byte twelve times over.
std::string FirstRowText(uint32_t byte, uint32_t form) {
  const char c = char(byte);
  switch (form) {
    case 0: return std::string(1, c) + "A";
    case 1: return std::string("A") + c;
    default: return std::string(12, c);
  }
}

bool IsControl(char c) { return uint8_t(c) < 0x20 || uint8_t(c) == 0x7F; }

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Every byte a text can hold, in three places of a first-row text, as the
// fields of one table: saved with the fields Save As derives and read back
// with Open, in every dialect and both character sets. The table reads
// back; each name is the text where a name can hold it, and otherwise has
// the text's first ten characters with "_" for each control character;
// the question names exactly the texts that came back otherwise.
TEST(XBaseFieldNames, EveryFirstRowTextMakesATableThatReadsBack) {
  const std::string path = "xbase_field_names.dbf";
  for (uint8_t dialect : kDialects) {
    for (uint8_t codePage : kCodePages) {
      SCOPED_TRACE("dialect " + std::to_string(dialect) + " code page " + std::to_string(codePage));
      auto book = exchange::NewBook();
      CWorkSheet* sheet = book->activeWorksheet;
      for (uint32_t byte = 0; byte < 256; ++byte)
        for (uint32_t form = 0; form < 3; ++form) PutText(sheet, 0, uint16_t(byte * 3 + form), FirstRowText(byte, form));
      PutText(sheet, 1, 0, "record");
      XBaseTable description;
      description.dialect = dialect;
      ASSERT_TRUE(book->BuildXBaseFields(sheet, &description));
      description.codePage = codePage;
      const XBaseLosses judged = FindXBaseLosses(*book, *sheet, description);
      EXPECT_FALSE(judged.illegalName);
      ASSERT_TRUE(description.CopyTo(&book->xbaseTable));
      ASSERT_TRUE(exchange::SaveWith(book.get(), path, [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); }))
          << int(book->error);

      CWorkBook read;
      read.xbaseTable.dialect = dialect;
      read.xbaseTable.codePage = codePage;
      ASSERT_TRUE(exchange::LoadWith(&read, path, [](CWorkBook* b) { return b->LoadXBase(); })) << int(read.error);
      read.bufferedFile.Close();
      EXPECT_EQ(exchange::Describe(read.activeWorksheet, 0, 0), "t:_A");
      EXPECT_EQ(exchange::Describe(read.activeWorksheet, 1, 0), "t:record");
      uint32_t changed = 0;
      uint32_t apart = 0;
      std::set<std::string> names;  // without regard to case
      for (uint32_t byte = 0; byte < 256; ++byte) {
        for (uint32_t form = 0; form < 3; ++form) {
          const uint16_t column = uint16_t(byte * 3 + form);
          const std::string text = FirstRowText(byte, form);
          std::string name = text.substr(0, 10);
          for (char& c : name)
            if (IsControl(c)) c = '_';
          const std::string shown = exchange::Describe(read.activeWorksheet, 0, column);
          ASSERT_EQ(shown.rfind("t:", 0), 0u) << "byte " << byte;
          const std::string given = shown.substr(2);
          // The first text of a name keeps it; a later one's field is
          // named apart with a number after it.
          if (names.count(UpperAscii(name)) == 0) {
            EXPECT_EQ(given, name) << "byte " << byte;
          } else {
            const size_t mark = given.rfind('_');
            ASSERT_NE(mark, std::string::npos) << given;
            EXPECT_LE(given.size(), 10u);
            EXPECT_EQ(given.substr(0, mark), name.substr(0, mark)) << given;
            EXPECT_GE(std::stoi(given.substr(mark + 1)), 2) << given;
            if (apart++ == 0) {
              EXPECT_EQ(judged.clashingColumn, column);
              EXPECT_EQ(std::string(judged.clashingName), given);
            }
          }
          EXPECT_TRUE(names.insert(UpperAscii(given)).second) << given;
          if (given != text && given == name && changed++ == 0) {
            EXPECT_EQ(judged.renamedColumn, column);
            EXPECT_EQ(std::string(judged.renamedName), name);
          }
        }
      }
      // A letter's two texts of one form after another ("AA", "AA") share
      // a name, and so do texts that differ in case or in their control
      // characters alone.
      EXPECT_GT(apart, 100u);
      EXPECT_EQ(judged.renamed, changed);
      EXPECT_EQ(judged.clashing, apart);
      EXPECT_FALSE(judged.firstRow);
    }
  }
  std::remove(path.c_str());
}

// Names a description may be given (by the field dialog, by automation,
// from a table another program wrote) that the header cannot hold: the
// save is refused before a byte is written, in every dialect; a name of
// ten characters of any other kind is written.
TEST(XBaseFieldNames, ADescriptionWithANameTheHeaderCannotHoldIsRefused) {
  const std::string path = "xbase_field_names_refused.dbf";
  const struct {
    const char* name;
    size_t length;
    bool legal;
  } names[] = {
      {"", 0, false},           {"\rA", 2, false},       {"A\x01", 2, false},      {"A\x7F", 2, false},
      {"ABCDEFGHIJK", 11, false}, {"AB\0CD", 5, true},   {"ABCDEFGHIJ", 10, true}, {"\xFF \x80", 3, true},
  };
  for (uint8_t dialect : kDialects) {
    for (const auto& n : names) {
      SCOPED_TRACE("dialect " + std::to_string(dialect) + " name " + std::string(n.name, n.length));
      auto book = exchange::NewBook();
      PutText(book->activeWorksheet, 0, 0, "A");
      PutText(book->activeWorksheet, 1, 0, "x");
      XBaseTable& table = book->xbaseTable;
      table.dialect = dialect;
      ASSERT_TRUE(book->BuildXBaseFields(book->activeWorksheet, &table));
      std::memset(XBaseFieldAt(table, 0), 0, kXBaseFieldNameSize);
      std::memcpy(XBaseFieldAt(table, 0), n.name, n.length);
      const XBaseLosses judged = FindXBaseLosses(*book, *book->activeWorksheet, table);
      EXPECT_EQ(judged.illegalName, !n.legal);
      const bool saved =
          exchange::SaveWith(book.get(), path, [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); });
      EXPECT_EQ(saved, n.legal);
      if (n.legal) {
        CWorkBook read;
        read.xbaseTable.dialect = dialect;
        EXPECT_TRUE(exchange::LoadWith(&read, path, [](CWorkBook* b) { return b->LoadXBase(); }));
        read.bufferedFile.Close();
        continue;
      }
      EXPECT_EQ(book->error, kFileBadFieldName);
      std::FILE* file = std::fopen(path.c_str(), "rb");
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(std::fgetc(file), EOF);
      std::fclose(file);
    }
  }
  std::remove(path.c_str());
}

// A table another program wrote with two fields of one name (in other
// cases) loads whole, each field's values in its own column under its own
// name; saving it so is refused before a byte is written, and once the
// second field is named otherwise the table is written.
TEST(XBaseFieldNames, ATableWithTwoFieldsOfOneNameLoadsWholeAndIsNotWrittenSo) {
  const std::string path = "xbase_field_names_same.dbf";
  const std::string saved = "xbase_field_names_same_saved.dbf";
  for (uint8_t dialect : kDialects) {
    SCOPED_TRACE("dialect " + std::to_string(dialect));
    auto book = exchange::NewBook();
    CWorkSheet* sheet = book->activeWorksheet;
    PutText(sheet, 0, 0, "Name");
    PutText(sheet, 0, 1, "Other");
    PutText(sheet, 1, 0, "Ann");
    PutText(sheet, 1, 1, "Bob");
    XBaseTable& table = book->xbaseTable;
    table.dialect = dialect;
    ASSERT_TRUE(book->BuildXBaseFields(sheet, &table));
    ASSERT_TRUE(exchange::SaveWith(book.get(), path, [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); }));
    // The second descriptor's name made "NAME" in the file.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, long(kXBaseHeaderSize + kXBaseFieldSize), SEEK_SET);
    std::fwrite("NAME\0\0", 1, 6, file);
    std::fclose(file);

    CWorkBook read;
    read.xbaseTable.dialect = dialect;
    ASSERT_TRUE(exchange::LoadWith(&read, path, [](CWorkBook* b) { return b->LoadXBase(); })) << int(read.error);
    read.bufferedFile.Close();
    EXPECT_EQ(exchange::Describe(read.activeWorksheet, 0, 0), "t:Name");
    EXPECT_EQ(exchange::Describe(read.activeWorksheet, 0, 1), "t:NAME");
    EXPECT_EQ(exchange::Describe(read.activeWorksheet, 1, 0), "t:Ann");
    EXPECT_EQ(exchange::Describe(read.activeWorksheet, 1, 1), "t:Bob");
    const XBaseLosses judged = FindXBaseLosses(read, *read.activeWorksheet, read.xbaseTable);
    EXPECT_TRUE(judged.duplicateName);
    EXPECT_EQ(judged.duplicateField, 1u);
    EXPECT_EQ(judged.duplicateOf, 0u);
    EXPECT_FALSE(judged.firstRow);

    EXPECT_FALSE(exchange::SaveWith(&read, saved, [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); }));
    EXPECT_EQ(read.error, kFileDuplicateFieldName);
    file = std::fopen(saved.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
    std::memcpy(XBaseFieldAt(read.xbaseTable, 1), "NAME2", 5);
    read.error = 0;
    EXPECT_TRUE(exchange::SaveWith(&read, saved, [](CWorkBook* b) { return b->SaveXBase(b->activeWorksheet); }));
  }
  std::remove(path.c_str());
  std::remove(saved.c_str());
}

}  // namespace
