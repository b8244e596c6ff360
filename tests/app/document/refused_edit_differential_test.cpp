// Random edits of a workbook as the document window makes them, each run
// with the bulk budget lowered to a few pages past what the workbook holds
// or with a heap that runs dry after a few grants. After every action:
// one the program refused left every worksheet's cells and formats, the
// undo history and the bulk pages charged as they were; one it took is
// undone to the state before it and redone to the state after it, with no
// recalculation between. The kinds and checks that today's faults break
// are named below and switched off until those are mended.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/clipboard/clipboard_ring.h"
#include "app/clipboard/ring_paste.h"
#include "app/document/row_sort.h"
#include "core/base/global_options.h"
#include "core/edit/data_series.h"
#include "core/edit/format_selection.h"
#include "core/edit/move_or_copy_range.h"
#include "core/edit/undoable_delete.h"
#include "core/edit/undoable_lines.h"
#include "core/edit/undoable_transpose.h"
#include "core/numfmt/regional_settings.h"
#include "core/workbook/workbook.h"
#include "numerics/numeric_function_table.h"
#include "tests/core/array_result_owners.h"
#include "tests/core/edit_memory_limit.h"
#include "tests/core/fake_text_measurer.h"
#include "tests/core/refusal_state.h"
#include "tests/test_random.h"
#include "tests/test_seed.h"
#include "view/grid_view/cell_from_text.h"

