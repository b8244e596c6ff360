/*
 * Keeps a worksheet's style runs in the block chain, ordered by row and then first column, and
 * does the lookups, edits and checks on them. Seek and FindFirstInRect find a start through a
 * cursor, the page index or the row's block, then walk run by run across blocks and leave the
 * cursor where they stopped. InsertRun, ClearRect and the shift and delete methods change runs;
 * ClearRect, SplitFullBlock and RewriteRuns drop the page index before moving them. ClearRect and
 * FillRect first count and reserve the blocks they may take, so they do not fail part-way.
 * lastError_ holds the code of the last failure.
 */
#include "core/styles/style_run_store.h"

#include <cstdio>
#include <cstring>

namespace {

StyleRun* RunAt(CellBlock* block, uint32_t offset) { return AsStyleRun(block->payload + offset); }

const StyleRun* RunAt(const CellBlock* block, uint32_t offset) { return AsStyleRun(block->payload + offset); }

// Only column order and grid bounds are checked; the style is not.
bool ValidRun(const StyleRun& run) {
  return run.firstColumn <= run.lastColumn && run.lastColumn <= kMaxColumn && run.row <= kMaxRow;
}

// The run just before a position, or null at the head of the chain.
const StyleRun* RunBefore(RecordPosition at) {
  // Inside a block the run before lies one run size back; at offset 0 it is the last run of the
  // previous block.
  if (at.offset >= kStyleRunSize)
    return RunAt(at.block, at.offset - kStyleRunSize);
  const CellBlock* previous = at.block->previous;
  return previous && previous->used >= kStyleRunSize ? RunAt(previous, previous->used - kStyleRunSize) : nullptr;
}

// The caller sees to room: ClearRect's work buffer holds twice a block's payload.
void AppendRun(uint8_t* buffer, uint32_t* used, const StyleRun& run) {
  std::memcpy(buffer + *used, &run, kStyleRunSize);
  *used += kStyleRunSize;
}

}  // namespace

const StyleRun* StyleRunStore::Seek(uint32_t row, uint16_t column, CellCursor* cursor) const {
  RecordPosition at;
  if (cursor->block) {
    at = StartPosition(cursor);
  } else if (row <= kMaxRow && (pageFlags_[row / kRowsPerPage] & kPageIndexBuilt)) {
    const PageIndexPage* index = pageIndex_[row / kRowsPerPage];
    if (!index)
      return nullptr;
    const PageIndexEntry& entry = index->entries[row % kRowsPerPage];
    if (!entry.block)
      return nullptr;
    at = {entry.block, entry.offset};
  } else {
    if (!firstBlock_)
      return nullptr;
    at = RowStart<StyleRunTraits>(row);
  }
  at = SkipBlocksBefore<StyleRunTraits>(at, row);

  for (;;) {
    for (; at.offset < at.block->used; at.offset = static_cast<uint16_t>(at.offset + kStyleRunSize)) {
      const StyleRun* run = RunAt(at.block, at.offset);
      // The cursor follows every run examined, so a miss leaves it on the run that ended the
      // search.
      cursor->block = at.block;
      cursor->offset = at.offset;
      // With row 5 holding runs 0..3 and 6..9, a seek for column 4 passes 0..3, stops at 6..9
      // because it starts at 6, and returns null with the cursor on 6..9.
      if (run->row > row || (run->row == row && run->firstColumn > column))
        return nullptr;
      // firstColumn is at most column here, since the test above returned otherwise, so this run
      // covers the cell; runs of earlier rows fall through.
      if (run->row == row && run->lastColumn >= column) {
        if (cursor->flags & kCursorAfterRecord)
          cursor->offset = static_cast<uint16_t>(at.offset + kStyleRunSize);
        return run;
      }
    }
    if (!at.block->next)
      return nullptr;
    at = {at.block->next, 0};
    CountBlockStep();
  }
}

const StyleRun* StyleRunStore::FindRun(uint32_t row, uint16_t column, CellCursor* cursor) const {
  CellCursor scratch;
  // A scratch cursor gives Seek a place to record its position when the caller passes none.
  return Seek(row, column, cursor ? cursor : &scratch);
}

