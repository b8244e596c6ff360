#include "core/cells/results_left_behind.h"

#include <algorithm>

#include "core/base/heap_list.h"
#include "core/cells/record_tally.h"

CellMoves CellMoves::RowsInserted(uint32_t first, uint32_t count) {
  CellMoves moves;
  moves.kind_ = kRows;
  moves.firstRow_ = first;
  moves.count_ = count;
  return moves;
}

CellMoves CellMoves::ColumnsInserted(uint16_t first, uint32_t count) {
  CellMoves moves;
  moves.kind_ = kColumns;
  moves.firstColumn_ = first;
  moves.count_ = count;
  return moves;
}

CellMoves CellMoves::RowsReordered(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                                   const uint32_t* rowTo) {
  CellMoves moves;
  moves.kind_ = kReorder;
  moves.firstColumn_ = firstColumn;
  moves.lastColumn_ = lastColumn;
  moves.firstRow_ = firstRow;
  moves.lastRow_ = lastRow;
  moves.rowTo_ = rowTo;
  return moves;
}

void CellMoves::Place(uint16_t* column, uint32_t* row) const {
  switch (kind_) {
    case kRows:
      if (*row >= firstRow_) *row += count_;
      break;
    case kColumns:
      if (*column >= firstColumn_) *column = uint16_t(*column + count_);
      break;
    case kReorder:
      if (*column >= firstColumn_ && *column <= lastColumn_ && *row >= firstRow_ && *row <= lastRow_)
        *row = rowTo_[*row - firstRow_];
      break;
  }
}

bool CellMoves::MayCut(uint16_t column, uint32_t row) const {
  switch (kind_) {
    case kRows:
      return row >= firstRow_;
    case kColumns:
      return column >= firstColumn_;
    case kReorder:
      return row >= firstRow_ && column >= firstColumn_;
  }
  return false;
}

namespace {

// The areas where the moves leave them, and, when candidates is given, the
// cells of results the moves may cut.
bool ListAreas(const CellStore& cells, const CellMoves* moves, HeapList<ResultArea>* areas,
               HeapList<const CellRecord*>* candidates) {
  bool listed = true;
  ForEachRecord(cells, [&](const CellRecord& cell) {
    uint16_t column = cell.Column();
    uint32_t row = cell.Row();
    if (cell.IsSpillValue()) {
      listed = !candidates || !moves->MayCut(column, row) || candidates->Append(&cell);
    } else if (HasResultArea(cell)) {
      if (moves) moves->Place(&column, &row);
      listed = areas->Append(ResultAreaAt(row, column, cell));
    }
    return listed;
  });
  return listed;
}

}  // namespace

bool ResultAreas::Order() {
  std::sort(areas_.begin(), areas_.end(),
            [](const ResultArea& a, const ResultArea& b) { return a.firstRow < b.firstRow; });
  if (!reach_.Fill(areas_.Size(), 0)) return false;
  uint32_t reach = 0;
  for (size_t i = 0; i < areas_.Size(); ++i) {
    reach = std::max(reach, areas_[i].lastRow);
    reach_[i] = reach;
  }
  return true;
}

bool ResultAreas::List(const CellStore& cells, const CellMoves* moves) {
  areas_.Clear();
  return ListAreas(cells, moves, &areas_, nullptr) && Order();
}

bool ResultAreas::Cover(uint16_t column, uint32_t row) const {
  size_t i = size_t(std::upper_bound(areas_.begin(), areas_.end(), row,
                                     [](uint32_t r, const ResultArea& a) { return r < a.firstRow; }) -
                    areas_.begin());
  while (i-- > 0) {
    if (reach_[i] < row) return false;
    if (areas_[i].Holds(row, column)) return true;
  }
  return false;
}

bool ResultsLeftBehind::List(const CellStore& cells, const CellMoves& moves) {
  cells_.Clear();
  ResultAreas areas;
  HeapList<const CellRecord*> candidates;
  if (!ListAreas(cells, &moves, &areas.areas_, &candidates) || !areas.Order()) return false;
  for (const CellRecord* cell : candidates) {
    uint16_t column = cell->Column();
    uint32_t row = cell->Row();
    moves.Place(&column, &row);
    if (!areas.Cover(column, row) && !cells_.Append(cell)) return false;
  }
  return true;
}

uint64_t ResultsLeftBehind::CopyBlocks() const {
  RecordTally tally;
  for (const CellRecord* cell : cells_) tally.Add(cell->Size(), 1);
  return tally.Blocks();
}

bool ResultsLeftBehind::CopyTo(CellStore* kept) const {
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  for (const CellRecord* cell : cells_)
    if (!kept->AppendCell(cell, &cursor)) {
      kept->Clear(true);
      kept->FreePool();
      return false;
    }
  return true;
}

bool CopyResultsLeftBehind(const CellStore& cells, const CellMoves& moves, CellStore* kept) {
  ResultsLeftBehind left;
  return left.List(cells, moves) && left.CopyTo(kept);
}

