// Each edit that counts its room before it starts, at the edge of its
// check: the budget over what the workbook holds is searched for the
// fewest pages that take the edit. Below that edge the edit changes nothing and
// keeps no page, and just below it the edit is refused at once (it takes no
// block or page before its check refuses it); at the edge it is taken, and
// its undo and redo give back both states.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/clipboard/clipboard_ring.h"
#include "app/clipboard/ring_paste.h"
#include "app/document/row_sort.h"
#include "core/edit/data_series.h"
#include "core/edit/format_selection.h"
#include "core/edit/move_or_copy_range.h"
#include "core/edit/undoable_delete.h"
#include "core/edit/undoable_lines.h"
#include "core/edit/undoable_transpose.h"
#include "core/workbook/workbook.h"
#include "numerics/numeric_function_table.h"
#include "tests/core/array_result_owners.h"
#include "tests/core/edit_memory_limit.h"
#include "tests/core/eval_test_cells.h"
#include "tests/core/first_admitted.h"
#include "tests/core/fake_text_measurer.h"
#include "tests/core/generic_locale_test.h"
#include "tests/core/refusal_state.h"
#include "view/grid_view/cell_from_text.h"

namespace {

constexpr int64_t kMostPages = 400;

// Taken before an edit's own check, by design.
enum EdgeAllowance : unsigned {
  // A sort searches for its rows' order before it counts the room that
  // order packs into, so one page below its edge it has taken the index of
  // the rows' one page it searched by (given back), and no more.
  kIndexesItsRowsFirst = 1,
};

struct EdgeCase {
  const char* what;
  unsigned allowances;  // EdgeAllowance
  // Typed cells are stored and their step kept when their rows' new
  // heights find no room, and the typing reports the lack of memory.
  bool storedDespiteFailure;
  // Made before the budget is lowered (a copy into the ring); may be empty.
  std::function<bool(CWorkBook*, UndoHistory&)> before;
  std::function<bool(CWorkBook*, UndoHistory&)> edit;
};

class EditRoomEdges : public GenericLocaleTest {
 protected:
  void SetUp() override {
    GenericLocaleTest::SetUp();
    ASSERT_TRUE(InstallFunctionLibrary());
  }
  void TearDown() override {
    ring.FreeAll();
    book.reset();
    GenericLocaleTest::TearDown();
  }

  // The same workbook every try: columns A to C of long texts and numbers,
  // with room in its blocks, so that what an edit replaces and what the
  // worksheet holds both count.
  void NewBook() {
    ring.FreeAll();
    book.reset();
    book = std::make_unique<CWorkBook>();
    ASSERT_TRUE(book->NewDocument());
    ASSERT_TRUE(book->undoHistory.SetLevels(10));
    CellStore& cells = book->activeWorksheet->cells;
    for (uint32_t row = 0; row < 300; ++row) {
      PutText(cells, 0, row, std::string(200 + row % 7 * 40, char('a' + row % 26)));
      PutNumber(cells, 1, row, row);
      if (row % 3 == 0) PutText(cells, 2, row, std::string(500, 'c'));
    }
    // Two styles in runs over the first rows, so that formats move too.
    StyleRecord style = StyleRecord::Default();
    uint16_t styles[2] = {};
    for (uint16_t& index : styles) {
      style.alignment.horizontal = uint8_t(kHAlignCentre + (&index - styles));
      ASSERT_TRUE(book->styles.FindOrAddStyle(style, &index));
    }
    CellCursor cursor;
    cursor.flags = kCursorAfterRecord;
    for (uint32_t row = 0; row < 90; ++row)
      ASSERT_TRUE(book->activeWorksheet->format.runs.InsertRun(
          StyleRun{uint16_t(row % 2), uint16_t(row % 2 + 1), row, styles[row % 3 == 0]}, &cursor));
  }

