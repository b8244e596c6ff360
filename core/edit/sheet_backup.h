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

class CWorkSheet;

class SheetBackup {
 public:
  SheetBackup() = default;
  SheetBackup(const SheetBackup&) = delete;
  SheetBackup& operator=(const SheetBackup&) = delete;

  // Whether Take(sheet) can have its copy of the whole worksheet within the
  // memory truly free (CellStore::CouldHoldBlocks): an edit whose undo
  // needs one is refused before it changes anything when it could not.
  static bool WholeCopyFits(const CWorkSheet& sheet);
  // Copies the worksheet's cells and formats; false when memory runs out.
  bool Take(CWorkSheet* sheet);
  // Copies the cells of the rectangle, with spare blocks for their way
  // back, and all the formats; for an edit that changes no cell outside it.
  bool Take(CWorkSheet* sheet, const CellRange& cells);
  // The worksheet gets the copied contents back: the whole of them by an
  // exchange of the stores, which cannot fail, or the rectangle's cells
  // moved back in (CellStore::PutRangeBack). Style indexes are those of the
  // time of the copy, so the workbook's styles must not have been compacted
  // since.
  void PutBack(CWorkSheet* sheet);

 private:
  CellStore cells_;
  SheetFormat format_;
  bool whole_ = true;
  CellRange range_ = {};
};

#endif
