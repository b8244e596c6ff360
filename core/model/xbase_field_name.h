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

#endif
