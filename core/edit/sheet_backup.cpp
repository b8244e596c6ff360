#include "core/edit/sheet_backup.h"

#include <algorithm>

#include "core/base/bulk_memory.h"
#include "core/cells/edit_room.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

namespace {

constexpr uint64_t kRowRecordsPerPage = kBulkPageBytes / 2;

// The pages inserting count rows adds to the row table, at most.
uint64_t RowTablePages(uint64_t count) { return (count + kRowRecordsPerPage - 1) / kRowRecordsPerPage + 1; }

// Whether blocks more blocks fit the memory truly free with freedPages
// given back first, counted as the room of every edit is, with its spare
// blocks added there.
bool BlocksFit(const CWorkSheet& sheet, uint64_t blocks, uint64_t freedPages) {
  EditRoom room;
  room.keptBlocks = blocks;
  room.freedPages = freedPages;
  return EditRoomFits(sheet.cells, room);
}

// A measure of blocks as a step records it (one more), and read back,
// with unmeasured where none is recorded yet.
uint32_t Recorded(uint64_t blocks) { return uint32_t(blocks < UINT32_MAX ? blocks + 1 : UINT32_MAX); }
uint64_t MeasureOr(uint32_t recorded, uint64_t unmeasured) { return recorded ? recorded - 1 : unmeasured; }

// An edit of lines counted without its formulas' rewrite (most blocks),
// then with it once that fits: one that could not fit even without it is
// refused without a walk of the formulas, which is counted without storing
// a text, so that the check takes no block. 0 when the rewrite refuses the
// edit.
// The rewrite holds at once the new texts, those they replace and the
// blocks putting them in may split off. The replaced texts stay in the
// step in place of the heldBlocks of texts it holds now; the application
// after, the other way, then rewrites formulas in its turn: as many blocks
// as it was last counted at (measures), or, not yet measured, as this one.
// This one's count goes into measures for the next.
uint64_t WithFormulaRewrite(CWorkBook* book, CWorkSheet* sheet, uint32_t operation, const CellRange& area,
                            uint64_t most, uint64_t heldBlocks, LinesStepMeasures* measures, uint64_t freedPages) {
  if (!BlocksFit(*sheet, most, freedPages))
    return most;
  AdjustedFormulaCount count{};
  uint8_t failure = kAdjustNoFailure;
  if (!CountAdjustedFormulas(book->evaluator, &sheet->cells, operation, area, &count, &failure))
    return 0;
  const uint64_t rewrite = count.rewrittenBlocks + count.originalBlocks +
                           AdjustedFormulaSplitBlocks(count.texts, count.rewrittenBlocks);
  const uint64_t otherWay = count.originalBlocks + MeasureOr(measures->rewriteBlocks, rewrite);
  measures->rewriteBlocks = Recorded(rewrite);
  return most + std::max(rewrite, otherWay > heldBlocks ? otherWay - heldBlocks : 0);
}

}  // namespace

uint64_t SheetBackup::WholeCopyBlocks(const CWorkSheet& sheet) {
  return uint64_t(sheet.cells.BlockCount()) + sheet.format.runs.BlockCount() + sheet.format.rows.PageCount();
}

uint64_t SheetBackup::LinesEditBlocks(CWorkBook* book, CWorkSheet* sheet, uint32_t operation, const CellRange& area,
                                      LinesStepMeasures* measures) {
  const bool rows = operation == kEditRowsInserted || operation == kEditRowsDeleted;
  const bool removal = operation == kEditRowsDeleted || operation == kEditColumnsDeleted;
  const uint64_t whole = WholeCopyBlocks(*sheet);
  // The cells the removal deletes as a copy packed in order (the removal's
  // snapshot, and the redo's): the lines' own and the whole results of the
  // array formulas among them, also beyond the lines. And the lines' runs,
  // which a copy or a cut through them may split: at most every run block
  // once more.
  const uint64_t cells =
      removal ? sheet->cells.ReachCopyBlocks(area.firstColumn, area.lastColumn, area.firstRow, area.lastRow) : 0;
  const uint64_t runs = uint64_t(sheet->format.runs.BlockCount()) + 1;
  // Inserted rows lengthen the row table; a removal's undo inserts them.
  const uint64_t rowPages = rows ? RowTablePages(uint64_t(area.lastRow) - area.firstRow + 1) : 0;
  // The copy the undo puts back goes into blocks that hold other cells,
  // splitting them: each split leaves at least half a block for the copies
  // after it, so the worksheet grows by at most twice the copy.
  const uint64_t regrowth = 2 * cells + 2;
  // Without the formulas' rewrite, which adds the same to each.
  uint64_t most;
  if (!removal) {
    // The inserted lines hold no cell: the undo keeps only their runs, and
    // each of the three runs with the worksheet kept aside, which the
    // inserted rows lengthen (the undo's count, LinesStepBlocks).
    most = whole + 2 * rowPages + 2 * runs;
  } else {
    const uint64_t edit = cells + runs;
    // The undo and the redo are each admitted by what they put back or
    // keep (LinesStepBlocks).
    const uint64_t undo = cells + runs + whole + 2 * PutBackBlocks(cells) + runs + rowPages;
    const uint64_t redo = 2 * regrowth + (whole + 2 * regrowth) + cells + 2 * runs + rowPages;
    most = edit > undo ? edit : undo;
    most = most > redo ? most : redo;
  }
  LinesStepMeasures unmeasured{};
  return WithFormulaRewrite(book, sheet, operation, area, most, 0, measures ? measures : &unmeasured, 0);
}

