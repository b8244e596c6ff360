/*
 * Puts test overrides in front of the system services: a clock and an OEM code page, each used
 * when set and otherwise falling through to the build's own function. Also holds the case loops
 * and the date check that both builds share.
 */
#include "platform/os_services.h"
#include "platform/os_services_system.h"

namespace {
OsClock testClock = nullptr;
uint16_t testOemCodePage = 0;
}  // namespace

void OsSetClockForTesting(OsClock clock) { testClock = clock; }

void OsSetOemCodePageForTesting(uint16_t codePage) { testOemCodePage = codePage; }

// A code page of 0 means no override, so 0 itself can never be forced.
uint16_t OsOemCodePage() { return testOemCodePage ? testOemCodePage : OsSystemOemCodePage(); }

void OsGetLocalTime(OsLocalTime* out) {
  if (testClock)
    testClock(out);
  else
    OsSystemLocalTime(out);
}

// Stops at length or at the first NUL, whichever comes first, so counted and NUL-terminated texts
// both work.
void OsUpperText(char* text, size_t length) {
  for (size_t i = 0; i < length && text[i]; ++i)
    text[i] = static_cast<char>(OsCharUpper(static_cast<uint8_t>(text[i])));
}

void OsLowerText(char* text, size_t length) {
  for (size_t i = 0; i < length && text[i]; ++i)
    text[i] = static_cast<char>(OsCharLower(static_cast<uint8_t>(text[i])));
}

bool OsIsValidSystemDate(int year, int month, int day) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The day is checked against the month's length, with February gaining one day in leap years.
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}
