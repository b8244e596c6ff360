#ifndef TALVERO_CORE_UNDO_HISTORY_H
#define TALVERO_CORE_UNDO_HISTORY_H

// The undo history: a fixed array of steps and a current index. Every edit
// prepares its step aside before it changes anything, and the step takes
// its slot only once the edit is taken, so that a refusal leaves the
// history whole; applying a step swaps the saved state with the present
// one, so that the same step undoes and redoes.
// Steps name their worksheet by position in the tree, never by pointer,
// because worksheets may be removed and re-created between steps. The same
// structure serves as the clipboard ring.

#include <cstddef>
#include <cstdint>

#include "core/styles/style_table.h"
#include "core/model/tree_item.h"
#include "core/workbook/kept_formula_texts.h"

class StyleRunStore;

class CWorkBook;
class CWorkSheet;
class ContainerRecord;
class SheetFormat;

constexpr int32_t kUndoRecordCount = 201;
// Undo builds the replacement state here before moving it into the step, so
// it is never a step itself.
constexpr int32_t kUndoScratchRecord = 200;
constexpr uint32_t kUndoMaxLevels = 200;

// What a record owns.
enum UndoStorageKind : uint8_t {
  kUndoOwnsNothing = 0,
  kUndoOwnsValue = 1,  // a cell value's text or a saved name
  kUndoOwnsCells = 2,
  kUndoOwnsFormats = 3,
  kUndoOwnsCellsAndFormats = 4,
  kUndoOwnsContainer = 5,
  kUndoOwnsItems = 6,
  kUndoOwnsPermutation = 7,
};

enum UndoStepKind : uint8_t {
  kUndoStepNone = 0,
  kUndoStepCells = 1,
  kUndoStepCellsAndStyles = 2,
  kUndoStepColumns = 3,
  kUndoStepRows = 4,
  kUndoStepContainerAddedOrRemoved = 5,
  kUndoStepContainerChanged = 6,
  kUndoStepTreeItem = 7,
  kUndoStepRename = 8,
  kUndoStepSort = 9,
  kUndoStepRowsChange = 10,
  kUndoStepColumnsChange = 11,
  // A tree item moved with its contents: where it stands and where it came from.
  kUndoStepTreeItemMoved = 12,
};

// Value kinds of a saved single cell; an error constant is a number whose
// type byte keeps its error nibble.
enum UndoValueKind : uint8_t {
  kUndoValueEmpty = 0,
  kUndoValueText = 1,
  kUndoValueNumber = 2,
  kUndoValueFormula = 4,
};

// Flags of a snapshot rectangle's corners.
constexpr uint8_t kSnapshotWholeRows = 1;
constexpr uint8_t kSnapshotWholeColumns = 8;
constexpr uint8_t kSnapshotCells = 9;

#pragma pack(push, 1)
struct UndoRange {
  uint16_t firstColumn;
  uint32_t firstRow;
  uint16_t lastColumn;
  uint32_t lastRow;
};

struct UndoCorner {
  uint16_t column;
  uint32_t row;
  uint8_t flags;
};
#pragma pack(pop)

