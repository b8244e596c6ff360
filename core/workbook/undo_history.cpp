// The step array: slots, levels, the redo tail, and releasing what records own.

#include "core/workbook/undo_history.h"

#include "core/base/bulk_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/styles/format_style_indexes.h"
#include "core/workbook/item_names.h"
#include "core/workbook/workbook.h"

// Zeroing every record, the scratch and prepared ones included, leaves each with storage kind 0
// and step kind 0, so Free on any of them releases nothing.
UndoHistory::UndoHistory() {
  std::memset(records_, 0, sizeof records_);
  // Slot 0 keeps the default style and font, which counts of 0 stand for.
  styles_.Init();
  styles_.styleCount = 0;
  styles_.fontCount = 0;
}

// Only 1 to kUndoMaxLevels levels are accepted; last is the highest index a step may take.
bool UndoHistory::SetLevels(uint32_t levels) {
  if (levels < 1 || levels > kUndoMaxLevels)
    return false;
  const int32_t last = int32_t(levels) - 1;
  // Example: current_ 9 and levels 5 give last 4 and drop 5. Records 0..4 are freed, 5..9 move to
  // 0..4, slots 5..9 are zeroed, and current_ becomes 4.
  if (current_ > last) {
    // The newest steps stay: the oldest go and the rest move down.
    const int32_t drop = current_ - last;
    for (int32_t i = 0; i < drop; ++i) Free(i);
    std::memmove(&records_[0], &records_[drop], sizeof(UndoRecord) * size_t(current_ + 1 - drop));
    // The vacated slots still hold copies of the moved pointers, so they are zeroed before any
    // later Free could release them twice.
    std::memset(&records_[current_ + 1 - drop], 0, sizeof(UndoRecord) * size_t(drop));
    current_ = last;
  }
  // Redo steps past the new limit go. The loop stops below the scratch record, so the scratch and
  // prepared records are untouched.
  for (int32_t i = last + 1; i < kUndoScratchRecord; ++i) {
    Free(i);
    std::memset(&records_[i], 0, sizeof(UndoRecord));
  }
  lastAllowed_ = last;
  // The freed steps may have been the only holders of some private styles.
  ReleaseUnusedStyles();
  return true;
}

// Example: lastAllowed_ 2 and index 3 free record 0, shift 1..2 to 0..1, zero slot 2 and return 2.
// With one level the memmove moves 0 bytes and slot 0 is simply reused.
int32_t UndoHistory::TakeSlot(int32_t index) {
  // Past the last allowed step the oldest goes, whatever the levels: the
  // scratch record is never handed out.
  if (index > lastAllowed_) {
    Free(0);
    std::memmove(&records_[0], &records_[1], sizeof(UndoRecord) * size_t(lastAllowed_));
    std::memset(&records_[lastAllowed_], 0, sizeof(UndoRecord));
    return lastAllowed_;
  }
  // A slot within the limit may still hold an undone step, which is freed here.
  Free(index);
  std::memset(&records_[index], 0, sizeof(UndoRecord));
  return index;
}

int32_t UndoHistory::OpenSlot() {
  const int32_t index = TakeSlot(current_ + 1);
  // current_ moves first so ReleaseRedoTail starts just past the new step.
  current_ = index;
  // A new step discards the redo tail.
  ReleaseRedoTail();
  return index;
}

void UndoHistory::ReleaseRedoTail() {
  for (int32_t i = current_ + 1; i <= lastAllowed_; ++i) {
    Free(i);
    std::memset(&records_[i], 0, sizeof(UndoRecord));
  }
}

int32_t UndoHistory::PrepareStep(CWorkBook* book, uint8_t stepKind, const UndoRange& range) {
  // Discarding first frees whatever a previous prepared step owned. FillStepHead writes only head
  // fields, so without it the old pointers would remain.
  DiscardPreparedStep();
  FillStepHead(book, &records_[kPreparedRecord], stepKind, range);
  return kPreparedRecord;
}

void UndoHistory::FillStepHead(CWorkBook* book, UndoRecord* record, uint8_t stepKind, const UndoRange& range) {
  record->stepKind = stepKind;
  // Both indexes stay -1 when there is no active worksheet.
  record->sheetIndex = -1;
  record->itemIndex = -1;
  if (CWorkSheet* sheet = book->activeWorksheet) {
    sheet->GetFullPath(record->sheetPath, sizeof record->sheetPath);
    record->sheetIndex = book->IndexOfItem(sheet);
  }
  record->range = range;
  // The cursor defaults to the range's top-left cell; an edit may change it through PreparedStep.
  record->cursorColumn = range.firstColumn;
  record->cursorRow = range.firstRow;
}

