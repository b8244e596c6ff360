/*
 * Checks how GetErrorText turns numeric codes into messages. Codes without a text of their own
 * give "No error", including negatives and codes past 255. Among 1 to 110, only some codes have
 * texts, and a sample of those texts is compared word for word.
 */
#include "services/messages/error_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ErrorText, CodesWithoutATextSayNoError) {
  // Both ends of the checked span appear here, along with zero, -1 and 256 just outside the byte
  // range.
  for (int code : {0, 43, 109, 111, 200, 255, -1, 256})
    EXPECT_STREQ(GetErrorText(code), "No error") << code;
}

TEST(ErrorText, EveryReportedCodeHasItsOwnText) {
  for (int code = 1; code <= 110; ++code) {
    // For example, 43 gives false, 73 gives true, 74 through 109 give false, and 110 gives true.
    const bool hasText = code != 43 && (code <= 73 || code == 110);
    EXPECT_EQ(std::strcmp(GetErrorText(code), "No error") != 0, hasText) << code;
  }
}

TEST(ErrorText, TextsOfTheFileAndApplicationCodes) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {1, "Out of memory while loading an image"},
      {8, "Out of memory while creating/editing worksheet data"},
      {20, "No printer selected."},
      {23, "Not enough empty columns to the right of the last non-empty column"},
      {24, "Not enough empty rows below the last row non-empty row"},
      {56, "Out of memory while loading an xml document"},
      {61, "Only the UTF-8 encoding is supported"},
      {62, "Too many database fields - max. record size = 64K"},
      {64, "A number is too wide for its database field"},
      {66, "The margins leave no room to print on the paper"},
      {72, "A field name must have 1 to 10 characters, none of them a control character"},
      {73, "Two fields of a table cannot have the same name"},
      {110, "Can't open the Clipboard"},
  };
  // Exact strings, so any change of wording in a message fails here.
  for (const auto& c : cases) EXPECT_STREQ(GetErrorText(c.code), c.text) << c.code;
}

}  // namespace