  // The edits, each on a new copy of the workbook.
  std::vector<EdgeCase> Cases() {
    return {
        {"text typed over a range", 0, true, nullptr,
         [this](CWorkBook* b, UndoHistory&) {
           return StoreTextInRange(b, measurer.Measurer(), std::string(700, 't').c_str(), UndoRange{0, 20, 1, 140},
                                   false);
         }},
        {"text typed over empty cells", 0, true, nullptr,
         [this](CWorkBook* b, UndoHistory&) {
           return StoreTextInRange(b, measurer.Measurer(), std::string(700, 't').c_str(), UndoRange{5, 0, 6, 120},
                                   false);
         }},
        {"a series over long texts", 0, false,
         [](CWorkBook* b, UndoHistory&) {
           PutNumber(b->activeWorksheet->cells, 2, 0, 1);
           return true;
         },
         [](CWorkBook* b, UndoHistory&) {
           return FillDataSeries(b, CellRange{2, 0, 2, 299}) == kSeriesFilled;
         }},
        {"a series over empty cells", 0, false,
         [](CWorkBook* b, UndoHistory&) {
           PutText(b->activeWorksheet->cells, 5, 0, "2011-03-09");
           return true;
         },
         [](CWorkBook* b, UndoHistory&) {
           return FillDataSeries(b, CellRange{5, 0, 7, 2000}) == kSeriesFilled;
         }},
        {"a block pasted", 0, false,
         [](CWorkBook* b, UndoHistory& r) {
           return CopyRangeToRing(r, b, UndoRange{0, 0, 2, 59});
         },
         [this](CWorkBook* b, UndoHistory& r) {
           UndoRange filled{};
           return PasteRingRange(r, r.Current(), b, measurer.Measurer(), UndoRange{3, 0, 5, 239}, false, &filled);
         }},
        {"a block pasted over empty cells", 0, false,
         [](CWorkBook* b, UndoHistory& r) {
           return CopyRangeToRing(r, b, UndoRange{0, 0, 2, 59});
         },
         [this](CWorkBook* b, UndoHistory& r) {
           UndoRange filled{};
           return PasteRingRange(r, r.Current(), b, measurer.Measurer(), UndoRange{5, 0, 7, 239}, false, &filled);
         }},
        {"a block moved", 0, false, nullptr,
         [this](CWorkBook* b, UndoHistory&) {
           return MoveOrCopyRange(b, measurer.Measurer(), CellRange{0, 0, 2, 149}, CellRange{1, 100, 3, 249}, false);
         }},
        {"a block copied", 0, false, nullptr,
         [this](CWorkBook* b, UndoHistory&) {
           return MoveOrCopyRange(b, measurer.Measurer(), CellRange{0, 0, 2, 149}, CellRange{2, 60, 4, 209}, true);
         }},
        {"a block copied to empty cells", 0, false, nullptr,
         [this](CWorkBook* b, UndoHistory&) {
           return MoveOrCopyRange(b, measurer.Measurer(), CellRange{0, 0, 2, 149}, CellRange{5, 0, 7, 149}, true);
         }},
        {"a block transposed", 0, false, nullptr,
         [](CWorkBook* b, UndoHistory&) {
           return TransposeRangeWithUndo(b, CellRange{0, 0, 2, 40});
         }},
        {"rows sorted", kIndexesItsRowsFirst, false, nullptr,
         [](CWorkBook* b, UndoHistory&) {
           const UndoRange range{0, 0, 2, 299};
           return SortRangeRows(b, range, FirstColumnSort(range, false));
         }},
        // Its cells lie among those of the columns beside it.
        {"a column sorted", kIndexesItsRowsFirst, false, nullptr,
         [](CWorkBook* b, UndoHistory&) {
           const UndoRange range{1, 0, 1, 299};
           return SortRangeRows(b, range, FirstColumnSort(range, true));
         }},
        // Sorted down, its formula goes from the top of its result to the
        // foot: the sort clears the other cells and keeps them, its undo
        // puts them back, so that the two ways take different room.
        {"a column sorted through an array result", kIndexesItsRowsFirst, false, SpilledTexts,
         [](CWorkBook* b, UndoHistory&) {
           const UndoRange range{4, 0, 4, 999};
           return SortRangeRows(b, range, FirstColumnSort(range, false));
         }},
    };
  }

