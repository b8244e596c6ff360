// What a request's result may take: the array of a range's values at the
// 32-bit program's 16 bytes an element, the strings of its texts as the
// allocator rounds them, and the copy the marshaller sends of both, against
// the request bound or what the bulk pages charged leave a 32-bit process.

#include "automation/worksheet/request_memory.h"

#include <gtest/gtest.h>

#include <string>

#include "automation/worksheet/worksheet_value.h"
#include "core/cells/cell_record.h"

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;

TEST(RequestMemory, ArraysCountTheirElementsTwiceOverAndRefuseWholeColumnsPastTheBound) {
  EXPECT_FALSE(RequestMemory().TakeValueArray({0, 0, kMaxColumn, kMaxRow}));
  // 48 bytes an element, the marshalled copy included: five whole columns
  // are 480 MiB, six are more, and sixteen (512 MiB of VARIANTs alone)
  // would need three times the bound.
  EXPECT_TRUE(RequestMemory().TakeValueArray({0, 0, 4, kMaxRow}));
  EXPECT_FALSE(RequestMemory().TakeValueArray({0, 0, 5, kMaxRow}));
  EXPECT_FALSE(RequestMemory().TakeValueArray({0, 0, 15, kMaxRow}));
  EXPECT_TRUE(RequestMemory().TakeValueArray({kMaxColumn, kMaxRow, kMaxColumn, kMaxRow}));
  EXPECT_EQ(AnswerArrayBytes(0), 72u);
  EXPECT_EQ(AnswerArrayBytes(4), 72u + 4 * 48);
}

TEST(RequestMemory, StringsCountAsAllocatedAndAsSent) {
  const struct {
    uint32_t characters;
    uint64_t bytes;
  } cases[] = {
      // allocated (16-byte buckets) + heap header + marshalled (aligned to 8)
      {0, 16 + 8 + 16},
      {5, 16 + 8 + 24},
      {6, 32 + 8 + 24},
      {1025, 2064 + 8 + 2064},
  };
  for (const auto& c : cases) EXPECT_EQ(AnswerStringBytes(c.characters), c.bytes) << c.characters;
  // The strings share the bound with the array.
  RequestMemory request(AnswerArrayBytes(4) + 2 * AnswerStringBytes(10));
  ASSERT_TRUE(request.TakeValueArray({0, 0, 1, 1}));
  EXPECT_TRUE(request.TakeString(10));
  EXPECT_FALSE(request.TakeString(17));
  EXPECT_TRUE(request.TakeString(10));
  EXPECT_FALSE(request.TakeString(0));
}

// The room a request has shrinks as the workbooks fill the budget: with the
// budget full, a 32-bit process has 256 MiB beside it, not the whole bound.
TEST(RequestMemory, TheBoundLeavesRoomForTheBulkPagesCharged) {
  const uint32_t before = BulkPagesCharged();
  SetBulkBudgetForTesting(UINT32_MAX);
  const struct {
    uint64_t chargedBytes;
    uint64_t bound;
  } cases[] = {
      {0, kRequestBytesBound},
      {kProcessDataBytesBound - kRequestBytesBound, kRequestBytesBound},
      {uint64_t(kBulkBudgetPages) * kBulkPageBytes, 256 * kMiB},
      {kProcessDataBytesBound - kBulkPageBytes, kBulkPageBytes},
      {kProcessDataBytesBound, 0},
      {kProcessDataBytesBound + 64 * kMiB, 0},
  };
  for (const auto& c : cases) {
    const uint32_t pages = static_cast<uint32_t>(c.chargedBytes / kBulkPageBytes);
    ReleaseBulkPages(BulkPagesCharged());
    ASSERT_TRUE(ChargeBulkPages(pages));
    EXPECT_EQ(RequestBytesBoundNow(), c.bound) << c.chargedBytes;
  }
  ReleaseBulkPages(BulkPagesCharged());
  ChargeBulkPages(before);
  SetBulkBudgetForTesting(kBulkBudgetPages);
}

WorksheetValue Value(uint8_t kind, const char* text = nullptr, uint16_t length = 0) {
  return WorksheetValue{kind, kind == kWorksheetError ? uint8_t(7) : uint8_t(0), 2.5, text, length};
}

// One walk counts the texts of the range's cells, and only theirs: numbers,
// errors, empty places and texts outside the rectangle take nothing beyond
// their element.
TEST(RequestMemory, ARangeAnswerCountsTheTextsInsideItsRectangle) {
  const std::string longText(kMaxCellTextLength, 'w');
  CellStore cells;
  CellCursor cursor;
  struct Placed {
    uint32_t row;
    uint16_t column;
    WorksheetValue value;
  } placed[] = {
      {0, 0, Value(kWorksheetText, "north", 5)},
      {0, 1, Value(kWorksheetNumber)},
      {1, 0, Value(kWorksheetError)},
      {1, 1, Value(kWorksheetText, longText.c_str(), static_cast<uint16_t>(longText.size()))},
      {1, 2, Value(kWorksheetText, "outside", 7)},
      {3, 0, Value(kWorksheetText, "below", 5)},
  };
  for (const Placed& p : placed) ASSERT_TRUE(StoreWorksheetValue(&cells, p.row, p.column, p.value, &cursor));
  const CellRange range = {0, 0, 1, 2};  // $A$1:$B$3
  const uint64_t exact = AnswerArrayBytes(6) + AnswerStringBytes(5) + AnswerStringBytes(kMaxCellTextLength);
  EXPECT_TRUE(RequestMemory(exact).TakeRangeAnswer(&cells, range));
  EXPECT_FALSE(RequestMemory(exact - 1).TakeRangeAnswer(&cells, range));
  // A whole column's array alone passes the bound: refused by arithmetic.
  EXPECT_FALSE(RequestMemory(5 * kMiB).TakeRangeAnswer(&cells, {0, 0, 0, kMaxRow}));
}

}  // namespace
