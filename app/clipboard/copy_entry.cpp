#include "app/clipboard/copy_entry.h"

#include "app/clipboard/copy_blocks.h"
#include "core/workbook/workbook.h"

bool MakeCopyEntry(RingCopy& copy, CWorkBook* book, CWorkSheet* sheet, const UndoRange& range,
                   CWorkSheetTree::CTreeItem* treeItem, ContainerRecord* container, bool withText, uint64_t* length,
                   uint8_t* error) {
  *length = 0;
  const uint64_t entryPages = treeItem == nullptr && container == nullptr ? RingCopy::RangePages(book, range) : 0;
  if (withText && !MeasureCopyText(book, sheet, range, entryPages, length)) {
    *error = kWorkbookOutOfMemory;
    return false;
  }
  const bool made = treeItem != nullptr    ? copy.OfItems(treeItem)
                    : container != nullptr ? copy.OfContainer(container)
                                           : copy.OfRange(range);
  if (!made) {
    *error = book->error;
    return false;
  }
  // Built and handed over, blocks past the bound would carry the 32-bit
  // program past its addresses: counted again now that the entry's pages
  // are charged, before any block is made.
  if (!CopyBlocksFitNow(withText, *length)) {
    copy.Discard();
    *error = kWorkbookOutOfMemory;
    return false;
  }
  return true;
}
