#ifndef TALVERO_TESTS_CORE_ARRAY_RESULT_OWNERS_H
#define TALVERO_TESTS_CORE_ARRAY_RESULT_OWNERS_H

// The values array results wrote that no array formula of their worksheet
// owns: a cell an array formula's result wrote outlives the formula only
// until it is recalculated, which no edit waits for. Checked plainly, every
// value against every area, as a model of the rule the program follows.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/cells/cell_store.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

// A calculated spilling array formula at (column, row) whose result is
// columns x rows cells, caching cached; the values of its other cells are
// the caller's to put.
inline void PutArrayFormula(CellStore& cells, uint16_t column, uint32_t row, uint16_t columns, uint32_t rows,
                            const char* formula, double cached) {
  FormulaCellFields fields;
  fields.formula = formula;
  fields.formulaLength = uint16_t(std::strlen(formula));
  fields.resultFlags = kResultArray | kResultCachedNumber | kResultCalculated;
  fields.cachedNumber = cached;
  fields.arrayColumns = columns;
  fields.arrayRows = rows;
  uint8_t record[256];
  ASSERT_NE(BuildFormulaCell(record, sizeof record, row, column, fields), 0u);
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(record), nullptr));
}

// The places (column, row) of the store's result values, in storage order.
inline std::vector<std::pair<uint16_t, uint32_t>> ResultValuePlaces(const CellStore& cells) {
  std::vector<std::pair<uint16_t, uint32_t>> places;
  ForEachRecord(cells, [&](const CellRecord& cell) {
    if (cell.IsSpillValue()) places.emplace_back(cell.Column(), cell.Row());
    return true;
  });
  return places;
}

inline uint32_t ResultValues(const CellStore& cells) { return uint32_t(ResultValuePlaces(cells).size()); }

// The places (column, row) of the store's result values that lie in no
// area of a spilling array formula, in storage order.
inline std::vector<std::pair<uint16_t, uint32_t>> UnownedResultCells(const CellStore& cells) {
  struct Area {
    uint16_t firstColumn;
    uint32_t firstRow;
    uint32_t lastColumn;
    uint64_t lastRow;
  };
  std::vector<Area> areas;
  std::vector<std::pair<uint16_t, uint32_t>> written, unowned;
  ForEachRecord(cells, [&](const CellRecord& cell) {
    if (cell.IsSpillingArrayFormula())
      areas.push_back(Area{cell.Column(), cell.Row(), uint32_t(cell.Column()) + cell.ArrayColumns() - 1,
                           uint64_t(cell.Row()) + cell.ArrayRows() - 1});
    else if (cell.IsSpillValue())
      written.emplace_back(cell.Column(), cell.Row());
    return true;
  });
  for (const auto& [column, row] : written) {
    bool owned = false;
    for (const Area& r : areas)
      owned = owned || (column >= r.firstColumn && column <= r.lastColumn && row >= r.firstRow && row <= r.lastRow);
    if (!owned) unowned.emplace_back(column, row);
  }
  return unowned;
}

// The same as one "  G38" line a cell, each after prefix (a worksheet's
// name and "!"); empty when every result value is owned.
inline std::string OrphanArrayResults(const CellStore& cells, const std::string& prefix = "") {
  std::string orphans;
  for (const auto& [column, row] : UnownedResultCells(cells))
    orphans += "  " + prefix + char('A' + column % 26) + std::to_string(row + 1) + "\n";
  return orphans;
}

// The same over every worksheet of the book.
inline std::string OrphanArrayResults(CWorkBook* book) {
  std::string orphans;
  for (CWorkSheetTree::CTreeItem* item = book->firstItem; item; item = item->next) {
    CWorkSheet* sheet = CWorkSheet::FromItem(item);
    if (sheet != nullptr) orphans += OrphanArrayResults(sheet->cells, std::string(item->name) + "!");
  }
  return orphans;
}

#endif
