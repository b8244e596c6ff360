/*
 * Derives a request's room from the bulk pages charged and two bounds, both replaceable for tests.
 */
#include "core/base/request_bound.h"

namespace {

// One user-interface thread makes every request.
uint64_t g_requestBound = kRequestBytesBound;
uint64_t g_processDataBound = kProcessDataBytesBound;

}  // namespace

uint64_t RequestBytesBoundNow(uint64_t pagesToCome) {
  const uint64_t charged = (uint64_t(BulkPagesCharged()) + pagesToCome) * kBulkPageBytes;
  const uint64_t left = charged < g_processDataBound ? g_processDataBound - charged : 0;
  // With the default budget full, 196608 pages make 1536 MiB, leaving 256 MiB of the 1792 MiB data
  // bound, which is below the 512 MiB request bound.
  return left < g_requestBound ? left : g_requestBound;
}

// For 13 bytes: 16 after rounding, plus the 8-byte header, makes 24.
uint64_t HeapBlockBytes32(uint64_t bytes) { return (bytes + 7) / 8 * 8 + kHeapBlockHeaderBytes32; }

void SetRequestBoundsForTesting(uint64_t requestBytes, uint64_t processDataBytes) {
  g_requestBound = requestBytes;
  g_processDataBound = processDataBytes;
}
