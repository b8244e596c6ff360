#ifndef TALVERO_CORE_CELLS_EDIT_ROOM_H
#define TALVERO_CORE_CELLS_EDIT_ROOM_H

// The room an edit of a store's cells needs, and whether the memory truly
// free holds it. Every edit of cells, its step, its undo, redo and rollback
// count here, so that the blocks kept spare are added in one place:
// kEditSpareBlocks beyond everything an edit counts, and
// kCellsStepSpareBlocks that a step keeps for moving its cells later.

#include <cstdint>

#include "core/cells/cell_store.h"
#include "core/cells/row_table.h"

// The most blocks that one application of a cells step takes beyond those
// it frees: its undo and its redo move the present cells out and the kept
// ones back in, and an edit that fails part way moves the kept ones back.
constexpr uint32_t kCellsStepMoveBlocks = 6;
// Blocks a cells step keeps in its own pool from the moment it is recorded,
// so that none of those moves needs memory a later edit may have taken.
// Twice what a move takes: an application may leave the chain a block or
// two longer, and the next one still finds its blocks.
constexpr uint32_t kCellsStepSpareBlocks = 2 * kCellsStepMoveBlocks;

// Pages of the budget a step whose application copies what it changes (a
// sort, an insertion or removal of lines) keeps charged from the moment it
// is taken, and gives back as it is applied: an application may leave the
// worksheet a few blocks larger than the one before it (packing, the index
// pages a recalculation keeps), and the next still finds the room the edit
// was admitted with. As many as a cells step keeps spare.
constexpr uint32_t kStepReserveBlocks = kCellsStepSpareBlocks;

struct EditRoom {
  // The edit's new records, as they will be stored.
  uint64_t newBlocks = 0;
  // Blocks the writes split off the blocks of cells the edit keeps.
  uint64_t splitBlocks = 0;
  // A copy of the cells the edit replaces, kept in its step.
  uint64_t keptBlocks = 0;
  // Blocks the step keeps for its own moves (kCellsStepSpareBlocks).
  uint64_t stepBlocks = 0;
  // A copy of the cells (and formats) to be written, held aside until they
  // are: a block moved or copied may overlap its target.
  uint64_t heldBlocks = 0;
  // Pages the edit gives back before it writes: an undone step's cells
  // that a new step discards.
  uint64_t freedPages = 0;

  // Every block counted, with kEditSpareBlocks; UINT64_MAX past any budget.
  uint64_t Needed() const;
};

// What an edit of the store may count on: the store's spare blocks, the
// pages left in the bulk budget and those the edit frees first. The blocks
// of the chain are no room: they hold cells the edit may keep.
uint64_t EditRoomAvailable(const CellStore& store, uint64_t freedPages);

// Whether the edit fits. Refused edits change nothing, however large.
bool EditRoomFits(const CellStore& store, const EditRoom& room);

// The most blocks that writing new cells into the rectangle, row by row,
// takes beyond the newBlocks that hold them packed
// (CellStore::BlocksForRecords). A write lands between cells that stay at
// most once a row holding a cell outside the rectangle's columns, and once
// where it begins; each landing may split a block in two new ones and
// leave the block written before it short. Cells written ahead of cells
// that stay carry them along from block to block, and a block then keeps
// no less than half its bytes of new cells: up to newBlocks + 1 more. And
// as the store packs its chain once free bytes pass both a megabyte and a
// fifth of its blocks, never more than that slack over the blocks it has and
// the new ones. Counting stops once it passes limit.
uint64_t SplitBlocksOfWrite(const CellStore& store, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                            uint32_t lastRow, uint64_t newBlocks, uint64_t limit = UINT64_MAX);

// Pages the row table takes to reach row: the heights of an edit's rows
// are refitted as part of it.
uint64_t RowTablePagesToReach(const RowTable& rows, uint32_t row);

// What GatherSpareBlocks found in into's pool and took from from's.
struct GatheredBlocks {
  uint32_t had;
  uint32_t given;
};

// Hands spare blocks from one store's pool to another's, so that a move
// between stores finds every block it counted in the pools it takes from:
// all of from's spare blocks go to into, whose pool is then made up to need
// blocks from the budget, and no further: pages taken beyond what the moves
// need could be the last ones the budget has, which the next move the
// other way then lacks. False, with both pools and the pages charged as
// they were, when the budget has not enough.
bool GatherSpareBlocks(CellStore* into, CellStore* from, uint32_t need, GatheredBlocks* gathered = nullptr);

// The moves the blocks were gathered for were refused and undone: from gets
// back the blocks it gave and into's pool goes back to what it had, so that
// no page the gathering took stays charged.
void ReturnGatheredBlocks(CellStore* into, CellStore* from, const GatheredBlocks& gathered);

// After the moves: into keeps at most count of from's spare blocks; the
// rest of from's pool goes back to the budget.
void KeepSpareBlocks(CellStore* into, CellStore* from, uint32_t count);

#endif
