/*
 * Rewrites the references in formula texts when an edit moves cells. ForEachAdjustedFormula walks
 * a cell store, finds where each formula lands, adjusts its text and builds the rewritten record.
 * It hands that record to a callback. CollectAdjustedFormulas gathers those records into a store,
 * and can also gather the originals. CountAdjustedFormulas only counts the blocks they would take.
 * ApplyAdjustedFormulas writes a gathered store over the cells, and RestoreFormulaTexts puts kept
 * texts back. NotifyFormulas collects and applies in one call.
 */
#include <cstring>

#include "core/cells/append_packing.h"
#include "core/formula/eval_state.h"
#include "core/edit/reference_adjust.h"

namespace {

// Builds the record of a formula cell with a new text: the old head (its
// position replaced) and the cached text, when the old record had one.
uint32_t BuildRewrittenFormula(uint8_t* buffer, size_t capacity, const CellRecord& old, uint32_t row,
                               uint16_t column, const char* text, uint16_t length) {
  // The cached text follows the formula text and keeps its length field in front, so both are
  // carried over.
  const uint32_t cached = old.HasCachedText() ? kCachedTextLengthSize + old.CachedTextLength() : 0;
  const uint32_t size = kFormulaCellHeadSize + length + cached;
  // A size of 0 means the record does not fit; callers report it as too long or out of memory.
  if (size > capacity) return 0;
  std::memcpy(buffer, old.Bytes(), kFormulaCellHeadSize);
  // The head is kept whole except its formula length, which takes the new text's length.
  std::memcpy(buffer + offsetof(FormulaCellHead, formulaLength), &length, sizeof length);
  std::memcpy(buffer + kFormulaCellHeadSize, text, length);
  // The cached text is read after the old text and written after the new one.
  if (cached)
    std::memcpy(buffer + kFormulaCellHeadSize + length, old.Bytes() + kFormulaCellHeadSize + old.FormulaLength(),
                cached);
  CellRecord* record = AsCellRecord(buffer);
  record->SetRow(row);
  record->SetColumn(column);
  return size;
}

// Compares positions by row first, then column.
bool KeyBefore(uint32_t row, uint32_t column, uint32_t otherRow, uint32_t otherColumn) {
  return row < otherRow || (row == otherRow && column < otherColumn);
}

// Every formula of store whose text the edit changes, in order, offered to
// take(the cell as it stands, its new record, the record's size); take
// returns false when memory ran out. False with the reason in failure.
template <class Take>
bool ForEachAdjustedFormula(EvalState& state, CellStore* store, uint32_t operation, const CellRange& area,
                            bool storeEdited, uint8_t* failure, Take take) {
  *failure = kAdjustNoFailure;
  CellCursor walk;
  walk.flags = kCursorAfterRecord;
  walk.block = store->FirstBlock();
  char text[kFormulaTextCapacity + 1];
  // The buffer holds one block's payload, so a rewritten record larger than that yields size 0 and
  // kAdjustTooLong.
  uint8_t record[kBlockPayload];
  while (const CellRecord* cell = walk.Next()) {
    if (!cell->IsFormula()) continue;
    uint32_t column = cell->Column();
    uint32_t row = cell->Row();
    // When the store is not yet edited, each cell's position after the edit is worked out and
    // cells CellAfterEdit refuses are skipped. When it is already edited, the position stands as
    // stored.
    if (!storeEdited && !CellAfterEdit(operation, area, cell->Column(), cell->Row(), &column, &row)) continue;
    // A cell pushed past the grid ends the walk with kAdjustOffGrid.
    if (column >= kColumnCount || row >= kRowCount) {
      *failure = kAdjustOffGrid;
      return false;
    }
    // Longer texts come only from elsewhere; one that cannot be read whole
    // cannot be rewritten safely.
    if (cell->FormulaLength() > kFormulaTextCapacity) {
      *failure = kAdjustTooLong;
      return false;
    }
    std::memcpy(text, cell->FormulaText(), cell->FormulaLength());
    text[cell->FormulaLength()] = '\0';
    bool changed = false;
    // AdjustReferences sets failure itself when it fails.
    if (!AdjustReferences(state, text, sizeof text, column, row, operation, area, &changed, failure)) return false;
    // Formulas whose text is unchanged are never offered to take.
    if (!changed) continue;
    const uint32_t size = BuildRewrittenFormula(record, sizeof record, *cell, row, static_cast<uint16_t>(column),
                                                text, static_cast<uint16_t>(std::strlen(text)));
    if (size == 0) {
      *failure = kAdjustTooLong;
      return false;
    }
    if (!take(*cell, record, size)) {
      *failure = kAdjustOutOfMemory;
      return false;
    }
  }
  return true;
}

}  // namespace

