#ifndef TALVERO_APP_CLIPBOARD_COPY_BLOCKS_H
#define TALVERO_APP_CLIPBOARD_COPY_BLOCKS_H

// The blocks a copy hands the clipboard, counted before any of them is
// made: the private format's block naming the ring slot and, for cells, the
// selection's text, each as the 32-bit program's heap hands it out. Together
// they are one request (RequestBytesBoundNow): a copy whose blocks would
// carry a 32-bit process past its bound is refused, in the 64-bit program
// too, before it has built any of them or changed the ring.

#include <cstdint>

class CWorkBook;
class CWorkSheet;
struct UndoRange;

// The private format's block: the ring slot in decimal digits and a NUL.
constexpr uint64_t kPrivateClipboardBlockSize = 10;

// What a copy's blocks take: the private block, and the text's of so many
// characters with its NUL when it has one.
uint64_t CopyBlocksBytes(bool withText, uint64_t textLength);

// A copy with text: the length of the range's text into *length when its
// blocks fit what a request may take once pagesToCome more bulk pages (its
// ring entry's) are charged; false when they do not (the measure stops once
// the text passes the room left). Measured before the entry is made, so that
// a copy bound to be refused copies nothing.
bool MeasureCopyText(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, uint64_t pagesToCome,
                     uint64_t* length);

// Whether the blocks fit what a request may take now: checked again once the
// ring entry is made and its pages charged, just before the blocks are.
bool CopyBlocksFitNow(bool withText, uint64_t textLength);

#endif