// The fields of a step. Plain data: records are cleared with memset and
// moved with memmove, their owned pointers with them.
struct UndoRecordFields {
  uint8_t storageKind;  // UndoStorageKind
  uint8_t stepKind;     // UndoStepKind
  char sheetPath[kTreePathCapacity];
  int32_t sheetIndex;  // of the active worksheet when recorded; -1 when not found
  uint16_t cursorColumn;
  uint32_t cursorRow;
  UndoRange range;
  // A single cell (kind 1: text owns a copy of its whole record, none for
  // an empty cell) or a saved name (kind 8, in text).
  uint16_t valueColumn;
  uint32_t valueRow;
  uint8_t valueKind;  // UndoValueKind
  uint8_t valueType;  // the cell's type byte, error nibble included
  double number;
  char* text;
  // Snapshots (kinds 2, 3, 4, 10, 11).
  UndoCorner snapshotFirst;
  UndoCorner snapshotLast;
  CWorkSheet* snapshot;
  // Kind 9: for each row of the range, the row it was taken from.
  UndoRange sortRange;
  uint32_t* permutation;
  // Kinds 7, 8 and 12: the item's position; kind 7 may keep a detached
  // chain. Kind 12 keeps in text the name to give the item back when the
  // move renamed it.
  int32_t itemIndex;
  CWorkSheetTree::CTreeItem* items;
  // Kinds 5 and 6.
  uint16_t containerId;
  ContainerRecord* container;
  // Kind 12: the position and depth to move the item at itemIndex back to.
  int32_t movedFromIndex;
  uint16_t movedFromDepth;
  // Kinds 10 and 11: the formulas of the worksheet that the step's deletion
  // or insertion of lines rewrote, as they stood before it (their places and
  // texts then), owned whatever the storage kind.
  CellStore* rewrittenFormulas;
  // Kinds 8 and 12: the formulas the edit rewrote to keep naming the items,
  // owned whatever the storage kind; null when they could not be kept (the
  // step then finds them again as it is applied).
  KeptFormulaTexts* keptTexts;
  // Kinds 9, 10 and 11: the cells of array results the step's last
  // application left in no result and cleared, at their places before it
  // (CopyResultsLeftBehind), owned whatever the storage kind; its next
  // application puts them back. Null when there were none.
  CellStore* resultsLeftBehind;
  // Kinds 9, 10 and 11: pages of the bulk budget charged for the step's
  // next application (kStepReserveBlocks), whatever the storage kind.
  uint32_t reservedPages;
  // Kinds 10 and 11: one more than the blocks the worksheet's whole copy
  // grew by when the step last put its removed lines back, and shrank by
  // when it last removed them; 0 before it has. The step's next
  // applications count them, in place of the most a put back can grow it
  // by and of no shrinking.
  uint32_t putBackGrowth;
  uint32_t removalShrink;
  // Kinds 10 and 11: one more than the blocks the formulas' rewrite of
  // its last application (or of its edit) was counted at, 0 before: the
  // next application, the other way, leaves room for as much.
  uint32_t rewriteBlocks;
  // Kind 9: the blocks its last application needed, counted from where the
  // next one, the other way, leaves the worksheet: that one is admitted
  // only when it leaves as many, so that the two ways are admitted at one
  // budget and one taken at its edge leaves room for the other.
  uint32_t reapplyBlocks;
};

constexpr size_t kUndoRecordSize = 408;

struct UndoRecord : UndoRecordFields {
  // Keeps the record at its documented size where pointers are 4 bytes.
  uint8_t reserved[sizeof(void*) == 4 ? kUndoRecordSize - sizeof(UndoRecordFields) : 4];
};
static_assert(offsetof(UndoRecordFields, stepKind) == 1 && offsetof(UndoRecordFields, sheetPath) == 2, "");
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(UndoRecord) == kUndoRecordSize, "an undo record is 408 bytes");
#endif
static_assert(sizeof(UndoRange) == 12 && sizeof(UndoCorner) == 7, "");

class UndoHistory {
 public:
  // Every record cleared, no step, one level, the private style table empty.
  UndoHistory();
  ~UndoHistory() { Destroy(); }
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // 1 to 200 levels; false for others. When more steps are held than the
  // new levels allow, the newest are kept and the redo tail past the last
  // allowed index is freed.
  bool SetLevels(uint32_t levels);
  uint32_t Levels() const { return uint32_t(lastAllowed_) + 1; }

