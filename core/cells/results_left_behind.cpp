#include "core/cells/results_left_behind.h"

#include <algorithm>

#include "core/base/heap_list.h"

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
bool ListAreas(const CellStore& cells, const CellMoves* moves, HeapList<ResultAreas::Area>* areas,
               HeapList<const CellRecord*>* candidates) {
  bool listed = true;
  ForEachRecord(cells, [&](const CellRecord& cell) {
    uint16_t column = cell.Column();
    uint32_t row = cell.Row();
    if (cell.IsSpillValue()) {
      listed = !candidates || !moves->MayCut(column, row) || candidates->Append(&cell);
    } else if (cell.IsSpillingArrayFormula() && cell.ArrayRows() > 0) {
      if (moves) moves->Place(&column, &row);
      const uint64_t lastRow = uint64_t(row) + cell.ArrayRows() - 1;
      const uint32_t lastColumn = uint32_t(column) + cell.ArrayColumns() - 1;
      listed = areas->Append(ResultAreas::Area{row, uint32_t(std::min<uint64_t>(lastRow, kMaxRow)), column,
                                               uint16_t(std::min<uint32_t>(lastColumn, kMaxColumn))});
    }
    return listed;
  });
  return listed;
}

}  // namespace

bool ResultAreas::Order() {
  std::sort(areas_.begin(), areas_.end(), [](const Area& a, const Area& b) { return a.firstRow < b.firstRow; });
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
                                     [](uint32_t r, const Area& a) { return r < a.firstRow; }) -
                    areas_.begin());
  while (i-- > 0) {
    if (reach_[i] < row) return false;
    const Area& a = areas_[i];
    if (row <= a.lastRow && column >= a.firstColumn && column <= a.lastColumn) return true;
  }
  return false;
}

bool CopyResultsLeftBehind(const CellStore& cells, const CellMoves& moves, CellStore* kept) {
  ResultAreas areas;
  HeapList<const CellRecord*> candidates;
  if (!ListAreas(cells, &moves, &areas.areas_, &candidates) || !areas.Order()) return false;
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  for (const CellRecord* cell : candidates) {
    uint16_t column = cell->Column();
    uint32_t row = cell->Row();
    moves.Place(&column, &row);
    if (areas.Cover(column, row)) continue;
    if (!kept->AppendCell(cell, &cursor)) {
      kept->Clear(true);
      kept->FreePool();
      return false;
    }
  }
  return true;
}

bool DeleteResultsOwnedByNone(CellStore& cells, const CellStore& among) {
  ResultAreas areas;
  if (!areas.List(cells, nullptr)) return false;
  ForEachRecord(among, [&](const CellRecord& cell) {
    if (cell.IsSpillValue() && !areas.Cover(cell.Column(), cell.Row()))
      cells.DeleteRange(cell.Column(), cell.Column(), cell.Row(), cell.Row(), nullptr, true);
    return true;
  });
  return true;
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