void UndoHistory::CommitPreparedStep() {
  // An empty prepared record commits nothing, and the redo tail and oldest step survive.
  if (records_[kPreparedRecord].stepKind == kUndoStepNone)
    return;
  // OpenSlot frees the target slot and the redo tail before the copy lands. The bitwise copy then
  // moves ownership, and zeroing the prepared record keeps it from being freed twice.
  const int32_t index = OpenSlot();
  std::memcpy(&records_[index], &records_[kPreparedRecord], sizeof(UndoRecord));
  std::memset(&records_[kPreparedRecord], 0, sizeof(UndoRecord));
}

void UndoHistory::DiscardPreparedStep() {
  Free(kPreparedRecord);
  std::memset(&records_[kPreparedRecord], 0, sizeof(UndoRecord));
}

bool UndoHistory::FailPreparedStep(CWorkBook* book) {
  // The error is read first, so a too-many-styles error is kept and any other becomes out of
  // memory. The result is always false, for recorders to return.
  const uint8_t error = book->error;
  DiscardPreparedStep();
  book->error = error == kWorkbookTooManyStyles ? error : uint8_t(kWorkbookOutOfMemory);
  return false;
}

void UndoHistory::Free(int32_t index) {
  // Indexes outside 0..kPreparedRecord are ignored. Only owned parts are released; callers zero
  // the rest.
  if (index < 0 || index > kPreparedRecord)
    return;
  UndoRecord& record = records_[index];
  switch (record.storageKind) {
    case kUndoOwnsValue:
      std::free(record.text);
      record.text = nullptr;
      break;
    case kUndoOwnsCells:
    case kUndoOwnsFormats:
    case kUndoOwnsCellsAndFormats:
      delete record.snapshot;
      record.snapshot = nullptr;
      break;
    case kUndoOwnsContainer:
      if (record.container) {
        // The container is cleared before it is deleted.
        record.container->Clear();
        delete record.container;
      }
      record.container = nullptr;
      break;
    case kUndoOwnsItems:
      // Each node's next is read before the node is deleted, and the loop ends with items null.
      while (CWorkSheetTree::CTreeItem* item = record.items) {
        record.items = item->next;
        delete item;
      }
      break;
    case kUndoOwnsPermutation:
      std::free(record.permutation);
      record.permutation = nullptr;
      break;
    default:
      break;
  }
  // These pointers and the reserved pages are owned whatever the storage kind, so they are
  // released for every record.
  delete record.rewrittenFormulas;
  record.rewrittenFormulas = nullptr;
  delete record.keptTexts;
  record.keptTexts = nullptr;
  delete record.resultsLeftBehind;
  record.resultsLeftBehind = nullptr;
  ReleaseBulkPages(record.reservedPages);
  // Zeroing keeps a second Free from returning the same pages again.
  record.reservedPages = 0;
  record.storageKind = kUndoOwnsNothing;
}

void UndoHistory::FreeAll() {
  for (int32_t i = 0; i <= kPreparedRecord; ++i) Free(i);
  std::memset(records_, 0, sizeof records_);
  current_ = -1;
  // No record holds styles now, so this empties the private table.
  ReleaseUnusedStyles();
}

// With free false the caller has taken the owned pointers, and zeroing the record drops them
// without releasing them.
void UndoHistory::DropLast(bool free) {
  if (current_ < 0)
    return;
  if (free)
    Free(current_);
  // The reserve is never the caller's: its pages go back either way.
  ReleaseBulkPages(records_[current_].reservedPages);
  std::memset(&records_[current_], 0, sizeof(UndoRecord));
  --current_;
}

bool UndoHistory::HoldsStyles(const UndoRecord& record) const {
  // Column and row steps keep only sizes in their snapshots.
  if (record.stepKind == kUndoStepColumns || record.stepKind == kUndoStepRows)
    return false;
  return record.storageKind == kUndoOwnsFormats || record.storageKind == kUndoOwnsCellsAndFormats ||
         record.storageKind == kUndoOwnsItems;
}

void UndoHistory::PrepareStyles() {
  bool held = false;
  // The scan covers every record, the scratch and prepared ones too. Nothing held empties the
  // table; otherwise compaction waits until it is within 64 styles or 16 fonts of full.
  for (const UndoRecord& record : records_) held = held || HoldsStyles(record);
  // Compacting walks every snapshot, so it waits until the table fills up.
  if (!held || styles_.styleCount > StyleTable::kMaxStyles - 64 || styles_.fontCount > StyleTable::kMaxFonts - 16)
    ReleaseUnusedStyles();
}

