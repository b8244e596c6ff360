/*
 * Checks, compares and repairs the names held in a table's field descriptors. A name is legal when
 * it has 1 to kXBaseFieldNameLength bytes and no control character. Every comparison goes through
 * NameKey, which folds only ASCII letters to upper case, so names that differ only in case
 * collide. MakeXBaseFieldNamesUnique renames later duplicates with an "_n" suffix, and
 * XBaseFieldNameMadeUniqueFrom recognises a name that this renaming could have produced from a
 * given base.
 */
#include "core/model/xbase_field_name.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr uint8_t kNameFiller = '_';

bool IsControlCharacter(uint8_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

bool XBaseFieldNameIsLegal(const uint8_t* field) {
  size_t length = 0;
  // The scan reads up to kXBaseFieldNameSize bytes even when no NUL comes first, so a descriptor
  // filled to its end has a length above kXBaseFieldNameLength and is refused.
  while (length < kXBaseFieldNameSize && field[length] != '\0') {
    if (IsControlCharacter(field[length]))
      return false;
    ++length;
  }
  return length != 0 && length <= kXBaseFieldNameLength;
}

size_t PutXBaseFieldName(uint8_t* field, const char* text, size_t length) {
  // Zeroing first supplies the NUL padding, and an overlong text is cut to kXBaseFieldNameLength
  // bytes before copying.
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

namespace {

size_t StoredNameLength(const uint8_t* field) {
  size_t length = 0;
  while (length < kXBaseFieldNameLength && field[length] != '\0') ++length;
  return length;
}

uint8_t UpperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

// A name as the comparison of names sees it.
std::string NameKey(const uint8_t* field) {
  std::string key(StoredNameLength(field), '\0');
  // Only 'a' to 'z' are folded; every other byte, including those above 0x7F, is compared as it
  // stands.
  for (size_t i = 0; i < key.size(); ++i) key[i] = char(UpperAscii(field[i]));
  return key;
}

}  // namespace

uint32_t FirstDuplicateXBaseFieldName(const XBaseTable& table, uint32_t* earlier) {
  const uint32_t fields = XBaseFieldCount(table);
  std::unordered_map<std::string, uint32_t> firstOfName;
  for (uint32_t i = 0; i < fields; ++i) {
    // emplace keeps the first index stored for a key, so *earlier is the field that first bore the
    // name, not the most recent one.
    const auto placed = firstOfName.emplace(NameKey(XBaseFieldAt(table, i)), i);
    if (!placed.second) {
      *earlier = placed.first->second;
      return i;
    }
  }
  return fields;
}

uint32_t XBaseFieldNamedAs(const XBaseTable& table, const uint8_t* name, uint32_t except) {
  const uint32_t fields = XBaseFieldCount(table);
  const std::string key = NameKey(name);
  for (uint32_t i = 0; i < fields; ++i)
    if (i != except && NameKey(XBaseFieldAt(table, i)) == key)
      return i;
  return fields;
}

void FormatXBaseDuplicateName(uint32_t field, uint32_t earlier, char* out, size_t size) {
  // Indices are printed from 1: field 2 matching field 0 prints "field 3, named as field 1".
  std::snprintf(out, size, "field %u, named as field %u", field + 1, earlier + 1);
}

uint32_t MakeXBaseFieldNamesUnique(uint8_t* descriptors, uint32_t fields) {
  // Every name the table bears is taken before any is made, so that no
  // field is given a name a later field bears already.
  std::unordered_set<std::string> taken;
  for (uint32_t i = 0; i < fields; ++i) taken.insert(NameKey(descriptors + size_t(i) * kXBaseFieldSize));
  std::unordered_set<std::string> seen;
  uint32_t renamed = 0;
  for (uint32_t i = 0; i < fields; ++i) {
    uint8_t* field = descriptors + size_t(i) * kXBaseFieldSize;
    // The first field bearing a name keeps it; only later bearers go on to be renamed.
    if (seen.insert(NameKey(field)).second) continue;
    const size_t length = StoredNameLength(field);
    // At most fields names are taken, so one of the first fields + 1
    // numbers gives a free name.
    for (uint32_t n = 2; n <= fields + 1; ++n) {
      char suffix[16];
      const int suffixLength = std::snprintf(suffix, sizeof suffix, "_%u", n);
      // A suffix that does not fit cuts the name: with a full-length name, "_2" keeps all but 2
      // bytes and "_10" all but 3.
      const size_t kept = length + size_t(suffixLength) <= kXBaseFieldNameLength
                              ? length
                              : kXBaseFieldNameLength - size_t(suffixLength);
      uint8_t name[kXBaseFieldNameSize] = {};
      std::memcpy(name, field, kept);
      std::memcpy(name + kept, suffix, size_t(suffixLength));
      // A candidate already in taken is skipped, whether it came from an original name or an
      // earlier rename; inserting it reserves it.
      if (!taken.insert(NameKey(name)).second) continue;
      std::memcpy(field, name, kXBaseFieldNameSize);
      seen.insert(NameKey(name));
      ++renamed;
      break;
    }
  }
  return renamed;
}

bool XBaseFieldNameMadeUniqueFrom(const uint8_t* field, const uint8_t* base) {
  const size_t length = StoredNameLength(field);
  size_t digits = 0;
  while (digits < length && field[length - 1 - digits] >= '0' && field[length - 1 - digits] <= '9') ++digits;
  if (digits == 0 || digits + 1 > length || field[length - 1 - digits] != '_')
    return false;
  const size_t kept = length - 1 - digits;
  const size_t baseLength = StoredNameLength(base);
  // Names are cut only to leave room for the suffix.
  if (kept > baseLength || (kept < baseLength && length != kXBaseFieldNameLength))
    return false;
  // The numbers run from 2, written without leading zeros.
  const uint8_t lead = field[kept + 1];
  // Numbers start at 2 without leading zeros, so with base "AB", "AB_2" is true but "AB_1" and
  // "AB_02" are false.
  return std::memcmp(field, base, kept) == 0 && lead != '0' && !(digits == 1 && lead == '1');
}
