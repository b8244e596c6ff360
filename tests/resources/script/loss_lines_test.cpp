// The lines of the question before a foreign save, read from the resource
// script as text: each kind of loss names a line of the string table whose
// inserts are those its row gives (the count, then its texts), so that
// what the finder notes is what the question says.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/document/save_loss_kinds.h"

namespace {

// The numbers of the string identifiers, by name.
std::map<int, std::string> IdentifierNames(const char* path) {
  std::ifstream header(path);
  std::map<int, std::string> names;
  std::string word, name;
  int number = 0;
  for (std::string line; std::getline(header, line);) {
    std::istringstream parts(line);
    if (parts >> word >> name >> number && word == "#define" && name.rfind("IDS_", 0) == 0) names[number] = name;
  }
  return names;
}

// The string-table texts of the script, by identifier name.
std::map<std::string, std::string> StringTexts(const char* path) {
  std::ifstream script(path);
  std::map<std::string, std::string> texts;
  for (std::string line; std::getline(script, line);) {
    std::istringstream parts(line);
    std::string name;
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (parts >> name && name.rfind("IDS_", 0) == 0 && open != std::string::npos && close > open)
      texts[name] = line.substr(open + 1, close - open - 1);
  }
  return texts;
}

// The inserts of a text, "1!u!", "2!s!"..., in their order of numbers.
std::map<int, char> Inserts(const std::string& text) {
  std::map<int, char> inserts;
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
    size_t end = at + 1;
    int number = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') number = number * 10 + (text[end++] - '0');
    if (number != 0 && end + 2 < text.size() && text[end] == '!' && text[end + 2] == '!') inserts[number] = text[end + 1];
  }
  return inserts;
}

TEST(LossLines, EachKindsLineTakesTheInsertsItsRowGives) {
  const std::map<int, std::string> names = IdentifierNames(TALVERO_RESOURCE_IDS);
  const std::map<std::string, std::string> texts = StringTexts(TALVERO_RESOURCE_SCRIPT);
  std::set<int> messages;
  for (const SaveLossKindInfo& row : kSaveLossKinds) {
    SCOPED_TRACE(int(row.kind));
    EXPECT_TRUE(messages.insert(row.message).second) << "each kind its own line";
    const auto name = names.find(row.message);
    ASSERT_NE(name, names.end());
    const auto text = texts.find(name->second);
    ASSERT_NE(text, texts.end()) << name->second;
    std::map<int, char> wanted;
    int number = 1;
    if (row.count == kLossCounted) wanted[number++] = 'u';
    for (uint8_t i = 0; i < row.texts; ++i) wanted[number++] = 's';
    EXPECT_EQ(Inserts(text->second), wanted) << name->second << ": " << text->second;
  }
}

}  // namespace
