// Moving cells between stores (MoveRangeTo, MoveCellsFrom) against a model
// of the cells by place: whatever the sizes of the records and wherever the
// rectangle lies, a move leaves exactly the cells a copy and a deletion
// would, both stores pass their invariant checks, a move and its move back
// restore the store cell for cell, and the memory held grows by a few blocks
// at most. A move that cannot have its blocks changes nothing.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/base/bulk_memory.h"
#include "core/cells/cell_store.h"
#include "tests/core/allocation_limit.h"
#include "tests/core/bulk_budget_limit.h"
#include "test_random.h"
#include "test_seed.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Model = std::map<uint64_t, Bytes>;

uint64_t Key(uint32_t row, uint16_t column) { return (uint64_t(row) << 16) | column; }

Bytes RandomCell(TestRng& rng, uint32_t row, uint16_t column) {
  if (rng.OneIn(3)) {
    Bytes bytes(kNumberCellSize);
    BuildNumberCell(bytes.data(), bytes.size(), row, column, row * 0.25 + column, 0);
    return bytes;
  }
  // Now and then a text long enough that two of them fill most of a block,
  // so that packing the cells again may take more blocks than they had.
  const size_t length = rng.OneIn(5) ? 2500 + rng.Below(1600) : 1 + rng.Below(300);
  const std::string text(length, char('a' + rng.Below(26)));
  Bytes bytes(kTextCellHeadSize + length);
  BuildTextCell(bytes.data(), bytes.size(), row, column, text.data(), uint16_t(length), 0);
  return bytes;
}

void Fill(TestRng& rng, CellStore& store, Model& model, uint32_t cells, uint32_t rows, uint16_t columns) {
  for (uint32_t i = 0; i < cells; ++i) {
    const uint32_t row = rng.Below(rows);
    const uint16_t column = uint16_t(rng.Below(columns));
    Bytes cell = RandomCell(rng, row, column);
    ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), nullptr));
    model[Key(row, column)] = std::move(cell);
  }
}

Model ModelOf(const CellStore& store) {
  Model cells;
  ForEachRecord(store, [&](const CellRecord& record) {
    cells[Key(record.Row(), record.Column())] = Bytes(record.Bytes(), record.Bytes() + record.Size());
    return true;
  });
  return cells;
}

void ExpectValid(const CellStore& store, const char* what) {
  char message[200] = {};
  EXPECT_TRUE(store.CheckInvariants(message, sizeof message)) << what << ": " << message;
}

struct Rect {
  uint16_t firstColumn, lastColumn;
  uint32_t firstRow, lastRow;
  bool Holds(uint64_t key) const {
    const uint32_t row = uint32_t(key >> 16);
    const uint16_t column = uint16_t(key & 0xFFFF);
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
  }
};

Rect RandomRect(TestRng& rng, uint32_t rows, uint16_t columns) {
  Rect r;
  r.firstColumn = uint16_t(rng.Below(columns));
  r.lastColumn = rng.OneIn(4) ? kMaxColumn : uint16_t(r.firstColumn + rng.Below(columns - r.firstColumn));
  r.firstRow = rng.OneIn(4) ? 0 : rng.Below(rows);
  r.lastRow = rng.OneIn(4) ? kMaxRow : r.firstRow + rng.Below(rows - r.firstRow);
  return r;
}

TEST(CellStoreMove, MovesMatchCopiesAndMoveBack) {
  const uint32_t seed = TestSeed(20261212);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const uint32_t rows = 1 + rng.Below(rng.OneIn(3) ? 4000 : 60);
    const uint16_t columns = uint16_t(1 + rng.Below(12));
    CellStore store;
    Model model;
    Fill(rng, store, model, rng.Below(rng.OneIn(4) ? 3000 : 300), rows, columns);
    const Rect rect = RandomRect(rng, rows, columns);

    CellStore moved;
    const uint32_t chargedBefore = BulkPagesCharged();
    ASSERT_TRUE(store.MoveRangeTo(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow, &moved));
    ExpectValid(store, "store after the move");
    ExpectValid(moved, "target after the move");
    Model inside, outside;
    for (const auto& [key, bytes] : model) (rect.Holds(key) ? inside : outside)[key] = bytes;
    ASSERT_EQ(ModelOf(store), outside);
    ASSERT_EQ(ModelOf(moved), inside);
    // The blocks read are handed on: the two stores hold about what the
    // one held.
    EXPECT_LE(BulkPagesCharged(), chargedBefore + 8 + store.BlockCount() / 2);

    // Now and then a cell comes back into the emptied rectangle from
    // elsewhere first: the moved one replaces it.
    if (!moved.FirstBlock() || rng.OneIn(3)) {
      const uint64_t key = Key(rect.firstRow, rect.firstColumn);
      Bytes stray = RandomCell(rng, rect.firstRow, rect.firstColumn);
      ASSERT_TRUE(store.InsertCell(AsCellRecord(stray.data()), nullptr));
      if (!inside.count(key))
        model[key] = stray;
    }
    ASSERT_TRUE(store.MoveCellsFrom(&moved));
    ExpectValid(store, "store after the move back");
    EXPECT_EQ(moved.FirstBlock(), nullptr);
    EXPECT_EQ(moved.BlockCount(), 0u);
    ASSERT_EQ(ModelOf(store), model);
  }
}