uint64_t SheetBackup::LinesStepBlocks(const CWorkSheet& sheet, bool rows, bool removal, const CellRange& area,
                                      const LinesStepHolding& held, const LinesStepMeasures& measures) {
  const uint64_t whole = WholeCopyBlocks(sheet);
  // Inserted rows lengthen the row table. A removal counts them too: the
  // table does not shrink, and the next application inserts them again.
  const uint64_t rowPages = rows ? RowTablePages(uint64_t(area.lastRow) - area.firstRow + 1) : 0;
  if (!removal) {
    // The kept cells are tiled in only where the budget holds them all;
    // what they grow the worksheet by, the removal after copies aside
    // again, so twice that when more. It also copies the cells into the
    // step again, counted as a packed copy, where this one frees only the
    // blocks they take.
    const uint64_t growth = MeasureOr(measures.putBackGrowth, PutBackBlocks(held.cellsCopy));
    const uint64_t recopied = held.cellsCopy > held.cellBlocks ? held.cellsCopy - held.cellBlocks : 0;
    return whole + rowPages + std::max(held.cellsCopy, 2 * growth) + recopied;
  }
  // Removed lines stay in the step: their cells, with the whole results
  // reaching out of them, and their runs. The put back that reverses the
  // removal then needs its own room, less what the removal frees twice
  // (in the worksheet and in its copy).
  const uint64_t cells = sheet.cells.ReachCopyBlocks(area.firstColumn, area.lastColumn, area.firstRow, area.lastRow);
  const uint64_t growth = MeasureOr(measures.putBackGrowth, PutBackBlocks(cells));
  const uint64_t shrink = MeasureOr(measures.removalShrink, 0);
  const uint64_t putBack = std::max(cells, 2 * growth);
  return whole + cells +
         sheet.format.runs.RectCopyBlocks(area.firstColumn, area.lastColumn, area.firstRow, area.lastRow) + rowPages +
         (putBack > 2 * shrink ? putBack - 2 * shrink : 0);
}

LinesStepMeasures SheetBackup::Measured(const LinesStepMeasures& last, bool removal, uint64_t wholeBefore,
                                          uint64_t wholeAfter) {
  LinesStepMeasures measures = last;
  if (removal)
    measures.removalShrink = Recorded(wholeBefore > wholeAfter ? wholeBefore - wholeAfter : 0);
  else
    measures.putBackGrowth = Recorded(wholeAfter > wholeBefore ? wholeAfter - wholeBefore : 0);
  return measures;
}

uint64_t SheetBackup::PutBackBlocks(uint64_t keptCells) {
  if (keptCells == 0)
    return 0;
  // The kept cells go into blocks that hold others, splitting them: each
  // split leaves at least half a block for the copies after it, so the
  // worksheet grows by at most twice the copy. The next application copies
  // that growth aside with the worksheet and keeps the cells again.
  return 2 * keptCells + 2;
}

void SheetBackup::Pack(CWorkSheet* sheet) {
  sheet->cells.Compact(true);
  sheet->format.runs.Compact(true);
}

void SheetBackup::ReleaseSpareBlocks(CWorkSheet* sheet) {
  sheet->cells.FreePool();
  sheet->format.runs.FreePool();
}

bool SheetBackup::LinesEditFits(CWorkBook* book, CWorkSheet* sheet, uint32_t operation, const CellRange& area,
                                LinesStepMeasures* measures) {
  ReleaseSpareBlocks(sheet);
  return Admits(book, *sheet, LinesEditBlocks(book, sheet, operation, area, measures), 0);
}

