#include "core/edit/sheet_backup.h"

#include "core/workbook/worksheet.h"

bool SheetBackup::WholeCopyFits(const CWorkSheet& sheet) {
  const uint64_t blocks = uint64_t(sheet.cells.BlockCount()) + sheet.format.runs.BlockCount() + kEditSpareBlocks;
  return sheet.cells.CouldHoldBlocks(blocks);
}

bool SheetBackup::Take(CWorkSheet* sheet) {
  whole_ = true;
  return cells_.CopyFrom(&sheet->cells) && format_.CopyFrom(&sheet->format);
}

bool SheetBackup::Take(CWorkSheet* sheet, const CellRange& cells) {
  whole_ = false;
  range_ = cells;
  return cells_.CopyRangeToStore(cells.firstColumn, cells.lastColumn, cells.firstRow, cells.lastRow,
                                 cells.firstColumn, cells.lastColumn, cells.firstRow, cells.lastRow,
                                 sheet->cells) &&
         cells_.ReserveSpareBlocks(kEditSpareBlocks) && format_.CopyFrom(&sheet->format);
}

void SheetBackup::PutBack(CWorkSheet* sheet) {
  if (whole_)
    sheet->cells.SwapContents(cells_);
  else
    sheet->cells.PutRangeBack(range_.firstColumn, range_.lastColumn, range_.firstRow, range_.lastRow, &cells_);
  sheet->format.SwapContents(format_);
}
