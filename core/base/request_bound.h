#ifndef TALVERO_CORE_BASE_REQUEST_BOUND_H
#define TALVERO_CORE_BASE_REQUEST_BOUND_H

// What one request may take of memory beside the bulk pages: an automation
// answer, or the blocks a copy hands the clipboard. A 32-bit process holds
// the bulk pages and such a request together within its data bound, so the
// room a request has shrinks as the workbooks fill the budget; the 64-bit
// program keeps the same bounds, and a request too large for them is refused
// in either before any of it is made.

#include <cstdint>

#include "core/base/bulk_memory.h"

// The heap's record before each block the 32-bit program allocates.
constexpr uint32_t kHeapBlockHeaderBytes32 = 8;

// What a request may take now: the request bound, or what a 32-bit process
// has left of its data bound beside the bulk pages charged, whichever is
// less; with pagesToCome, once that many more pages are charged.
uint64_t RequestBytesBoundNow(uint64_t pagesToCome = 0);

// A block of so many bytes as the 32-bit heap hands it out: in 8-byte
// granules, with its header.
uint64_t HeapBlockBytes32(uint64_t bytes);

// Bounds in place of kRequestBytesBound and kProcessDataBytesBound (passing
// those restores them), so that a test refuses a request without making one
// of hundreds of megabytes.
void SetRequestBoundsForTesting(uint64_t requestBytes, uint64_t processDataBytes);

#endif