  // Recorders: each fills a step for the workbook's active worksheet aside
  // (PrepareStep), the history untouched, and only a step made whole takes
  // the next slot, discarding the redo tail or, at a full history, the
  // oldest step (CommitPreparedStep). False with the workbook's error
  // kWorkbookOutOfMemory, the history as it was, and the edit must not
  // proceed.
  //
  // Most recorders come after their edit, or before one that cannot fail,
  // and commit the step themselves. Those of an edit that may still be
  // refused or fail after them (RecordCells, RecordCellsAndStyles,
  // RecordCellsForEdit, RecordSort, RecordRename, PrepareLinesStep) leave
  // it prepared: the edit then runs and ends with CommitPreparedStep
  // (FinishCellsEdit), with DiscardPreparedStep when it changed nothing,
  // or with RollBackPreparedStep when it failed part way, so that a refused
  // edit keeps the whole history.
  // A cell holding a spilled array formula is recorded as
  // RecordCellsAndStyles records it, its whole result kept.
  bool RecordCells(CWorkBook* book, const UndoRange& range);
  // The cells kept are those of the range widened by the whole result of
  // every array formula the edit replaces (CoverArrayResults).
  bool RecordCellsAndStyles(CWorkBook* book, const UndoRange& range, bool cells, bool formats);
  // The most blocks and pages RecordCellsAndStyles of the range's cells
  // and formats takes: the cells it keeps, the runs meeting the range and
  // its rows' fixed heights, and the blocks the step keeps spare.
  static uint64_t CellsAndStylesStepBlocks(const CWorkSheet& sheet, const UndoRange& range);
  // The rectangle's cells and formats snapshot into the scratch record
  // (SnapshotRange) become a new step, as RecordCellsAndStyles would record
  // them: for a copy made whole before it may change the history.
  void RecordScratchSnapshot(CWorkBook* book, const UndoRange& range);
  // Clearing the rectangle's contents: its cells move into the step instead
  // of being copied, leaving the rectangle empty, so that clearing cells
  // never needs the memory it frees; the step keeps the blocks its undo and
  // redo move them with. One plain cell is kept as RecordCells keeps it,
  // outside the budget. False with kWorkbookOutOfMemory and nothing changed.
  bool RecordCellsMovedOut(CWorkBook* book, const UndoRange& range);
  bool RecordColumnWidths(CWorkBook* book, uint16_t firstColumn, uint16_t lastColumn);
  bool RecordRowHeights(CWorkBook* book, uint32_t firstRow, uint32_t lastRow);
  bool RecordContainerAdded(CWorkBook* book, uint16_t id);
  // Takes the removed (unlinked) container.
  bool RecordContainerRemoved(CWorkBook* book, ContainerRecord* container);
  bool RecordContainerChange(CWorkBook* book, ContainerRecord* container);
  bool RecordItemInserted(CWorkBook* book, int32_t index);
  // Takes the detached chain; its worksheets' styles move to the private table.
  bool RecordItemRemoved(CWorkBook* book, CWorkSheetTree::CTreeItem* chain, int32_t index);
  // Left prepared: CWorkBook::RenameItem commits it once the item is renamed.
  bool RecordRename(CWorkBook* book, CWorkSheetTree::CTreeItem* item);
  // After CWorkBook::MoveItems: the item now in its new place, and the
  // position and depth it had before, with the name it had when the move
  // renamed it (else null). Takes the kept formula texts, also on failure.
  bool RecordItemMoved(CWorkBook* book, CWorkSheetTree::CTreeItem* item, int32_t fromIndex, uint16_t fromDepth,
                       const char* fromName = nullptr, KeptFormulaTexts* kept = nullptr);
  // permutation[r - range.firstRow]: the row whose contents went to row r.
  // False with kWorkbookInvalidCacheIndex when it is not a permutation of
  // the range's rows (kWorkbookOutOfMemory when it cannot be copied), the
  // history then as it was. Prepared aside as the cells recorders prepare
  // their steps: the rows reordered, the sort commits it.
  bool RecordSort(CWorkBook* book, const UndoRange& range, const uint32_t* permutation);
  // Rows (columns) first..last were inserted; the WithSnapshot forms are
  // recorded before they are deleted and keep their cells and formats.
  // Each is refused, with the history as it was, unless the edit, its undo
  // and its redo will fit (SheetBackup::LinesEditFits).
  bool RecordRowsChange(CWorkBook* book, uint32_t firstRow, uint32_t lastRow);
  bool RecordRowsChangeWithSnapshot(CWorkBook* book, uint32_t firstRow, uint32_t lastRow);
  bool RecordColumnsChange(CWorkBook* book, uint16_t firstColumn, uint16_t lastColumn);
  bool RecordColumnsChangeWithSnapshot(CWorkBook* book, uint16_t firstColumn, uint16_t lastColumn);

