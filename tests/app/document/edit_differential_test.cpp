// Random workbooks under random edits, as the document window makes them
// (typing, fills, dragged blocks, rows and columns inserted and removed,
// sorts, undo, redo, tree moves and renames), line edits and sorts now and
// then with a heap that runs dry: after every edit the one
// recalculation the edit ends with must agree with a second pass and with
// the workbook saved in both native formats and loaded again; an undone
// edit gives back the cells it took, a redone one the cells it made; a
// move or rename in the tree keeps every value.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/clipboard/clipboard_ring.h"
#include "app/clipboard/ring_paste.h"
#include "app/document/row_sort.h"
#include "app/tree/tree_edits.h"
#include "core/base/global_options.h"
#include "core/edit/move_or_copy_range.h"
#include "core/edit/reference_adjust.h"
#include "core/edit/undoable_lines.h"
#include "core/numfmt/regional_settings.h"
#include "numerics/numeric_function_table.h"
#include "tests/app/document/workbook_snapshot.h"
#include "tests/core/allocation_limit.h"
#include "tests/test_random.h"
#include "tests/test_seed.h"
#include "view/draw_context/portable_text_measurer.h"
#include "view/grid_view/cell_from_text.h"

namespace {

constexpr uint32_t kColumns = 8;  // A..H
constexpr uint32_t kRows = 12;

class EditDifferential : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallFunctionLibrary());
    ResetGlobalOptions();
    CurrentRegionalSettings() = kGenericRegionalSettings;
  }
  void TearDown() override { ResetGlobalOptions(); }

  // Worksheet1 and Worksheet2 at the top, Worksheet3 in Folder1.
  void NewBook() {
    book = std::make_unique<CWorkBook>();
    ASSERT_TRUE(book->NewDocument());
    book->InsertItems(NewWorksheet("Worksheet2", 1), nullptr);
    CWorkSheetTree::CTreeItem* folder = NewFolderItem("Folder1", 1);
    book->InsertItems(folder, nullptr);
    book->InsertItems(NewWorksheet("Worksheet3", 1), folder);
    book->undoHistory.SetLevels(50);
    log.clear();
  }

  std::string Cell(uint32_t column, uint32_t row) {
    return std::string(1, char('A' + column)) + std::to_string(row + 1);
  }
  std::string RandomCell() { return Cell(rng.Below(kColumns), rng.Below(kRows)); }
  // A rectangle of up to 3 x 3 cells inside the region.
  std::string RandomRange(uint32_t maxSide = 3) {
    const uint32_t column = rng.Below(kColumns), row = rng.Below(kRows);
    const uint32_t lastColumn = std::min(kColumns - 1, column + rng.Below(maxSide));
    const uint32_t lastRow = std::min(kRows - 1, row + rng.Below(maxSide));
    return Cell(column, row) + ":" + Cell(lastColumn, lastRow);
  }
  std::string RandomColumn() {
    const uint32_t column = rng.Below(kColumns), row = rng.Below(kRows / 2);
    return Cell(column, row) + ":" + Cell(column, row + 2 + rng.Below(4));
  }
  std::string RandomSquare() {
    const uint32_t column = rng.Below(kColumns - 1), row = rng.Below(kRows - 1);
    return Cell(column, row) + ":" + Cell(column + 1, row + 1);
  }
  // A cell of a worksheet named as it stands in the tree now: by its name
  // alone when it shares the active worksheet's folder (now and then),
  // else by its full path. Quoted, as a name may read as a reference.
  std::string OtherSheetCell() {
    std::vector<CWorkSheet*> sheets;
    for (CWorkSheetTree::CTreeItem* item = book->firstItem; item; item = item->next)
      if (CWorkSheet* sheet = CWorkSheet::FromItem(item)) sheets.push_back(sheet);
    CWorkSheet* sheet = sheets[rng.Below(uint32_t(sheets.size()))];
    char path[kTreePathCapacity];
    sheet->GetFullPath(path, sizeof path);
    const bool sameFolder = sheet->ParentFolder() == book->activeWorksheet->ParentFolder();
    const std::string name = sameFolder && rng.OneIn(2) ? std::string(sheet->name) : std::string(path);
    return "\"" + name + "\"!" + RandomCell();
  }

  // A value or a formula of one of the families.
  std::string RandomInput() {
    switch (rng.Below(43)) {
      case 0: case 1: case 2: case 3: case 4: return std::to_string(int(rng.Below(9)) - 2);
      case 5: return rng.OneIn(2) ? "abc" : "B";
      case 6: return "#N/A";
      case 7: return "=" + RandomCell() + "+" + RandomCell();
      case 8: return "=" + RandomCell() + "*2-1";
      case 9: return "=SUM(" + RandomRange() + ")";
      case 10: return "=COUNTBLANK(" + RandomRange() + ")";
      case 11: return "=COUNTIF(" + RandomRange() + ",\">1\")";
      case 12: return "=SUMIF(" + RandomColumn() + ",\"<3\")";
      case 13: return "=IF(" + RandomCell() + ">1," + RandomCell() + ",\"no\")";
      case 14: return "=LEN(" + RandomCell() + ")&\"x\"";
      case 15: return "=VLOOKUP(" + RandomCell() + "," + RandomRange(3) + ",1,FALSE)";
      case 16: return "=MATCH(" + RandomCell() + "," + RandomColumn() + ",0)";
      case 17: return "=INDEX(" + RandomRange() + ",1,1)";
      case 18: return "={1,2;3,4}*" + RandomCell();
      case 19: return "=TRANSPOSE(" + RandomRange() + ")";
      case 20: return "=MMULT(" + RandomSquare() + "," + RandomSquare() + ")";
      case 21: return "=MINVERSE(" + RandomSquare() + ")";
      case 22: return "=MDETERM(" + RandomSquare() + ")";
      case 23: return "=FREQUENCY(" + RandomColumn() + "," + RandomColumn() + ")";
      case 24: return "=CORREL(" + RandomColumn() + "," + RandomColumn() + ")";
      case 25: return "=SLOPE(" + RandomColumn() + "," + RandomColumn() + ")";
      case 26: return "=" + OtherSheetCell() + "*2";
      case 27: return "=SUM(" + RandomRange() + ")+" + OtherSheetCell();
      case 28: return "=MAX(" + RandomRange() + ")";
      case 29: return "=ROOT(" + RandomCell() + "," + RandomCell() + ",0,4,)";
      case 30: return "=SUM(TRANSPOSE(" + RandomRange() + "))";
      case 31: return "=SUMPRODUCT(" + RandomColumn() + "," + RandomColumn() + ")";
      case 32: return "=" + RandomCell() + "^2-2";
      // Solver targets that read a variable through other formulas and the
      // arrays pasted or filled around them.
      case 33: return "=ISERROR(INDEX(" + RandomColumn() + ",1,1))*(" + RandomCell() + "^2-2)";
      case 34: return "=INDEX(" + RandomRange() + ",1,1)+" + RandomCell() + "^2-2";
      case 35: return "=ROOT(" + RandomCell() + "," + RandomCell() + ",0,3,1E-6)";
      case 36: return "=ROOT(" + RandomCell() + "," + RandomCell() + ",1,0,1E-6)";
      // Totals whose walks the recalculation knows by how they read values.
      case 37: return rng.OneIn(2) ? "=STDEV(" + RandomRange() + ")" : "=LARGE(" + RandomRange() + ",2)";
      case 38: return rng.OneIn(2) ? "=MIRR(" + RandomColumn() + ",0.1)" : "=NPV(0.1," + RandomRange() + ")";
      case 39: return "=PEARSON(" + RandomColumn() + "," + RandomColumn() + ")";
      case 40: return "=OR(" + RandomRange() + ")+GCD(" + RandomRange() + ")";
      case 41: return "=SUMX2PY2(" + RandomColumn() + "," + RandomColumn() + ")";
      default: return "=AVERAGE(" + RandomRange() + ")";
    }
  }

  void Activate(uint32_t index) {
    uint32_t seen = 0;
    for (CWorkSheetTree::CTreeItem* item = book->firstItem; item; item = item->next)
      if (CWorkSheet* sheet = CWorkSheet::FromItem(item))
        if (seen++ == index) book->activeWorksheet = sheet;
  }

  static CellRange ParseRange(const std::string& text) {
    const size_t colon = text.find(':');
    const std::string a = text.substr(0, colon), b = text.substr(colon + 1);
    return CellRange{uint16_t(a[0] - 'A'), uint32_t(std::stoi(a.substr(1)) - 1), uint16_t(b[0] - 'A'),
                     uint32_t(std::stoi(b.substr(1)) - 1)};
  }

  CWorkSheetTree::CTreeItem* RandomItem() {
    std::vector<CWorkSheetTree::CTreeItem*> items;
    for (CWorkSheetTree::CTreeItem* item = book->firstItem; item; item = item->next) items.push_back(item);
    return items[rng.Below(uint32_t(items.size()))];
  }

  enum EditKind { kTyped, kUndone, kRedone, kTree, kOther };

  // One random edit as the document window makes it; what kind it was.
  EditKind Edit() {
    if (rng.OneIn(8)) {
      const uint32_t index = rng.Below(3);
      Activate(index);
      log.push_back("activate sheet " + std::to_string(index));
    }
    CWorkSheet* sheet = book->activeWorksheet;
    switch (rng.Below(21)) {
      case 0: {
        if (!book->undoHistory.CanUndo()) return kOther;
        log.push_back("undo");
        book->UndoStep();
        return kUndone;
      }
      case 1: {
        if (!book->undoHistory.CanRedo()) return kOther;
        log.push_back("redo");
        book->RedoStep();
        return kRedone;
      }
      case 2: {
        const std::string range = RandomRange(4), text = RandomInput();
        log.push_back("fill " + range + " with " + text);
        const CellRange r = ParseRange(range);
        StoreTextInRange(book.get(), measurer.Measurer(), text.c_str(),
                         UndoRange{r.firstColumn, r.firstRow, r.lastColumn, r.lastRow}, false);
        return kOther;
      }
      case 3: {
        const std::string range = RandomRange(3);
        CellRange source = ParseRange(range);
        const uint32_t dc = rng.Below(3), dr = rng.Below(4);
        CellRange target{uint16_t(source.firstColumn + dc), source.firstRow + dr, uint16_t(source.lastColumn + dc),
                         source.lastRow + dr};
        const bool copy = rng.OneIn(3);
        log.push_back(std::string(copy ? "copy " : "move ") + range + " by " + std::to_string(dc) + "," +
                      std::to_string(dr));
        MoveOrCopyRange(book.get(), measurer.Measurer(), source, target, copy);
        return kOther;
      }
      case 4: {
        const bool rows = rng.OneIn(2), insert = rng.OneIn(2);
        const uint32_t first = rng.Below(rows ? kRows : kColumns), count = 1 + rng.Below(2);
        log.push_back(std::string(insert ? "insert " : "remove ") + (rows ? "rows " : "columns ") +
                      std::to_string(first) + " +" + std::to_string(count));
        // A third of them with a heap that runs dry after a few grants: one
        // that fails leaves the cells and the history as they were.
        const bool starved = rng.OneIn(3);
        const int granted = int(rng.Below(40));
        const std::string cells = starved ? snapshot::Cells(*book) : std::string();
        const int32_t current = book->undoHistory.Current();
        const bool canRedo = book->undoHistory.CanRedo();
        bool done;
        {
          std::unique_ptr<AllocationLimit> heap(starved ? new AllocationLimit(granted) : nullptr);
          done = EditLinesWithUndo(book.get(), rows, insert, first, first + count - 1);
        }
        if (!done && starved) {
          log.push_back("(refused with " + std::to_string(granted) + " grants)");
          EXPECT_EQ(snapshot::Cells(*book), cells) << "refused\n" << History();
          EXPECT_EQ(book->undoHistory.Current(), current) << History();
          EXPECT_EQ(book->undoHistory.CanRedo(), canRedo) << History();
        }
        return kOther;
      }
      case 5: {
        UndoRange range;
        const std::string text = RandomRange(5);
        const CellRange r = ParseRange(text);
        if (!SortedRange(sheet->cells, SelectionRange{r.firstColumn, r.firstRow, r.lastColumn, r.lastRow}, &range))
          return kOther;
        const bool ascending = rng.OneIn(2);
        log.push_back("sort " + text + (ascending ? " up" : " down"));
        const bool starved = rng.OneIn(3);
        const int granted = int(rng.Below(20));
        const std::string cells = starved ? snapshot::Cells(*book) : std::string();
        const int32_t current = book->undoHistory.Current();
        bool done;
        {
          std::unique_ptr<AllocationLimit> heap(starved ? new AllocationLimit(granted) : nullptr);
          done = SortRangeRows(book.get(), range, FirstColumnSort(range, ascending));
        }
        if (!done && starved) {
          log.push_back("(refused with " + std::to_string(granted) + " grants)");
          EXPECT_EQ(snapshot::Cells(*book), cells) << "refused\n" << History();
          EXPECT_EQ(book->undoHistory.Current(), current) << History();
        }
        return kOther;
      }
      case 6: {
        CWorkSheetTree::CTreeItem* dragged = RandomItem();
        CWorkSheetTree::CTreeItem* target = rng.OneIn(3) ? nullptr : RandomItem();
        if (target == dragged) return kOther;
        // A drop among its own contents copies the item under the same
        // names, which two paths would then share: no path names either.
        for (CWorkSheetTree::CTreeItem* inside = dragged->next; inside && inside->depth > dragged->depth;
             inside = inside->next)
          if (inside == target) return kOther;
        TreeDrop drop{};
        log.push_back(std::string("drop ") + dragged->name + " on " + (target ? target->name : "root"));
        if (!DropTreeItem(book.get(), dragged, target, &drop)) return kOther;
        if (!RecordTreeDrop(book.get(), &drop)) RevertTreeDrop(book.get(), &drop);
        return drop.copied ? kOther : kTree;
      }
      case 8: {
        // Copy and Paste: a block copied and tiled over a selection, its
        // references moved with it.
        const std::string from = RandomRange(2), to = RandomRange(3);
        log.push_back("copy " + from + " and paste on " + to);
        const CellRange f = ParseRange(from), t = ParseRange(to);
        if (!CopyRangeToRing(ring, book.get(), {f.firstColumn, f.firstRow, f.lastColumn, f.lastRow})) return kOther;
        UndoRange filled;
        PasteRingRange(ring, ring.Current(), book.get(), measurer.Measurer(),
                       {t.firstColumn, t.firstRow, t.lastColumn, t.lastRow}, false, &filled);
        return kOther;
      }
      case 7: {
        CWorkSheetTree::CTreeItem* item = RandomItem();
        // Names stay unique: a path two items share names either.
        char name[32];
        std::snprintf(name, sizeof name, "%s%u", item->IsWorksheet() ? "Sheet" : "Folder", ++renames);
        log.push_back(std::string("rename ") + item->name + " to " + name);
        book->RenameItem(item, name);
        return kTree;
      }
      default: {
        const std::string cell = RandomCell(), text = rng.OneIn(12) ? std::string() : RandomInput();
        log.push_back("type " + cell + " " + text);
        const CellRange r = ParseRange(cell + ":" + cell);
        CellFromTextResult result;
        StoreCellFromText(book.get(), measurer.Measurer(), text.c_str(), r.firstRow, r.firstColumn, true, false,
                          &result);
        return kTyped;
      }
    }
  }

  std::string History() const {
    std::string text;
    for (const std::string& line : log) text += "  " + line + "\n";
    return text;
  }

  // The state the edit's recalculation left against a second pass and the
  // two native files, loaded as stored and recalculated.
  void ExpectEveryPathAgrees(const std::string& first) {
    for (bool xml : {false, true}) {
      auto loaded = snapshot::RoundTrip(book.get(), xml ? "edit_differential.xml" : "edit_differential.tlv", xml);
      ASSERT_NE(loaded, nullptr);
      ASSERT_EQ(snapshot::Cells(*loaded), first) << (xml ? "native XML" : "binary") << " as loaded\n" << History();
      loaded->Recalculate(nullptr);
      ASSERT_EQ(snapshot::Cells(*loaded), first) << (xml ? "native XML" : "binary") << " recalculated\n"
                                                 << History();
    }
    book->Recalculate(nullptr);
    ASSERT_EQ(snapshot::Cells(*book), first) << "second pass\n" << History();
  }

  std::unique_ptr<CWorkBook> book;
  UndoHistory ring;  // the clipboard ring of copies, the test's own
  PortableTextMeasurer measurer;
  TestRng rng{0};
  std::vector<std::string> log;
  uint32_t renames = 0;
};

