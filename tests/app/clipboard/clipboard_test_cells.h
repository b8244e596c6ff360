/*
 * Test helpers that make a new workbook and put single number or text cells into a sheet. They
 * fail the running test when a workbook cannot be started or a cell record cannot be built or
 * inserted.
 */
#ifndef TALVERO_TESTS_APP_CLIPBOARD_CLIPBOARD_TEST_CELLS_H
#define TALVERO_TESTS_APP_CLIPBOARD_CLIPBOARD_TEST_CELLS_H

// A new workbook and the plain cells the clipboard tests copy from it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cells/cell_record.h"
#include "core/workbook/workbook.h"

inline std::unique_ptr<CWorkBook> NewBook() {
  auto book = std::make_unique<CWorkBook>();
  EXPECT_TRUE(book->NewDocument());
  return book;
}

inline void PutNumber(CWorkSheet* sheet, uint32_t row, uint16_t column, double value) {
  uint8_t record[kNumberCellSize];
  ASSERT_NE(BuildNumberCell(record, sizeof record, row, column, value), 0u);
  ASSERT_TRUE(sheet->cells.InsertCell(AsCellRecord(record), nullptr));
}

inline void PutText(CWorkSheet* sheet, uint32_t row, uint16_t column, const std::string& text) {
  // A text record is the head followed by the text's bytes, with no room for a terminator.
  std::vector<uint8_t> record(kTextCellHeadSize + text.size());
  ASSERT_NE(BuildTextCell(record.data(), record.size(), row, column, text.data(), uint16_t(text.size())), 0u);
  ASSERT_TRUE(sheet->cells.InsertCell(AsCellRecord(record.data()), nullptr));
}

#endif