  // A step of inserted (withSnapshot false) or removed lines prepared
  // aside, as the cells recorders prepare theirs. False, with the
  // workbook's error and nothing kept, when the edit would not fit (as the
  // recorders) or the step finds no memory.
  bool PrepareLinesStep(CWorkBook* book, uint8_t stepKind, const UndoRange& lines, bool withSnapshot);
  // The prepared step becomes the newest: only now are the redo tail and,
  // at a full history, the oldest step discarded.
  void CommitPreparedStep();
  // The prepared step goes, the history as it was.
  void DiscardPreparedStep();
  // The step being prepared, for the edit to complete its head (the
  // cursor it returns to).
  UndoRecord& PreparedStep() { return records_[kPreparedRecord]; }
  // Record index, a step of the worksheet's lines about to be removed,
  // keeps their formats and every cell the removal deletes: the lines' own
  // and the whole result of each array formula among them, beyond the lines
  // too (CellStore::CopyReachTo, counted by CellStore::ReachCopyBlocks), so
  // that the lines come back with no result cut. False with the workbook's
  // error.
  bool KeepRemovedLines(CWorkBook* book, CWorkSheet* sheet, const UndoRange& lines, int32_t index);
  // The lines of record index inserted again get back what it kept: the
  // cells at their places, and the formats over the lines.
  bool RestoreRemovedLines(CWorkBook* book, CWorkSheet* sheet, int32_t index);

