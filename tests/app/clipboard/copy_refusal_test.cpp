// A copy at the memory bound: its clipboard blocks (the private format's and
// the selection's text) are counted before any is made, against what one
// request may take beside the bulk pages, and its ring entry is made aside;
// a copy refused at either leaves the ring as it was and every page it took
// given back.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/clipboard/clipboard_ring.h"
#include "app/clipboard/copy_blocks.h"
#include "app/clipboard/range_text.h"
#include "core/bulk_budget_limit.h"
#include "core/request_bound_limit.h"
#include "core/workbook/workbook.h"
#include "tests/app/clipboard/clipboard_test_cells.h"
#include "tests/core/generic_locale_test.h"

namespace {

using CopyRefusal = GenericLocaleTest;

// The private block and the text's block with its NUL, each in the 32-bit
// heap's 8-byte granules with an 8-byte header.
TEST_F(CopyRefusal, BlocksCountAsTheHeapHandsThemOut) {
  const struct {
    bool withText;
    uint64_t length;
    uint64_t bytes;
  } cases[] = {
      {false, 0, 24}, {true, 0, 24 + 16}, {true, 7, 24 + 16}, {true, 8, 24 + 24}, {true, 1000, 24 + 1008 + 8},
  };
  for (const auto& c : cases) EXPECT_EQ(CopyBlocksBytes(c.withText, c.length), c.bytes) << c.length;
}

// The text a copy gives, measured at the exact edge of what a request may
// take: its blocks fit in that many bytes and not in one less, whether the
// request bound or the process bound beside the pages charged is the less.
TEST_F(CopyRefusal, TextIsMeasuredAgainstTheRequestBoundAtItsEdge) {
  auto book = NewBook();
  CWorkSheet* sheet = book->activeWorksheet;
  PutNumber(sheet, 0, 0, 1.5);
  PutText(sheet, 0, 1, "a\tb");
  PutText(sheet, 1, 1, std::string(600, 'w'));
  PutText(sheet, 3, 2, "say \"hi\"");
  const struct {
    UndoRange range;
    std::string text;
  } cases[] = {
      {{0, 0, 0, 0}, "1.5"},
      {{1, 0, 1, 0}, "\"a\tb\""},
      {{0, 0, 2, 3}, "1.5\t\"a\tb\"\t\r\n\t" + std::string(600, 'w') + "\t\r\n\t\t\r\n\t\t\"say \"\"hi\"\"\""},
      {{5, 5, 5, 5}, ""},
      {{5, 5, 6, 9}, "\t\r\n\t\r\n\t\r\n\t\r\n\t"},
  };
  const uint64_t charged = uint64_t(BulkPagesCharged()) * kBulkPageBytes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const uint64_t need = CopyBlocksBytes(true, c.text.size());
    uint64_t length = 0;
    {
      RequestBoundLimit limit(need);
      ASSERT_TRUE(MeasureCopyText(book.get(), sheet, c.range, 0, &length));
      EXPECT_EQ(length, c.text.size());
      RangeText text;
      ASSERT_TRUE(FormatRangeText(book.get(), sheet, c.range, &text));
      EXPECT_EQ(std::string(text.text, text.length), c.text);
    }
    {
      RequestBoundLimit limit(need - 1);
      EXPECT_FALSE(MeasureCopyText(book.get(), sheet, c.range, 0, &length));
      RangeText text;
      EXPECT_FALSE(FormatRangeText(book.get(), sheet, c.range, &text));
      EXPECT_EQ(text.text, nullptr);
    }
    {
      RequestBoundLimit limit(kRequestBytesBound, charged + need);
      EXPECT_TRUE(MeasureCopyText(book.get(), sheet, c.range, 0, &length));
    }
    {
      RequestBoundLimit limit(kRequestBytesBound, charged + need - 1);
      EXPECT_FALSE(MeasureCopyText(book.get(), sheet, c.range, 0, &length));
    }
    // Measured before the ring entry is made, beside the pages it will take.
    {
      RequestBoundLimit limit(kRequestBytesBound, charged + 3 * kBulkPageBytes + need);
      EXPECT_TRUE(MeasureCopyText(book.get(), sheet, c.range, 3, &length));
      EXPECT_TRUE(CopyBlocksFitNow(true, length));
    }
    {
      RequestBoundLimit limit(kRequestBytesBound, charged + 3 * kBulkPageBytes + need - 1);
      EXPECT_FALSE(MeasureCopyText(book.get(), sheet, c.range, 3, &length));
    }
    {
      RequestBoundLimit limit(need - 1);
      EXPECT_FALSE(CopyBlocksFitNow(true, c.text.size()));
    }
  }
  // A copy without text needs room for the private block alone.
  {
    RequestBoundLimit limit(CopyBlocksBytes(false, 0));
    EXPECT_TRUE(CopyBlocksFitNow(false, 0));
  }
  {
    RequestBoundLimit limit(CopyBlocksBytes(false, 0) - 1);
    EXPECT_FALSE(CopyBlocksFitNow(false, 0));
  }
}

