#ifndef TALVERO_APP_CLIPBOARD_COPY_ENTRY_H
#define TALVERO_APP_CLIPBOARD_COPY_ENTRY_H

// The copy command's steps before the clipboard gets a block: the
// selection's text measured beside the pages its ring entry will take, the
// entry made aside, then the blocks for the clipboard counted again now that
// the entry's pages are charged. A copy refused at any of them has copied
// nothing.

#include <cstdint>

#include "app/clipboard/clipboard_ring.h"

class CWorkBook;
class CWorkSheet;
class ContainerRecord;

// Makes copy's entry of the tree item when given, else of the container
// when given, else of the range; with its text's length in *length when
// withText. False with the error to show in *error when a step is refused:
// the entry then holds nothing.
bool MakeCopyEntry(RingCopy& copy, CWorkBook* book, CWorkSheet* sheet, const UndoRange& range,
                   CWorkSheetTree::CTreeItem* treeItem, ContainerRecord* container, bool withText, uint64_t* length,
                   uint8_t* error);

#endif