namespace {

enum ActionKind : uint8_t {
  kTypeCell,
  kTypeRange,
  kDeleteCells,
  kDeleteFormats,
  kDataSeries,
  kPaste,
  kMoveRange,
  kCopyRange,
  kTranspose,
  kInsertRows,
  kRemoveRows,
  kInsertColumns,
  kRemoveColumns,
  kSort,
  kApplyStyle,
  kUndo,
  kRedo,
  kActionKinds
};

// Each kind of action: whether it runs under the limits, whether a refusal
// of it must also keep the bulk pages charged and the rows' automatic
// heights (besides the cells, the formats and the history, which every
// refusal under the limits must keep), whether, taken under a lowered
// budget, its undo and redo must fit that budget, and whether, taken, it
// leaves whole every array result it reached. Where today's code breaks
// the rule, its fault is named and the check left out until it is mended.
struct ActionRule {
  const char* name;
  bool limited;
  bool keepsPagesAndHeights;
  bool undoFitsTheBudget;
  // Whether, taken, it leaves no cell of an array result that no formula
  // owns.
  bool arrayResultsWhole;
  // Whether its undo (and its redo, once undone) taken with the fewest
  // pages that admit it leaves room for the step the other way and for
  // itself again, where the edge is probed.
  bool edgeLeavesRoom;
  const char* knownFault;
};

constexpr ActionRule kActionRules[kActionKinds] = {
    {"type into a cell", true, true, true, true, true, nullptr},
    {"type into a range", true, true, true, true, true, nullptr},
    {"delete cells", true, true, true, true, true, nullptr},
    {"delete formats", true, true, true, true, true, nullptr},
    {"data series", true, true, true, true, true, nullptr},
    {"paste", true, true, true, true, true, nullptr},
    {"move a range", true, true, true, true, true, nullptr},
    {"copy a range", true, true, true, true, true, nullptr},
    {"transpose", true, true, true, true, true, nullptr},
    {"insert rows", true, true, true, true, true, nullptr},
    {"remove rows", true, true, true, true, true, nullptr},
    {"insert columns", true, true, true, true, true, nullptr},
    {"remove columns", true, true, true, true, true, nullptr},
    {"sort", true, true, true, true, true, nullptr},
    {"apply a style", true, true, true, true, true, nullptr},
    {"undo", true, true, true, true, true, nullptr},
    {"redo", true, true, true, true, true, nullptr},
};

// Whether the cells of array results count in every comparison: a taken
// edit's undo and redo give every result back whole, with no
// recalculation between.
constexpr bool kArrayResultsAsAUnit = true;

// Whether a refused edit must keep the whole history, the redo tail and, at
// a full history, the oldest step: every edit prepares its step aside and
// takes its slot only once it is taken.
constexpr bool kRefusalKeepsHistory = true;

constexpr uint32_t kColumns = 8;  // A..H
constexpr uint32_t kRows = 40;
constexpr int kRounds = 12;
constexpr int kActionsPerRound = 60;

// TALVERO_STRICT_EDITS: "all", or a list separated by commas of the
// numbers of the kinds to check in full and of the names of the checks
// above to make ("1,4,arrays"). A check of a fault not yet mended is made
// only when named ("all,edges").
bool Listed(const std::string& name, bool inAll = true) {
  const char* text = std::getenv("TALVERO_STRICT_EDITS");
  if (text == nullptr) return false;
  const std::string list = std::string(",") + text + ",";
  return (inAll && list == ",all,") || list.find("," + name + ",") != std::string::npos;
}

// "1" in TALVERO_STRICT_EDITS: kind 1 runs under the limits and keeps its
// pages and heights.
bool Limited(ActionKind kind) { return kActionRules[kind].limited || Listed(std::to_string(int(kind))); }

bool Strict(ActionKind kind) {
  return (kActionRules[kind].limited && kActionRules[kind].keepsPagesAndHeights) || Listed(std::to_string(int(kind)));
}

// "undo-room" in TALVERO_STRICT_EDITS: every kind's undo must fit.
bool UndoFitsTheBudget(ActionKind kind) { return kActionRules[kind].undoFitsTheBudget || Listed("undo-room"); }

// "edges" in TALVERO_STRICT_EDITS: every kind's edge, where it is probed.
bool EdgeLeavesRoom(ActionKind kind) { return kActionRules[kind].edgeLeavesRoom || Listed("edges", false); }

// "orphans" in TALVERO_STRICT_EDITS: every kind's array results.
bool ArrayResultsChecked(ActionKind kind) { return kActionRules[kind].arrayResultsWhole || Listed("orphans"); }

// Steps that leave every array result whole whichever way they are
// applied, whatever the kind of the action's own check says: those of
// inserted and removed lines and of a sort.
bool StepKeepsResultsWhole(uint8_t stepKind) {
  return stepKind == kUndoStepSort || stepKind == kUndoStepRowsChange || stepKind == kUndoStepColumnsChange;
}

// What a refusal of the kind must leave as it was.
unsigned RefusalParts(ActionKind kind, unsigned cells) {
  return cells | (Strict(kind) ? kStatePages | kStateRows : 0u);
}

bool StrictAbout(const char* check, bool already) { return already || Listed(check); }

unsigned ComparedCells() {
  return kStateCells | (StrictAbout("arrays", kArrayResultsAsAUnit) ? kStateArrayResults : 0u);
}

// What a refusal left of the history against what it had to leave: all of
// it, or, until the recorders check first, all of it but the redo tail and
// the oldest step of a full history.
std::string HistoryDifference(const RefusalState& before, const RefusalState& after) {
  const std::string exact = RefusalStateDifference(before, after, kStateHistory);
  if (exact.empty() || StrictAbout("history", kRefusalKeepsHistory)) return exact;
  RefusalState lost = before;
  for (size_t i = size_t(before.current + 1); i < lost.steps.size(); ++i) lost.steps[i] = "empty";
  if (RefusalStateDifference(lost, after, kStateHistory).empty()) return "";
  if (before.current == int32_t(before.steps.size()) - 1 && before.current >= 0) {
    lost.steps.erase(lost.steps.begin());
    lost.steps.push_back("empty");
    lost.current = before.current - 1;
    if (RefusalStateDifference(lost, after, kStateHistory).empty()) return "";
  }
  return exact;
}

// Whether the action took a step: an undo or a redo moved the current step
// by one; an edit put one new step on top of those there were (the oldest
// gone when the history was full).
bool StepTaken(ActionKind kind, const RefusalState& before, const RefusalState& after) {
  if (kind == kUndo || kind == kRedo) return after.current == before.current + (kind == kUndo ? -1 : 1);
  const int32_t last = int32_t(before.steps.size()) - 1;
  const int32_t dropped = before.current == last && after.current == last ? 1 : 0;
  if (after.current != before.current + 1 - dropped) return false;
  for (int32_t i = 0; i + dropped <= before.current; ++i)
    if (after.steps[size_t(i)] != before.steps[size_t(i + dropped)]) return false;
  return true;
}

enum LimitMode : uint8_t { kNoLimit, kLowBudget, kDryHeap };

class RefusedEditDifferential : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallFunctionLibrary());
    ResetGlobalOptions();
    CurrentRegionalSettings() = kGenericRegionalSettings;
  }
  void TearDown() override {
    ring.FreeAll();
    ResetGlobalOptions();
  }

  void NewBook() {
    ring.FreeAll();
    book = std::make_unique<CWorkBook>();
    ASSERT_TRUE(book->NewDocument());
    book->InsertItems(NewWorksheet("Worksheet2", 1), nullptr);
    ASSERT_TRUE(book->undoHistory.SetLevels(rng.OneIn(2) ? 4 : 30));
    log.clear();
    // Some cells to start from, long texts among them, so that an edit's
    // room is a matter of pages.
    for (int i = 0; i < 12; ++i) {
      CellFromTextResult result;
      const std::string text = RandomInput();
      const uint32_t row = rng.Below(kRows);
      const uint16_t column = uint16_t(rng.Below(kColumns));
      StoreCellFromText(book.get(), measurer.Measurer(), text.c_str(), row, column, true, false, &result);
    }
    book->undoHistory.FreeAll();
    book->Recalculate(nullptr);
  }

  CellRange RandomRange(uint32_t maxColumns, uint32_t maxRows) {
    const uint32_t column = rng.Below(kColumns), row = rng.Below(kRows);
    return CellRange{uint16_t(column), row, uint16_t(std::min(kColumns - 1, column + rng.Below(maxColumns))),
                     std::min(kRows - 1, row + rng.Below(maxRows))};
  }
  static std::string Name(const CellRange& r) {
    auto cell = [](uint32_t column, uint32_t row) {
      return std::string(1, char('A' + column)) + std::to_string(row + 1);
    };
    return cell(r.firstColumn, r.firstRow) + ":" + cell(r.lastColumn, r.lastRow);
  }
  static UndoRange AsUndoRange(const CellRange& r) { return {r.firstColumn, r.firstRow, r.lastColumn, r.lastRow}; }

  std::string RandomInput() {
    const std::string near = Name(RandomRange(3, 4));
    switch (rng.Below(10)) {
      case 0:
      case 1:
        return std::to_string(int(rng.Below(200)) - 20);
      case 2:
        return "word" + std::to_string(rng.Below(9));
      case 3:
      case 4: {
        const uint32_t length = 100 + rng.Below(1300);
        return std::string(length, char('a' + rng.Below(26)));
      }
      case 5:
        return "=" + near.substr(0, near.find(':')) + "+1";
      case 6:
        return "=SUM(" + near + ")";
      case 7:
        return "={1,2;3,4}*" + near.substr(0, near.find(':'));
      case 8:
        return "=TRANSPOSE(" + near + ")";
      default:
        return "=LEN(" + near.substr(0, near.find(':')) + ")&\"" + std::string(rng.Below(300), 'x') + "\"";
    }
  }

  void Activate(uint32_t index) {
    uint32_t seen = 0;
    for (CWorkSheetTree::CTreeItem* item = book->firstItem; item; item = item->next)
      if (CWorkSheet* sheet = CWorkSheet::FromItem(item))
        if (seen++ == index) book->activeWorksheet = sheet;
    book->evaluator.sheet = &book->activeWorksheet->cells;
  }

  // The window's Insert and Remove of rows and columns.
  bool InsertOrRemoveLines(bool rows, bool insert, uint32_t first, uint32_t last) {
    return EditLinesWithUndo(book.get(), rows, insert, first, last);
  }

  // What the action is, chosen before any limit begins (a copy for a paste
  // goes into the ring first, as the user's Copy does).
  struct Action {
    ActionKind kind;
    std::string text;
    CellRange range;
    CellRange target;
    uint32_t number;
  };

  Action ChooseAction() {
    Action a{};
    a.kind = ActionKind(rng.Below(kActionKinds));
    a.range = RandomRange(4, 1 + rng.Below(kRows));
    a.number = rng.Below(1000);
    switch (a.kind) {
      case kTypeCell:
      case kTypeRange:
        a.text = RandomInput();
        break;
      case kDataSeries:
        a.range = RandomRange(3, kRows);
        break;
      case kPaste: {
        const CellRange from = RandomRange(3, 6);
        a.text = "copied " + Name(from);
        if (!CopyRangeToRing(ring, book.get(), AsUndoRange(from))) a.kind = kUndo;
        break;
      }
      case kMoveRange:
      case kCopyRange: {
        const uint32_t dc = rng.Below(4), dr = rng.Below(6);
        a.target = CellRange{uint16_t(a.range.firstColumn + dc), a.range.firstRow + dr,
                             uint16_t(a.range.lastColumn + dc), a.range.lastRow + dr};
        break;
      }
      case kTranspose:
        a.range = RandomRange(3, 8);
        break;
      default:
        break;
    }
    return a;
  }

  std::string Describe(const Action& a) const {
    std::string text = kActionRules[a.kind].name;
    switch (a.kind) {
      case kUndo:
      case kRedo:
        return text;
      case kInsertRows:
      case kRemoveRows:
        return text + " " + std::to_string(a.range.firstRow + 1) + "-" +
               std::to_string(a.range.firstRow + 1 + a.number % 3);
      case kInsertColumns:
      case kRemoveColumns:
        return text + " " + std::string(1, char('A' + a.range.firstColumn)) + " +" + std::to_string(a.number % 2);
      default:
        break;
    }
    text += " " + (a.kind == kTypeCell ? Name(a.range).substr(0, Name(a.range).find(':')) : Name(a.range));
    if (a.kind == kMoveRange || a.kind == kCopyRange) text += " to " + Name(a.target);
    if (!a.text.empty())
      text += " " + (a.text.size() > 24 ? a.text.substr(0, 20) + "...(" + std::to_string(a.text.size()) + ")" : a.text);
    return text;
  }

  // Runs the action as the window does; whether it reported success.
  bool Run(const Action& a) {
    const CellRange& r = a.range;
    switch (a.kind) {
      case kTypeCell: {
        CellFromTextResult result;
        return StoreCellFromText(book.get(), measurer.Measurer(), a.text.c_str(), r.firstRow, r.firstColumn, true,
                                 false, &result);
      }
      case kTypeRange:
        return StoreTextInRange(book.get(), measurer.Measurer(), a.text.c_str(), AsUndoRange(r), false);
      case kDeleteCells:
        return DeleteSelectionWithUndo(book.get(), AsUndoRange(r), false);
      case kDeleteFormats:
        return DeleteSelectionWithUndo(book.get(), AsUndoRange(r), true);
      case kDataSeries: {
        const uint8_t outcome = FillDataSeries(book.get(), r);
        return outcome != kSeriesFailed;
      }
      case kPaste: {
        UndoRange filled{};
        return PasteRingRange(ring, ring.Current(), book.get(), measurer.Measurer(), AsUndoRange(r), a.number % 4 == 0,
                              &filled);
      }
      case kMoveRange:
      case kCopyRange:
        return MoveOrCopyRange(book.get(), measurer.Measurer(), r, a.target, a.kind == kCopyRange);
      case kTranspose:
        return TransposeRangeWithUndo(book.get(), r);
      case kInsertRows:
      case kRemoveRows:
        return InsertOrRemoveLines(true, a.kind == kInsertRows, r.firstRow, r.firstRow + a.number % 3);
      case kInsertColumns:
      case kRemoveColumns:
        return InsertOrRemoveLines(false, a.kind == kInsertColumns, r.firstColumn,
                                   std::min<uint32_t>(kColumns - 1, r.firstColumn + a.number % 2));
      case kSort: {
        UndoRange range;
        if (!SortedRange(book->activeWorksheet->cells,
                         SelectionRange{r.firstColumn, r.firstRow, r.lastColumn, r.lastRow}, &range))
          return true;
        return SortRangeRows(book.get(), range, FirstColumnSort(range, a.number % 2 == 0));
      }
      case kApplyStyle: {
        StyleRecord style = StyleRecord::Default();
        FontRecord font{};
        font.weight = uint8_t(a.number % 4);
        style.alignment.horizontal = uint8_t(a.number % 4);
        style.fontColor = a.number * 4099u;
        style.fontColorSet = 1;
        static const int kKinds[] = {kApplyWeight, kApplyHorizontalAlignment, kApplyFontColor, kApplyOutline};
        const FormatSelection selection = {r.firstColumn, r.lastColumn,  r.firstRow,
                                           r.lastRow,     r.firstColumn, r.firstRow};
        return ApplyFormatToSelection(book.get(), selection, kKinds[a.number % 4], style, font, nullptr);
      }
      case kUndo:
        return !book->undoHistory.CanUndo() || book->UndoStep();
      case kRedo:
        return !book->undoHistory.CanRedo() || book->RedoStep();
      case kActionKinds:
        break;
    }
    return false;
  }

  // The round's last actions, the one that failed last.
  std::string Trail() const {
    std::string text = "  after " + std::to_string(log.size()) + " actions of the round, the last:\n";
    for (size_t i = log.size() > 12 ? log.size() - 12 : 0; i < log.size(); ++i) text += "    " + log[i] + "\n";
    return text;
  }

  // Applies the step that reverses (or, with redo, repeats) the one just
  // taken, under the limit the action ran with: with the budget lowered or
  // the heap running dry it may be refused, leaving all as it was, and is
  // then tried again with memory to spare. The worksheets must then hold
  // what expected holds.
  void ExpectStep(ActionKind edit, bool redo, LimitMode mode, EditMemoryLimit* limit, const RefusalState& expected,
                  const char* what, bool resultsWereWhole) {
    const ActionKind kind = redo ? kRedo : kUndo;
    const int32_t index = book->undoHistory.Current() + (redo ? 1 : 0);
    const bool keepsResults = resultsWereWhole && index >= 0 &&
                              StepKeepsResultsWhole(book->undoHistory.Record(index).stepKind);
    const bool limited = Limited(kind);
    if (!limited) limit->Lift();
    const RefusalState before = TakeRefusalState(book.get());
    bool applied = false;
    {
      const int64_t grantsDraw = int64_t(rng.Below(40));
      const bool dry = mode == kDryHeap && limited;
      EditMemoryLimit heap(EditMemoryLimit::kNoBudget, dry ? grantsDraw : EditMemoryLimit::kNoHeapLimit);
      applied = redo ? book->RedoStep() : book->UndoStep();
    }
    if (!applied) {
      if (mode == kLowBudget && UndoFitsTheBudget(edit))
        ADD_FAILURE() << what << " refused (error " << int(book->error)
                      << ") under the budget its edit was admitted by\n"
                      << Trail();
      const RefusalState now = TakeRefusalState(book.get());
      const std::string left =
          RefusalStateDifference(before, now, RefusalParts(kind, cells)) + HistoryDifference(before, now);
      if (!left.empty()) ADD_FAILURE() << "a refused " << what << " changed:\n" << left << Trail();
      limit->Lift();
      applied = redo ? book->RedoStep() : book->UndoStep();
      ASSERT_TRUE(applied) << what << " refused with memory to spare (error " << int(book->error) << ")\n" << Trail();
    }
    if (keepsResults) {
      const std::string orphans = OrphanArrayResults(book.get());
      if (!orphans.empty()) ADD_FAILURE() << what << " left array results no formula owns:\n" << orphans << Trail();
    }
    const std::string differs = RefusalStateDifference(expected, TakeRefusalState(book.get()), cells);
    if (!differs.empty()) ADD_FAILURE() << what << " did not give back the worksheets:\n" << differs << Trail();
  }

  // With the step just taken applied and memory to spare: its undo (or,
  // once undone, its redo) under the fewest pages to spare that admit it,
  // then the other way and the same again under that budget, which must
  // both be taken. Leaves the step applied.
  void ExpectRoomAfterTheEdge(bool redo) {
    if (redo && !book->UndoStep()) return;
    bool admitted = false;
    for (int64_t pages = 0; pages <= 200 && !admitted; ++pages) {
      EditMemoryLimit edge(pages, EditMemoryLimit::kNoHeapLimit);
      admitted = redo ? book->RedoStep() : book->UndoStep();
      if (!admitted) continue;
      const bool back = redo ? book->UndoStep() : book->RedoStep();
      if (!back || !(redo ? book->RedoStep() : book->UndoStep()))
        ADD_FAILURE() << (redo ? "a redo" : "an undo") << " taken with " << pages << " pages to spare left no room for "
                      << (back ? "itself again" : "the step the other way") << " (error " << int(book->error) << ")\n"
                      << Trail();
    }
    if (book->undoHistory.CanRedo()) book->RedoStep();
  }

  // Rounds of random actions from the seed, each checked as the file's
  // head says; with probeEdges, each step taken is also applied at its
  // edge both ways (ExpectRoomAfterTheEdge).
  void RunRounds(uint32_t seed, bool probeEdges, int rounds = kRounds) {
    SCOPED_TRACE(SeedTrace(seed));
    rng = TestRng{seed};
    int refusals = 0, taken = 0;
    int refusedOf[kActionKinds] = {}, takenLimitedOf[kActionKinds] = {};
    for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      NewBook();
      for (int step = 0; step < kActionsPerRound && !HasFatalFailure(); ++step) {
        const bool activate = rng.OneIn(6);
        const uint32_t sheetDraw = rng.Below(2);
        if (activate) Activate(sheetDraw);
        const Action action = ChooseAction();
        // Limits that bite often, and now and then ones that let most edits
        // through, so that the book grows. Drawn whatever the kind, so that
        // switching a kind's check on keeps the actions of a seed.
        const uint32_t limitDraw = rng.Below(10);
        const bool tight = rng.OneIn(2);
        const uint32_t pagesDraw = tight ? rng.Below(4) : rng.Below(40);
        const uint32_t grantsDraw = tight ? rng.Below(8) : rng.Below(60);
        const bool limited = Limited(action.kind);
        const LimitMode mode = !limited || limitDraw < 2 ? kNoLimit : limitDraw < 6 ? kLowBudget : kDryHeap;
        const int64_t budget = mode == kLowBudget ? int64_t(pagesDraw) : EditMemoryLimit::kNoBudget;
        const int64_t granted = mode == kDryHeap ? int64_t(grantsDraw) : EditMemoryLimit::kNoHeapLimit;
        log.push_back(Describe(action) + (mode == kLowBudget ? " with " + std::to_string(budget) + " pages to spare"
                                          : mode == kDryHeap
                                              ? " with the heap dry after " + std::to_string(granted) + " grants"
                                              : ""));
        const RefusalState before = TakeRefusalState(book.get());
        const std::string orphansBefore = OrphanArrayResults(book.get());
        EditMemoryLimit limit(budget, granted);
        const bool ok = Run(action);
        const uint8_t error = book->error;
        if (mode == kDryHeap) EditMemoryLimit::GrantMore(EditMemoryLimit::kNoHeapLimit);
        const RefusalState after = TakeRefusalState(book.get());
        const bool stepped = StepTaken(action.kind, before, after);
        if (!ok && !stepped) {
          ++refusals;
          ++refusedOf[action.kind];
          log.back() += " (refused, error " + std::to_string(error) + ")";
          const std::string differs = RefusalStateDifference(before, after, RefusalParts(action.kind, cells)) +
                                      HistoryDifference(before, after);
          if (!differs.empty())
            ADD_FAILURE() << "a refused " << kActionRules[action.kind].name << " changed:\n" << differs << Trail();
          continue;
        }
        if (!stepped) {
          const std::string differs = RefusalStateDifference(before, after, cells);
          if (!differs.empty())
            ADD_FAILURE() << kActionRules[action.kind].name << " changed cells without a step:\n" << differs << Trail();
          continue;
        }
        ++taken;
        if (mode != kNoLimit) ++takenLimitedOf[action.kind];
        if (!ok) {
          log.back() += " (failed with error " + std::to_string(error) + " but kept its step)";
          // An edit reports a failure only when it changed nothing, but for
          // typed cells that are stored and then find no room for their rows'
          // new heights, as the typing functions tell.
          if (Strict(action.kind) && action.kind != kTypeCell && action.kind != kTypeRange)
            ADD_FAILURE() << kActionRules[action.kind].name << " failed but kept a step\n" << Trail();
        }
        bool stepKeepsResults = false;
        if (action.kind == kUndo || action.kind == kRedo) {
          const int32_t index = action.kind == kUndo ? after.current + 1 : after.current;
          const uint8_t stepKind = book->undoHistory.Record(index).stepKind;
          log.back() += " (a step of kind " + std::to_string(stepKind) + ")";
          stepKeepsResults = StepKeepsResultsWhole(stepKind);
        }
        // An edit that cuts an array result takes the whole of it.
        if (orphansBefore.empty() && (ArrayResultsChecked(action.kind) || stepKeepsResults)) {
          const std::string orphans = OrphanArrayResults(book.get());
          if (!orphans.empty())
            ADD_FAILURE() << kActionRules[action.kind].name << " left array results no formula owns:\n"
                          << orphans << Trail();
        }
        // Undo gives back the state before, redo the state after; an undo
        // taken is checked the other way round.
        const bool undone = action.kind == kUndo;
        ExpectStep(action.kind, undone, mode, &limit, before, undone ? "redo of an undo" : "undo",
                   orphansBefore.empty());
        if (HasFatalFailure()) break;
        ExpectStep(action.kind, !undone, mode, &limit, after, undone ? "undo again" : "redo", orphansBefore.empty());
        limit.Lift();
        if (!undone && probeEdges && EdgeLeavesRoom(action.kind)) {
          ExpectRoomAfterTheEdge(false);
          ExpectRoomAfterTheEdge(true);
        }
        book->Recalculate(nullptr);
      }
    }
    std::string counts;
    for (int k = 0; k < kActionKinds; ++k)
      counts += std::string("  ") + kActionRules[k].name + ": " + std::to_string(refusedOf[k]) + " refused, " +
                std::to_string(takenLimitedOf[k]) + " taken under a limit\n";
    // The limits must have bitten and let through, or the test checks nothing.
    EXPECT_GT(refusals, 40 * rounds / kRounds) << counts;
    EXPECT_GT(taken, 200 * rounds / kRounds) << counts;
  }

  std::unique_ptr<CWorkBook> book;
  UndoHistory ring;  // the clipboard ring of copies, the test's own
  FakeTextMeasurer measurer;
  TestRng rng{0};
  std::vector<std::string> log;
  const unsigned cells = ComparedCells();
};

