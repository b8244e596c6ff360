#include "automation/worksheet/request_memory.h"

#include "automation/worksheet/worksheet_value.h"
#include "core/cells/range_walk.h"

namespace {

uint64_t RoundedUp(uint64_t bytes, uint64_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace

uint64_t AnswerArrayBytes(uint64_t elements) {
  return kArrayDescriptorBytes32 + kHeapBlockHeaderBytes32 + elements * (kVariantBytes32 + kWireVariantBytes);
}

// The string as oleaut32 allocates it, and in the marshalled copy its
// flags, size and count words before the characters, aligned to 8.
uint64_t AnswerStringBytes(uint32_t characters) {
  const uint64_t text = 2 * uint64_t(characters);
  return RoundedUp(4 + text + 2, 16) + kHeapBlockHeaderBytes32 + RoundedUp(12 + text, 8);
}

bool RequestMemory::TakeValueArray(const CellRange& range) {
  const uint64_t elements =
      (uint64_t(range.lastRow) - range.firstRow + 1) * (uint64_t(range.lastColumn) - range.firstColumn + 1);
  return Take(AnswerArrayBytes(elements));
}

bool RequestMemory::TakeString(uint32_t characters) { return Take(AnswerStringBytes(characters)); }

bool RequestMemory::TakeRangeAnswer(CellStore* cells, const CellRange& range) {
  if (!TakeValueArray(range)) return false;
  RangeWalk walk;
  walk.Over(cells, range.firstColumn, range.firstRow, range.lastColumn, range.lastRow);
  walk.Start();
  // A text's ANSI bytes are at least its characters in UTF-16.
  while (const CellRecord* cell = walk.Next()) {
    const WorksheetValue value = ReadWorksheetValue(cell);
    if (value.kind == kWorksheetText &&
        !TakeString(value.length < kAnswerTextCharacters ? value.length : kAnswerTextCharacters))
      return false;
  }
  return true;
}

bool RequestMemory::Take(uint64_t bytes) {
  if (bytes > left_) return false;
  left_ -= bytes;
  return true;
}
