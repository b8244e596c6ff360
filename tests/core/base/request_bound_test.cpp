// What one request may take beside the bulk pages, with the bounds a test
// lowers, and the blocks of the 32-bit heap it is counted in.

#include "core/base/request_bound.h"

#include <gtest/gtest.h>

#include "core/request_bound_limit.h"

namespace {

// The lowered bounds act as the real ones do: the request bound, or what
// the process bound leaves beside the pages charged, whichever is less.
TEST(RequestBound, LoweredBoundsLeaveRoomForThePagesCharged) {
  const uint32_t before = BulkPagesCharged();
  const uint64_t charged = uint64_t(before) * kBulkPageBytes;
  const struct {
    uint64_t request;
    uint64_t processBeyondCharged;
    uint64_t bound;
  } cases[] = {
      {1000, 5000, 1000},
      {1000, 1000, 1000},
      {1000, 999, 999},
      {1000, 0, 0},
      {0, 5000, 0},
  };
  for (const auto& c : cases) {
    RequestBoundLimit limit(c.request, charged + c.processBeyondCharged);
    EXPECT_EQ(RequestBytesBoundNow(), c.bound) << c.request << " " << c.processBeyondCharged;
  }
  {
    RequestBoundLimit limit(1000, charged > 0 ? charged - 1 : 0);
    EXPECT_EQ(RequestBytesBoundNow(), 0u);
  }
  EXPECT_EQ(RequestBytesBoundNow(), charged + kRequestBytesBound <= kProcessDataBytesBound
                                        ? kRequestBytesBound
                                        : kProcessDataBytesBound - charged);
}

TEST(RequestBound, HeapBlocksComeInGranulesWithTheirHeader) {
  const struct {
    uint64_t bytes;
    uint64_t taken;
  } cases[] = {{0, 8}, {1, 16}, {8, 16}, {9, 24}, {10, 24}, {16, 24}, {17, 32}};
  for (const auto& c : cases) EXPECT_EQ(HeapBlockBytes32(c.bytes), c.taken) << c.bytes;
}

}  // namespace