  // A worksheet emptied before the edit, or left with a few short cells
  // in its first rows and no formats, as a new user's is.
  static bool Blank(CWorkBook* b, UndoHistory&) {
    b->activeWorksheet->cells.Clear(true);
    b->activeWorksheet->format.runs.Clear(true);
    return true;
  }
  static bool Small(CWorkBook* b, UndoHistory& r) {
    Blank(b, r);
    for (uint32_t row = 0; row < 40; ++row) PutText(b->activeWorksheet->cells, uint16_t(row % 8), row, "short");
    return true;
  }

  // An array formula at E1 whose result runs down to E1000, numbered up
  // from the formula's own 1.
  static bool SpilledTexts(CWorkBook* b, UndoHistory&) {
    CellStore& cells = b->activeWorksheet->cells;
    PutArrayFormula(cells, 4, 0, 1, 1000, "={1,2,3,4}", 1);
    for (uint32_t row = 1; row < 1000; ++row) PutNumber(cells, 4, row, row + 1, kCellSpillValue);
    return true;
  }

  // Edits whose undo and redo must fit the budget that admitted them,
  // besides those above.
  std::vector<EdgeCase> StepCases() {
    std::vector<EdgeCase> cases = Cases();
    const auto lines = [](bool rows, bool insert, uint32_t first, uint32_t last) {
      return [=](CWorkBook* b, UndoHistory&) { return EditLinesWithUndo(b, rows, insert, first, last); };
    };
    // Spare blocks left in the worksheet's pool by an earlier edit: room
    // for its cells, none for the copies in other stores an edit of lines
    // and its undo make.
    const auto pooled = [this](CWorkBook* b, UndoHistory& r) {
      Small(b, r);
      CellFromTextResult result;
      return StoreCellFromText(b, measurer.Measurer(), "=SUM(A1:B30)", 30, 6, true, false, &result) &&
             b->activeWorksheet->cells.ReserveSpareBlocks(12);
    };
    const std::vector<EdgeCase> more = {
        {"rows inserted beside spare blocks", 0, false, pooled, lines(true, true, 20, 21)},
        {"rows removed beside spare blocks", 0, false, pooled, lines(true, false, 20, 21)},
        {"columns inserted beside spare blocks", 0, false, pooled, lines(false, true, 0, 0)},
        {"columns removed beside spare blocks", 0, false, pooled, lines(false, false, 1, 1)},
        {"rows inserted into a small worksheet", 0, false, Small, lines(true, true, 37, 38)},
        {"rows removed from a small worksheet", 0, false, Small, lines(true, false, 3, 5)},
        {"columns inserted into a small worksheet", 0, false, Small, lines(false, true, 2, 2)},
        {"columns removed from a small worksheet", 0, false, Small, lines(false, false, 5, 6)},
        {"rows inserted", 0, false, nullptr, lines(true, true, 40, 45)},
        {"rows removed", 0, false, nullptr, lines(true, false, 40, 45)},
        {"columns inserted", 0, false, nullptr, lines(false, true, 1, 1)},
        {"columns removed", 0, false, nullptr, lines(false, false, 1, 2)},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    const std::vector<EdgeCase> formats = FormatCases();
    cases.insert(cases.end(), formats.begin(), formats.end());
    return cases;
  }

  // Edits of formats alone: a style applied, and Ctrl+Delete of the
  // formats. Their steps keep the blocks their undo and redo take.
  std::vector<EdgeCase> FormatCases() {
    const auto style = [](CWorkBook* b, const FormatSelection& s, int kind) {
      StyleRecord style = StyleRecord::Default();
      style.alignment.horizontal = kHAlignRight;
      style.fontColor = 0x123456;
      style.fontColorSet = 1;
      FontRecord font{};
      font.weight = 1;
      return ApplyFormatToSelection(b, s, kind, style, font, nullptr);
    };
    const auto deleteFormats = [](UndoRange range) {
      return [=](CWorkBook* b, UndoHistory&) { return DeleteSelectionWithUndo(b, range, true); };
    };
    // Runs of columns A to G over rows 100 to end - 1, of two styles in
    // turn, which a clear of their middle columns splits in two.
    const auto wideTo = [](uint32_t end) {
      return [end](CWorkBook* b, UndoHistory&) {
        CellCursor cursor;
        cursor.flags = kCursorAfterRecord;
        for (uint32_t row = 100; row < end; ++row)
          if (!b->activeWorksheet->format.runs.InsertRun(StyleRun{0, 6, row, uint16_t(1 + row % 2)}, &cursor))
            return false;
        return true;
      };
    };
    const auto wide = wideTo(2000);
    // Two blocks of them: whole columns among them are restyled at less cost.
    const auto fewerWide = wideTo(1100);
    return {
        {"a colour over a blank worksheet", 0, false, Blank,
         [style](CWorkBook* b, UndoHistory&) { return style(b, {0, 2, 19, 19, 0, 19}, kApplyFontColor); }},
        {"an outline over a small worksheet", 0, false, Small,
         [style](CWorkBook* b, UndoHistory&) { return style(b, {1, 4, 9, 17, 1, 9}, kApplyOutline); }},
        {"bold over styled runs", 0, false, nullptr,
         [style](CWorkBook* b, UndoHistory&) { return style(b, {0, 2, 0, 120, 0, 0}, kApplyWeight); }},
        {"an outline", 0, false, nullptr,
         [style](CWorkBook* b, UndoHistory&) { return style(b, {1, 4, 30, 200, 1, 30}, kApplyOutline); }},
        {"bold over the middle of wide runs", 0, false, wide,
         [style](CWorkBook* b, UndoHistory&) { return style(b, {2, 4, 90, 1999, 2, 90}, kApplyWeight); }},
        {"an outline around whole columns of wide runs", 0, false, fewerWide,
         [style](CWorkBook* b, UndoHistory&) { return style(b, {1, 5, 0, kMaxRow, 1, 0}, kApplyOutline); }},
        {"formats deleted over styled runs", 0, false, nullptr, deleteFormats({0, 0, 2, 120})},
        {"formats deleted from a small worksheet", 0, false, Small, deleteFormats({0, 0, 3, 30})},
        {"formats deleted from the middle of wide runs", 0, false, wide, deleteFormats({2, 90, 4, 1999})},
        {"formats deleted from the left of wide runs", 0, false, wide, deleteFormats({0, 0, 1, 1999})},
        {"formats deleted from whole columns", 0, false, wide, deleteFormats({3, 0, 3, kMaxRow})},
    };
  }

  std::unique_ptr<CWorkBook> book;
  UndoHistory ring;
  FakeTextMeasurer measurer;
};

TEST_F(EditRoomEdges, BelowTheEdgeRefusedAtOnceAtTheEdgeTaken) {
  const std::vector<EdgeCase> cases = Cases();
  std::string summary;
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t mostRefused = -1;
    int64_t takenBelow = 0;
    int refusalsKeepingPages = 0;
    int64_t mostPagesKept = 0;
    std::string changed;
    RefusalState before;
    const int64_t edge = FirstAdmitted(kMostPages, [&](int64_t pages) {
      NewBook();
      if (c.before && !c.before(book.get(), ring)) {
        ADD_FAILURE() << "the workbook before the edit";
        return false;
      }
      before = TakeRefusalState(book.get());
      EditMemoryLimit limit(pages, EditMemoryLimit::kNoHeapLimit);
      if (c.edit(book.get(), ring))
        return true;
      if (pages > mostRefused) {
        mostRefused = pages;
        takenBelow = EditMemoryLimit::BlocksGranted() + EditMemoryLimit::PagesGranted();
      }
      EXPECT_EQ(book->error, kWorkbookOutOfMemory) << pages;
      const RefusalState now = TakeRefusalState(book.get());
      if (now.pages > before.pages) {
        ++refusalsKeepingPages;
        mostPagesKept = std::max<int64_t>(mostPagesKept, int64_t(now.pages) - int64_t(before.pages));
      }
      const std::string left = RefusalStateDifference(before, now, kStateWhole & ~kStatePages);
      if (changed.empty() && !left.empty()) changed = "refused with " + std::to_string(pages) + " pages:\n" + left;
      return false;
    });
    if (edge >= 0) {
      // At the edge the edit is taken; its undo and redo, given memory,
      // give back the state before and after it.
      const RefusalState after = TakeRefusalState(book.get());
      ASSERT_TRUE(book->UndoStep());
      EXPECT_EQ(RefusalStateDifference(before, TakeRefusalState(book.get()), kStateCells), "");
      ASSERT_TRUE(book->RedoStep());
      EXPECT_EQ(RefusalStateDifference(after, TakeRefusalState(book.get()), kStateCells), "");
    }
    summary += std::string("  ") + c.what + ": taken from " + std::to_string(edge) + " pages to spare; " +
               std::to_string(takenBelow) + " blocks and pages taken one page below; " +
               std::to_string(refusalsKeepingPages) + " refusals kept pages, at most " + std::to_string(mostPagesKept) +
               "\n";
    EXPECT_EQ(changed, "");
    EXPECT_GT(edge, 0) << "taken with no page to spare, or never";
    EXPECT_EQ(mostRefused, edge - 1);
    EXPECT_EQ(refusalsKeepingPages, 0);
    // Just below the edge the check itself refused the edit: it took no
    // block or page first, to give back when it ran out part way.
    EXPECT_LE(takenBelow, c.allowances & kIndexesItsRowsFirst ? 2 : 0)
        << "one page below the edge of " << edge << " pages";
  }
  if (HasFailure()) std::printf("%s", summary.c_str());
}

// The same edits with the heap running dry after so many grants, at points
// all through them: each is taken whole or changes nothing.
TEST_F(EditRoomEdges, HeapRunningDryAtAnyPointChangesNothing) {
  const std::vector<EdgeCase> cases = Cases();
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    bool taken = false;
    int refusals = 0, refusalsKeepingPages = 0;
    for (int64_t granted = 0; granted <= 2000 && !taken; granted += 1 + granted / 40) {
      NewBook();
      if (c.before) {
        ASSERT_TRUE(c.before(book.get(), ring));
      }
      const RefusalState before = TakeRefusalState(book.get());
      {
        EditMemoryLimit heap(EditMemoryLimit::kNoBudget, granted);
        taken = c.edit(book.get(), ring);
      }
      const RefusalState now = TakeRefusalState(book.get());
      if (c.storedDespiteFailure && now.current == before.current + 1) taken = true;
      if (taken) break;
      ++refusals;
      if (now.pages > before.pages) ++refusalsKeepingPages;
      const std::string left = RefusalStateDifference(before, now, kStateWhole & ~kStatePages);
      ASSERT_EQ(left, "") << "the heap dry after " << granted << " grants";
    }
    EXPECT_TRUE(taken);
    EXPECT_GT(refusals, 1);
    EXPECT_EQ(refusalsKeepingPages, 0);
  }
}

}  // namespace