TEST_F(RefusedEditDifferential, RefusalsChangeNothingAndTakenEditsUndoAndRedo) {
  // The default seed meets, among others, an undo of a cells step refused
  // part way, whose present cells must move back.
  RunRounds(TestSeed(8), Listed("edges", false));
}

// The same with each step taken applied at its edge too. The default seed
// meets, among others, removals of rows whose two ways rewrite different
// formulas and keep different cells.
TEST_F(RefusedEditDifferential, UndoAndRedoAtTheirEdgeLeaveRoomForTheOtherWay) { RunRounds(TestSeed(70), true); }

// Its default seed meets columns removed among long texts whose put back,
// taken at its edge, packs the cells back into more blocks than the one
// before it did, and so needs room for the removal after it counted from
// where it leaves the worksheet. It does so in its ninth round.
TEST_F(RefusedEditDifferential, PutBacksOfLinesAtTheirEdgeLeaveRoomForTheRemoval) {
  RunRounds(TestSeed(605), true, 9);
}

// Its default seed meets, in its tenth round, text typed over a range
// whose undo, taken at its edge, moved its cells with a block of its
// step's spare ones: its redo then made them up from the budget and found
// no page left for its copy of the formats.
TEST_F(RefusedEditDifferential, CellsStepsAtTheirEdgeLeaveRoomForTheOtherWay) { RunRounds(TestSeed(38), true, 10); }

