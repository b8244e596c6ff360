#ifndef TALVERO_APP_CLIPBOARD_CLIPBOARD_RING_H
#define TALVERO_APP_CLIPBOARD_CLIPBOARD_RING_H

// The ring of copied blocks that every document of the process shares: an
// undo history whose records are the copies, the current index the newest.
// An entry keeps its worksheet path and ranges but no link to the document
// it came from, so a block copied in one workbook pastes into another. Its
// levels come from the CopyLevel option; past the last level the oldest
// entry goes and the others move down. Slot kUndoScratchRecord is never an
// entry.
//
// The entries by storage kind: kUndoOwnsCellsAndFormats a cell range with
// its formats (with the source worksheet's path and position and the range),
// kUndoOwnsContainer a container, kUndoOwnsItems a tree item with its
// contents (with the item's path).

#include <cstdint>

#include "core/workbook/undo_history.h"

class CWorkBook;
class ContainerRecord;

// The ring, empty until the first copy; freed at exit.
UndoHistory& ClipboardRing();

// One copy, made aside before it takes a slot, so that a copy refused after
// its entry was made (its clipboard blocks would not fit, the clipboard
// cannot be opened) leaves the ring as it was, its oldest entry too: a range
// is copied into the ring's scratch record, items and containers into
// detached copies. An entry not taken goes with the object, giving back
// what it took.
class RingCopy {
 public:
  RingCopy(UndoHistory& ring, CWorkBook* book) : ring_(ring), book_(book) {}
  ~RingCopy() { Discard(); }
  RingCopy(const RingCopy&) = delete;
  RingCopy& operator=(const RingCopy&) = delete;

  // The most pages the entry of a range of the active worksheet takes: its
  // cells packed in order (its few style runs aside).
  static uint64_t RangePages(CWorkBook* book, const UndoRange& range);

  // Each makes the entry; false with the workbook's error and nothing made.
  bool OfRange(const UndoRange& range);
  bool OfItems(CWorkSheetTree::CTreeItem* item);
  bool OfContainer(ContainerRecord* container);
  // The entry takes the ring's next slot and becomes its newest. False with
  // the workbook's error when the ring cannot keep it (a tree item's styles
  // past the ring's table): the newest entry is then the one that was newest
  // before, though the oldest may have gone.
  bool Take();
  // Gives back what the entry not taken holds.
  void Discard();

 private:

  UndoHistory& ring_;
  CWorkBook* book_;
  uint8_t kind_ = kUndoOwnsNothing;
  UndoRange range_{};
  CWorkSheetTree::CTreeItem* items_ = nullptr;
  int32_t itemIndex_ = -1;
  char itemPath_[kTreePathCapacity] = {};
  ContainerRecord* container_ = nullptr;
};

// A copy made and taken at once. False with the workbook's error when it
// cannot be made (the ring as it was) or kept (see RingCopy::Take).
bool CopyRangeToRing(UndoHistory& ring, CWorkBook* book, const UndoRange& range);
bool CopyItemsToRing(UndoHistory& ring, CWorkBook* book, CWorkSheetTree::CTreeItem* item);
bool CopyContainerToRing(UndoHistory& ring, CWorkBook* book, ContainerRecord* container);

#endif