namespace {

// An edit taken with the fewest pages to spare that admit it: its undo and
// its redo work in that same budget and give back both states; with one
// page less it is refused and changes nothing.
TEST_F(EditRoomEdges, UndoAndRedoFitTheBudgetThatAdmittedTheEdit) {
  const std::vector<EdgeCase> cases = StepCases();
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<EditMemoryLimit> limit;
    RefusalState before, after;
    const int64_t edge = FirstAdmitted(kMostPages, [&](int64_t pages) {
      limit.reset();
      NewBook();
      if (c.before && !c.before(book.get(), ring)) {
        ADD_FAILURE() << "the workbook before the edit";
        return false;
      }
      before = TakeRefusalState(book.get());
      limit = std::make_unique<EditMemoryLimit>(pages, EditMemoryLimit::kNoHeapLimit);
      const bool taken = c.edit(book.get(), ring);
      after = TakeRefusalState(book.get());
      if (taken)
        return true;
      if (c.storedDespiteFailure && after.current == before.current + 1)
        ADD_FAILURE() << "stored without room for its rows' heights at " << pages << " pages";
      else
        EXPECT_EQ(RefusalStateDifference(before, after, kStateWhole & ~kStatePages), "") << pages;
      return false;
    });
    EXPECT_GE(edge, 0);
    if (edge < 0) continue;
    if (!book->UndoStep()) {
      ADD_FAILURE() << "undo refused (error " << int(book->error) << ") at the edge of " << edge << " pages";
      continue;
    }
    EXPECT_EQ(RefusalStateDifference(before, TakeRefusalState(book.get()), kStateCells), "");
    if (!book->RedoStep()) {
      ADD_FAILURE() << "redo refused (error " << int(book->error) << ") at the edge of " << edge << " pages";
      continue;
    }
    EXPECT_EQ(RefusalStateDifference(after, TakeRefusalState(book.get()), kStateCells), "");
  }
}

}  // namespace