TEST(CellStoreMove, MergeReplacesCellsOfTheSamePlace) {
  const uint32_t seed = TestSeed(4242);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const uint32_t rows = 1 + rng.Below(500);
    const uint16_t columns = uint16_t(1 + rng.Below(6));
    CellStore store, incoming;
    Model model, added;
    Fill(rng, store, model, rng.Below(800), rows, columns);
    Fill(rng, incoming, added, 1 + rng.Below(800), rows, columns);
    for (const auto& [key, bytes] : added) model[key] = bytes;
    ASSERT_TRUE(store.MoveCellsFrom(&incoming));
    ExpectValid(store, "merged store");
    ASSERT_EQ(ModelOf(store), model);
  }
}

// A whole column of long texts, moved out and back near the end of the
// budget: each pass needs only a few blocks beyond the cells'.
TEST(CellStoreMove, ColumnMovesWithinAFewPagesOfTheBudget) {
  CellStore store;
  Model model;
  const std::string text(500, 'x');
  Bytes cell(kTextCellHeadSize + text.size());
  for (uint32_t row = 0; row < 20000; ++row) {
    BuildTextCell(cell.data(), cell.size(), row, 1, text.data(), uint16_t(text.size()), 0);
    ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), nullptr));
  }
  for (uint32_t row = 0; row < 20000; row += 7) {
    BuildTextCell(cell.data(), cell.size(), row, 4, text.data(), 20, 0);
    ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), nullptr));
  }
  store.FreePool();
  const Model before = ModelOf(store);
  BulkBudgetLimit limit(4);
  CellStore column;
  ASSERT_TRUE(store.MoveRangeTo(1, 1, 0, kMaxRow, &column));
  ASSERT_TRUE(store.MoveCellsFrom(&column));
  ExpectValid(store, "column moved back");
  EXPECT_EQ(ModelOf(store), before);
}

// A move whose blocks cannot be had, from the budget or from the heap,
// changes neither store.
TEST(CellStoreMove, RefusedMoveChangesNothing) {
  const uint32_t seed = TestSeed(777);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  int refused = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    CellStore store;
    Model model;
    Fill(rng, store, model, 200 + rng.Below(1500), 2000, 6);
    store.FreePool();
    const Rect rect = RandomRect(rng, 2000, 6);
    CellStore moved;
    bool done = false;
    {
      AllocationLimit heap(round % 2 ? 0 : -1);
      BulkBudgetLimit budget(round % 2 ? 1000 : 0);
      done = store.MoveRangeTo(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow, &moved);
    }
    ExpectValid(store, "store");
    if (!done) {
      ++refused;
      EXPECT_EQ(store.LastError(), kCellStoreOutOfMemory);
      EXPECT_EQ(moved.FirstBlock(), nullptr);
      ASSERT_EQ(ModelOf(store), model);
      continue;
    }
    // Back in with no page to spare: refused with both stores as they were,
    // or done.
    const Model outside = ModelOf(store);
    const Model inside = ModelOf(moved);
    store.FreePool();
    moved.FreePool();
    bool back = false;
    {
      BulkBudgetLimit budget(0);
      back = store.MoveCellsFrom(&moved);
    }
    if (!back) {
      ++refused;
      ASSERT_EQ(ModelOf(store), outside);
      ASSERT_EQ(ModelOf(moved), inside);
      ASSERT_TRUE(store.MoveCellsFrom(&moved));
    }
    ASSERT_EQ(ModelOf(store), model);
  }
  EXPECT_GT(refused, 0);
}

