#ifndef TALVERO_CORE_EDIT_RECT_RESTYLE_H
#define TALVERO_CORE_EDIT_RECT_RESTYLE_H

// A rectangle's formats restyled in one pass: every piece of its old
// formatting (a run cut to the rectangle, or a stretch of cells showing one
// column style) takes the style its restyler makes of it, the restyler
// chosen by the piece's place on the rectangle's edges, so that an outline
// costs one pass as a plain attribute does. The styles are found and the
// runs written counted before any run changes, so that the blocks the pass
// takes are known, and had, first: it completes, or fails with the runs as
// they were.

#include <cstdint>

#include "core/cells/cell_record.h"
#include "core/edit/style_restyler.h"

class SheetFormat;

// Places on an edge, as bits: the first row (column), the last. A one-row
// rectangle's row is both.
enum EdgePlace : uint8_t { kInsidePlace = 0, kFirstPlace = 1, kLastPlace = 2 };

struct RectRestyle {
  uint16_t firstColumn;
  uint16_t lastColumn;
  uint32_t firstRow;
  uint32_t lastRow;
  // [row place][column place]; every entry used must be set. A plain
  // attribute sets all sixteen to one restyler.
  StyleRestyler* restylers[4][4];
  // Every row of the columns: each column record takes the style its
  // inside rows' restyler makes of it (found by CountRestyledRuns, into
  // columnStyles), so that no row of the grid is walked; cells without a
  // run show that style, and a piece of a run is written only where its
  // new style differs from it. stretchEnd: where each stretch of columns of
  // one new style ends.
  bool wholeColumns;
  uint16_t columnStyles[kColumnCount];
  uint16_t stretchEnd[kColumnCount];
};

// Walks the rectangle's pieces, finding each one's new style (the style
// table may grow); the runs the pass will write in *runs. False with
// kWorkbookTooManyStyles in *error when the table is full.
bool CountRestyledRuns(const SheetFormat& format, RectRestyle& rect, uint64_t* runs, uint8_t* error);

// The blocks a pass writing runs runs takes beyond those the chain has:
// the copy of the rectangle it reads from, and its fill (the runs' pool
// first).
uint64_t RestyleCopyBlocks(const SheetFormat& format, const RectRestyle& rect);
uint64_t RestyleFillBlocks(const SheetFormat& format, const RectRestyle& rect, uint64_t runs);

// The pass. False with the workbook error in *error (kWorkbookOutOfMemory,
// kWorkbookTooManyStyles) and the runs as they were.
bool RestyleRectangle(SheetFormat* format, RectRestyle& rect, uint8_t* error);

#endif