// Whole columns of texts at the full bound: the separators and the first
// texts past the room refuse the copy's text without a walk of the rest.
TEST_F(CopyRefusal, ATextPastTheRequestBoundIsRefusedWhateverItsShape) {
  auto book = NewBook();
  CWorkSheet* sheet = book->activeWorksheet;
  for (uint32_t row = 0; row < 100; ++row) PutText(sheet, row, 1, std::string(500, 't'));
  uint64_t length = 0;
  // Two whole columns: two million TABs and four million line-end bytes.
  ASSERT_TRUE(MeasureCopyText(book.get(), sheet, {0, 0, 1, kMaxRow}, 0, &length));
  EXPECT_EQ(length, 100u * 500 + uint64_t(kMaxRow) * 3 + 1);
  {
    RequestBoundLimit limit(CopyBlocksBytes(true, length));
    EXPECT_TRUE(MeasureCopyText(book.get(), sheet, {0, 0, 1, kMaxRow}, 0, &length));
  }
  RequestBoundLimit limit(CopyBlocksBytes(true, length) - 1);
  EXPECT_FALSE(MeasureCopyText(book.get(), sheet, {0, 0, 1, kMaxRow}, 0, &length));
  EXPECT_FALSE(MeasureCopyText(book.get(), sheet, {0, 0, kMaxColumn, kMaxRow}, 0, &length));
}

// The numbers of a ring's entries, oldest first, for what the user pastes
// from it.
std::string Entries(UndoHistory& ring) {
  std::string out;
  for (int32_t i = 0; i <= ring.Current(); ++i) {
    const UndoRecord& entry = ring.Record(i);
    const CellRecord* cell = entry.snapshot != nullptr ? entry.snapshot->cells.GetCell(0, 0) : nullptr;
    out += cell != nullptr && cell->IsNumber() ? std::to_string(int(cell->Number())) + " " : "? ";
  }
  return out;
}

// A full ring of two entries copied from A1.
void FillRing(UndoHistory& ring, CWorkBook* book) {
  ASSERT_TRUE(ring.SetLevels(2));
  for (int number = 1; number <= 2; ++number) {
    book->activeWorksheet->cells.GetCell(0, 0)->SetNumber(number);
    ASSERT_TRUE(CopyRangeToRing(ring, book, {0, 0, 0, 0}));
  }
  ASSERT_EQ(Entries(ring), "1 2 ");
}

