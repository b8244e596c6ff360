// A store destroyed after the heavy pattern (a column cleared into the pool,
// another refilled from it, blocks left over in the pool, index pages
// built) gives every page it charged back to the bulk budget.

#include "core/cells/cell_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/bulk_memory.h"

namespace {

void FillColumn(CellStore* store, uint16_t column, uint32_t rows, size_t length) {
  const std::string text(length, 't');
  std::vector<uint8_t> bytes(kTextCellHeadSize + length);
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  for (uint32_t row = 0; row < rows; ++row) {
    BuildTextCell(bytes.data(), bytes.size(), row, column, text.data(), uint16_t(length));
    ASSERT_TRUE(store->InsertCell(AsCellRecord(bytes.data()), &cursor));
  }
}

TEST(StoreRelease, GivesBackEveryPageOfItsChainItsPoolAndItsIndex) {
  struct Case {
    const char* name;
    uint32_t refilledRows;  // of column E after D is cleared
    bool indexed;
  };
  const Case cases[] = {
      {"the pool refills the chain whole", 8000, false},
      {"blocks stay in the pool", 3000, true},
      {"the pool alone", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t charged = BulkPagesCharged();
    auto store = std::make_unique<CellStore>();
    FillColumn(store.get(), 3, 8000, 500);
    store->DeleteRange(3, 3, 0, kMaxRow, nullptr, false);
    ASSERT_GT(store->PoolCount(), 400u);
    FillColumn(store.get(), 4, c.refilledRows, 500);
    if (c.indexed) {
      ASSERT_TRUE(store->BuildPageIndex(1, nullptr));
    }
    ASSERT_TRUE(store->CheckInvariants());
    EXPECT_GT(BulkPagesCharged(), charged + 400);
    store.reset();
    EXPECT_EQ(BulkPagesCharged(), charged);
  }
}

}  // namespace
