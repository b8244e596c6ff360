#ifndef TALVERO_CORE_CELLS_ARRAY_RESULT_REACH_H
#define TALVERO_CORE_CELLS_ARRAY_RESULT_REACH_H

// The cells an edit of a rectangle replaces: the rectangle's own, and the
// whole result of every spilled array formula among them (and of every one
// within those results in turn), wherever the result lies. A cell of a
// result whose formula is outside the rectangle is replaced alone.
// Deleting, moving aside and copying for undo all ask this one rule.
//
// A result's cells are read in one of two ways. Deleting a rectangle takes
// the whole extent an array formula records (kResultExtent). A formula
// typed or moved keeps that extent until it is calculated again (a pasted
// one the part of it pasted with it), and the cells it covers meanwhile
// may belong to no result: the moves
// that undo, redo and roll back an edit take, outside the rectangle, only
// the value cells a result wrote (kResultWrittenCells), so that every cell
// they take is one the edit's step stands for.
//
// A result spreads only right of and below its formula, so a walk of the
// store in storage order from the rectangle's first row meets every
// formula before any cell of its result; records must be offered in that
// order, and the walk may end past LastRow().

#include <cstdint>

#include "core/cells/cell_record.h"

// The cells the result of an array formula covers: the extent the formula
// records, from its place (or the place an edit moves it to), cut at the
// grid's edge. Only a spilling formula with rows has one.
struct ResultArea {
  uint32_t firstRow;
  uint32_t lastRow;
  uint16_t firstColumn;
  uint16_t lastColumn;

  bool Holds(uint32_t row, uint16_t column) const {
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
  }
};

inline bool HasResultArea(const CellRecord& cell) { return cell.IsSpillingArrayFormula() && cell.ArrayRows() > 0; }

inline ResultArea ResultAreaAt(uint32_t row, uint16_t column, uint32_t columns, uint32_t rows) {
  const uint64_t lastRow = uint64_t(row) + rows - 1;
  const uint32_t lastColumn = uint32_t(column) + columns - 1;
  return ResultArea{row, uint32_t(lastRow > kMaxRow ? kMaxRow : lastRow), column,
                    uint16_t(lastColumn > kMaxColumn ? kMaxColumn : lastColumn)};
}

inline ResultArea ResultAreaAt(uint32_t row, uint16_t column, const CellRecord& formula) {
  return ResultAreaAt(row, column, formula.ArrayColumns(), formula.ArrayRows());
}

// The part of a formula's result area a copy keeps: the cells copied with
// the formula, those within the source rectangle (to its last column and
// row) that land within the target (the copy's last column and row, given
// at the source's places). The rest of the result is not copied, and the
// copy must not claim cells it does not bring: those may belong to another
// result where it lands. A recalculation spreads the result whole again.
inline ResultArea CopiedResultArea(ResultArea area, uint16_t sourceLastColumn, uint32_t sourceLastRow,
                                   uint16_t landsToColumn, uint32_t landsToRow) {
  const uint16_t lastColumn = sourceLastColumn < landsToColumn ? sourceLastColumn : landsToColumn;
  const uint32_t lastRow = sourceLastRow < landsToRow ? sourceLastRow : landsToRow;
  if (area.lastColumn > lastColumn)
    area.lastColumn = lastColumn;
  if (area.lastRow > lastRow)
    area.lastRow = lastRow;
  return area;
}

// The cells the results of the array formulas met so far cover, column by
// column down to the last row any of them reaches there. Asked in storage
// order, as ArrayResultReach is: a result lies right of and below its
// formula, so a value is met after every formula whose area may hold it.
class ResultCoverage {
 public:
  bool Covers(uint32_t row, uint16_t column) const {
    return any_ && column < kColumnCount && int64_t(row) <= through_[column];
  }
  // Adds the area of a result met.
  void Add(const ResultArea& area) {
    if (!any_) {
      for (int32_t& through : through_) through = -1;
      any_ = true;
    }
    const int32_t through = int32_t(area.lastRow);
    for (uint32_t c = area.firstColumn; c <= area.lastColumn; ++c)
      if (through_[c] < through)
        through_[c] = through;
  }

 private:
  bool any_ = false;
  // Per column, the last row a result met so far covers (-1: none); set up
  // only once a result is met.
  int32_t through_[kColumnCount];
};

enum ResultCells : uint8_t {
  kResultExtent = 0,
  kResultWrittenCells = 1,
};

// What a tiling copies of the values array results wrote: every one, for a
// copy kept aside that goes back where it came from, or, for a paste, only
// those a result of an array formula copied with them covers. A value
// pasted without its formula shows nothing any formula computes, and the
// next recalculation would delete it.
enum TiledResults : uint8_t {
  kTileEveryCell = 0,
  kTileResultsWithFormulas = 1,
};

class ArrayResultReach {
 public:
  ArrayResultReach(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                   ResultCells resultCells = kResultExtent)
      : firstColumn_(firstColumn), lastColumn_(lastColumn), firstRow_(firstRow), lastRow_(lastRow),
        reachColumn_(lastColumn), reachRow_(lastRow), writtenOnly_(resultCells == kResultWrittenCells) {}

  bool InRectangle(uint32_t row, uint16_t column) const {
    return row >= firstRow_ && row <= lastRow_ && column >= firstColumn_ && column <= lastColumn_;
  }

  // Whether the edit replaces the record; a replaced array formula adds its
  // result to the reach.
  bool Takes(const CellRecord& record) {
    const uint32_t row = record.Row();
    const uint16_t column = record.Column();
    const bool takes =
        InRectangle(row, column) || ((record.IsSpillValue() || !writtenOnly_) && results_.Covers(row, column));
    if (takes && HasResultArea(record))
      AddResult(ResultAreaAt(row, column, record));
    return takes;
  }

  // The last row and column any replaced cell may lie on so far: the
  // rectangle's corner, or beyond it as far as the results met reach.
  uint32_t LastRow() const { return reachRow_; }
  uint16_t LastColumn() const { return reachColumn_; }

 private:
  void AddResult(const ResultArea& area) {
    results_.Add(area);
    if (area.lastRow > reachRow_)
      reachRow_ = area.lastRow;
    if (area.lastColumn > reachColumn_)
      reachColumn_ = area.lastColumn;
  }

  uint16_t firstColumn_;
  uint16_t lastColumn_;
  uint32_t firstRow_;
  uint32_t lastRow_;
  uint16_t reachColumn_;
  uint32_t reachRow_;
  bool writtenOnly_;
  ResultCoverage results_;
};

#endif