StyleRun* StyleRunStore::FindRun(uint32_t row, uint16_t column, CellCursor* cursor) {
  CellCursor scratch;
  return const_cast<StyleRun*>(Seek(row, column, cursor ? cursor : &scratch));
}

bool StyleRunStore::SplitFullBlock(RecordPosition* at) {
  CellBlock* block = at->block;
  CellBlock* fresh = TakeBlock();
  if (!fresh)
    return false;
  InvalidatePageIndex();
  // Half is rounded down to whole runs: a block of 818 runs keeps 409 of them, 4090 bytes, and the
  // fresh block takes the other 409.
  const uint32_t half = block->used / kStyleRunSize / 2 * kStyleRunSize;
  LinkAfter(fresh, block);
  ++blockCount_;
  // The fresh block adds its whole payload to the free count; moving bytes leaves the total in use
  // unchanged.
  freeBytes_ += kBlockPayload;
  std::memcpy(fresh->payload, block->payload + half, block->used - half);
  fresh->used = static_cast<uint16_t>(block->used - half);
  block->used = static_cast<uint16_t>(half);
  // A position at or past the cut moves with its run: offset 5000 becomes 910 in the fresh block.
  if (at->offset >= half)
    *at = {fresh, static_cast<uint16_t>(at->offset - half)};
  return true;
}

bool StyleRunStore::InsertRun(const StyleRun& given, CellCursor* cursor) {
  // A copy: the caller's run may sit in a block that the insert moves.
  const StyleRun run = given;
  if (!ValidRun(run)) {
    lastError_ = kStyleRunBadRun;
    return false;
  }

  RecordPosition at = {nullptr, 0};
  if (firstBlock_) {
    // With an empty chain at stays null, and the run goes in as the first record.
    at = CursorOrRowStart<StyleRunTraits>(cursor, run.row);
    // A cursor left past the run's place would put it out of order: start
    // again from the row's block then.
    const StyleRun* before = RunBefore(at);
    if (before && (before->row > run.row || (before->row == run.row && before->firstColumn > run.lastColumn)))
      at = RowStart<StyleRunTraits>(run.row);
    for (;;) {
      for (; at.offset < at.block->used; at.offset = static_cast<uint16_t>(at.offset + kStyleRunSize)) {
        StyleRun* existing = RunAt(at.block, at.offset);
        if (existing->row > run.row)
          break;
        if (existing->row < run.row)
          continue;
        // Only a same-style run that meets the new one end to end is extended: existing 2..4 and
        // new 5..7 give 2..7. A new run that bridges two runs joins only the left one, which the
        // ordered scan meets first.
        if (existing->style == run.style) {
          bool extended = false;
          if (uint32_t(existing->lastColumn) + 1 == run.firstColumn) {
            existing->lastColumn = run.lastColumn;
            extended = true;
          } else if (uint32_t(run.lastColumn) + 1 == existing->firstColumn) {
            existing->firstColumn = run.firstColumn;
            extended = true;
          }
          if (extended) {
            if (cursor && (cursor->flags & kCursorAfterRecord)) {
              cursor->block = at.block;
              cursor->offset = at.offset;
            }
            return true;
          }
        }
        // Runs are ordered, so the first run starting right of the new one marks its place, and
        // the insert goes before it.
        if (existing->firstColumn > run.lastColumn)
          break;
      }
      // The scan leaves a block only at its end; when nothing later turns up, the end of the last
      // block is the place.
      if (at.offset < at.block->used || !at.block->next)
        break;
      at = {at.block->next, 0};
      CountBlockStep();
    }
  }

  // A split is needed only when the place lies strictly inside a block with no room for one more
  // run; the place then moves to whichever half holds it.
  if (at.block && at.offset > 0 && at.offset < at.block->used && at.block->used + kStyleRunSize > kBlockPayload &&
      !SplitFullBlock(&at)) {
    lastError_ = kStyleRunOutOfMemory;
    return false;
  }
  RecordPosition placed;
  if (!InsertRecordAt(at, reinterpret_cast<const uint8_t*>(&run), kStyleRunSize, &placed)) {
    lastError_ = kStyleRunOutOfMemory;
    return false;
  }
  if (cursor && (cursor->flags & kCursorAfterRecord)) {
    cursor->block = placed.block;
    cursor->offset = placed.offset;
  }
  // The free count is not lowered when it holds a run's size or less, so this subtraction cannot
  // take it below zero.
  if (freeBytes_ > kStyleRunSize)
    freeBytes_ -= kStyleRunSize;
  // Compaction moves runs between blocks, so positions taken before it no longer hold, and a given
  // cursor restarts at the first block.
  if (NeedsCompaction()) {
    Compact(false);
    if (cursor) {
      cursor->block = firstBlock_;
      cursor->offset = 0;
    }
  }
  return true;
}

