#ifndef TALVERO_CORE_EDIT_REORDER_PACKING_H
#define TALVERO_CORE_EDIT_REORDER_PACKING_H

// How many blocks a block of rows put in a new order packs into, counted
// before anything is taken: the order decides which records share a block,
// and records never span two, so rows of long and short texts that filled
// their blocks in turn may need many more once the long ones come together.

#include <cstdint>

class CellStore;

struct ReorderPacking {
  // The block's own cells gathered in the new order, packed.
  uint64_t gathered;
  // The rows from the block's first to its last, the gathered cells among
  // the cells beside the block that stay, packed as the merge that puts
  // them in place packs them.
  uint64_t merged;
  // The blocks holding cells of those rows now.
  uint64_t held;

  // The blocks the merge may take beyond those the rows hold now: it
  // starts in a block that may begin before the first row and ends by
  // rewriting the rest of a block after the last, one more block each.
  uint64_t Growth() const { return merged + 2 > held ? merged + 2 - held : 0; }
};

// The most either packing can take in any order, from one walk of the rows
// that keeps nothing: every block but the last holds more than a block less
// the largest record. Near exact for rows of short records; twice the
// truth at worst.
void BoundReorderPacking(const CellStore& cells, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                         uint32_t lastRow, ReorderPacking* packing);

// Exactly, for the rectangle's rows in the order of rowIndex (rowIndex[r - first
// row]: the row whose cells go to row r). False, with the counts 0, when
// the list of the rows' record sizes cannot be had.
bool CountReorderPacking(const CellStore& cells, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                         uint32_t lastRow, const uint32_t* rowIndex, ReorderPacking* packing);

#endif
