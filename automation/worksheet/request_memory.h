#ifndef TALVERO_AUTOMATION_REQUEST_MEMORY_H
#define TALVERO_AUTOMATION_REQUEST_MEMORY_H

// What a request's result takes of memory, counted as the 32-bit program
// lays it out, before any of it is made: a range's values as an array of
// 16-byte VARIANTs, a string for each text among them as the allocator
// hands it out (a length word, two bytes a character and a terminating
// pair, rounded to its 16-byte buckets, with the heap's header), and the
// copy of the whole result the COM marshaller builds beside it to send it
// to the client. The bound is what one request may take now
// (RequestBytesBoundNow). A result past it is refused at once in either
// build; the 64-bit program's own, larger VARIANTs and strings count the
// same.

#include <cstdint>

#include "core/base/request_bound.h"
#include "core/edit/reference_adjust.h"

class CellStore;

constexpr uint32_t kVariantBytes32 = 16;
// The marshaller's form of a VARIANT: its size, type and reserved words, the
// switch and the value, aligned to 8.
constexpr uint32_t kWireVariantBytes = 32;
// The array's descriptor with two bounds, the record of its element type
// before it, and the heap's headers of both allocations.
constexpr uint32_t kArrayDescriptorBytes32 = 64;
// The longest text a value gives a client, in characters.
constexpr uint32_t kAnswerTextCharacters = 1025;

// The bytes an array of elements takes with its marshalled copy, and those
// a string of so many characters takes with its own.
uint64_t AnswerArrayBytes(uint64_t elements);
uint64_t AnswerStringBytes(uint32_t characters);

class RequestMemory {
 public:
  explicit RequestMemory(uint64_t bound = RequestBytesBoundNow()) : left_(bound) {}

  // Each takes its bytes from what is left; false, with nothing taken, past
  // the bound.
  bool TakeValueArray(const CellRange& range);
  bool TakeString(uint32_t characters);
  // The array of the range's values and the string of every text among its
  // cells: the array by arithmetic first, then one walk of the range's
  // cells, which stops at the first string past the bound.
  bool TakeRangeAnswer(CellStore* cells, const CellRange& range);

 private:
  bool Take(uint64_t bytes);

  uint64_t left_;
};

#endif