bool SheetBackup::LinesStepFits(CWorkBook* book, CWorkSheet* sheet, bool rows, bool removal, const CellRange& area,
                                const LinesStepHolding& held, LinesStepMeasures* measures) {
  ReleaseSpareBlocks(sheet);
  return FitsWithRewrite(book, sheet, rows, removal, area, LinesStepBlocks(*sheet, rows, removal, area, held, *measures),
                         held, measures, 0);
}

bool SheetBackup::NextLinesStepFits(CWorkBook* book, CWorkSheet* sheet, bool rows, bool removal,
                                    const CellRange& area, const LinesStepHolding& held,
                                    LinesStepMeasures measures, uint32_t lastRewrite, uint64_t freedPages,
                                    uint64_t keptFirst) {
  // The cells' spare blocks count as room already; the runs' go back to
  // the budget before the next application counts.
  const uint64_t freed = freedPages + sheet->format.runs.PoolCount();
  const uint64_t blocks = LinesStepBlocks(*sheet, rows, removal, area, held, measures) + keptFirst;
  // The next application rewrites the formulas as the one before this one
  // did: the same way, on the formulas as this one gives them back. That
  // rewrite and this one's bound its count; only when the bound does not
  // fit are the formulas walked.
  if (lastRewrite) {
    const uint64_t thisRewrite = MeasureOr(measures.rewriteBlocks, 0);
    const uint64_t most = blocks + MeasureOr(lastRewrite, 0) +
                          (thisRewrite > held.formulaBlocks ? thisRewrite - held.formulaBlocks : 0);
    if (BlocksFit(*sheet, most, freed))
      return true;
  }
  return FitsWithRewrite(book, sheet, rows, removal, area, blocks, held, &measures, freed);
}

bool SheetBackup::FitsWithRewrite(CWorkBook* book, CWorkSheet* sheet, bool rows, bool removal, const CellRange& area,
                                  uint64_t blocks, const LinesStepHolding& held, LinesStepMeasures* measures,
                                  uint64_t freedPages) {
  return Admits(book, *sheet,
                WithFormulaRewrite(book, sheet, LinesEdit(rows, removal), area, blocks, held.formulaBlocks, measures,
                                   freedPages),
                freedPages);
}

uint64_t SheetBackup::HeldPages(const CWorkSheet& sheet) { return HeldPages(sheet.cells, sheet.format); }

uint64_t SheetBackup::HeldPages(const CellStore& cells, const SheetFormat& format) {
  return cells.ChargedPages() + format.runs.ChargedPages() + format.rows.PageCount();
}

bool SheetBackup::Admits(CWorkBook* book, const CWorkSheet& sheet, uint64_t blocks, uint64_t freedPages) {
  // An edit that refuses by itself (0) is left to give its own error.
  if (blocks == 0 || BlocksFit(sheet, blocks, freedPages))
    return true;
  book->error = kWorkbookOutOfMemory;
  return false;
}

bool SheetBackup::Take(CWorkSheet* sheet) {
  whole_ = true;
  cellsPooled_ = sheet->cells.PoolCount();
  runsPooled_ = sheet->format.runs.PoolCount();
  if (cells_.CopyFrom(&sheet->cells) && format_.CopyFrom(&sheet->format))
    return true;
  GiveSpareBlocksBack(sheet);
  return false;
}

bool SheetBackup::Take(CWorkSheet* sheet, const CellRange& cells) {
  whole_ = false;
  range_ = cells;
  return cells_.CopyRangeToStore(cells.firstColumn, cells.lastColumn, cells.firstRow, cells.lastRow,
                                 cells.firstColumn, cells.lastColumn, cells.firstRow, cells.lastRow,
                                 sheet->cells) &&
         cells_.ReserveSpareBlocks(kEditSpareBlocks) && format_.CopyFrom(&sheet->format);
}

void SheetBackup::PutBack(CWorkSheet* sheet, uint32_t blocksBefore) {
  if (whole_)
    sheet->cells.SwapContents(cells_);
  else
    sheet->cells.PutRangeBack(range_.firstColumn, range_.lastColumn, range_.firstRow, range_.lastRow, &cells_,
                              blocksBefore);
  sheet->format.SwapContents(format_);
  if (whole_)
    GiveSpareBlocksBack(sheet);
}

void SheetBackup::GiveSpareBlocksBack(CWorkSheet* sheet) {
  cells_.ClearToPoolOf(&sheet->cells, cellsPooled_);
  format_.runs.ClearToPoolOf(&sheet->format.runs, runsPooled_);
}