TEST_F(EditDifferential, EveryPathAgreesAfterEveryEdit) {
  const uint32_t seed = TestSeed(20261208);
  SCOPED_TRACE(SeedTrace(seed));
  rng = TestRng{seed};
  for (int round = 0; round < 12 && !HasFatalFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    NewBook();
    std::string before = snapshot::Cells(*book);
    std::string beforeValues = snapshot::Values(*book);
    for (int step = 0; step < 60 && !HasFatalFailure(); ++step) {
      const EditKind kind = Edit();
      book->Recalculate(nullptr);
      const std::string after = snapshot::Cells(*book);
      const std::string afterValues = snapshot::Values(*book);
      ExpectEveryPathAgrees(after);
      if (kind == kTree) {
        EXPECT_EQ(snapshot::Values(*book), beforeValues) << "tree edit\n" << History();
      }
      // An edit undone and redone gives back what it took and what it made.
      if (kind != kUndone && kind != kRedone && book->undoHistory.CanUndo() && rng.OneIn(3) && after != before) {
        log.push_back("(undo and redo)");
        book->UndoStep();
        book->Recalculate(nullptr);
        // Tree edits too: the formulas they rewrote get their texts back.
        EXPECT_EQ(snapshot::Cells(*book), before) << "undone\n" << History();
        EXPECT_EQ(snapshot::Values(*book), beforeValues) << "undone\n" << History();
        book->RedoStep();
        book->Recalculate(nullptr);
        EXPECT_EQ(snapshot::Values(*book), afterValues) << "redone\n" << History();
        EXPECT_EQ(snapshot::Cells(*book), after) << "redone\n" << History();
      }
      before = snapshot::Cells(*book);
      beforeValues = snapshot::Values(*book);
    }
  }
}