uint32_t StyleRunStore::BlocksNeededToClear(RecordPosition start, uint16_t firstColumn, uint16_t lastColumn,
                                            uint32_t firstRow, uint32_t lastRow) const {
  // Only a block in which some run is split grows; each such block sends at
  // most one block's worth of runs on, and a block that does not grow takes
  // what it is sent only when it fits. So one block per growing block is
  // enough, however the splits cascade.
  uint32_t needed = 0;
  uint32_t offset = start.offset;
  for (const CellBlock* block = start.block; block; block = block->next, offset = 0) {
    if (offset < block->used && RunAt(block, offset)->row > lastRow)
      break;
    for (; offset < block->used; offset += kStyleRunSize) {
      const StyleRun* run = RunAt(block, offset);
      if (run->row > lastRow)
        return needed;
      // Only a run covering both edges splits and adds a run: clearing 6..8, a run 5..9 becomes
      // 5..5 and 9..9. One such run is enough to count its block, so the scan goes on to the next
      // block.
      if (run->row >= firstRow && run->firstColumn < firstColumn && run->lastColumn > lastColumn) {
        ++needed;
        break;
      }
    }
  }
  return needed;
}

uint64_t StyleRunStore::OrderedInsertBlocks(uint32_t firstRow, uint32_t lastRow, uint64_t count) const {
  uint64_t meeting = 1;
  for (const CellBlock* block = firstBlock_; block; block = block->next) {
    if (block->used == 0)
      continue;
    if (RunAt(block, 0)->row > lastRow)
      break;
    const CellBlock* next = block->next;
    // Empty blocks are skipped. A block is counted unless the next block still starts before
    // firstRow, so counting begins at the block just before firstRow's runs and ends at the first
    // block starting past lastRow.
    if (!(next && next->used && RunAt(next, 0)->row < firstRow))
      ++meeting;
  }
  // Split blocks are left half full, so the runs may take twice the blocks they would fill packed,
  // plus two.
  return meeting + 2 * BlocksForRecords(count, kStyleRunSize) + 2;
}

uint64_t StyleRunStore::RectFillBlocks(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                                       uint32_t lastRow, uint64_t count) const {
  return OrderedInsertBlocks(firstRow, lastRow, count) + RectClearBlocks(firstColumn, lastColumn, firstRow, lastRow);
}

uint64_t StyleRunStore::RectClearBlocks(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                                        uint32_t lastRow) const {
  // A span touching column 0 or the last column leaves no run reaching past both of its edges, so
  // nothing splits and no block is needed.
  if (!firstBlock_ || firstColumn == 0 || lastColumn >= kMaxColumn)
    return 0;
  return BlocksNeededToClear(CursorOrRowStart<StyleRunTraits>(nullptr, firstRow), firstColumn, lastColumn, firstRow,
                             lastRow);
}

uint64_t StyleRunStore::RectCopyBlocks(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                                       uint32_t lastRow) const {
  // The copy goes into an empty store, so only the runs' own bytes are counted.
  return BlocksForRecords(RectRunCount(firstColumn, lastColumn, firstRow, lastRow), kStyleRunSize);
}

uint64_t StyleRunStore::RectRunCount(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                                     uint32_t lastRow) const {
  uint64_t count = 0;
  CellCursor walk;
  walk.flags = kCursorAfterRecord;
  while (FindFirstInRect(&walk, firstColumn, lastColumn, firstRow, lastRow)) ++count;
  return count;
}

