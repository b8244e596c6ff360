#ifndef TALVERO_CORE_CELLS_RESULTS_LEFT_BEHIND_H
#define TALVERO_CORE_CELLS_RESULTS_LEFT_BEHIND_H

// An edit that moves cells as they are (lines inserted, a block's rows put
// in a new order) may move a cell an array result wrote out of its
// formula's area, or the formula away from it: inserted lines cut a result
// whose formula lies above or left of them, a sort scatters a result over
// its rows. Such a cell shows nothing any formula computes. The edit clears
// it as it moves the lines, and its step keeps it, so that every array
// result is whole after the edit, its undo and its redo, with no
// recalculation between. Removed lines leave no such cell: the results
// that stay close up inside their areas.

#include <cstdint>

#include "core/base/heap_list.h"
#include "core/cells/array_result_reach.h"
#include "core/cells/cell_store.h"

// Where the edit puts each cell.
class CellMoves {
 public:
  // Everything on line first or after it moves count lines on.
  static CellMoves RowsInserted(uint32_t first, uint32_t count);
  static CellMoves ColumnsInserted(uint16_t first, uint32_t count);
  // The cells of the block's columns on its rows: row r's go to row
  // rowTo[r - firstRow].
  static CellMoves RowsReordered(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                                 const uint32_t* rowTo);

  // The place the cell at (column, row) moves to.
  void Place(uint16_t* column, uint32_t* row) const;
  // Whether a cell of a result at (column, row) may lose its area: it or its
  // formula, which lies above and left of it, moves.
  bool MayCut(uint16_t column, uint32_t row) const;

 private:
  enum Kind : uint8_t { kRows, kColumns, kReorder };
  Kind kind_ = kRows;
  uint16_t firstColumn_ = 0;
  uint16_t lastColumn_ = 0;
  uint32_t firstRow_ = 0;
  uint32_t lastRow_ = 0;
  uint32_t count_ = 0;
  const uint32_t* rowTo_ = nullptr;
};

// The areas of a store's spilling array formulas, where moves (when
// given) leave them: whether a place lies in one. Ordered by first row,
// each with the last row any area up to it reaches, so that a lookup
// bisects to the place's row and steps back only over areas that may
// still reach it.
class ResultAreas {
 public:
  // False when memory runs out.
  bool List(const CellStore& cells, const CellMoves* moves);
  bool Cover(uint16_t column, uint32_t row) const;

 private:
  friend class ResultsLeftBehind;
  bool Order();

  HeapList<ResultArea> areas_;
  HeapList<uint32_t> reach_;
};

// The cells of array results the moves leave outside every area of a
// spilling array formula, moved in turn, listed before anything moves: so
// that the room their copy takes is counted before it is made.
class ResultsLeftBehind {
 public:
  // False when memory runs out. The cells listed are the store's own: the
  // store must not change until they are copied.
  bool List(const CellStore& cells, const CellMoves& moves);
  // The blocks their copy takes, at most.
  uint64_t CopyBlocks() const;
  // Copies them into kept (an empty other store), at their places before
  // the edit. False when memory runs out, kept then empty.
  bool CopyTo(CellStore* kept) const;

 private:
  HeapList<const CellRecord*> cells_;
};

// Lists them and copies them into kept at once.
bool CopyResultsLeftBehind(const CellStore& cells, const CellMoves& moves, CellStore* kept);
// After the moves: kept's cells go from cells at the places the moves took
// them to. Deleting cannot fail.
void DeleteResultsLeftBehind(CellStore& cells, const CellStore& kept, const CellMoves& moves);

// Deletes, inside the rectangle, every value an array result wrote that
// the area of no spilling array formula of the store holds: cells an undo
// brought back whose formula has been calculated since into another area,
// or moved back to where its area no longer reaches them. They show
// nothing any formula computes, and the next recalculation would delete
// them. Needs no memory, so it cannot fail.
void DeleteResultValuesWithoutFormula(CellStore* cells, uint16_t firstColumn, uint16_t lastColumn,
                                      uint32_t firstRow, uint32_t lastRow);
// The same over the rectangle that holds every cell of among (cells just
// put back).
void DeleteResultValuesWithoutFormula(CellStore* cells, const CellStore& among);
// The same, also deleting the values two areas hold, walking the
// worksheet from its top: cells a step of lines put back where a formula
// calculated since spread its result over another's. Neither formula
// surely wrote them, and the next recalculation writes them again.
void DeleteResultValuesWithoutOneFormula(CellStore* cells, const CellStore& among);

#endif
