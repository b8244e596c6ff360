#ifndef TALVERO_CORE_SHEET_BACKUP_H
#define TALVERO_CORE_SHEET_BACKUP_H

// The cells and formats of a worksheet kept aside before an edit of several
// steps, any of which may run out of memory half done, so that such an edit
// either completes or leaves the worksheet as it was. An edit that changes
// the cells of one rectangle keeps only those: a copy of the whole
// worksheet would need as much memory again as its cells take.

#include "core/cells/cell_store.h"
#include "core/edit/reference_adjust.h"
#include "core/styles/sheet_format.h"

class CWorkBook;
class CWorkSheet;

// What a step of lines' last applications did to its worksheet's whole
// copy, each one more than the blocks, 0 when not yet measured: grown by
// putting its lines back, shrunk by removing them. And the blocks the
// formulas' rewrite of the last application (or of the edit) was counted
// at, one more: the next application, the other way, leaves room for it.
struct LinesStepMeasures {
  uint32_t putBackGrowth;
  uint32_t removalShrink;
  uint32_t rewriteBlocks;
};

// What a step of lines holds as it is applied: the cells of the lines it
// removed, as a copy of them is counted (cellsCopy) and as the blocks they
// take (cellBlocks), and the blocks of the formulas' texts it keeps.
struct LinesStepHolding {
  uint64_t cellsCopy;
  uint64_t cellBlocks;
  uint64_t formulaBlocks;
};

class SheetBackup {
 public:
  SheetBackup() = default;
  SheetBackup(const SheetBackup&) = delete;
  SheetBackup& operator=(const SheetBackup&) = delete;