void UndoHistory::ReleaseUnusedStyles() {
  // One entry per format that may use a private style: one for each snapshot, and one for each
  // worksheet of an item chain.
  SheetFormat* formats[(kUndoRecordCount + 1) * 4];
  uint32_t count = 0;
  for (const UndoRecord& record : records_) {
    if (!HoldsStyles(record))
      continue;
    if (record.storageKind != kUndoOwnsItems) {
      formats[count++] = &record.snapshot->format;
      continue;
    }
    // Chains hold any number of worksheets: those past the list's room keep
    // the table as it is rather than lose their styles.
    for (CWorkSheetTree::CTreeItem* item = record.items; item; item = item->next) {
      if (CWorkSheet* sheet = CWorkSheet::FromItem(item)) {
        if (count == sizeof formats / sizeof formats[0])
          return;
        formats[count++] = &sheet->format;
      }
    }
  }
  // No holder means no private style is in use.
  if (count == 0) {
    styles_.styleCount = 0;
    styles_.fontCount = 0;
    return;
  }
  CompactFormatStyles(&styles_, formats, count);
}

bool UndoHistory::CheckInvariants() const {
  // lastAllowed_ must stay below the scratch record, and current_ within -1..lastAllowed_.
  if (current_ < -1 || current_ > lastAllowed_ || lastAllowed_ >= kUndoScratchRecord)
    return false;
  if (records_[kUndoScratchRecord].storageKind != kUndoOwnsNothing ||
      records_[kUndoScratchRecord].stepKind != kUndoStepNone)
    return false;
  for (int32_t i = 0; i <= current_; ++i)
    if (records_[i].stepKind == kUndoStepNone)
      return false;
  // This range includes the prepared record, so the check fails while a step is prepared.
  for (int32_t i = lastAllowed_ + 1; i <= kPreparedRecord; ++i)
    if (records_[i].storageKind != kUndoOwnsNothing || records_[i].stepKind != kUndoStepNone)
      return false;
  return true;
}

bool UndoHistory::MakeUniqueName(CWorkSheetTree::CTreeItem* item) {
  // A name no sibling bears is left alone and false is returned.
  if (!FindSiblingNamed(item, item->name))
    return false;
  char base[kTreeItemNameSize];
  std::memcpy(base, item->name, sizeof base);
  size_t baseLength = std::strlen(base);
  uint32_t number = 1;
  // A name that already ends in "(n)" goes on from n.
  const char* open = std::strrchr(base, '(');
  // Example: "Sheet(12)" has length 9 and "(" at 5, giving digits 9-2-5=2, value 12, number 13 and
  // base "Sheet". "Sheet()" has 0 digits, so it keeps its whole name and starts from 1.
  if (open && baseLength >= 3 && base[baseLength - 1] == ')') {
    const size_t digits = baseLength - 2 - size_t(open - base);
    uint32_t value = 0;
    // Nine digits at most keep value plus one within uint32_t.
    bool numeric = digits > 0 && digits <= 9;
    for (size_t i = 1; numeric && i <= digits; ++i) {
      numeric = open[i] >= '0' && open[i] <= '9';
      value = value * 10 + uint32_t(open[i] - '0');
    }
    if (numeric) {
      number = value + 1;
      baseLength = size_t(open - base);
    }
  }
  // Each sibling can take one number at most, so one more try than there
  // are siblings always finds a free name.
  uint32_t siblings = 0;
  // Items deeper than the item are counted too, so the count can only exceed the true number of
  // siblings.
  for (const CWorkSheetTree::CTreeItem* other = item->next; other && other->depth >= item->depth; other = other->next)
    ++siblings;
  for (const CWorkSheetTree::CTreeItem* other = item->previous; other && other->depth >= item->depth;
       other = other->previous)
    ++siblings;
  for (uint32_t tries = 0; tries <= siblings; ++tries, ++number) {
    char suffix[16];
    const int suffixLength = std::snprintf(suffix, sizeof suffix, "(%u)", unsigned(number));
    // The base is cut so that the suffix and its terminator fit in kTreeItemNameSize bytes.
    const size_t keep = std::min(baseLength, kTreeItemNameSize - 1 - size_t(suffixLength));
    char candidate[kTreeItemNameSize];
    std::memcpy(candidate, base, keep);
    // The copy takes the terminator snprintf wrote.
    std::memcpy(candidate + keep, suffix, size_t(suffixLength) + 1);
    if (!FindSiblingNamed(item, candidate)) {
      item->SetName(candidate);
      return true;
    }
  }
  // Reached only when every numbered name tried was taken.
  return false;
}