namespace {

// The same with the roles turned: the edit taken with memory to spare, its
// undo with the fewest pages that admit it; the redo then works in that
// budget, and the undo again, while below it the undo is refused and
// changes nothing. The same for an undo, and for a redo, taken at the edge
// once the step has been undone and redone with memory to spare: later
// applications count what the earlier ones did.
TEST_F(EditRoomEdges, UndoOrRedoAtItsEdgeLeavesRoomForTheOtherAndItAgain) {
  enum Turn { kFirstUndo, kLaterUndo, kLaterRedo };
  static const char* const kTurns[] = {", the first undo at the edge", ", a later undo at the edge",
                                       ", a later redo at the edge"};
  for (const EdgeCase& c : StepCases()) {
    for (const Turn turn : {kFirstUndo, kLaterUndo, kLaterRedo}) {
      SCOPED_TRACE(std::string(c.what) + kTurns[turn]);
      const bool redoAtTheEdge = turn == kLaterRedo;
      const auto apply = [&](bool redo) { return redo ? book->RedoStep() : book->UndoStep(); };
      std::unique_ptr<EditMemoryLimit> limit;
      RefusalState start;
      const int64_t edge = FirstAdmitted(kMostPages, [&](int64_t pages) {
        limit.reset();
        NewBook();
        const bool ready = (!c.before || c.before(book.get(), ring)) && c.edit(book.get(), ring) &&
                           (turn == kFirstUndo || (book->UndoStep() && book->RedoStep())) &&
                           (!redoAtTheEdge || book->UndoStep());
        if (!ready) {
          ADD_FAILURE() << "the step before its edge";
          return false;
        }
        start = TakeRefusalState(book.get());
        limit = std::make_unique<EditMemoryLimit>(pages, EditMemoryLimit::kNoHeapLimit);
        if (apply(redoAtTheEdge))
          return true;
        EXPECT_EQ(RefusalStateDifference(start, TakeRefusalState(book.get()), kStateWhole & ~kStateRows), "")
            << pages;
        return false;
      });
      EXPECT_GE(edge, 0);
      if (edge < 0) continue;
      const RefusalState applied = TakeRefusalState(book.get());
      if (!apply(!redoAtTheEdge)) {
        ADD_FAILURE() << "refused (error " << int(book->error) << ") after the edge of " << edge << " pages";
        continue;
      }
      EXPECT_EQ(RefusalStateDifference(start, TakeRefusalState(book.get()), kStateCells), "");
      if (!apply(redoAtTheEdge)) {
        ADD_FAILURE() << "refused the second time (error " << int(book->error) << ") after the edge of " << edge
                      << " pages";
        continue;
      }
      EXPECT_EQ(RefusalStateDifference(applied, TakeRefusalState(book.get()), kStateCells), "");
    }
  }
}

}  // namespace
namespace {

// A step of formats keeps the blocks its undo and redo take: with no page
// left in the budget once the edit is taken (another edit, or another
// workbook, took the rest), the undo and the redo both work.
TEST_F(EditRoomEdges, FormatStepsAreUndoneAndRedoneWithNoPageLeft) {
  for (const EdgeCase& c : FormatCases()) {
    SCOPED_TRACE(c.what);
    NewBook();
    if (c.before) {
      ASSERT_TRUE(c.before(book.get(), ring));
    }
    const RefusalState before = TakeRefusalState(book.get());
    ASSERT_TRUE(c.edit(book.get(), ring));
    const RefusalState after = TakeRefusalState(book.get());
    EditMemoryLimit limit(0, EditMemoryLimit::kNoHeapLimit);
    for (int round = 0; round < 2; ++round) {
      if (!book->UndoStep()) {
        ADD_FAILURE() << "undo refused (error " << int(book->error) << ") in round " << round;
        break;
      }
      EXPECT_EQ(RefusalStateDifference(before, TakeRefusalState(book.get()), kStateCells), "");
      if (!book->RedoStep()) {
        ADD_FAILURE() << "redo refused (error " << int(book->error) << ") in round " << round;
        break;
      }
      EXPECT_EQ(RefusalStateDifference(after, TakeRefusalState(book.get()), kStateCells), "");
    }
  }
}

// A refused edit of formats, under any budget too small for it or with the
// heap running dry at any point, leaves everything as it was, the pages
// charged and the rows' heights too.
TEST_F(EditRoomEdges, RefusedFormatEditsKeepNothing) {
  for (const EdgeCase& c : FormatCases()) {
    SCOPED_TRACE(c.what);
    int refused = 0;
    for (const bool byBudget : {true, false}) {
      bool taken = false;
      for (int64_t limit = 0; limit <= kMostPages && !taken; limit += byBudget ? 1 : 1 + limit / 40) {
        NewBook();
        if (c.before) {
          ASSERT_TRUE(c.before(book.get(), ring));
        }
        const RefusalState before = TakeRefusalState(book.get());
        {
          EditMemoryLimit memory(byBudget ? limit : EditMemoryLimit::kNoBudget,
                                 byBudget ? EditMemoryLimit::kNoHeapLimit : limit);
          taken = c.edit(book.get(), ring);
        }
        if (taken) break;
        ++refused;
        EXPECT_EQ(book->error, kWorkbookOutOfMemory);
        ASSERT_EQ(RefusalStateDifference(before, TakeRefusalState(book.get()), kStateWhole), "")
            << (byBudget ? "pages spare " : "grants ") << limit;
      }
      EXPECT_TRUE(taken);
    }
    EXPECT_GT(refused, 1);
  }
}


// An edit of formats, one page below the budget that admits it, is
// refused by its check before it takes any block or page.
TEST_F(EditRoomEdges, FormatEditsRefusedAtOnceBelowTheirEdge) {
  for (const EdgeCase& c : FormatCases()) {
    SCOPED_TRACE(c.what);
    int64_t takenBelow = -1;
    bool taken = false;
    for (int64_t pages = 0; pages <= kMostPages && !taken; ++pages) {
      NewBook();
      if (c.before) {
        ASSERT_TRUE(c.before(book.get(), ring));
      }
      EditMemoryLimit limit(pages, EditMemoryLimit::kNoHeapLimit);
      taken = c.edit(book.get(), ring);
      if (!taken) takenBelow = EditMemoryLimit::BlocksGranted() + EditMemoryLimit::PagesGranted();
    }
    EXPECT_TRUE(taken);
    EXPECT_EQ(takenBelow, 0) << "blocks and pages taken one page below the edge";
  }
}

}  // namespace
namespace {

// Undone and redone again and again, a step leaves the workbook the size
// its second undo and redo left it (the first ones may pack the blocks
// anew): were it a few blocks larger each time, an undo admitted at the
// edge would be refused the next time round.
TEST_F(EditRoomEdges, UndoAndRedoAgainAndAgainKeepTheWorkbookItsSize) {
  for (const EdgeCase& c : StepCases()) {
    SCOPED_TRACE(c.what);
    NewBook();
    if (c.before) {
      ASSERT_TRUE(c.before(book.get(), ring));
    }
    ASSERT_TRUE(c.edit(book.get(), ring));
    uint32_t undone = 0, redone = 0;
    for (int round = 0; round < 5; ++round) {
      ASSERT_TRUE(book->UndoStep());
      const uint32_t afterUndo = TakeRefusalState(book.get()).pages;
      ASSERT_TRUE(book->RedoStep());
      const uint32_t afterRedo = TakeRefusalState(book.get()).pages;
      if (round > 1) {
        EXPECT_EQ(afterUndo, undone) << "round " << round;
        EXPECT_EQ(afterRedo, redone) << "round " << round;
      }
      undone = afterUndo;
      redone = afterRedo;
    }
  }
}

}  // namespace