bool CollectAdjustedFormulas(EvalState& state, CellStore* store, uint32_t operation, const CellRange& area,
                             bool storeEdited, CellStore* rewritten, uint8_t* failure, CellStore* originals) {
  rewritten->Clear(false);
  if (originals) originals->Clear(false);
  CellCursor originalAt;
  CellCursor insertAt;
  uint32_t lastRow = 0;
  uint32_t lastColumn = 0;
  const bool collected = ForEachAdjustedFormula(
      state, store, operation, area, storeEdited, failure,
      [&](const CellRecord& cell, const uint8_t* record, uint32_t) {
        const CellRecord* rewrittenRecord = AsCellRecord(record);
        const uint32_t row = rewrittenRecord->Row();
        const uint32_t column = rewrittenRecord->Column();
        // A transposition hands the cells out of order.
        if (KeyBefore(row, column, lastRow, lastColumn)) insertAt = CellCursor();
        lastRow = row;
        lastColumn = column;
        return rewritten->InsertCell(rewrittenRecord, &insertAt) &&
               (!originals || originals->AppendCell(&cell, &originalAt));
      });
  // Only a shortage of memory empties what was gathered; other failures leave it for the caller.
  if (!collected && *failure == kAdjustOutOfMemory) {
    rewritten->Clear(false);
    if (originals) originals->Clear(false);
  }
  return collected;
}

bool CountAdjustedFormulas(EvalState& state, CellStore* store, uint32_t operation, const CellRange& area,
                           AdjustedFormulaCount* count, uint8_t* failure) {
  AppendPacking rewritten;
  AppendPacking originals;
  uint64_t texts = 0;
  const bool counted = ForEachAdjustedFormula(state, store, operation, area, false, failure,
                                              [&](const CellRecord& cell, const uint8_t*, uint32_t size) {
                                                // AppendPacking counts the blocks the records would
                                                // take if appended one after another.
                                                rewritten.Add(size);
                                                originals.Add(cell.Size());
                                                ++texts;
                                                return true;
                                              });
  *count = {texts, rewritten.blocks, originals.blocks};
  return counted;
}

// For each kept original, the cell now at its position takes the original text back. It keeps its
// current head and cached text, and the call skips positions that are empty or no longer hold a
// formula.
bool RestoreFormulaTexts(CellStore* store, const CellStore& kept, uint8_t* failure) {
  *failure = kAdjustNoFailure;
  CellCursor walk;
  walk.flags = kCursorAfterRecord;
  walk.block = kept.FirstBlock();
  uint8_t record[kBlockPayload];
  while (const CellRecord* original = walk.Next()) {
    CellRecord* present = store->GetCell(original->Row(), original->Column());
    if (!present || !present->IsFormula()) continue;
    const uint32_t size = BuildRewrittenFormula(record, sizeof record, *present, original->Row(), original->Column(),
                                                original->FormulaText(), original->FormulaLength());
    // A record that does not fit is reported as out of memory too.
    if (size == 0 || !store->InsertCell(AsCellRecord(record), nullptr)) {
      *failure = kAdjustOutOfMemory;
      return false;
    }
  }
  return true;
}

uint32_t AdjustedFormulaSplitBlocks(const CellStore& rewritten) {
  uint32_t texts = 0;
  ForEachRecord(rewritten, [&](const CellRecord&) {
    ++texts;
    return true;
  });
  return uint32_t(AdjustedFormulaSplitBlocks(texts, rewritten.BlockCount()));
}

// Bounds the splits by the text count and by the block count plus 2. For example, 5 texts in 1
// block give 3, and 2 texts in 10 blocks give 2.
uint64_t AdjustedFormulaSplitBlocks(uint64_t texts, uint64_t blocks) {
  const uint64_t most = blocks + 2;
  return texts < most ? texts : most;
}

bool ApplyAdjustedFormulas(CellStore* store, CellStore* rewritten, uint8_t* failure) {
  *failure = kAdjustNoFailure;
  CellCursor walk;
  walk.flags = kCursorAfterRecord;
  walk.block = rewritten->FirstBlock();
  CellCursor at;
  while (const CellRecord* record = walk.Next()) {
    CellRecord* old = store->FindCell(record->Row(), record->Column(), &at);
    // Positions no longer holding a formula are left as they are.
    if (!old || !old->IsFormula()) continue;
    const uint32_t size = record->Size();
    // A record of the same size is copied over in place with no allocation; any other size goes
    // through InsertCell at the found cursor.
    if (old->Size() == size) {
      std::memcpy(old->Bytes(), record->Bytes(), size);
    } else if (!store->InsertCell(record, &at)) {
      *failure = kAdjustOutOfMemory;
      return false;
    }
  }
  return true;
}

bool NotifyFormulas(EvalState& state, CellStore* store, uint32_t operation, const CellRange& area,
                    uint8_t* failure) {
  uint8_t localFailure = kAdjustNoFailure;
  // The caller may pass no failure slot; the reason then goes to a local.
  uint8_t& why = failure ? *failure : localFailure;
  CellStore rewritten;
  // The store already holds the edited positions, so each formula is adjusted where it stands.
  if (!CollectAdjustedFormulas(state, store, operation, area, true, &rewritten, &why)) return false;
  return ApplyAdjustedFormulas(store, &rewritten, &why);
}
