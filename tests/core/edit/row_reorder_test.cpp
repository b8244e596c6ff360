// A block of rows put in a new order beside the worksheet and then in
// place: refused before it takes a block when its copy and the blocks kept
// for its way back do not fit, and never half done once it moves.

#include "core/edit/row_reorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/bulk_memory.h"
#include "core/cells/cell_record.h"
#include "core/cells/cell_store.h"
#include "core/workbook/workbook.h"
#include "tests/core/edit_memory_limit.h"
#include "tests/core/eval_test_cells.h"
#include "tests/core/sheet_bytes.h"

namespace {

struct Shape {
  const char* what;
  uint32_t rows;
  uint16_t textLength;
  // Cells outside the block's columns on its rows, which the block's cells
  // are merged back between.
  bool neighbours;
  // Rows of long and short texts in turn, each pair filling a block, with
  // texts of a middle length beside them; the order brings the long ones
  // together first, one to a block, where the rows were two to a block.
  bool longThenShort = false;
};

const Shape kShapes[] = {
    {"600 rows of long texts", 600, 300, false},
    {"2000 rows of short texts among neighbours", 2000, 20, true},
    {"a few rows", 12, 900, true},
    {"long and short texts brought together", 120, 0, true, true},
};

// Keys in A, texts in B and numbers in C over the block; numbers in E
// beside it when asked. The order reverses the rows.
void FillBlock(CWorkSheet& sheet, const Shape& shape, std::vector<uint32_t>* order) {
  order->clear();
  constexpr uint32_t kBeside = 1500;
  constexpr uint32_t kLongRow = 5000;
  for (uint32_t row = 0; row < shape.rows; ++row) {
    PutNumber(sheet.cells, 0, row, double(shape.rows - row));
    if (shape.longThenShort) {
      const uint32_t rowBytes = row % 2 ? kBlockPayload - kLongRow : kLongRow;
      PutText(sheet.cells, 1, row, std::string(rowBytes - kNumberCellSize - 2 * kTextCellHeadSize - kBeside, 't'));
      PutText(sheet.cells, 4, row, std::string(kBeside, 'e'));
      continue;
    }
    PutText(sheet.cells, 1, row, std::string(shape.textLength, char('a' + row % 26)));
    PutNumber(sheet.cells, 2, row, row * 0.5);
    if (shape.neighbours)
      PutNumber(sheet.cells, 4, row, row + 1.0);
    order->push_back(shape.rows - 1 - row);
  }
  for (uint32_t row = 0; shape.longThenShort && row < 2 * shape.rows; row += 2)
    order->push_back(row % shape.rows + row / shape.rows);
  sheet.cells.FreePool();
}

// A new workbook whose worksheet holds the shape's block, the order that
// reverses it and the worksheet as it was before any reordering.
struct BlockBook {
  explicit BlockBook(const Shape& shape) : block{0, 0, 2, shape.rows - 1} {
    ready = book.NewDocument();
    if (!ready)
      return;
    sheet = book.activeWorksheet;
    FillBlock(*sheet, shape, &order);
    before = SheetBytes(sheet);
  }

  CWorkBook book;
  CWorkSheet* sheet = nullptr;
  std::vector<uint32_t> order;
  UndoRange block;
  std::string before;
  bool ready = false;
};

// Under a budget raised a page at a time, the reordering is refused before
// it takes a block or a page, with the worksheet as it was, until it counts
// room for its copy, the spare blocks kept for the way back and its moves;
// from the first budget that admits it, it is put in place.
TEST(RowReorder, RefusedBeforeItTakesAPageUntilItsCountFitsAndThenDone) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    bool done = false;
    int refusals = 0;
    for (uint32_t extra = 0; extra < 200 && !done; ++extra) {
      BlockBook b(shape);
      ASSERT_TRUE(b.ready);
      RowReorder reorder;
      bool prepared = false;
      {
        EditMemoryLimit limit(extra, EditMemoryLimit::kNoHeapLimit);
        prepared = reorder.Prepare(&b.book, b.sheet, b.block, b.order.data());
        if (!prepared) {
          ASSERT_EQ(EditMemoryLimit::BlocksGranted() + EditMemoryLimit::PagesGranted(), 0) << extra;
          ASSERT_EQ(limit.PagesTaken(), 0) << extra;
        } else {
          done = reorder.Commit(&b.book);
          ASSERT_TRUE(done) << extra << " error " << int(b.book.error);
        }
      }
      if (!prepared) {
        ++refusals;
        ASSERT_EQ(b.book.error, kWorkbookOutOfMemory) << extra;
        ASSERT_EQ(SheetBytes(b.sheet), b.before) << extra;
        continue;
      }
      const CellRecord* first = b.sheet->cells.GetCell(0, 0);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->Number(), double(shape.rows - b.order[0]));
      EXPECT_TRUE(b.sheet->cells.CheckInvariants());
    }
    EXPECT_TRUE(done);
    EXPECT_GT(refusals, 2);
  }
}

// Prepared with memory to spare, then put in place with a heap that runs
// dry at every allocation in turn: the rows either move all together or
// stay where they were, every cell kept, with the pages charged as they
// were.
TEST(RowReorder, PuttingInPlaceFailingAtAnyAllocationMovesNothing) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    bool done = false;
    int failures = 0;
    for (int granted = 0; granted < 400 && !done; ++granted) {
      BlockBook b(shape);
      ASSERT_TRUE(b.ready);
      RowReorder reorder;
      ASSERT_TRUE(reorder.Prepare(&b.book, b.sheet, b.block, b.order.data()));
      const uint32_t charged = BulkPagesCharged();
      {
        EditMemoryLimit limit(EditMemoryLimit::kNoBudget, granted);
        done = reorder.Commit(&b.book);
      }
      ASSERT_TRUE(b.sheet->cells.CheckInvariants()) << granted;
      if (done)
        break;
      ++failures;
      ASSERT_EQ(b.book.error, kWorkbookOutOfMemory) << granted;
      ASSERT_EQ(SheetBytes(b.sheet), b.before) << granted;
      ASSERT_LE(BulkPagesCharged(), charged) << granted;
    }
    EXPECT_TRUE(done);
    EXPECT_GT(failures, 0);
  }
}

}  // namespace