// Every edit refused, at each budget of pages too small for it and at each
// allocation the heap may refuse, keeps the whole history: the undone step
// a taken edit would discard, and at a full history the oldest step.
TEST_F(RefusedEditDifferential, ARefusedEditKeepsTheRedoTailAndTheOldestStep) {
  struct Case {
    ActionKind kind;
    CellRange range;
    CellRange target;
    const char* text;
    uint32_t number;
  };
  const Case kCases[] = {
      {kTypeCell, {1, 12, 1, 12}, {}, "", 0},
      {kTypeRange, {0, 0, 2, 9}, {}, "=SUM(A1:A3)", 0},
      {kDeleteCells, {0, 0, 2, 9}, {}, "", 0},
      {kDeleteFormats, {0, 0, 2, 9}, {}, "", 0},
      {kDataSeries, {0, 0, 0, 9}, {}, "", 0},
      {kPaste, {3, 0, 4, 9}, {}, "", 0},
      {kMoveRange, {0, 0, 1, 9}, {2, 3, 3, 12}, "", 0},
      {kCopyRange, {0, 0, 1, 9}, {2, 3, 3, 12}, "", 0},
      {kTranspose, {0, 0, 1, 4}, {}, "", 0},
      {kSort, {0, 0, 1, 9}, {}, "", 1},
      {kApplyStyle, {0, 0, 2, 9}, {}, "", 1},
      {kInsertRows, {0, 2, 0, 2}, {}, "", 1},
      {kRemoveColumns, {1, 0, 1, 0}, {}, "", 0},
  };
  for (const bool redoTail : {true, false}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(kActionRules[c.kind].name) + (redoTail ? ", a step undone" : ", the history full"));
      int refused = 0;
      bool taken = false;
      // First each budget from no page spare, then each count of grants.
      for (int attempt = 0; attempt < 80; ++attempt) {
        const bool byBudget = attempt < 20;
        if (attempt == 20) taken = false;
        if (taken) continue;
        ring.FreeAll();
        book = std::make_unique<CWorkBook>();
        ASSERT_TRUE(book->NewDocument());
        ASSERT_TRUE(book->undoHistory.SetLevels(3));
        CellFromTextResult result;
        for (uint32_t row = 0; row < 10; ++row) {
          const std::string number = std::to_string(10 - row);
          ASSERT_TRUE(StoreCellFromText(book.get(), measurer.Measurer(), number.c_str(), row, 0, true, false, &result));
          const std::string text(200 + 50 * row, char('a' + row));
          ASSERT_TRUE(StoreCellFromText(book.get(), measurer.Measurer(), text.c_str(), row, 1, true, false, &result));
        }
        // Three steps at three levels; with one undone it is the redo tail.
        for (uint32_t row = 0; row < 3; ++row)
          ASSERT_TRUE(StoreCellFromText(book.get(), measurer.Measurer(), "step", row, 7, true, false, &result));
        if (redoTail) {
          ASSERT_TRUE(book->UndoStep());
        }
        if (c.kind == kPaste) {
          ASSERT_TRUE(CopyRangeToRing(ring, book.get(), UndoRange{0, 0, 1, 3}));
        }
        // No spare block left: the edit's first block comes from the heap.
        book->activeWorksheet->cells.FreePoolDownTo(0);
        const Action action{c.kind, c.kind == kTypeCell ? std::string(1500, 'q') : c.text, c.range, c.target,
                            c.number};
        const RefusalState before = TakeRefusalState(book.get());
        bool ok;
        {
          EditMemoryLimit limit(byBudget ? attempt : EditMemoryLimit::kNoBudget,
                                byBudget ? EditMemoryLimit::kNoHeapLimit : attempt - 20);
          ok = Run(action);
          EditMemoryLimit::GrantMore(EditMemoryLimit::kNoHeapLimit);
        }
        const RefusalState after = TakeRefusalState(book.get());
        taken = StepTaken(c.kind, before, after);
        if (ok || taken) continue;
        ++refused;
        EXPECT_EQ(RefusalStateDifference(before, after, kStateHistory | kStateCells), "")
            << (byBudget ? "pages spare " : "grants ") << (byBudget ? attempt : attempt - 20);
      }
      EXPECT_TRUE(taken);
      EXPECT_GT(refused, 0);
    }
  }
}

