#ifndef TALVERO_CORE_ARRAY_RESULT_COVER_H
#define TALVERO_CORE_ARRAY_RESULT_COVER_H

// The rectangle an edit's undo step keeps: the cells an edit of a rectangle
// replaces include the whole result of every array formula among them
// (ArrayResultReach), wherever it lies, and its step must hold them all.

#include "core/edit/reference_adjust.h"

class CellStore;

// The rectangle widened to the right and downwards so that it covers the
// whole result of every array formula that starts inside it, the widened
// rectangle included, and of every one within those results in turn (not
// past the grid's last column and row): the cells an undo moving the
// rectangle takes are then all among those its step kept.
CellRange CoverArrayResults(const CellStore& cells, const CellRange& range);

#endif