// A root search whose target reads its variable through two FREQUENCY
// formulas pasted in one action: the first recalculation after the paste
// gives what a second one and the saved copies give.
TEST_F(EditDifferential, RootSearchThroughPastedArraysAgreesOnFirstPass) {
  const struct {
    const char* search;
    const char* target;
    const char* shows;
  } cases[] = {
      {"=ROOT(M12,E18,0,3,1E-6)", "=ISERROR(INDEX(G12:G18,1,1))*(E18^2-2)", "1.4142135623731158"},
      {"=ROOT(M12,E18,1,0,1E-6)", "=INDEX(G12:G18,1,1)", "#NUM!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    NewBook();
    // Each typed as the user types it, each Enter recalculating.
    const auto type = [&](uint16_t column, uint32_t row, const char* text) {
      CellFromTextResult result;
      ASSERT_TRUE(StoreCellFromText(book.get(), measurer.Measurer(), text, row, column, true, false, &result));
      book->Recalculate(nullptr);
    };
    type(4, 15, "=1/0");
    type(4, 17, "1");
    type(16, 7, c.search);
    type(12, 11, c.target);
    type(6, 6, "=FREQUENCY(E7:E12,B14:B16)");
    // G7 copied onto G12:G13 in one paste.
    ASSERT_TRUE(CopyRangeToRing(ring, book.get(), {6, 6, 6, 6}));
    UndoRange filled;
    ASSERT_TRUE(PasteRingRange(ring, ring.Current(), book.get(), measurer.Measurer(), {6, 11, 6, 12}, false, &filled));
    book->Recalculate(nullptr);
    const CellRecord* root = book->activeWorksheet->cells.GetCell(7, 16);
    ASSERT_NE(root, nullptr);
    char shown[64];
    if (root->ErrorCode() != 0)
      std::snprintf(shown, sizeof shown, "%s", ErrorName(root->ErrorCode()));
    else
      std::snprintf(shown, sizeof shown, "%.17g", root->CachedNumber());
    EXPECT_STREQ(shown, c.shows);
    ExpectEveryPathAgrees(snapshot::Cells(*book));
  }
}

}  // namespace
