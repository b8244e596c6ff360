#ifndef TALVERO_CORE_ROW_REORDER_H
#define TALVERO_CORE_ROW_REORDER_H

// A block of a worksheet's rows rewritten in a new order, cells and formats
// together, as a sort and its undo do it: everything the rewrite takes is
// had before anything moves, so that it either completes or leaves the
// worksheet as it was, and no failure half way needs a reversal that could
// fail in its turn.

#include <cstdint>
#include <memory>

#include "core/base/heap_list.h"
#include "core/cells/cell_store.h"
#include "core/cells/edit_room.h"
#include "core/cells/results_left_behind.h"
#include "core/styles/sheet_format.h"
#include "core/workbook/undo_history.h"

class CWorkBook;
class CWorkSheet;

// Into out (empty): for each row r of the block, the runs of row
// rowIndex[r - first row] clipped to the block's columns, as row r, and the
// row's height with its fixed bit at index r - first row. False when memory
// runs out.
bool BuildReorderedFormat(SheetFormat* format, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                          uint32_t lastRow, const uint32_t* rowIndex, SheetFormat* out);

class RowReorder {
 public:
  RowReorder() = default;
  ~RowReorder();
  RowReorder(const RowReorder&) = delete;
  RowReorder& operator=(const RowReorder&) = delete;

  // Builds the block's cells and formats in the order of rowIndex
  // (rowIndex[r - first row]: the row whose contents go to row r) beside
  // the worksheet, and takes the blocks putting them in place needs. False,
  // with the workbook's error and the worksheet and the pages charged as
  // they were, when memory runs out or the block is not valid. The cells of
  // array results the new order leaves in no result are kept aside to be
  // cleared (ResultsLeftBehind); putBack, when given, holds those an
  // earlier reorder cleared, at their places in the new order: they come
  // back with it. reapplyBlocks: the blocks the reorder this one reverses
  // needs to be made again (ReapplyBlocks of it), which this one must leave.
  bool Prepare(CWorkBook* book, CWorkSheet* sheet, const UndoRange& block, const uint32_t* rowIndex,
               const CellStore* putBack = nullptr, uint64_t reapplyBlocks = 0);
  // Whether the room the block's rows take in any order fits: what a sort
  // checks before it searches for its order, so that one the rows alone
  // rule out takes nothing.
  static bool RowsAloneFit(const CellStore& cells, const UndoRange& block);
  // Puts the prepared rows in place: the cells, then the formats, which
  // cannot fail once prepared, and clears the cells left in no result.
  // False, with the workbook's error and nothing changed, only when the
  // cells' move finds no block.
  bool Commit(CWorkBook* book);
  // After Commit: the cells it cleared, at their places before it, for the
  // step to keep; null when there were none.
  CellStore* TakeResultsLeftBehind();
  // After Commit, and once the cells put back are given up: the blocks
  // this reorder was admitted with, less those it took for good, so
  // counted from where its reversal leaves the worksheet; for the step to
  // keep (UndoRecord::reapplyBlocks).
  uint32_t ReapplyBlocks() const;

 private:
  // The room of the block's copies, moves and spare blocks, whatever the
  // order; putBackBlocks: the cells an earlier reorder cleared.
  static EditRoom RowsRoom(const CellStore& cells, const UndoRange& block, uint64_t putBackBlocks);
  // The run blocks kept for the formats' paste go back.
  void ReleaseReserve();
  // Where the reorder puts each cell.
  CellMoves Moves() const;

  CWorkSheet* sheet_ = nullptr;
  UndoRange block_ = {};
  CellStore cells_;
  SheetFormat format_;
  uint32_t runsPooled_ = 0;
  bool reserved_ = false;
  // For each row of the block, the row its cells go to.
  HeapList<uint32_t> rowTo_;
  std::unique_ptr<CellStore> leftBehind_;
  // The room the reorder was admitted with, and what was free before it.
  uint64_t needed_ = 0;
  uint64_t availableBefore_ = 0;
};

#endif