uint64_t StyleRunStore::RunCount() const {
  uint64_t count = 0;
  for (const CellBlock* block = firstBlock_; block; block = block->next) count += block->used / kStyleRunSize;
  return count;
}

bool StyleRunStore::FillRect(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                             uint16_t style) {
  if (firstColumn > lastColumn || lastColumn > kMaxColumn || firstRow > lastRow || lastRow > kMaxRow) {
    lastError_ = kStyleRunBadRange;
    return false;
  }
  // One run per row, so count is the row count, taken in 64 bits so that a full-height span cannot
  // wrap.
  const uint64_t blocks = RectFillBlocks(firstColumn, lastColumn, firstRow, lastRow, uint64_t(lastRow) - firstRow + 1);
  const uint32_t pooled = poolCount_;
  // pooled records the pool's size, so that both this failure path and the success path at the end
  // trim the pool back to it.
  if (!CouldHoldBlocks(blocks) || !ReserveBlocks(uint32_t(pooled + blocks))) {
    FreePoolDownTo(pooled);
    lastError_ = kStyleRunOutOfMemory;
    return false;
  }
  // Neither can fail now: every block they may take is in the pool.
  ClearRect(firstColumn, lastColumn, firstRow, lastRow, nullptr, false);
  CellCursor cursor;
  cursor.flags = kCursorAfterRecord;
  // Rows go in top to bottom with one cursor, so each insert starts from the last one's place; a
  // run may still merge with a same-style neighbour just outside the cleared span.
  for (uint32_t row = firstRow; row <= lastRow; ++row) InsertRun({firstColumn, lastColumn, row, style}, &cursor);
  FreePoolDownTo(pooled);
  return true;
}

