#ifndef TALVERO_BENCH_FULL_WORKBOOK_FILL_H
#define TALVERO_BENCH_FULL_WORKBOOK_FILL_H

// Fills a new workbook's worksheet up to the bulk budget through the
// worksheet members' fill, as a client does: long texts of 1000 characters
// down column A as far as they go, then numbers in the columns beside
// them; with numbersOnly, numbers alone.

#include <memory>
#include <string>

#include "automation/worksheet/worksheet_value.h"
#include "core/base/bulk_memory.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

inline void FillColumnToBudget(CellStore* cells, uint16_t column, const WorksheetValue& value) {
  constexpr uint32_t kStep = 65536;
  for (uint32_t row = 0; row + kStep - 1 <= kMaxRow; row += kStep)
    if (!FillRangeWithValue(cells, {column, row, column, row + kStep - 1}, value)) return;
}

inline std::unique_ptr<CWorkBook> FullWorkbook(bool numbersOnly) {
  const std::string text(1000, 't');
  const WorksheetValue longText = {kWorksheetText, 0, 0, text.c_str(), static_cast<uint16_t>(text.size())};
  const WorksheetValue number = {kWorksheetNumber, 0, 1.25, nullptr, 0};
  auto book = std::make_unique<CWorkBook>();
  book->NewDocument();
  CellStore* cells = &book->activeWorksheet->cells;
  if (!numbersOnly) FillColumnToBudget(cells, 0, longText);
  for (uint16_t column = 1; column < 100 && BulkPagesLeft() > 64; ++column) FillColumnToBudget(cells, column, number);
  return book;
}

#endif