// Moving the cells an edit of a rectangle replaces: an array formula takes
// the cells its result wrote, also outside the rectangle, and nothing else
// its extent covers; a result cell goes alone; PutRangeBack of what moved
// gives the store back cell for cell, whatever stands in the rectangle then.
TEST(CellStoreMove, ReachMovesTheCellsAResultWroteAndPutsThemBack) {
  const auto formula = [](uint32_t row, uint16_t column, uint16_t columns, uint32_t rows) {
    FormulaCellFields fields;
    fields.formula = "={1}";
    fields.formulaLength = 4;
    fields.resultFlags = kResultArray | kResultCachedNumber;
    fields.arrayColumns = columns;
    fields.arrayRows = rows;
    Bytes bytes(64);
    bytes.resize(BuildFormulaCell(bytes.data(), bytes.size(), row, column, fields));
    return bytes;
  };
  const auto number = [](uint32_t row, uint16_t column, uint8_t extra) {
    Bytes bytes(kNumberCellSize);
    BuildNumberCell(bytes.data(), bytes.size(), row, column, row + column, extra);
    return bytes;
  };
  // B2 spills 2x3 over B2:C4 (C3 a text of the sheet's own under the
  // extent, as after a formula was moved there), E1 spills down E1:E3.
  std::vector<Bytes> cells = {formula(1, 1, 2, 3), number(1, 2, kCellSpillValue), number(2, 1, kCellSpillValue),
                              number(3, 1, kCellSpillValue), number(3, 2, kCellSpillValue),
                              formula(0, 4, 1, 3), number(1, 4, kCellSpillValue), number(2, 4, kCellSpillValue)};
  Bytes text(kTextCellHeadSize + 4);
  BuildTextCell(text.data(), text.size(), 2, 2, "mine", 4, 0);
  cells.push_back(text);
  const struct {
    Rect rect;
    std::vector<uint64_t> moved;
  } cases[] = {
      {{1, 1, 1, 1}, {Key(1, 1), Key(1, 2), Key(2, 1), Key(3, 1), Key(3, 2)}},  // the formula: C3 stays
      {{2, 2, 1, 2}, {Key(1, 2), Key(2, 2)}},                                   // result cells go alone
      {{0, 4, 0, 0}, {Key(0, 4), Key(1, 4), Key(2, 4)}},                         // E1 with E2:E3
      {{1, 4, 1, 1}, {Key(1, 1), Key(1, 2), Key(2, 1), Key(3, 1), Key(3, 2), Key(1, 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.firstColumn) + "," + std::to_string(c.rect.firstRow));
    CellStore store;
    for (const Bytes& cell : cells) ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), nullptr));
    const Model before = ModelOf(store);
    CellStore moved;
    ASSERT_TRUE(store.MoveReachTo(c.rect.firstColumn, c.rect.lastColumn, c.rect.firstRow, c.rect.lastRow, &moved));
    Model expected;
    for (uint64_t key : c.moved) expected[key] = before.at(key);
    EXPECT_EQ(ModelOf(moved), expected);
    Model left = before;
    for (uint64_t key : c.moved) left.erase(key);
    EXPECT_EQ(ModelOf(store), left);
    ExpectValid(store, "after the move");
    // An edit's new cell in the rectangle, then the way back.
    Bytes fresh = number(c.rect.firstRow, c.rect.firstColumn, 0);
    ASSERT_TRUE(store.InsertCell(AsCellRecord(fresh.data()), nullptr));
    ASSERT_TRUE(store.PutRangeBack(c.rect.firstColumn, c.rect.lastColumn, c.rect.firstRow, c.rect.lastRow, &moved));
    EXPECT_EQ(ModelOf(store), before);
    ExpectValid(store, "put back");
  }
}