bool StyleRunStore::ClearRect(uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow, uint32_t lastRow,
                              CellCursor* cursor, bool free) {
  // Only order is checked here, not grid bounds.
  if (firstColumn > lastColumn || firstRow > lastRow) {
    lastError_ = kStyleRunBadRange;
    return false;
  }
  if (!firstBlock_)
    return true;
  const RecordPosition start = CursorOrRowStart<StyleRunTraits>(cursor, firstRow);
  // The blocks for runs that splits push out of their block are reserved
  // first, so that the rewrite cannot fail half-way.
  if (firstColumn > 0 && lastColumn < kMaxColumn) {
    // A span touching column 0 or the last column cannot split a run, so nothing is reserved then.
    uint32_t needed = BlocksNeededToClear(start, firstColumn, lastColumn, firstRow, lastRow);
    if (needed && !ReserveBlocks(needed)) {
      lastError_ = kStyleRunOutOfMemory;
      return false;
    }
  }
  InvalidatePageIndex();

  // Every run may split in two, so a block's runs can come out at almost
  // twice its payload.
  uint8_t work[2 * kBlockPayload];
  bool startSurvives = true;
  CellBlock* block = start.block;
  uint32_t offset = start.offset;
  while (block) {
    const uint32_t used = block->used;
    if (offset < used && RunAt(block, offset)->row > lastRow)
      break;
    // Bytes before the start offset are carried over unchanged, so the start position still names
    // the same place after the rewrite.
    std::memcpy(work, block->payload, offset);
    uint32_t out = offset;
    bool changed = false;
    bool passed = false;
    for (uint32_t read = offset; read < used; read += kStyleRunSize) {
      const StyleRun run = *RunAt(block, read);
      // Once a run past lastRow is met, it and the rest of the block are copied as they are, and
      // the walk ends after this block.
      if (run.row > lastRow)
        passed = true;
      if (passed || run.row < firstRow || run.lastColumn < firstColumn || run.firstColumn > lastColumn) {
        AppendRun(work, &out, run);
        continue;
      }
      changed = true;
      // Clearing 5..7, a run 2..10 leaves 2..4 and 8..10, while a run 6..7 leaves nothing.
      if (run.firstColumn < firstColumn)
        AppendRun(work, &out, {run.firstColumn, static_cast<uint16_t>(firstColumn - 1), run.row, run.style});
      if (run.lastColumn > lastColumn)
        AppendRun(work, &out, {static_cast<uint16_t>(lastColumn + 1), run.lastColumn, run.row, run.style});
    }

    CellBlock* next = block->next;
    if (changed) {
      // An emptied block is unlinked, so its spare bytes no longer count as free.
      if (out == 0) {
        ReduceFreeBytes(kBlockPayload - used);
        if (block == start.block)
          startSurvives = false;
        UnlinkBlock(block, free);
      } else if (out <= kBlockPayload) {
        std::memcpy(block->payload, work, out);
        block->used = static_cast<uint16_t>(out);
        if (out < used)
          freeBytes_ += used - out;
        else
          ReduceFreeBytes(out - used);
      } else {
        // The block keeps whole runs up to its capacity; the rest goes to the
        // front of the next block when it fits there, else to a block of its
        // own. Those runs are already cleared, so walking them again below
        // changes nothing.
        const uint32_t rest = out - kFullBlockRunBytes;
        std::memcpy(block->payload, work, kFullBlockRunBytes);
        block->used = kFullBlockRunBytes;
        // All of rest comes before next's first run, so it goes in front of next's runs and order
        // holds.
        if (next && next->used + rest <= kBlockPayload) {
          std::memmove(next->payload + rest, next->payload, next->used);
          std::memcpy(next->payload, work + kFullBlockRunBytes, rest);
          next->used = static_cast<uint16_t>(next->used + rest);
        } else {
          CellBlock* spill = TakeBlock();  // reserved above: cannot fail
          LinkAfter(spill, block);
          ++blockCount_;
          freeBytes_ += kBlockPayload;
          std::memcpy(spill->payload, work + kFullBlockRunBytes, rest);
          spill->used = static_cast<uint16_t>(rest);
          // The spill block sits between this block and the old next, so the walk goes through it
          // and then on.
          next = spill;
        }
        // The chain now holds out - used more bytes in all, wherever they went.
        ReduceFreeBytes(out - used);
      }
    }
    if (passed)
      break;
    block = next;
    offset = 0;
  }

  if (cursor) {
    cursor->block = startSurvives ? start.block : nullptr;
    cursor->offset = startSurvives ? start.offset : 0;
  }
  return true;
}

template <class Keep>
void StyleRunStore::RewriteRuns(RecordPosition start, bool free, Keep keep) {
  InvalidatePageIndex();
  CellBlock* block = start.block;
  uint32_t from = start.offset;
  while (block) {
    // next is taken before the block may be unlinked below.
    CellBlock* next = block->next;
    const uint32_t used = block->used;
    uint32_t kept = from;
    // kept never passes read, so runs are packed forward in place without overwriting one not yet
    // read.
    for (uint32_t read = from; read < used; read += kStyleRunSize) {
      StyleRun run = *RunAt(block, read);
      if (!keep(&run))
        continue;
      *RunAt(block, kept) = run;
      kept += kStyleRunSize;
    }
    if (kept != used) {
      if (kept) {
        freeBytes_ += used - kept;
        block->used = static_cast<uint16_t>(kept);
      } else {
        // A block left with no runs is unlinked, and its spare bytes leave the free count.
        ReduceFreeBytes(kBlockPayload - used);
        UnlinkBlock(block, free);
      }
    }
    block = next;
    from = 0;
  }
}

void StyleRunStore::ShiftRowsDown(uint32_t firstRow, uint32_t count) {
  if (!firstBlock_ || count == 0 || firstRow > kMaxRow)
    return;
  RewriteRuns(RowStart<StyleRunTraits>(firstRow), true, [&](StyleRun* run) {
    if (run->row < firstRow)
      return true;
    // The sum is taken in 64 bits, so a run pushed past kMaxRow is found and removed instead of
    // wrapping.
    if (uint64_t(run->row) + count > kMaxRow)
      return false;
    run->row += count;
    return true;
  });
}

