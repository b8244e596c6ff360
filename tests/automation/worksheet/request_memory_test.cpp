// What a request's result may take: the array of a range's values counted
// at the 32-bit program's 16 bytes an element, and the strings of its texts,
// both against one bound.

#include "automation/worksheet/request_memory.h"

#include <gtest/gtest.h>

#include "core/cells/cell_record.h"

namespace {

TEST(RequestMemory, TheWholeGridIsRefusedAndRangesUpToTheBoundAreNot) {
  EXPECT_FALSE(RequestMemory().TakeValueArray({0, 0, kMaxColumn, kMaxRow}));
  // Sixteen whole columns are 512 MiB of elements; seventeen are more.
  EXPECT_TRUE(RequestMemory().TakeValueArray({0, 0, 15, kMaxRow}));
  EXPECT_FALSE(RequestMemory().TakeValueArray({0, 0, 16, kMaxRow}));
  EXPECT_TRUE(RequestMemory().TakeValueArray({kMaxColumn, kMaxRow, kMaxColumn, kMaxRow}));
}

// The strings share the bound with the array: a request refused at the
// string that passes it, a string of n characters taking 2n + 6 bytes.
TEST(RequestMemory, StringsTakeWhatTheArrayLeaves) {
  RequestMemory request(16 * 4 + 2 * (2 * 10 + 6));
  ASSERT_TRUE(request.TakeValueArray({0, 0, 1, 1}));
  EXPECT_TRUE(request.TakeString(10));
  EXPECT_FALSE(request.TakeString(11));
  EXPECT_TRUE(request.TakeString(10));
  EXPECT_FALSE(request.TakeString(0));
}

}  // namespace
