#ifndef TALVERO_AUTOMATION_REQUEST_MEMORY_H
#define TALVERO_AUTOMATION_REQUEST_MEMORY_H

// What a request's result takes of memory, counted as the 32-bit program
// lays it out, against the bound one request may take (kRequestBytesBound):
// a range's values as an array of 16-byte VARIANTs, and a string for each
// text among them (a length word, two bytes a character, a terminating
// pair). A result past the bound is refused at once in either build, where
// the 32-bit program's address space would refuse it; the 64-bit program's
// own, larger VARIANTs and strings count the same.

#include <cstdint>

#include "core/base/bulk_memory.h"
#include "core/edit/reference_adjust.h"

constexpr uint32_t kVariantBytes32 = 16;

class RequestMemory {
 public:
  explicit RequestMemory(uint64_t bound = kRequestBytesBound) : left_(bound) {}

  // Each takes its bytes from what is left; false, with nothing taken, past
  // the bound.
  bool TakeValueArray(const CellRange& range);
  bool TakeString(uint32_t characters);

 private:
  bool Take(uint64_t bytes);

  uint64_t left_;
};

#endif