void StyleRunStore::ShiftColumnsRight(uint16_t firstColumn, uint16_t count) {
  if (!firstBlock_ || count == 0 || firstColumn > kMaxColumn)
    return;
  // Columns from here on would pass the last column.
  const uint32_t offGrid = count > kMaxColumn ? 0 : kColumnCount - count;
  // Any row may hold runs at these columns, so the rewrite starts at the first block. With
  // firstColumn 5 and count 2, 3..7 becomes 3..9, 6..8 becomes 8..10, and 1..4 stays.
  RewriteRuns({firstBlock_, 0}, true, [&](StyleRun* run) {
    if (run->firstColumn >= offGrid)
      return false;
    if (run->lastColumn >= offGrid)
      run->lastColumn = static_cast<uint16_t>(offGrid - 1);
    if (run->firstColumn >= firstColumn)
      run->firstColumn = static_cast<uint16_t>(run->firstColumn + count);
    if (run->lastColumn >= firstColumn)
      run->lastColumn = static_cast<uint16_t>(run->lastColumn + count);
    return true;
  });
}

void StyleRunStore::DeleteRows(uint32_t firstRow, uint32_t lastRow) {
  if (!firstBlock_ || firstRow > lastRow || firstRow > kMaxRow)
    return;
  const uint32_t count = lastRow - firstRow + 1;
  // Deleting rows 10..12 removes the runs of those rows and moves a run in row 15 to row 12.
  RewriteRuns(RowStart<StyleRunTraits>(firstRow), true, [&](StyleRun* run) {
    if (run->row < firstRow)
      return true;
    if (run->row <= lastRow)
      return false;
    run->row -= count;
    return true;
  });
}

void StyleRunStore::DeleteColumns(uint16_t firstColumn, uint16_t lastColumn) {
  if (!firstBlock_ || firstColumn > lastColumn)
    return;
  const uint16_t count = static_cast<uint16_t>(lastColumn - firstColumn + 1);
  // Each bound maps to the first column after the gap's new place; the
  // mapping keeps the order of the runs of a row.
  RewriteRuns({firstBlock_, 0}, true, [&](StyleRun* run) {
    // Deleting 5..7, a count of 3: 5..7 goes, 2..9 becomes 2..6, 6..9 becomes 5..6, 3..6 becomes
    // 3..4 and 10..12 becomes 7..9. Same-style runs that end up touching are not merged here.
    if (run->firstColumn >= firstColumn && run->lastColumn <= lastColumn)
      return false;
    if (run->firstColumn > lastColumn)
      run->firstColumn = static_cast<uint16_t>(run->firstColumn - count);
    else if (run->firstColumn >= firstColumn)
      run->firstColumn = firstColumn;
    if (run->lastColumn > lastColumn)
      run->lastColumn = static_cast<uint16_t>(run->lastColumn - count);
    else if (run->lastColumn >= firstColumn)
      run->lastColumn = static_cast<uint16_t>(firstColumn - 1);
    return true;
  });
}

bool StyleRunStore::CopyRunsFrom(StyleRunStore* source) {
  // A null or self source is refused before anything changes.
  if (!source || source == this) {
    lastError_ = kStyleRunBadRange;
    return false;
  }
  if (!CopyChainFrom(source)) {
    lastError_ = kStyleRunOutOfMemory;
    return false;
  }
  return true;
}

bool StyleRunStore::BuildPageIndex(uint32_t page, CellCursor* cursor) {
  // A page past the last is a bad range, kept apart from an allocation failure.
  if (page >= kPageCount) {
    lastError_ = kStyleRunBadRange;
    return false;
  }
  if (!BuildPageIndexOf<StyleRunTraits>(page, cursor)) {
    lastError_ = kStyleRunOutOfMemory;
    return false;
  }
  return true;
}

StyleRun* StyleRunStore::NextRun(CellCursor* cursor) {
  return cursor ? AsStyleRun(NextRecord<StyleRunTraits>(cursor, nullptr)) : nullptr;
}

StyleRun* StyleRunStore::FindFirstInRect(CellCursor* cursor, uint16_t firstColumn, uint16_t lastColumn,
                                         uint32_t firstRow, uint32_t lastRow) {
  const StyleRunStore* self = this;
  return const_cast<StyleRun*>(self->FindFirstInRect(cursor, firstColumn, lastColumn, firstRow, lastRow));
}

