#include "core/model/xbase_field_name.h"

#include <cstring>

namespace {

constexpr uint8_t kNameFiller = '_';

bool IsControlCharacter(uint8_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

bool XBaseFieldNameIsLegal(const uint8_t* field) {
  size_t length = 0;
  while (length < kXBaseFieldNameSize && field[length] != '\0') {
    if (IsControlCharacter(field[length]))
      return false;
    ++length;
  }
  return length != 0 && length <= kXBaseFieldNameLength;
}

size_t PutXBaseFieldName(uint8_t* field, const char* text, size_t length) {
  std::memset(field, 0, kXBaseFieldNameSize);
  if (length > kXBaseFieldNameLength)
    length = kXBaseFieldNameLength;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    field[i] = IsControlCharacter(c) ? kNameFiller : c;
  }
  return length;
}

uint32_t FirstIllegalXBaseFieldName(const XBaseTable& table) {
  const uint32_t fields = XBaseFieldCount(table);
  for (uint32_t i = 0; i < fields; ++i)
    if (!XBaseFieldNameIsLegal(XBaseFieldAt(table, i)))
      return i;
  return fields;
}
