#ifndef TALVERO_CORE_XBASE_FIELD_NAME_H
#define TALVERO_CORE_XBASE_FIELD_NAME_H

// The names a table's field descriptors can hold. A name is the bytes of
// its descriptor before the first NUL: at least one and at most ten of
// them, none a control character. A control character has no place in the
// header: a NUL ends the name early, and 0x0D as a descriptor's first byte
// is the mark that ends the descriptors, so that a reader would take the
// table for a shorter one and refuse it.

#include <cstddef>
#include <cstdint>

#include "core/model/exchange_options.h"

// Characters a field name holds at most.
constexpr size_t kXBaseFieldNameLength = kXBaseFieldNameSize - 1;

// Whether the name bytes of a descriptor (its first kXBaseFieldNameSize
// bytes) hold a name as above.
bool XBaseFieldNameIsLegal(const uint8_t* field);

// The name a field takes from a text of the first row: its first ten
// characters, each control character made "_"; NUL-padded into the
// descriptor's name bytes. Gives the name's length, 0 for an empty text
// (which gives no name).
size_t PutXBaseFieldName(uint8_t* field, const char* text, size_t length);

// The first of a table's described fields whose name is not legal, or the
// field count when every name is.
uint32_t FirstIllegalXBaseFieldName(const XBaseTable& table);

// Two fields bear one name when their names are alike without regard to
// case, as xBase programs look fields up: a program reading a table by
// name keeps one of two such fields, and the other's column is lost to it.

// The first of a table's described fields whose name an earlier field
// already bears, with that earlier field in *earlier; the field count when
// no two fields bear one name.
uint32_t FirstDuplicateXBaseFieldName(const XBaseTable& table, uint32_t* earlier);

// The first field other than except that bears the name in the bytes
// name (up to a NUL, at most ten), or the field count when none does.
uint32_t XBaseFieldNamedAs(const XBaseTable& table, const uint8_t* name, uint32_t except);

// Where two fields bear one name, as a refusal names it: "field 3, named
// as field 1" (numbered from 1).
void FormatXBaseDuplicateName(uint32_t field, uint32_t earlier, char* out, size_t size);

// Renames each of the first fields descriptors whose name an earlier one
// bears: its name, cut where needed to leave room, then "_n" with the
// smallest n from 2 that gives a name no field bears. Fields whose names
// are unique keep them. Gives the number of fields renamed.
uint32_t MakeXBaseFieldNamesUnique(uint8_t* descriptors, uint32_t fields);

// Whether a descriptor's name is one MakeXBaseFieldNamesUnique made of the
// name bytes base: base cut, then "_n".
bool XBaseFieldNameMadeUniqueFrom(const uint8_t* field, const uint8_t* base);

#endif