// The copy an undo step keeps of a deletion holds exactly the cells
// DeleteRange takes, array results reaching beyond the rectangle included,
// at their places, and takes no more blocks than ReachCopyBlocks counts.
TEST(CellStoreMove, ReachCopyHoldsWhatADeletionTakes) {
  const uint32_t seed = TestSeed(20261213);
  SCOPED_TRACE(SeedTrace(seed));
  TestRng rng{seed};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const uint32_t rows = 1 + rng.Below(rng.OneIn(3) ? 2000 : 60);
    const uint16_t columns = uint16_t(1 + rng.Below(12));
    CellStore store;
    Model model;
    Fill(rng, store, model, rng.Below(rng.OneIn(4) ? 1500 : 200), rows, columns);
    // Spilled array formulas, their results written over whatever was there.
    for (uint32_t k = rng.Below(4); k > 0; --k) {
      FormulaCellFields fields;
      fields.formula = "={1}";
      fields.formulaLength = 4;
      fields.resultFlags = kResultArray | kResultCachedNumber;
      fields.arrayColumns = uint16_t(1 + rng.Below(4));
      fields.arrayRows = 1 + rng.Below(rng.OneIn(2) ? 300 : 5);
      const uint32_t row = rng.Below(rows);
      const uint16_t column = uint16_t(rng.Below(columns));
      Bytes cell(64);
      cell.resize(BuildFormulaCell(cell.data(), cell.size(), row, column, fields));
      ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), nullptr));
      for (uint32_t r = row; r < row + fields.arrayRows && r <= kMaxRow; ++r)
        for (uint16_t c = column; c < column + fields.arrayColumns && c <= kMaxColumn; ++c)
          if (r != row || c != column) {
            Bytes value(kNumberCellSize);
            BuildNumberCell(value.data(), value.size(), r, c, r + c, kCellSpillValue);
            ASSERT_TRUE(store.InsertCell(AsCellRecord(value.data()), nullptr));
          }
    }
    const Rect rect = RandomRect(rng, rows, columns);
    const Model before = ModelOf(store);
    const uint64_t counted = store.ReachCopyBlocks(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow);
    CellStore copy;
    ASSERT_TRUE(store.CopyReachTo(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow, &copy));
    ExpectValid(copy, "the copy");
    EXPECT_LE(copy.BlockCount(), counted);
    EXPECT_EQ(ModelOf(store), before);
    store.DeleteRange(rect.firstColumn, rect.lastColumn, rect.firstRow, rect.lastRow, nullptr, true);
    Model taken = before;
    for (const auto& [key, bytes] : ModelOf(store)) taken.erase(key);
    ASSERT_EQ(ModelOf(copy), taken);
  }
}

// A write that failed part way, rolled back with no page left and the
// heap dry: its cells deleted, the cells it replaced come back in the
// blocks the deletion emptied, which a write between cells that stay
// empties only in part, and the chain is packed back to the blocks it had,
// giving back the pages the write took.
TEST(CellStoreMove, RollbackOfAFailedWriteTakesNoPageAndGivesBackTheWrites) {
  const struct {
    const char* what;
    Rect rect;
    uint32_t textLength;
  } cases[] = {
      {"a column between columns that stay", {1, 1, 0, 2999}, 120},
      {"the first column", {0, 0, 0, 2999}, 40},
      {"rows in the middle, all columns", {0, kMaxColumn, 1000, 1199}, 300},
      {"a block of two columns", {1, 2, 500, 2499}, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CellStore store;
    for (uint32_t row = 0; row < 3000; ++row)
      for (uint16_t column = 0; column < 4; ++column) {
        Bytes cell(kNumberCellSize);
        BuildNumberCell(cell.data(), cell.size(), row, column, row * 4.0 + column, 0);
        ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), nullptr));
      }
    store.FreePool();
    const Model before = ModelOf(store);
    const uint32_t blocksBefore = store.BlockCount();
    const uint32_t chargedBefore = BulkPagesCharged();
    CellStore saved;
    ASSERT_TRUE(store.MoveReachTo(c.rect.firstColumn, c.rect.lastColumn, c.rect.firstRow, c.rect.lastRow, &saved));
    // The write's new texts, over every place of the rectangle's first
    // columns: between the cells that stay wherever those lie beside it.
    const std::string text(c.textLength, 't');
    Bytes cell(kTextCellHeadSize + text.size());
    const uint16_t lastColumn = c.rect.lastColumn == kMaxColumn ? 3 : c.rect.lastColumn;
    for (uint32_t row = c.rect.firstRow; row <= c.rect.lastRow; ++row)
      for (uint16_t column = c.rect.firstColumn; column <= lastColumn; ++column) {
        BuildTextCell(cell.data(), cell.size(), row, column, text.data(), uint16_t(text.size()), 0);
        ASSERT_TRUE(store.InsertCell(AsCellRecord(cell.data()), nullptr));
      }
    ASSERT_GT(store.BlockCount(), blocksBefore);
    store.FreePool();
    saved.FreePool();
    bool back = false;
    {
      AllocationLimit heap(0);
      BulkBudgetLimit budget(0);
      back = store.PutRangeBack(c.rect.firstColumn, c.rect.lastColumn, c.rect.firstRow, c.rect.lastRow, &saved,
                                blocksBefore);
    }
    ASSERT_TRUE(back);
    ExpectValid(store, "rolled back");
    EXPECT_EQ(ModelOf(store), before);
    EXPECT_LE(store.BlockCount(), blocksBefore);
    EXPECT_LE(BulkPagesCharged(), chargedBefore);
  }
}

}  // namespace