const StyleRun* StyleRunStore::FindFirstInRect(CellCursor* cursor, uint16_t firstColumn, uint16_t lastColumn,
                                               uint32_t firstRow, uint32_t lastRow) const {
  CellCursor scratch;
  if (!cursor)
    cursor = &scratch;
  RecordPosition at = CursorOrRowStart<StyleRunTraits>(cursor, firstRow);
  if (!at.block)
    return nullptr;
  // The walk always moves past each run. The caller's cursor takes the walk's position after every
  // step and is moved back only where it must rest on a run.
  CellCursor walk;
  walk.flags = kCursorAfterRecord;
  walk.block = at.block;
  walk.offset = at.offset;
  for (;;) {
    const StyleRun* run = NextRun(&walk);
    cursor->block = walk.block;
    cursor->offset = walk.offset;
    if (!run)
      return nullptr;
    const uint16_t on = static_cast<uint16_t>(walk.offset - kStyleRunSize);
    // The walk stops at the first run past the last row, or at one on the last row starting right
    // of the span, and the cursor goes back onto that run so a later search begins with it. Runs
    // of earlier rows lying right of the span are skipped, not stopped on.
    if (run->row > lastRow || (run->row == lastRow && run->firstColumn > lastColumn)) {
      cursor->offset = on;
      return nullptr;
    }
    if (run->row >= firstRow && run->firstColumn <= lastColumn && run->lastColumn >= firstColumn) {
      // Without kCursorAfterRecord the cursor stays on the run, so calling again returns the same
      // run.
      if (!(cursor->flags & kCursorAfterRecord))
        cursor->offset = on;
      return run;
    }
  }
}

bool StyleRunStore::CheckInvariants(char* message, size_t capacity) const {
  if (!CheckChain(message, capacity))
    return false;
  auto fail = [&](const char* what, uint32_t blockIndex, uint32_t offset) {
    if (message && capacity)
      std::snprintf(message, capacity, "%s (block %u, offset %u)", what, blockIndex, offset);
    return false;
  };
  // previous carries across blocks, so order and overlap are checked along the whole chain, not
  // within each block.
  const StyleRun* previous = nullptr;
  uint32_t indexedRows = 0;
  uint32_t blockIndex = 0;
  for (const CellBlock* block = firstBlock_; block; block = block->next, ++blockIndex) {
    if (block->used % kStyleRunSize != 0)
      return fail("used bytes are not whole runs", blockIndex, block->used);
    for (uint32_t offset = 0; offset < block->used; offset += kStyleRunSize) {
      const StyleRun* run = RunAt(block, offset);
      if (!ValidRun(*run))
        return fail("run reversed or outside the grid", blockIndex, offset);
      if (previous &&
          (previous->row > run->row || (previous->row == run->row && previous->lastColumn >= run->firstColumn)))
        return fail("runs out of order or overlapping", blockIndex, offset);
      const bool firstOfRow = !previous || previous->row != run->row;
      const uint32_t page = run->row / kRowsPerPage;
      // For every indexed page, each row's first run must be exactly where its index entry points.
      if (firstOfRow && (pageFlags_[page] & kPageIndexBuilt)) {
        const PageIndexEntry& entry = pageIndex_[page]->entries[run->row % kRowsPerPage];
        if (entry.block != block || entry.offset != offset)
          return fail("page index entry is not the row's first run", blockIndex, offset);
        ++indexedRows;
      }
      previous = run;
    }
  }
  uint32_t entries = 0;
  for (uint32_t page = 0; page < kPageCount; ++page)
    if (pageFlags_[page] & kPageIndexBuilt)
      for (const PageIndexEntry& entry : pageIndex_[page]->entries) entries += entry.block != nullptr;
  // Every filled entry should have matched a row's first run above; an extra entry names a row
  // that holds no run.
  if (entries != indexedRows)
    return fail("page index names rows that hold no run", 0, 0);
  return true;
}
