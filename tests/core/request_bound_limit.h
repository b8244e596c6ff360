#ifndef TALVERO_TESTS_CORE_REQUEST_BOUND_LIMIT_H
#define TALVERO_TESTS_CORE_REQUEST_BOUND_LIMIT_H

// Lowers the bound of one request, and of a process's data beside the bulk
// pages, for as long as it lives, so that a test refuses a request without
// making one of hundreds of megabytes.

#include <cstdint>

#include "core/base/request_bound.h"

struct RequestBoundLimit {
  explicit RequestBoundLimit(uint64_t requestBytes, uint64_t processDataBytes = kProcessDataBytesBound) {
    SetRequestBoundsForTesting(requestBytes, processDataBytes);
  }
  ~RequestBoundLimit() { SetRequestBoundsForTesting(kRequestBytesBound, kProcessDataBytesBound); }
  RequestBoundLimit(const RequestBoundLimit&) = delete;
  RequestBoundLimit& operator=(const RequestBoundLimit&) = delete;
};

#endif
