/*
 * Sizes a copy's clipboard blocks at the 32-bit heap's cost per block and checks them against
 * RequestBytesBoundNow. MeasureCopyText turns the room that is left into the text limit it passes
 * to MeasureRangeText.
 */
#include "app/clipboard/copy_blocks.h"

#include "app/clipboard/range_text.h"
#include "core/base/request_bound.h"

uint64_t CopyBlocksBytes(bool withText, uint64_t textLength) {
  const uint64_t index = HeapBlockBytes32(kPrivateClipboardBlockSize);
  return withText ? index + HeapBlockBytes32(textLength + 1) : index;
}

bool MeasureCopyText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, uint64_t pagesToCome,
                     uint64_t* length) {
  const uint64_t bound = RequestBytesBoundNow(pagesToCome);
  // A bound below even an empty text's blocks is refused here, before the subtraction could wrap.
  if (bound < CopyBlocksBytes(true, 0)) return false;
  // The longest text whose block, granules and header counted, fits beside
  // the private block.
  const uint64_t room = bound - CopyBlocksBytes(false, 0) - kHeapBlockHeaderBytes32;
  // The limit is the room rounded down to 8 bytes, less one for the NUL. For example, room 100
  // gives 96, so the limit is 95 characters.
  return MeasureRangeText(book, sheet, range, room / 8 * 8 - 1, length);
}

bool CopyBlocksFitNow(bool withText, uint64_t textLength) {
  return CopyBlocksBytes(withText, textLength) <= RequestBytesBoundNow();
}
