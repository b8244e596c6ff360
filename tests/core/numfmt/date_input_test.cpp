/*
 * Checks that dates and times containing day and month names are read the same way whether the
 * names come from the built-in tables or are fetched from the system's English (United States)
 * locale. SameNames first confirms that the two sources give the same words. The test then builds
 * random texts from patterns, some with a spoilt piece. Each text is read twice through
 * ParseValueWithHint, with the same cell category and options but different regional settings.
 * Every output of the two readings must match: success, category, options, elapsed flag and each
 * date and time field.
 */
#include "core/numfmt/date_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/numfmt/regional_settings.h"

#include "tests/core/generic_locale_test.h"
#include "tests/test_seed.h"

namespace {

using DateInput = GenericLocaleTest;

// What one reading yields: whether it succeeded, and the category, options and value the parse
// leaves behind.
struct Reading {
  bool read;
  uint8_t category;
  NumFormatOptions options;
  DateTime value;
  bool elapsed;
};

Reading Read(const std::string& text, uint8_t cellCategory, const DateTimeFormatOptions& cellOptions,
             const RegionalSettings& settings) {
  Reading r;
  std::memset(&r, 0, sizeof r);
  r.category = cellCategory;
  r.options.dateTime = cellOptions;
  // The category and options go in as the cell's own and may be changed by the parse, so both
  // readings must start from the same values.
  r.read = ParseValueWithHint(text.c_str(), &r.value, &r.category, &r.options, settings, &r.elapsed);
  return r;
}

// True only when every name the date reader can match is identical for both regions: short and
// full day and month names, and the genitive month names for day 1 of each month of 2011. Each
// getter is asked for indices 0 to 11.
bool SameNames(uint8_t a, uint8_t b) {
  using Getter = size_t (*)(int, uint8_t, char*, size_t);
  const Getter getters[] = {GetLocaleAbbrevDayName, GetLocaleDayName, GetLocaleAbbrevMonthName, GetLocaleMonthName};
  for (Getter getter : getters)
    for (int i = 0; i < 12; ++i) {
      char first[kLocaleNameCapacity], second[kLocaleNameCapacity];
      getter(i, a, first, sizeof first);
      getter(i, b, second, sizeof second);
      if (std::strcmp(first, second) != 0) return false;
    }
  for (int month = 1; month <= 12; ++month) {
    char first[kLocaleNameCapacity], second[kLocaleNameCapacity];
    GetLocaleGenitiveMonthName(2011, month, 1, a, first, sizeof first);
    GetLocaleGenitiveMonthName(2011, month, 1, b, second, sizeof second);
    if (std::strcmp(first, second) != 0) return false;
  }
  return true;
}

// The region of English (United States), whose names the system gives in
// the words of the built-in ones on every system.
uint8_t EnglishRegion() {
  // Regions up to kRegionUserDefault are skipped. kRegionGeneric signals that none was found,
  // which the test rejects before comparing anything.
  for (int region = kRegionUserDefault + 1; region < kRegionCount; ++region)
    if (RegionLocaleId(uint8_t(region)) == kOsEnglishUnitedStates) return uint8_t(region);
  return kRegionGeneric;
}

// The built-in names are kept once read; a region whose system names are the
// same words, read afresh each time, must read every text alike.
TEST_F(DateInput, KeptBuiltInNamesReadAsNamesFetchedEachTime) {
  const uint8_t english = EnglishRegion();
  ASSERT_NE(english, kRegionGeneric);
  ASSERT_TRUE(SameNames(kRegionGeneric, english));
  // The seed goes into the failure messages so that a failing text can be rebuilt.
  const uint32_t seed = TestSeed(20261208);
  std::mt19937 random(seed);
  // Forms of dates and times with names, some of them spoilt.
  static const char* const kMonths[] = {"May", "may", "MAY", "Jan", "January", "Sept", "September", "Dec", "Ma"};
  static const char* const kDays[] = {"Wed", "Wednesday", "sun", "Thu", "Sunday", "We"};
  static const char* const kNumbers[] = {"1", "16", "2009", "09", "31", "12", "0", "13"};
  static const char* const kOthers[] = {"/", "-", ":", ", ", " ", ",", "AM", "PM", ".5", "x"};
  // In each pattern, M stands for a month, W for a day, D, N and Y for a number, and A for AM or
  // PM; any other character is kept as it is. For example, "N:N A" may become "16:09 PM".
  static const char* const kForms[] = {"M D, Y", "W, M D, Y", "N/N/Y", "M-N", "N-M-Y", "N:N A", "N:N:N", "D M, Y",
                                       "Y, M D", "W, N M, Y", "M N", "N M"};
  RegionalSettings generic = kGenericRegionalSettings;
  RegionalSettings system = kGenericRegionalSettings;
  system.localeChoice = english;
  int read = 0;
  const auto pick = [&random](const char* const* list, size_t count) { return std::string(list[random() % count]); };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (const char* c = kForms[random() % (sizeof kForms / sizeof kForms[0])]; *c; ++c) {
      std::string piece(1, *c);
      switch (*c) {
        case 'M': piece = pick(kMonths, sizeof kMonths / sizeof kMonths[0]); break;
        case 'W': piece = pick(kDays, sizeof kDays / sizeof kDays[0]); break;
        case 'D': case 'N': case 'Y': piece = pick(kNumbers, sizeof kNumbers / sizeof kNumbers[0]); break;
        case 'A': piece = random() % 2 ? "AM" : "PM"; break;
        default: break;
      }
      // About one piece in twelve is replaced by a random separator or stray text, which spoils
      // the pattern, so rejections are compared as well as readings.
      if (random() % 12 == 0) piece = pick(kOthers, sizeof kOthers / sizeof kOthers[0]);
      text += piece;
    }
    DateTimeFormatOptions cell{};
    // Half the time the cell has the default category, and otherwise it has one of the three
    // categories starting at kNumFormatDate.
    const uint8_t category = random() % 2 ? uint8_t(kNumFormatDefault) : uint8_t(kNumFormatDate + random() % 3);
    cell.dateStyle = uint8_t(random() % 11);
    cell.timeStyle = uint8_t(random() % 11);
    cell.useLocaleOrder = uint8_t(random() % 2);
    const Reading kept = Read(text, category, cell, generic);
    // This reading differs from the previous one only in localeChoice, which makes names be
    // fetched from the system rather than taken from the kept built-in ones.
    const Reading fetched = Read(text, category, cell, system);
    ASSERT_EQ(kept.read, fetched.read) << '"' << text << "\" seed " << seed;
    read += kept.read;
    ASSERT_EQ(kept.category, fetched.category) << '"' << text << "\" seed " << seed;
    ASSERT_EQ(std::memcmp(&kept.options, &fetched.options, sizeof kept.options), 0) << text;
    ASSERT_EQ(kept.elapsed, fetched.elapsed) << text;
    const DateTime& a = kept.value;
    const DateTime& b = fetched.value;
    ASSERT_TRUE(a.hasDate == b.hasDate && a.hasTime == b.hasTime && a.year == b.year && a.month == b.month &&
                a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
                a.millisecond == b.millisecond)
        << '"' << text << "\" seed " << seed;
  }
  // Requires that more than 500 of the 20000 texts actually read, so that the comparisons are not
  // mostly between two refusals.
  EXPECT_GT(read, 500);
}

}  // namespace