  // Whether an edit of the rectangle, which keeps a copy of its cells in its
  // step and then writes newBlocks blocks of new cells there, can run to its
  // end within the memory truly free (EditRoom: the records as stored, the
  // blocks the writes split, the copy, the blocks the step keeps for its
  // undo and redo, and heldBlocks the edit holds aside while it writes,
  // less the undone steps the new one discards). False with
  // kWorkbookOutOfMemory: such an edit is refused before it changes
  // anything, however large. The step copies copied when given: the range
  // widened by the array results it reaches (the writes land in range).
  // onRedoTail, when given, tells whether the edit fits only with the
  // undone steps' pages.
  bool CellsStepFits(CWorkBook* book, CWorkSheet* sheet, const UndoRange& range, uint64_t newBlocks,
                     uint64_t heldBlocks, const UndoRange* copied = nullptr, bool* onRedoTail = nullptr);
  // Pages the steps after the current one hold: a new step discards them.
  uint64_t RedoTailPages() const;
  // An edit of the active worksheet's cells that may run out of memory part
  // way: refused at once unless it fits (CellsStepFits), then prepared as
  // RecordCellsAndStyles prepares it, the step keeping
  // kCellsStepSpareBlocks blocks that the edit cannot take, so that its
  // cells can go back even when the heap has none left, and its undo and
  // redo find the blocks they move cells with. The edit then ends with
  // FinishCellsEdit, or with RollBackPreparedStep when it failed. An edit
  // that fits only with the pages of the undone steps, which its step
  // would discard anyway, discards them once it is admitted, before it
  // takes them: the redo tail is kept by every other refusal. An edit that
  // first takes a copy of what it writes counts it in heldBlocks, and takes
  // it only once admitted.
  bool RecordCellsForEdit(CWorkBook* book, const UndoRange& range, bool formats, uint64_t newBlocks,
                          uint64_t heldBlocks = 0);
  // The edit done: the step keeps its spare blocks for its undo and redo,
  // and becomes the newest (CommitPreparedStep).
  void FinishCellsEdit();
  // The pages a step of lines or a sort keeps charged for its applications
  // (kStepReserveBlocks), charged before its edit counts its room; false,
  // with the workbook's error kWorkbookOutOfMemory, when the budget has
  // not that many left. AttachStepReserve then gives them to the step being prepared;
  // a charge not attached goes back with ReleaseBulkPages.
  static bool ChargeStepReserve(CWorkBook* book);
  void AttachStepReserve();
  // Before an application: the reserve goes back to the budget; the pages
  // it held.
  uint32_t ReleaseStepReserve(int32_t index);
  // After it: up to most pages are charged again as far as the budget
  // allows (a refused application takes back exactly what it held).
  void RenewStepReserve(int32_t index, uint32_t most);
  // The blocks the next application of step index, which keeps formats,
  // takes from the worksheet's runs and its own: a copy of the runs now in
  // its rectangle, and the fill of the rectangle with the runs it keeps.
  uint64_t FormatsStepBlocks(const CWorkSheet& sheet, int32_t index) const;
  // The same for a step over the rectangle keeping keptRuns runs, whose
  // present runs take presentCopy blocks to copy: asked before an edit, with
  // the bound of what its rectangle will hold.
  static uint64_t FormatsRoomBlocks(const StyleRunStore& runs, const UndoRange& rect, uint64_t presentCopy,
                                    uint64_t keptRuns);
  // Step index keeps those blocks spare in its own runs' pool, so that its
  // undo and redo copy and put back formats with blocks no later edit can
  // take. Called once its edit changed the formats; false, with the pool
  // as it was and the workbook's error kWorkbookOutOfMemory, when the
  // budget has not that many, and the edit must then be taken back.
  bool KeepFormatsRoom(CWorkBook* book, int32_t index);
  // The same for the step being prepared, before its edit is taken.
  bool KeepPreparedFormatsRoom(CWorkBook* book) { return KeepFormatsRoom(book, kPreparedRecord); }
  // An edit that failed part way after preparing its cells step (of the
  // worksheet): the rectangle gets back the cells and formats the step
  // kept, the worksheet's chain is packed back to the blocks it had, and the
  // step goes, so that the document and the history are as before the edit
  // and it holds no more pages than it did. Should even the step's spare
  // blocks not take the cells back, the step is kept as the newest, so that
  // its undo puts them back once memory allows.
  void RollBackPreparedStep(CWorkBook* book, CWorkSheet* sheet);
  // Removes the newest step, for an edit that failed after recording. With
  // free clear the caller has taken what the record owned.
  void DropLast(bool free);
  // Releases what record index owns; its storage kind becomes 0.
  void Free(int32_t index);
  // Frees every record; no step.
  void FreeAll();
  void Destroy() { FreeAll(); }

  // Copies the rectangle's cells and/or formats of the worksheet into a new
  // snapshot worksheet held by the record; formats carry their styles into
  // the private table. False with kWorkbookOutOfMemory.
  // Keeps in record index (a lines step of the sheet) the formulas of the
  // sheet that the deletion (or insertion) of its lines about to be made
  // will rewrite, as they stand now. False with the workbook's error.
  bool KeepRewrittenFormulas(CWorkBook* book, CWorkSheet* sheet, int32_t index, bool deletion);
  // With moveCells the cells an edit of the rectangle replaces move into
  // the snapshot rather than being copied (CellStore::MoveReachTo), array
  // results whole, leaving the rectangle empty, and the snapshot's pool
  // keeps keepSpare blocks taken with the move's own. The copy of the
  // formats takes the spare blocks of spareRuns first; those left stay in
  // the snapshot's pool, and go back to spareRuns when the snapshot fails.
  bool SnapshotRange(CWorkBook* book, CWorkSheet* sheet, const UndoRange& rect, int32_t index, bool cells,
                     bool formats, bool moveCells = false, uint32_t keepSpare = 0,
                     StyleRunStore* spareRuns = nullptr);
  // Puts the saved cell of a single-cell record back, byte for byte; an
  // array formula covering the cell goes with its whole result.
  bool RestoreCells(CWorkBook* book, CWorkSheet* sheet, int32_t index);
  // Tiles the record's snapshot over the target (a single cell grows to the
  // snapshot's size), cells and/or formats, then compacts the workbook's styles.
  // inPlace: the formats go back where they were taken from (an undo, a
  // redo, a rollback), and rows left automatic keep their measured heights.
  // A paste: values of array results come only with their formulas
  // (kTileResultsWithFormulas).
  bool RestoreCellsAndStyles(CWorkBook* book, CWorkSheet* sheet, const UndoRange& target, int32_t index,
                             bool cells, bool formats, bool inPlace = false);
  // Saves the present value of a cell into record index (kind 1 data).
  bool SaveCellValue(CWorkBook* book, CWorkSheet* sheet, uint16_t column, uint32_t row, int32_t index);
  // Moves the data part of the scratch record into record index.
  void MoveScratchInto(int32_t index);
  // Gives an item linked where a sibling already bears its name a name
  // none bears: "(1)", "(2)" ... appended, or a number already in such
  // parentheses at its end increased, the name cut to make room within 127
  // characters. True when the item was renamed.
  static bool MakeUniqueName(CWorkSheetTree::CTreeItem* item);
  // Moves the styles of every worksheet of a chain between the workbook's
  // table and the private one; false when the target table is full.
  bool TransferStyles(CWorkSheetTree::CTreeItem* chain, StyleTable* from, StyleTable* to);