namespace {

constexpr uint32_t kStrayBatch = 64;

struct CellPlace {
  uint32_t row;
  uint16_t column;
};

// Per column, the last rows the two areas met so far that reach furthest
// down it hold: walking in storage order, every area met starts at or
// above the place looked at, so this tells how many of them hold it.
class ResultHolders {
 public:
  // Whether exactly one area holds the place.
  bool Covers(uint32_t row, uint16_t column) const {
    if (!any_ || column >= kColumnCount) return false;
    return int64_t(row) <= furthest_[column] && int64_t(row) > next_[column];
  }
  void Add(const ResultArea& area) {
    if (!any_) {
      std::fill(furthest_, furthest_ + kColumnCount, -1);
      std::fill(next_, next_ + kColumnCount, -1);
      any_ = true;
    }
    const int32_t through = int32_t(area.lastRow);
    for (uint32_t c = area.firstColumn; c <= area.lastColumn && c < kColumnCount; ++c) {
      if (through > furthest_[c]) {
        next_[c] = furthest_[c];
        furthest_[c] = through;
      } else if (through > next_[c]) {
        next_[c] = through;
      }
    }
  }

 private:
  bool any_ = false;
  int32_t furthest_[kColumnCount];
  int32_t next_[kColumnCount];
};

// Up to kStrayBatch values of the rectangle that results does not cover
// (no area holds, or, with ResultHolders, not exactly one), results taking
// in the formulas met on the way; the walk starts at fromColumn and
// fromRow, and a formula's result lies right of and below it.
template <typename Coverage>
uint32_t FindStrayValues(const CellStore& cells, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                         uint32_t lastRow, uint16_t fromColumn, uint32_t fromRow, Coverage* results,
                         CellPlace* found) {
  uint32_t count = 0;
  CellCursor walk = cells.StartRangeWalk(fromRow);
  while (const CellRecord* cell = walk.NextInRange(fromColumn, lastColumn, fromRow, lastRow)) {
    const uint32_t row = cell->Row();
    const uint16_t column = cell->Column();
    if (HasResultArea(*cell)) {
      results->Add(ResultAreaAt(row, column, *cell));
    } else if (cell->IsSpillValue() && row >= firstRow && column >= firstColumn && !results->Covers(row, column)) {
      found[count++] = CellPlace{row, column};
      if (count == kStrayBatch)
        break;
    }
  }
  return count;
}

// Deletes the stray values of the rectangle, walking from the top of the
// columns. Deleting values leaves the areas met so far as they are: each
// batch goes on from the row of the last value deleted, which it walks
// again.
template <typename Coverage>
void DeleteStrayValues(CellStore* cells, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                       uint32_t lastRow) {
  CellPlace found[kStrayBatch];
  Coverage results;
  uint32_t fromRow = 0;
  for (;;) {
    const uint32_t count =
        FindStrayValues(*cells, firstColumn, lastColumn, firstRow, lastRow, 0, fromRow, &results, found);
    for (uint32_t i = 0; i < count; ++i)
      cells->DeleteRange(found[i].column, found[i].column, found[i].row, found[i].row, nullptr, true);
    if (count < kStrayBatch)
      return;
    fromRow = found[count - 1].row;
  }
}

}  // namespace

void DeleteResultValuesWithoutFormula(CellStore* cells, uint16_t firstColumn, uint16_t lastColumn,
                                      uint32_t firstRow, uint32_t lastRow) {
  // The rectangle's own formulas usually own every value in it; only then
  // is the walk from the top of the columns spared.
  {
    CellPlace found[kStrayBatch];
    ResultCoverage own;
    if (FindStrayValues(*cells, firstColumn, lastColumn, firstRow, lastRow, firstColumn, firstRow, &own, found) == 0)
      return;
  }
  DeleteStrayValues<ResultCoverage>(cells, firstColumn, lastColumn, firstRow, lastRow);
}

void DeleteResultValuesWithoutFormula(CellStore* cells, const CellStore& among) {
  uint16_t firstColumn = 0, lastColumn = 0;
  uint32_t firstRow = 0, lastRow = 0;
  if (among.GetUsedRange(&firstColumn, &lastColumn, &firstRow, &lastRow))
    DeleteResultValuesWithoutFormula(cells, firstColumn, lastColumn, firstRow, lastRow);
}

void DeleteResultValuesWithoutOneFormula(CellStore* cells, const CellStore& among) {
  uint16_t firstColumn = 0, lastColumn = 0;
  uint32_t firstRow = 0, lastRow = 0;
  if (among.GetUsedRange(&firstColumn, &lastColumn, &firstRow, &lastRow))
    DeleteStrayValues<ResultHolders>(cells, firstColumn, lastColumn, firstRow, lastRow);
}

void DeleteResultsLeftBehind(CellStore& cells, const CellStore& kept, const CellMoves& moves) {
  ForEachRecord(kept, [&](const CellRecord& cell) {
    uint16_t column = cell.Column();
    uint32_t row = cell.Row();
    moves.Place(&column, &row);
    cells.DeleteRange(column, column, row, row, nullptr, true);
    return true;
  });
}