// The ring entry of a whole column of long texts at the exact edge of the
// bulk budget: with the pages its copy takes it is made, with one page less
// it is refused, taking none, and a full ring keeps its oldest entry.
TEST_F(CopyRefusal, ARangeEntryIsMadeAtTheBudgetsEdgeAndARefusalTakesNothing) {
  auto book = NewBook();
  CWorkSheet* sheet = book->activeWorksheet;
  PutNumber(sheet, 0, 0, 0);
  for (uint32_t row = 0; row < 2000; ++row) PutText(sheet, row, 1, std::string(500, char('a' + row % 26)));
  const UndoRange column{1, 0, 1, kMaxRow};
  uint32_t pages = 0;
  {
    UndoHistory measuring;
    const uint32_t before = BulkPagesCharged();
    ASSERT_TRUE(CopyRangeToRing(measuring, book.get(), column));
    pages = BulkPagesCharged() - before;
    ASSERT_GT(pages, 100u);
  }
  UndoHistory ring;
  FillRing(ring, book.get());
  const uint32_t before = BulkPagesCharged();
  {
    BulkBudgetLimit limit(pages - 1);
    RingCopy copy(ring, book.get());
    EXPECT_FALSE(copy.OfRange(column));
    EXPECT_EQ(book->error, kWorkbookOutOfMemory);
  }
  EXPECT_EQ(BulkPagesCharged(), before);
  EXPECT_EQ(Entries(ring), "1 2 ");
  EXPECT_TRUE(ring.CheckInvariants());
  {
    BulkBudgetLimit limit(pages);
    RingCopy copy(ring, book.get());
    ASSERT_TRUE(copy.OfRange(column));
    // Made, but not yet taken: the ring is as it was.
    EXPECT_EQ(Entries(ring), "1 2 ");
    ASSERT_TRUE(copy.Take());
  }
  // Taken, the copy drops the full ring's oldest entry, one cell in one block.
  EXPECT_EQ(BulkPagesCharged(), before + pages - 1);
  EXPECT_EQ(Entries(ring), "2 ? ");
  EXPECT_EQ(ring.Record(1).snapshot->cells.GetCell(kMaxRow, 1), nullptr);
  const CellRecord* last = ring.Record(1).snapshot->cells.GetCell(1999, 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(std::string(last->Text(), last->TextLength()), std::string(500, char('a' + 1999 % 26)));
  EXPECT_TRUE(ring.CheckInvariants());
}

// A copy made whole and then refused (its clipboard blocks did not fit, or
// the clipboard could not be opened) goes without a trace: of a range, a
// tree item or a container, the ring keeps its entries, the oldest too, and
// the pages the copy took come back.
TEST_F(CopyRefusal, AnEntryMadeButNotTakenLeavesTheRingAsItWas) {
  auto book = NewBook();
  CWorkSheet* sheet = book->activeWorksheet;
  PutNumber(sheet, 0, 0, 0);
  for (uint32_t row = 0; row < 300; ++row) PutText(sheet, row, 2, std::string(400, 'k'));
  UndoHistory ring;
  FillRing(ring, book.get());
  auto* container = new ContainerRecord;
  ASSERT_TRUE(book->AssignContainerId(container));
  sheet->AddContainer(container);
  const uint32_t before = BulkPagesCharged();
  const uint32_t items = [&] {
    uint32_t count = 0;
    for (CWorkSheetTree::CTreeItem* item = book->firstItem; item != nullptr; item = item->next) ++count;
    return count;
  }();
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    {
      RingCopy copy(ring, book.get());
      bool made = false;
      if (kind == 0) made = copy.OfRange({0, 0, 3, 299});
      if (kind == 1) made = copy.OfItems(book->firstItem);
      if (kind == 2) made = copy.OfContainer(container);
      ASSERT_TRUE(made);
      if (kind != 2) {
        EXPECT_GT(BulkPagesCharged(), before);
      }
    }
    EXPECT_EQ(BulkPagesCharged(), before);
    EXPECT_EQ(Entries(ring), "1 2 ");
    EXPECT_EQ(ring.Record(kUndoScratchRecord).storageKind, kUndoOwnsNothing);
    EXPECT_TRUE(ring.CheckInvariants());
  }
  uint32_t after = 0;
  for (CWorkSheetTree::CTreeItem* item = book->firstItem; item != nullptr; item = item->next) ++after;
  EXPECT_EQ(after, items);
}

}  // namespace