// Delete of a rectangle that holds an array formula takes the formula's
// whole result, also outside the rectangle, and its undo gives every cell
// back as it was, with no recalculation between.
TEST_F(RefusedEditDifferential, DeleteTakesTheWholeResultOfAnArrayFormulaItClears) {
  const CellRange kCleared[] = {
      {1, 1, 1, 1},  // the formula's cell alone
      {0, 0, 1, 1},  // with cells left and above
      {1, 1, 2, 1},  // with part of its result
      {1, 1, 2, 2},  // with all of its result
  };
  for (const CellRange& cleared : kCleared) {
    SCOPED_TRACE(Name(cleared));
    book = std::make_unique<CWorkBook>();
    ASSERT_TRUE(book->NewDocument());
    ASSERT_TRUE(book->undoHistory.SetLevels(10));
    CellFromTextResult result;
    ASSERT_TRUE(StoreCellFromText(book.get(), measurer.Measurer(), "={1,2;3,4}", 1, 1, true, false, &result));
    ASSERT_TRUE(StoreCellFromText(book.get(), measurer.Measurer(), "5", 3, 3, true, false, &result));
    book->Recalculate(nullptr);
    ASSERT_NE(book->activeWorksheet->cells.GetCell(2, 2), nullptr) << "the result spilled over B2:C3";
    const RefusalState before = TakeRefusalState(book.get());
    ASSERT_TRUE(DeleteSelectionWithUndo(book.get(), AsUndoRange(cleared), false));
    EXPECT_EQ(OrphanArrayResults(book.get()), "");
    for (uint32_t row = 1; row <= 2; ++row)
      for (uint16_t column = 1; column <= 2; ++column)
        EXPECT_EQ(book->activeWorksheet->cells.GetCell(row, column), nullptr) << column << "," << row;
    EXPECT_NE(book->activeWorksheet->cells.GetCell(3, 3), nullptr);
    ASSERT_TRUE(book->UndoStep());
    EXPECT_EQ(RefusalStateDifference(before, TakeRefusalState(book.get()), kStateCells | kStateArrayResults), "");
  }
}

}  // namespace
