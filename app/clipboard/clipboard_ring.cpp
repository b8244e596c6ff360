/*
 * Builds clipboard ring entries in two stages. OfRange, OfItems or OfContainer first discards
 * whatever the RingCopy held, then makes a detached copy: a range goes into the ring's scratch
 * record, tree items through the workbook's CopyTreeItems, a container through Clone. Take then
 * hands that copy to the ring as its newest record. kind_ is the single note of what the object
 * holds, and Discard (also run by the destructor) frees exactly that, so an entry never taken
 * leaves nothing behind. The CopyXToRing helpers chain both stages on a temporary RingCopy, and
 * ClipboardRing returns one function-local static history.
 */
#include "app/clipboard/clipboard_ring.h"

#include <cstring>

#include "core/workbook/workbook.h"

UndoHistory& ClipboardRing() {
  static UndoHistory ring;
  return ring;
}

// Zero without an active worksheet; otherwise the cell store's own count of the range's copy
// blocks.
uint64_t RingCopy::RangePages(CWorkBook* book, const UndoRange& range) {
  CWorkSheet* sheet = book->activeWorksheet;
  return sheet != nullptr ? sheet->cells.RangeCopyBlocks(range.firstColumn, range.lastColumn, range.firstRow,
                                                         range.lastRow)
                          : 0;
}

bool RingCopy::OfRange(const UndoRange& range) {
  Discard();
  CWorkSheet* sheet = book_->activeWorksheet;
  if (sheet == nullptr) {
    book_->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  // On failure the scratch record is zeroed, so a half-made snapshot never looks like a held one.
  if (!ring_.SnapshotRange(book_, sheet, range, kUndoScratchRecord, true, true)) {
    std::memset(&ring_.Record(kUndoScratchRecord), 0, sizeof(UndoRecord));
    return false;
  }
  // Set only after success, so Discard frees the scratch record only when a snapshot is really
  // there.
  kind_ = kUndoOwnsCellsAndFormats;
  range_ = range;
  return true;
}

bool RingCopy::OfItems(CWorkSheetTree::CTreeItem* item) {
  Discard();
  // A negative index means the item is not one of this workbook's.
  itemIndex_ = book_->IndexOfItem(item);
  if (itemIndex_ < 0) {
    book_->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  // The entry is named by the item, not by the active worksheet.
  if (!item->GetFullPath(itemPath_, sizeof itemPath_)) itemPath_[0] = '\0';
  items_ = book_->CopyTreeItems(item);
  if (items_ == nullptr) return false;
  kind_ = kUndoOwnsItems;
  return true;
}

bool RingCopy::OfContainer(ContainerRecord* container) {
  Discard();
  container_ = container != nullptr ? container->Clone() : nullptr;
  if (container_ == nullptr) {
    book_->error = kWorkbookOutOfMemory;
    return false;
  }
  kind_ = kUndoOwnsContainer;
  return true;
}

// kind_ is cleared before the hand-off, so the destructor's Discard neither frees what the ring
// now owns nor frees twice. For example, when RecordItemRemoved fails, the chain is deleted here
// and Discard then finds nothing held.
bool RingCopy::Take() {
  const uint8_t kind = kind_;
  kind_ = kUndoOwnsNothing;
  switch (kind) {
    case kUndoOwnsCellsAndFormats:
      ring_.RecordScratchSnapshot(book_, range_);
      return true;
    case kUndoOwnsItems: {
      CWorkSheetTree::CTreeItem* items = items_;
      items_ = nullptr;
      // The ring keeps the copy as a removal step keeps a removed chain: its
      // styles move into the ring's own table.
      if (!ring_.RecordItemRemoved(book_, items, itemIndex_)) {
        book_->DeleteItems(items);
        return false;
      }
      // The path goes into the ring's current record, which the header calls its newest entry.
      std::memcpy(ring_.Record(ring_.Current()).sheetPath, itemPath_, sizeof itemPath_);
      return true;
    }
    case kUndoOwnsContainer: {
      ContainerRecord* container = container_;
      container_ = nullptr;
      return ring_.RecordContainerRemoved(book_, container);
    }
  }
  // Reached when Take runs with nothing held, that is, without a successful Of call before it.
  book_->error = kWorkbookInvalidCacheIndex;
  return false;
}

void RingCopy::Discard() {
  switch (kind_) {
    case kUndoOwnsCellsAndFormats:
      ring_.Free(kUndoScratchRecord);
      std::memset(&ring_.Record(kUndoScratchRecord), 0, sizeof(UndoRecord));
      break;
    case kUndoOwnsItems:
      book_->DeleteItems(items_);
      items_ = nullptr;
      break;
    case kUndoOwnsContainer:
      // The container's contents are cleared before the object itself is deleted.
      container_->Clear();
      delete container_;
      container_ = nullptr;
      break;
  }
  kind_ = kUndoOwnsNothing;
}

bool CopyRangeToRing(UndoHistory& ring, CWorkBook* book, const UndoRange& range) {
  RingCopy copy(ring, book);
  return copy.OfRange(range) && copy.Take();
}

bool CopyItemsToRing(UndoHistory& ring, CWorkBook* book, CWorkSheetTree::CTreeItem* item) {
  RingCopy copy(ring, book);
  return copy.OfItems(item) && copy.Take();
}

bool CopyContainerToRing(UndoHistory& ring, CWorkBook* book, ContainerRecord* container) {
  RingCopy copy(ring, book);
  return copy.OfContainer(container) && copy.Take();
}
