// The names of a table's fields made unique: only a name an earlier field
// bears changes, to one no field bears, within the header's ten characters.

#include "core/model/xbase_field_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies each name to the start of its own descriptor slot, renames through
// MakeXBaseFieldNamesUnique, and reads each slot back as a C string. Reading back relies on a zero
// byte following each name within its slot.
std::vector<std::string> MadeUnique(const std::vector<std::string>& names, uint32_t* renamed) {
  XBaseTable table;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void.
  EXPECT_TRUE(table.AllocFields());
  for (size_t i = 0; i < names.size(); ++i)
    std::memcpy(table.fieldDescriptors + i * kXBaseFieldSize, names[i].data(), names[i].size());
  *renamed = MakeXBaseFieldNamesUnique(table.fieldDescriptors, uint32_t(names.size()));
  std::vector<std::string> made;
  for (size_t i = 0; i < names.size(); ++i)
    made.emplace_back(reinterpret_cast<const char*>(table.fieldDescriptors + i * kXBaseFieldSize));
  return made;
}

// In the eleven-field case, a suffix must fit within ten characters. "_2" keeps 8 characters of
// the name ("ABCDEFGH_2"), while "_10" keeps only 7 ("ABCDEFG_10"). A name a later field bears is
// also skipped: the second "A" becomes "A_3" because the third field is "A_2".
TEST(XBaseFieldName, OnlyNamesAnEarlierFieldBearsChange) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> made;
  } cases[] = {
      {{"A", "B", "C"}, {"A", "B", "C"}},
      {{"_", "_", "_"}, {"_", "__2", "__3"}},
      {{"LongFieldN", "LongFieldN"}, {"LongFieldN", "LongFiel_2"}},
      // Without regard to case, as xBase programs look names up.
      {{"Name", "NAME", "name"}, {"Name", "NAME_2", "name_3"}},
      // A name a later field bears is not given away.
      {{"A", "A", "A_2"}, {"A", "A_3", "A_2"}},
      {{"field_2", "field_2"}, {"field_2", "field_2_2"}},
      {{"ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ",
        "ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ"},
       {"ABCDEFGHIJ", "ABCDEFGH_2", "ABCDEFGH_3", "ABCDEFGH_4", "ABCDEFGH_5", "ABCDEFGH_6", "ABCDEFGH_7",
        "ABCDEFGH_8", "ABCDEFGH_9", "ABCDEFG_10", "ABCDEFG_11"}},
  };
  for (const auto& c : cases) {
    uint32_t renamed = 0;
    const std::vector<std::string> made = MadeUnique(c.names, &renamed);
    EXPECT_EQ(made, c.made);
    uint32_t changed = 0;
    for (size_t i = 0; i < made.size(); ++i) {
      changed += made[i] != c.names[i] ? 1 : 0;
      if (made[i] != c.names[i]) {
        // Every renamed field must be recognised as made unique from the name it had.
        EXPECT_TRUE(XBaseFieldNameMadeUniqueFrom(reinterpret_cast<const uint8_t*>(made[i].c_str()),
                                                 reinterpret_cast<const uint8_t*>(c.names[i].c_str())))
            << made[i];
      }
    }
    // The returned count must equal the number of fields whose name changed, with unchanged names
    // not counted.
    EXPECT_EQ(renamed, changed);
  }
}

// The most fields a header can describe (2046), all of one name of ten
// characters, each get a name of their own.
TEST(XBaseFieldName, EveryFieldOfAFullTableGetsANameOfItsOwn) {
  // The header length must fit in 16 bits, counting the fixed header, every descriptor and one
  // more byte.
  constexpr uint32_t kFields = (0xFFFF - kXBaseHeaderSize - 1) / kXBaseFieldSize;
  XBaseTable table;
  ASSERT_TRUE(table.AllocFields());
  for (uint32_t i = 0; i < kFields; ++i) std::memcpy(table.fieldDescriptors + i * kXBaseFieldSize, "XXXXXXXXXX", 10);
  // All fields except the first are renamed.
  EXPECT_EQ(MakeXBaseFieldNamesUnique(table.fieldDescriptors, kFields), kFields - 1);
  const uint32_t headerLength = kXBaseHeaderSize + kFields * kXBaseFieldSize + 1;
  // The header length is written low byte first, and XBaseFieldCount is then checked to give
  // kFields back from it.
  table.header[kXBaseHeaderLength] = uint8_t(headerLength & 0xFF);
  table.header[kXBaseHeaderLength + 1] = uint8_t(headerLength >> 8);
  ASSERT_EQ(XBaseFieldCount(table), kFields);
  uint32_t earlier = 0;
  EXPECT_EQ(FirstDuplicateXBaseFieldName(table, &earlier), kFields);
  EXPECT_EQ(FirstIllegalXBaseFieldName(table), kFields);
  // The last field, at index 2045, takes suffix "_2046". Its name is cut to five characters so
  // that the result fits in ten.
  EXPECT_STREQ(reinterpret_cast<const char*>(XBaseFieldAt(table, kFields - 1)), "XXXXX_2046");
  // In lowercase, field 2000 duplicates field 0 when case is ignored, so it becomes the first
  // duplicate and field 0 its earlier match.
  std::memcpy(XBaseFieldAt(table, 2000), "xxxxxxxxxx", 10);
  EXPECT_EQ(FirstDuplicateXBaseFieldName(table, &earlier), 2000u);
  EXPECT_EQ(earlier, 0u);
  // Field kFields-1 bears the name, ignoring case. Leaving that field out of the search (third
  // argument kFields-1) finds nothing, reported as kFields. Leaving out field 0 instead finds
  // field kFields-1.
  EXPECT_EQ(XBaseFieldNamedAs(table, reinterpret_cast<const uint8_t*>("xxxxx_2046"), kFields - 1), kFields);
  EXPECT_EQ(XBaseFieldNamedAs(table, reinterpret_cast<const uint8_t*>("xxxxx_2046"), 0), kFields - 1);
}

// A name counts as made unique only with a suffix of "_" and a number of at least 2 with no
// leading zero, on the base cut just enough to fit. "Long_2" is cut too far, and a name identical
// to its base does not count.
TEST(XBaseFieldName, NamesMadeUniqueAreToldFromOthers) {
  const struct {
    const char* name;
    const char* base;
    bool made;
  } cases[] = {
      {"A_2", "A", true},          {"A_1", "A", false},         {"A_02", "A", false},
      {"A_", "A", false},          {"B_2", "A", false},         {"LongFiel_2", "LongFieldN", true},
      {"Long_2", "LongFieldN", false}, {"__3", "_", true},      {"A_2", "A_2", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(XBaseFieldNameMadeUniqueFrom(reinterpret_cast<const uint8_t*>(c.name),
                                           reinterpret_cast<const uint8_t*>(c.base)),
              c.made)
        << c.name << " of " << c.base;
}

}  // namespace