  // Empties the private table when no record holds styles, else compacts
  // it, so that a long session never runs out of private styles.
  void ReleaseUnusedStyles();
  // Before styles come in: the same, but compacting only when the table is
  // close to full.
  void PrepareStyles();

  // Applying steps: the caller moves the index (see CWorkBook::UndoStep).
  bool CanUndo() const { return current_ >= 0; }
  bool CanRedo() const {
    return current_ < lastAllowed_ && records_[current_ + 1].stepKind != kUndoStepNone;
  }
  int32_t Current() const { return current_; }
  void SetCurrent(int32_t index) { current_ = index; }
  UndoRecord& Record(int32_t index) { return records_[index]; }
  const UndoRecord& Record(int32_t index) const { return records_[index]; }
  StyleTable& PrivateStyles() { return styles_; }

  // Every step index within the array and the levels, every record past the
  // newest step's redo tail empty, the scratch record and the prepared step
  // empty.
  bool CheckInvariants() const;

 private:
  // Where a step is prepared before it may change the history; never a
  // step itself, and past the records a file or the ring counts.
  static constexpr int32_t kPreparedRecord = kUndoRecordCount;

  // The prepared record, cleared (a step left there before discarded), its
  // head filled; its index.
  int32_t PrepareStep(CWorkBook* book, uint8_t stepKind, const UndoRange& range);
  // A recorder's failure while preparing: the prepared step discarded, the
  // workbook's error kept when it is set to too many styles, else out of
  // memory.
  bool FailPreparedStep(CWorkBook* book);
  // Frees the steps after the current one.
  void ReleaseRedoTail();
  // The next slot for a new step, made current and cleared, the redo tail
  // freed; its index.
  int32_t OpenSlot();
  // The step's kind, worksheet, range and cursor.
  static void FillStepHead(CWorkBook* book, UndoRecord* record, uint8_t stepKind, const UndoRange& range);
  // Called with the index already increased.
  int32_t TakeSlot(int32_t index);
  bool HoldsStyles(const UndoRecord& record) const;
  bool SnapshotLines(CWorkBook* book, uint8_t stepKind, const UndoRange& rect, bool withSnapshot);
  // A cells-and-styles step for the range that keeps the rectangle kept.
  bool RecordRangeCopy(CWorkBook* book, const UndoRange& range, const UndoRange& kept, bool cells, bool formats);

  UndoRecord records_[kUndoRecordCount + 1];
  int32_t current_ = -1;
  int32_t lastAllowed_ = 0;
  // The worksheet's blocks when the edit now running recorded its step: a
  // rollback packs the chain back to no more.
  uint32_t editBlocksBefore_ = 0;
  // Its style runs' spare blocks then: those the edit's formats took go
  // again with a rollback.
  uint32_t editRunsPoolBefore_ = 0;
  StyleTable styles_;
};

#endif