  // The blocks and pages Take(sheet) copies: every block of the cells and
  // the runs and every page of the row table, as they stand.
  static uint64_t WholeCopyBlocks(const CWorkSheet& sheet);
  // The most blocks beyond those held now that inserting (operation
  // kEditRowsInserted, kEditColumnsInserted) or removing the lines of area,
  // the undo of that edit and then its redo need, each in its turn: an edit
  // of lines is taken only when all three will fit, since its undo keeps
  // the whole worksheet aside (Take(sheet)) and puts a removal's cells back
  // by copying them. The formulas' rewrite is counted only when the rest
  // fits: what does not fit even without it is answered without a walk of
  // them, and takes no block. 0 when the edit will refuse by itself (a
  // reference would leave the grid, a formula grow too long).
  static uint64_t LinesEditBlocks(CWorkBook* book, CWorkSheet* sheet, uint32_t operation, const CellRange& area,
                                  LinesStepMeasures* measures = nullptr);
  // The same as a check, the spare blocks of every edit added
  // (EditRoomFits): false with the workbook's error kWorkbookOutOfMemory
  // when they would not fit. Its formulas' rewrite as counted goes into
  // measures (rewriteBlocks) for the step's first undo.
  static bool LinesEditFits(CWorkBook* book, CWorkSheet* sheet, uint32_t operation, const CellRange& area,
                            LinesStepMeasures* measures);
  // The blocks one application of a step of lines (an undo or a redo)
  // is admitted by: the worksheet kept aside, with what the application
  // holds at its height (removed lines copied into the step, with their
  // runs; the step's cells put back, tiled in as a whole), and room for the
  // application that reverses it next, counted from what the step's last
  // applications grew and shrank the worksheet by (measures) and from what
  // it holds now. Counted with the step's reserve given back, which serves
  // the application's own splits.
  static uint64_t LinesStepBlocks(const CWorkSheet& sheet, bool rows, bool removal, const CellRange& area,
                                  const LinesStepHolding& held, const LinesStepMeasures& measures);
  // The same as a check, with the formulas the application rewrites, as
  // the edit counts them, or the rewrite last counted the other way when
  // that leaves less room after this one: false with the workbook's error
  // kWorkbookOutOfMemory when they would not fit. This application's
  // rewrite as counted goes into measures.
  static bool LinesStepFits(CWorkBook* book, CWorkSheet* sheet, bool rows, bool removal, const CellRange& area,
                            const LinesStepHolding& held, LinesStepMeasures* measures);
  // Whether the application after this one, the other way, will be
  // admitted (LinesStepFits) once this one ends, holding then held, with
  // the measures this one leaves: counted before this one is taken, with
  // the freedPages its end gives back (the worksheet's copy, what the step
  // gives up) and the spare blocks the next one gives back first. Each
  // application's room counts the next from measures of the last, and a
  // put back packs its cells as the chain lies; counted from where this one
  // leaves the worksheet, an application taken at its edge leaves room for
  // the step back. False with the workbook's error kWorkbookOutOfMemory
  // when it would not fit. keptFirst: the blocks the next one takes before
  // it counts. lastRewrite: the formulas' rewrite the step's last
  // application was counted at, as the step records it.
  static bool NextLinesStepFits(CWorkBook* book, CWorkSheet* sheet, bool rows, bool removal, const CellRange& area,
                                const LinesStepHolding& held, LinesStepMeasures measures, uint32_t lastRewrite,
                                uint64_t freedPages, uint64_t keptFirst);
  // The pages of the budget a worksheet's cells and formats hold, their
  // spare blocks and indexes with them: what freeing it gives back.
  static uint64_t HeldPages(const CWorkSheet& sheet);
  // The measures a step keeps after an application that took its
  // worksheet's whole copy from wholeBefore to wholeAfter blocks: the one
  // of the way it went, the other as last.
  static LinesStepMeasures Measured(const LinesStepMeasures& last, bool removal, uint64_t wholeBefore,
                                    uint64_t wholeAfter);
  // Packs the worksheet's cells and runs anew, the blocks emptied going
  // back to the budget: a worksheet packed holds its cells in as many
  // blocks however the edits before laid them out. Needs no memory.
  static void Pack(CWorkSheet* sheet);
  // The worksheet's spare blocks go back to the budget: most of what an
  // edit of lines, its undo and its redo take are copies in other stores,
  // which those blocks cannot serve, though the room they count holds them.
  static void ReleaseSpareBlocks(CWorkSheet* sheet);
  // Copies the worksheet's cells and formats; false when memory runs out.
  bool Take(CWorkSheet* sheet);
  // The pages of the budget the copy holds, which go back with it.
  uint64_t CopyPages() const { return HeldPages(cells_, format_); }
  // Copies the cells of the rectangle, with spare blocks for their way
  // back, and all the formats; for an edit that changes no cell outside it.
  bool Take(CWorkSheet* sheet, const CellRange& cells);
  // The worksheet gets the copied contents back: the whole of them by an
  // exchange of the stores, which cannot fail, or the rectangle's cells
  // moved back in (CellStore::PutRangeBack), the chain packed when left
  // longer than blocksBefore, so that the failed edit's splits give their
  // pages back. Style indexes are those of the
  // time of the copy, so the workbook's styles must not have been compacted
  // since. A whole copy put back leaves the worksheet's stores as many spare
  // blocks as they held at the copy, taken from the contents it replaces,
  // so that the pages charged are as they were.
  void PutBack(CWorkSheet* sheet, uint32_t blocksBefore = UINT32_MAX);

 private:
  // What putting back the keptCells blocks of removed lines adds to an
  // application of their step.
  static uint64_t PutBackBlocks(uint64_t keptCells);
  // Whether blocks fit once freedPages are given back, with the workbook's
  // error set when they do not.
  static bool Admits(CWorkBook* book, const CWorkSheet& sheet, uint64_t blocks, uint64_t freedPages);
  // Whether an application of lines counted at blocks without its
  // formulas' rewrite fits with that rewrite, once freedPages are given
  // back (the check of LinesStepFits and NextLinesStepFits).
  static bool FitsWithRewrite(CWorkBook* book, CWorkSheet* sheet, bool rows, bool removal, const CellRange& area,
                              uint64_t blocks, const LinesStepHolding& held, LinesStepMeasures* measures,
                              uint64_t freedPages);
  // The pages of the budget cells and formats hold (HeldPages).
  static uint64_t HeldPages(const CellStore& cells, const SheetFormat& format);
  // The whole copy took the worksheet's spare blocks into its chain: what
  // this backup holds (the copy, or the contents it replaced) makes the
  // worksheet's pools up to what they held again.
  void GiveSpareBlocksBack(CWorkSheet* sheet);

  CellStore cells_;
  SheetFormat format_;
  bool whole_ = true;
  CellRange range_ = {};
  uint32_t cellsPooled_ = 0;
  uint32_t runsPooled_ = 0;
};

#endif
