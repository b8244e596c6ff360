/*
 * Checks the workbook's undo history by making edits the way the commands do: a step is recorded
 * before the sheet changes, and then text dumps of what a user could see are compared before and
 * after UndoStep and RedoStep. Dump and StyleNames turn a workbook into a string in which styles
 * compare by content, not by table index. ExpectSound checks the history, the tree and every
 * worksheet's cells and format after each operation. RandomEditor drives the seeded random runs.
 * The other tests cover levels, dropping the redo tail, byte-exact restoring, sort validation,
 * running out of memory (through AllocationLimit, EditMemoryLimit and a page-allocator hook) and
 * formulas rewritten by line edits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/allocation_limit.h"
#include "core/base/bulk_memory.h"
#include "core/edit_memory_limit.h"
#include "core/workbook/workbook.h"
#include "test_seed.h"

namespace {

using CTreeItem = CWorkSheetTree::CTreeItem;

// The region the random edits touch; dumps cover it with a margin.
constexpr uint16_t kColumns = 8;
// PickRange and the seeded fills stay below kRows and kColumns. Dump walks four rows and four
// columns further, so content that an inserted line or a restored range pushes just past the
// region still shows.
constexpr uint32_t kRows = 14;

// ASSERT_TRUE in a void helper returns only from the helper, so callers that must stop on a failed
// insert check HasFailure afterwards.
void PutNumber(CellStore& cells, uint32_t row, uint16_t column, double value) {
  uint8_t record[kNumberCellSize];
  BuildNumberCell(record, sizeof record, row, column, value);
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(record), nullptr));
}

// The record is built in a 256-byte buffer and the text length is narrowed to uint16_t. A zero
// size from BuildTextCell fails the helper before anything is inserted.
void PutText(CellStore& cells, uint32_t row, uint16_t column, const std::string& text) {
  uint8_t record[256];
  ASSERT_NE(0u, BuildTextCell(record, sizeof record, row, column, text.data(), uint16_t(text.size())));
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(record), nullptr));
}

// NewDocument is only EXPECTed, so the book is returned even if it fails. The tests rely on it
// leaving a first item and an active worksheet.
std::unique_ptr<CWorkBook> NewBook() {
  auto book = std::make_unique<CWorkBook>();
  EXPECT_TRUE(book->NewDocument());
  return book;
}

// Keeps the evaluator on the same sheet's cells as activeWorksheet. Edit calls this before each
// recorder because the recorders are given only the book, not the sheet.
void Activate(CWorkBook& book, CWorkSheet* sheet) {
  book.activeWorksheet = sheet;
  book.evaluator.sheet = &sheet->cells;
}

// Styles compared as the user sees them, whatever their index in a table:
// each distinct style gets the number of its first sighting.
class StyleNames {
 public:
  // Looks up the style by content, then does a linear search of earlier sightings, and returns the
  // number of the first equal one or appends a new entry. For example, if table indexes 7 and 12
  // hold equal styles with equal fonts, both map to whatever number index 7 got first.
  size_t Name(const StyleTable& table, uint16_t index) {
    StyleRecord style = table.StyleAt(index);
    const FontRecord& font = table.FontAt(style.fontIndex);
    // The font index is zeroed so that two styles whose fonts sit in different table slots still
    // compare equal; the font contents are compared on their own next to it.
    style.fontIndex = 0;
    for (size_t i = 0; i < styles_.size(); ++i)
      if (StyleTable::StylesEqual(styles_[i], style) && StyleTable::FontsEqual(fonts_[i], font))
        return i;
    styles_.push_back(style);
    fonts_.push_back(font);
    return styles_.size() - 1;
  }

 private:
  // styles_ and fonts_ are parallel: entry i of both together make up name i.
  std::vector<StyleRecord> styles_;
  std::vector<FontRecord> fonts_;
};

// What a user could see of the workbook: the tree, and for each worksheet
// its cells, each cell's style, the column and row sizes and the containers.
std::string Dump(CWorkBook& book, StyleNames& names) {
  std::string out;
  char line[256];
  // Each tree item writes its name, kind and depth, so renames, moves and depth changes all alter
  // the dump.
  for (CTreeItem* item = book.firstItem; item; item = item->next) {
    std::snprintf(line, sizeof line, "[%s %u %u]\n", item->name, item->kind, item->depth);
    out += line;
    // FromItem yields null for items that are not worksheets, such as folders, and those
    // contribute only their tree line.
    CWorkSheet* sheet = CWorkSheet::FromItem(item);
    if (!sheet)
      continue;
    // Starting at the first block with kCursorAfterRecord, Next returns each record in turn until
    // it returns null.
    CellCursor cursor;
    cursor.block = sheet->cells.FirstBlock();
    cursor.flags = kCursorAfterRecord;
    while (const CellRecord* cell = cursor.Next()) {
      out += "c" + std::to_string(cell->Row()) + "," + std::to_string(cell->Column()) + ":";
      // Every byte of the record is written, so a restored cell must match byte for byte and not
      // just in its value.
      for (uint32_t i = 0; i < cell->Size(); ++i) out += std::to_string(cell->Bytes()[i]) + ".";
      out += "\n";
    }
    // Every cell in the margin-extended region writes its style's StyleNames number, followed by
    // the row's height.
    for (uint32_t row = 0; row < kRows + 4; ++row) {
      for (uint16_t column = 0; column < kColumns + 4; ++column)
        out += std::to_string(names.Name(book.styles, sheet->format.CellStyle(row, column))) + " ";
      const uint16_t* height = sheet->format.rows.At(row);
      // Heights that are not fixed are the view's to compute; only fixed ones are kept.
      out += "h" + std::to_string(height && (*height & RowTable::kFixedHeight) ? *height : 0) + "\n";
    }
    // Each column gives its raw width word and the name of its column style.
    for (uint16_t column = 0; column < kColumns + 4; ++column) {
      const ColumnRecord& record = sheet->format.columns[column];
      out += "w" + std::to_string(record.widthWord) + "s" + std::to_string(names.Name(book.styles, record.Style()));
    }
    out += "\n";
    for (ContainerRecord* container = sheet->containers; container; container = container->next) {
      // A container is identified by its id plus a hash of the raw bytes of its header, so any
      // change to a header field shows as a different number.
      const std::string header(reinterpret_cast<const char*>(&container->header), sizeof container->header);
      out += "k" + std::to_string(container->header.id) + ":" + std::to_string(std::hash<std::string>()(header)) + "\n";
    }
  }
  return out;
}

// The first line where two dumps differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // at stops at the first differing byte, or at the shorter string's length when one dump is a
  // prefix of the other.
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  // Backs up to the start of the line holding the difference, and both sides are shown from there
  // to 40 bytes past it. For example, with "x\nabc" and "x\nabd", at is 4, the newline is at 1,
  // and both substrings start at 2.
  const size_t start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  return "at byte " + std::to_string(at) + ":\n" + a.substr(start, at - start + 40) + "\nvs\n" +
         b.substr(start, at - start + 40);
}

// The streamed FirstDifference is evaluated only when the comparison fails. The ASSERT form also
// ends the test.
#define EXPECT_SAME_DUMP(a, b) EXPECT_TRUE((a) == (b)) << FirstDifference((a), (b))
#define ASSERT_SAME_DUMP(a, b) ASSERT_TRUE((a) == (b)) << FirstDifference((a), (b))

// message starts zeroed so that a checker that writes nothing still prints an empty string. Since
// these are ASSERTs inside a helper, callers see a failure through HasFailure or through later
// checks.
void ExpectSound(CWorkBook& book) {
  char message[256] = {};
  ASSERT_TRUE(book.undoHistory.CheckInvariants());
  ASSERT_TRUE(book.CheckTreeInvariants(message, sizeof message)) << message;
  for (CTreeItem* item = book.firstItem; item; item = item->next)
    if (CWorkSheet* sheet = CWorkSheet::FromItem(item)) {
      ASSERT_TRUE(sheet->cells.CheckInvariants(message, sizeof message)) << message;
      ASSERT_TRUE(sheet->format.CheckInvariants(message, sizeof message)) << message;
    }
}

// One random edit of the kind a user makes, recorded as the commands do:
// the step first, then the change.
class RandomEditor {
 public:
  // The same seed on an equal workbook gives the same sequence of edits.
  RandomEditor(CWorkBook& book, uint32_t seed) : book_(book), random_(seed) {}

  // Uses a modulo of the generator's output; n must not be zero.
  uint32_t Below(uint32_t n) { return uint32_t(random_() % n); }

  CWorkSheet* PickSheet() {
    std::vector<CWorkSheet*> sheets;
    for (CTreeItem* item = book_.firstItem; item; item = item->next)
      if (CWorkSheet* sheet = CWorkSheet::FromItem(item))
        sheets.push_back(sheet);
    // Needs at least one worksheet; the removing branch of Edit runs only while worksheetCount is
    // above one.
    return sheets[Below(uint32_t(sheets.size()))];
  }

  // The first column is drawn from 0 to 7 and the last from the first to 7; for example, a first
  // column of 5 and Below(3) give a last column of 5, 6 or 7. Rows work the same way over 0 to 13.
  UndoRange PickRange() {
    UndoRange r;
    r.firstColumn = uint16_t(Below(kColumns));
    r.lastColumn = uint16_t(r.firstColumn + Below(kColumns - r.firstColumn));
    r.firstRow = Below(kRows);
    r.lastRow = r.firstRow + Below(kRows - r.firstRow);
    return r;
  }

  // True when an edit was made (and recorded).
  bool Edit() {
    CWorkSheet* sheet = PickSheet();
    Activate(book_, sheet);
    UndoHistory& history = book_.undoHistory;
    // Thirteen outcomes: cases 2 and 3 share formatting, so it comes up twice as often, and the
    // default takes only 12, the container edits.
    switch (Below(13)) {
      case 0: {
        const uint16_t column = uint16_t(Below(kColumns));
        const uint32_t row = Below(kRows);
        // The cell, format and sort recorders are followed here by CommitPreparedStep before the
        // change. The other recorders are called without it.
        EXPECT_TRUE(history.RecordCells(&book_, {column, row, column, row}));
        history.CommitPreparedStep();
        const uint32_t what = Below(3);
        if (what == 0)
          sheet->cells.DeleteRange(column, column, row, row, nullptr, true);
        else if (what == 1)
          PutNumber(sheet->cells, row, column, double(Below(1000)));
        else
          PutText(sheet->cells, row, column, "t" + std::to_string(Below(100)));
        return true;
      }
      case 1: {
        const UndoRange r = PickRange();
        // Records cells only, without formats, then writes a number into the range's first column
        // in about half of its rows.
        EXPECT_TRUE(history.RecordCellsAndStyles(&book_, r, true, false));
        history.CommitPreparedStep();
        for (uint32_t row = r.firstRow; row <= r.lastRow; ++row)
          if (Below(2))
            PutNumber(sheet->cells, row, r.firstColumn, row * 10.0 + Below(5));
        return true;
      }
      case 2:
      case 3: {
        const UndoRange r = PickRange();
        StyleRecord style = StyleRecord::Default();
        FontRecord font = book_.styles.FontAt(0);
        const int kinds[] = {kApplyWeight, kApplyFontSize, kApplyFontColor, kApplyProtection, kApplyAlignment};
        // All five attributes are randomized, and kind picks which one ApplyFormatToRange is asked
        // to apply.
        const int kind = kinds[Below(5)];
        font.weight = uint8_t(Below(3));
        font.size = uint8_t(8 + Below(4));
        style.fontColorSet = 1;
        style.fontColor = Below(4);
        style.isProtected = uint8_t(Below(2));
        style.alignment.horizontal = uint8_t(Below(3));
        // Records formats only, since the edit changes no cell.
        EXPECT_TRUE(history.RecordCellsAndStyles(&book_, r, false, true));
        history.CommitPreparedStep();
        EXPECT_TRUE(book_.ApplyFormatToRange(&book_.styles, r.firstColumn, r.lastColumn, r.firstRow, r.lastRow,
                                             &sheet->format, kind, style, font));
        return true;
      }
      case 4: {
        const UndoRange r = PickRange();
        // order is a permutation of exactly the range's rows, which is what RecordSort accepts
        // (see SortStepTakesOnlyAPermutationOfTheRangesRows).
        std::vector<uint32_t> order;
        for (uint32_t row = r.firstRow; row <= r.lastRow; ++row) order.push_back(row);
        std::shuffle(order.begin(), order.end(), random_);
        EXPECT_TRUE(history.RecordSort(&book_, r, order.data()));
        history.CommitPreparedStep();
        // Cells and styles are reordered in two separate calls with the same order that the step
        // recorded.
        EXPECT_TRUE(book_.ReorderCellRows(&sheet->cells, r.firstColumn, r.lastColumn, r.firstRow, r.lastRow,
                                          order.data()));
        EXPECT_TRUE(book_.ReorderStyleRows(&sheet->format, r.firstColumn, r.lastColumn, r.firstRow, r.lastRow,
                                           order.data()));
        return true;
      }
      case 5: {
        const uint32_t row = Below(kRows);
        // The recorded span can be up to three rows long, though SetRow changes only the first of
        // them.
        EXPECT_TRUE(history.RecordRowHeights(&book_, row, row + Below(3)));
        EXPECT_TRUE(sheet->format.rows.SetRow(row, uint16_t(10 + Below(30)), Below(2) != 0));
        return true;
      }
      case 6: {
        const uint16_t column = uint16_t(Below(kColumns));
        EXPECT_TRUE(history.RecordColumnWidths(&book_, column, column));
        sheet->format.columns[column].SetWidth(uint16_t(20 + Below(80)), true);
        return true;
      }
      case 7: {
        int32_t count = 0;
        for (CTreeItem* item = book_.firstItem; item; item = item->next) ++count;
        CTreeItem* item = book_.ItemByIndex(int32_t(Below(uint32_t(count))));
        // No recorder is called before RenameItem. Undoing every edit must still bring back the
        // initial names, and every true return must add one step.
        EXPECT_TRUE(book_.RenameItem(item, ("Renamed" + std::to_string(Below(1000))).c_str()));
        return true;
      }
      case 8: {
        if (Below(2) && book_.worksheetCount > 1) {
          // The index can exceed the item count. The item's index is taken before removal, and the
          // step is recorded only after RemoveItem succeeds.
          CTreeItem* item = book_.ItemByIndex(int32_t(Below(6)));
          const int32_t index = book_.IndexOfItem(item);
          if (!book_.RemoveItem(item))
            return false;
          EXPECT_TRUE(history.RecordItemRemoved(&book_, item, index));
          return true;
        }
        int32_t count = 0;
        for (CTreeItem* item = book_.firstItem; item; item = item->next) ++count;
        // count, the number of items before the insert, is the index the appended worksheet takes,
        // because InsertItems with a null target adds at the end.
        EXPECT_TRUE(history.RecordItemInserted(&book_, count));
        CWorkSheet* added = NewWorksheet(("Added" + std::to_string(Below(1000))).c_str(), 1);
        // The new worksheet gets a cell so that removing it and bringing it back shows in the
        // dump.
        PutNumber(added->cells, 1, 1, 5.0);
        book_.InsertItems(added, nullptr);
        return true;
      }
      case 9: {
        const uint32_t first = Below(kRows);
        const uint32_t last = first + Below(3);
        if (Below(2)) {
          // Insertion records no snapshot; deletion takes one of the content it removes.
          EXPECT_TRUE(history.RecordRowsChange(&book_, first, last));
          if (!book_.InsertRows(sheet, first, last)) {
            // When the edit is refused after the step was recorded, DropLast removes the step so
            // that the count of steps still matches the successful edits.
            history.DropLast(true);
            return false;
          }
        } else {
          EXPECT_TRUE(history.RecordRowsChangeWithSnapshot(&book_, first, last));
          if (!book_.DeleteRows(sheet, first, last)) {
            history.DropLast(true);
            return false;
          }
        }
        return true;
      }
      case 10: {
        const uint16_t first = uint16_t(Below(kColumns));
        // Columns span one or two and rows up to three, so they stay inside Dump's margin.
        const uint16_t last = uint16_t(first + Below(2));
        if (Below(2)) {
          EXPECT_TRUE(history.RecordColumnsChange(&book_, first, last));
          if (!book_.InsertColumns(sheet, first, last)) {
            history.DropLast(true);
            return false;
          }
        } else {
          EXPECT_TRUE(history.RecordColumnsChangeWithSnapshot(&book_, first, last));
          if (!book_.DeleteColumns(sheet, first, last)) {
            history.DropLast(true);
            return false;
          }
        }
        return true;
      }
      case 11: {
        int32_t count = 0;
        for (CTreeItem* item = book_.firstItem; item; item = item->next) ++count;
        CTreeItem* item = book_.ItemByIndex(int32_t(Below(uint32_t(count))));
        // One time in four the target is null.
        CTreeItem* target = Below(4) == 0 ? nullptr : book_.ItemByIndex(int32_t(Below(uint32_t(count))));
        const int32_t from = book_.IndexOfItem(item);
        const uint16_t depth = item->depth;
        if (!book_.MoveItems(item, target))
          return false;
        // The position and depth from before the move are passed, because the move has already
        // changed both.
        EXPECT_TRUE(history.RecordItemMoved(&book_, item, from, depth));
        return true;
      }
      default: {
        ContainerRecord* present = sheet->LastContainer();
        const uint32_t what = Below(3);
        // With no container present, a container is always added, so removing and changing only
        // ever act on an existing one.
        if (what == 0 || !present) {
          ContainerRecord* added = new ContainerRecord;
          // The container is not deleted here.
          EXPECT_TRUE(book_.AssignContainerId(added));
          added->header.opacity = uint8_t(Below(100));
          EXPECT_TRUE(history.RecordContainerAdded(&book_, added->header.id));
          sheet->AddContainer(added);
        } else if (what == 1) {
          sheet->RemoveContainer(present);
          // The container is detached first and then handed to the recorder.
          EXPECT_TRUE(history.RecordContainerRemoved(&book_, present));
        } else {
          // Recorded before its opacity and column count change.
          EXPECT_TRUE(history.RecordContainerChange(&book_, present));
          present->header.opacity = uint8_t(Below(100));
          present->header.columns = uint8_t(1 + Below(3));
        }
        return true;
      }
    }
  }

 private:
  CWorkBook& book_;
  std::mt19937 random_;
};

// A workbook with a folder, two worksheets and some content in each.
std::unique_ptr<CWorkBook> SeededBook(uint32_t seed) {
  // The tree is the book's first worksheet, then a folder holding "Inner". Each worksheet gets 20
  // numbers at random positions from a generator separate from the editor's.
  auto book = NewBook();
  CTreeItem* folder = NewFolderItem("Folder", 1);
  book->InsertItems(folder, nullptr);
  CWorkSheet* inner = NewWorksheet("Inner", 1);
  book->InsertItems(inner, folder);
  std::mt19937 random(seed);
  for (CTreeItem* item = book->firstItem; item; item = item->next)
    if (CWorkSheet* sheet = CWorkSheet::FromItem(item))
      for (int i = 0; i < 20; ++i)
        PutNumber(sheet->cells, random() % kRows, uint16_t(random() % kColumns), double(random() % 100));
  return book;
}

TEST(UndoHistory, UndoAllAndRedoAllRetraceRandomEdits) {
  // Twelve consecutive seeds, starting from TestSeed(1).
  for (uint32_t seed = TestSeed(1), end = seed + 12; seed < end; ++seed) {
    SCOPED_TRACE(SeedTrace(seed));
    auto book = SeededBook(seed);
    // 200 levels exceed the 120 edits, so no step is ever dropped for lack of room.
    ASSERT_TRUE(book->undoHistory.SetLevels(200));
    StyleNames names;
    const std::string initial = Dump(*book, names);
    RandomEditor editor(*book, seed);
    int made = 0;
    for (int step = 0; step < 120; ++step) {
      if (editor.Edit())
        ++made;
      // Needed because assertions inside the helpers return only from the helpers.
      ASSERT_FALSE(::testing::Test::HasFailure()) << "edit " << step;
      ExpectSound(*book);
      // Undoing and redoing the newest step at once changes nothing.
      if (step % 7 == 0 && book->undoHistory.CanUndo()) {
        const std::string before = Dump(*book, names);
        // Uses the same StyleNames as the rest of the run, so names stay comparable across dumps.
        ASSERT_TRUE(book->UndoStep());
        ASSERT_TRUE(book->RedoStep());
        ASSERT_SAME_DUMP(before, Dump(*book, names)) << "step " << step;
      }
    }
    // Each successful edit added exactly one step and the steps are indexed from 0, so Current is
    // one less than the count; for example, 120 edits give 119.
    ASSERT_EQ(made - 1, book->undoHistory.Current());
    const std::string final = Dump(*book, names);
    // The invariants must hold after every single undo, not only at the end.
    while (book->undoHistory.CanUndo()) {
      ASSERT_TRUE(book->UndoStep()) << "error " << int(book->error) << " at " << book->undoHistory.Current();
      ExpectSound(*book);
    }
    // Undoing all the steps must give back the seeded workbook exactly.
    ASSERT_SAME_DUMP(initial, Dump(*book, names));
    while (book->undoHistory.CanRedo()) ASSERT_TRUE(book->RedoStep()) << "error " << int(book->error);
    ExpectSound(*book);
    ASSERT_SAME_DUMP(final, Dump(*book, names));
  }
}

TEST(UndoHistory, FewLevelsKeepTheNewestSteps) {
  struct Case {
    uint32_t levels;
    int steps;
  };
  // Each case gives the history's level count and the number of successful edits to make.
  for (const Case& c : {Case{3, 10}, Case{200, 250}, Case{17, 60}}) {
    SCOPED_TRACE("levels " + std::to_string(c.levels));
    auto book = SeededBook(c.levels);
    ASSERT_TRUE(book->undoHistory.SetLevels(c.levels));
    StyleNames names;
    std::vector<std::string> dumps{Dump(*book, names)};
    RandomEditor editor(*book, c.levels * 7);
    // dumps[0] is the state before any edit and dumps[k] the state after edit k, so the loop makes
    // steps edits.
    while (int(dumps.size()) <= c.steps) {
      if (editor.Edit())
        dumps.push_back(Dump(*book, names));
      ASSERT_FALSE(::testing::Test::HasFailure());
      // Current is 0-based and never exceeds levels - 1, however many edits have been made.
      ASSERT_LE(book->undoHistory.Current(), int32_t(c.levels) - 1);
      ExpectSound(*book);
    }
    ASSERT_EQ(int32_t(c.levels) - 1, book->undoHistory.Current());
    // The scratch record never became a step.
    EXPECT_EQ(kUndoStepNone, book->undoHistory.Record(kUndoScratchRecord).stepKind);
    int undone = 0;
    while (book->undoHistory.CanUndo()) {
      ASSERT_TRUE(book->UndoStep());
      ++undone;
    }
    // Exactly levels steps remain to undo.
    EXPECT_EQ(int(c.levels), undone);
    // For example, with 3 levels and 10 edits there are 11 dumps, and three undos land on
    // dumps[7], the state after the seventh edit.
    EXPECT_SAME_DUMP(dumps[dumps.size() - 1 - c.levels], Dump(*book, names));
  }
}

TEST(UndoHistory, NewEditDiscardsTheRedoTail) {
  // Three steps set A1 to 1, 2 and 3, and each keeps the value from before it.
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(10));
  CellStore& cells = book->activeWorksheet->cells;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(book->undoHistory.RecordCells(book.get(), {0, 0, 0, 0}));
    book->undoHistory.CommitPreparedStep();
    PutNumber(cells, 0, 0, i + 1.0);
  }
  // Two undos leave Current at 0 and A1 at 1.
  ASSERT_TRUE(book->UndoStep());
  ASSERT_TRUE(book->UndoStep());
  EXPECT_EQ(1.0, cells.GetCell(0, 0)->Number());
  EXPECT_TRUE(book->undoHistory.CanRedo());
  // Recording after the undos makes slot 1 the newest step and empties slot 2, which was the old
  // redo tail.
  ASSERT_TRUE(book->undoHistory.RecordCells(book.get(), {1, 1, 1, 1}));
  book->undoHistory.CommitPreparedStep();
  PutNumber(cells, 1, 1, 9.0);
  EXPECT_FALSE(book->undoHistory.CanRedo());
  EXPECT_FALSE(book->RedoStep());
  EXPECT_EQ(1, book->undoHistory.Current());
  EXPECT_EQ(kUndoStepNone, book->undoHistory.Record(2).stepKind);
  EXPECT_TRUE(book->undoHistory.CheckInvariants());
}

TEST(UndoHistory, RenameSwapsNamesEachTime) {
  auto book = NewBook();
  CTreeItem* item = book->firstItem;
  // NewDocument names the first worksheet "Worksheet1". Applying the rename step swaps the two
  // names each time, so a second application restores "Sales".
  ASSERT_TRUE(book->RenameItem(item, "Sales"));
  EXPECT_STREQ("Sales", item->name);
  ASSERT_TRUE(CWorkSheet::Undo(book.get(), 0));
  EXPECT_STREQ("Worksheet1", item->name);
  ASSERT_TRUE(CWorkSheet::Undo(book.get(), 0));
  EXPECT_STREQ("Sales", item->name);
}

std::string RecordBytes(const CellRecord* cell) {
  // "(none)" keeps a missing cell apart from a record whose bytes are empty.
  return cell ? std::string(reinterpret_cast<const char*>(cell->Bytes()), cell->Size()) : "(none)";
}

TEST(UndoHistory, RestoresEveryCellByteForByte) {
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(5));
  CellStore& cells = book->activeWorksheet->cells;
  uint8_t error[kNumberCellSize];
  // A number cell built with an extra flag argument, restored as bytes like any other cell.
  BuildNumberCell(error, sizeof error, 2, 2, 0.0, 0x30);
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(error), nullptr));
  // The length is given explicitly so that the embedded NUL stays in the text.
  PutText(cells, 3, 3, std::string("he\0llo", 6));
  uint8_t formula[128];
  FormulaCellFields fields;
  fields.formula = "R[-1]C+1";
  fields.formulaLength = 8;
  fields.resultFlags = kResultCachedNumber;
  fields.cachedNumber = 4.0;
  ASSERT_NE(0u, BuildFormulaCell(formula, sizeof formula, 4, 4, fields));
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(formula), nullptr));
  // A value an array formula spilled keeps its mark; F5's formula owns it.
  uint8_t owner[128];
  FormulaCellFields spilling;
  spilling.formula = "{1;8}";
  spilling.formulaLength = 5;
  spilling.resultFlags = kResultCachedNumber | kResultArray;
  spilling.cachedNumber = 1.0;
  spilling.arrayRows = 2;
  ASSERT_NE(0u, BuildFormulaCell(owner, sizeof owner, 4, 5, spilling));
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(owner), nullptr));
  uint8_t spilled[kNumberCellSize];
  BuildNumberCell(spilled, sizeof spilled, 5, 5, 8.0, kCellSpillValue);
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(spilled), nullptr));

  std::vector<std::string> before;
  // Each diagonal cell, (2,2) through (5,5), gets its own step and is then deleted. The formula
  // owner at row 4, column 5 stays untouched.
  for (uint32_t at = 2; at <= 5; ++at) {
    before.push_back(RecordBytes(cells.GetCell(at, uint16_t(at))));
    ASSERT_TRUE(book->undoHistory.RecordCells(book.get(), {uint16_t(at), at, uint16_t(at), at}));
    book->undoHistory.CommitPreparedStep();
    cells.DeleteRange(uint16_t(at), uint16_t(at), at, at, nullptr, true);
  }
  // Four undos bring back all four records, and four redos delete them again.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(book->UndoStep());
  for (uint32_t at = 2; at <= 5; ++at) EXPECT_EQ(before[at - 2], RecordBytes(cells.GetCell(at, uint16_t(at)))) << at;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(book->RedoStep());
  for (uint32_t at = 2; at <= 5; ++at) EXPECT_EQ(nullptr, cells.GetCell(at, uint16_t(at))) << at;
}

TEST(UndoHistory, SortStepTakesOnlyAPermutationOfTheRangesRows) {
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(5));
  // Columns 0 to 2 and rows 10 to 13, so an accepted order names each of the rows 10 to 13 once.
  const UndoRange range{0, 10, 2, 13};
  struct Case {
    uint32_t rows[4];
    bool taken;
  };
  // The cases are a reversal, which is taken; then, all refused, a row past the range, a row
  // before it, a repeated row and a huge value.
  for (const Case& c : {Case{{13, 12, 11, 10}, true}, Case{{10, 11, 12, 14}, false}, Case{{9, 11, 12, 13}, false},
                        Case{{10, 10, 12, 13}, false}, Case{{4000000000u, 11, 12, 13}, false}}) {
    SCOPED_TRACE(c.rows[0]);
    const int32_t current = book->undoHistory.Current();
    EXPECT_EQ(c.taken, book->undoHistory.RecordSort(book.get(), range, c.rows));
    // Committing after a refused order must not move Current.
    book->undoHistory.CommitPreparedStep();
    EXPECT_EQ(current + (c.taken ? 1 : 0), book->undoHistory.Current());
    if (c.taken) {
      // Undone, it leaves a redo tail that no refused order may take.
      ASSERT_TRUE(book->UndoStep());
    } else {
      // Refusals set kWorkbookInvalidCacheIndex and keep the redo tail left by undoing the first
      // case.
      EXPECT_EQ(kWorkbookInvalidCacheIndex, book->error);
      EXPECT_TRUE(book->undoHistory.CanRedo());
    }
    EXPECT_TRUE(book->undoHistory.CheckInvariants());
  }
}

TEST(UndoHistory, RowDeletionComesBackWithCellsAndFormats) {
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(5));
  CWorkSheet* sheet = book->activeWorksheet;
  // Row r holds the number r in column 1; row 6 gets a height of 40, and rows 5 to 7, columns 0 to
  // 3, are set to a heavier weight.
  for (uint32_t row = 0; row < 12; ++row) PutNumber(sheet->cells, row, 1, row);
  ASSERT_TRUE(sheet->format.rows.SetRow(6, 40, true));
  StyleRecord style = StyleRecord::Default();
  FontRecord font = book->styles.FontAt(0);
  font.weight = 2;
  ASSERT_TRUE(book->ApplyFormatToRange(&book->styles, 0, 3, 5, 7, &sheet->format, kApplyWeight, style, font));
  StyleNames names;
  const std::string before = Dump(*book, names);

  ASSERT_TRUE(book->undoHistory.RecordRowsChangeWithSnapshot(book.get(), 5, 7));
  ASSERT_TRUE(book->DeleteRows(sheet, 5, 7));
  // Deleting rows 5 to 7 moves row 8's value up to row 5.
  EXPECT_EQ(8.0, sheet->cells.GetCell(5, 1)->Number());
  const std::string after = Dump(*book, names);
  ASSERT_TRUE(book->UndoStep());
  EXPECT_SAME_DUMP(before, Dump(*book, names));
  ASSERT_TRUE(book->RedoStep());
  EXPECT_SAME_DUMP(after, Dump(*book, names));
}

TEST(UndoHistory, PrivateStylesEmptyWhenNoStepHoldsFormats) {
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(2));
  CWorkSheet* sheet = book->activeWorksheet;
  StyleRecord style = StyleRecord::Default();
  FontRecord font = book->styles.FontAt(0);
  // Far more distinct formats than a table holds pass through the history.
  for (uint32_t i = 0; i < 1500; ++i) {
    const uint16_t column = uint16_t(i % 40);
    ASSERT_TRUE(book->undoHistory.RecordCellsAndStyles(book.get(), {column, 0, column, 0}, false, true)) << i;
    book->undoHistory.CommitPreparedStep();
    style.fontColorSet = 1;
    style.fontColor = i;
    ASSERT_TRUE(book->ApplyFormatToRange(&book->styles, column, column, 0, 0, &sheet->format, kApplyFontColor,
                                         style, font))
        << i;
    // Compacting styles every third round puts the history's own style table under pressure from
    // both sides.
    if (i % 3 == 0)
      book->CompactStyles();
  }
  // With two levels, styles held by dropped steps must be freed, so 1500 distinct colours never
  // fill the table.
  EXPECT_LT(book->undoHistory.PrivateStyles().styleCount, StyleTable::kMaxStyles);
  book->undoHistory.FreeAll();
  EXPECT_EQ(0, book->undoHistory.PrivateStyles().styleCount);
  // Steps of cells alone hold no styles.
  ASSERT_TRUE(book->undoHistory.RecordCellsAndStyles(book.get(), {0, 0, 3, 3}, true, false));
  book->undoHistory.CommitPreparedStep();
  EXPECT_EQ(0, book->undoHistory.PrivateStyles().styleCount);
}

TEST(UndoHistory, RestoringASnapshotGrowsASingleCellAndTilesARange) {
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(3));
  CWorkSheet* sheet = book->activeWorksheet;
  // The recorded 2x2 snapshot holds A1 = 1, B1 = 2, A2 = 3 and an empty B2 in italic.
  PutNumber(sheet->cells, 0, 0, 1.0);
  PutNumber(sheet->cells, 0, 1, 2.0);
  PutNumber(sheet->cells, 1, 0, 3.0);
  StyleRecord style = StyleRecord::Default();
  FontRecord font = book->styles.FontAt(0);
  font.italic = 1;
  ASSERT_TRUE(book->ApplyFormatToRange(&book->styles, 1, 1, 1, 1, &sheet->format, kApplySlant, style, font));
  ASSERT_TRUE(book->undoHistory.RecordCellsAndStyles(book.get(), {0, 0, 1, 1}, true, true));
  book->undoHistory.CommitPreparedStep();
  const int32_t record = book->undoHistory.Current();

  // A one-cell target grows to the whole 2x2 snapshot, at columns 5 and 6, rows 10 and 11.
  ASSERT_TRUE(book->undoHistory.RestoreCellsAndStyles(book.get(), sheet, {5, 10, 5, 10}, record, true, true));
  EXPECT_EQ(1.0, sheet->cells.GetCell(10, 5)->Number());
  EXPECT_EQ(2.0, sheet->cells.GetCell(10, 6)->Number());
  EXPECT_EQ(3.0, sheet->cells.GetCell(11, 5)->Number());
  EXPECT_EQ(1, book->styles.FontAt(book->styles.StyleAt(sheet->format.CellStyle(11, 6)).fontIndex).italic);

  // A larger target, columns 20 to 23 and rows 20 to 22, is tiled with the snapshot. For example,
  // row 22, column 23 is offset (2,3), which maps to B1 and gets 2. Row 21, column 23 maps to the
  // empty italic B2. Row 23 lies outside the target.
  ASSERT_TRUE(book->undoHistory.RestoreCellsAndStyles(book.get(), sheet, {20, 20, 23, 22}, record, true, true));
  EXPECT_EQ(2.0, sheet->cells.GetCell(22, 23)->Number());
  EXPECT_EQ(nullptr, sheet->cells.GetCell(21, 23));
  EXPECT_EQ(nullptr, sheet->cells.GetCell(23, 20));
  EXPECT_EQ(1, book->styles.FontAt(book->styles.StyleAt(sheet->format.CellStyle(21, 23)).fontIndex).italic);
  EXPECT_EQ(0, book->styles.FontAt(book->styles.StyleAt(sheet->format.CellStyle(22, 23)).fontIndex).italic);
}

// A worksheet whose cells fill several blocks and whose formulas change
// length when lines move, so that every part of undoing a line edit needs
// memory.
void FillForLineEdits(CWorkBook& book) {
  // 1600 numbers fill a 40x40 block; column 0 of rows 0 to 11 is then overwritten with formulas,
  // and a heavier weight covers columns 2 to 9, rows 3 to 30.
  CWorkSheet* sheet = book.activeWorksheet;
  for (uint32_t row = 0; row < 40; ++row)
    for (uint16_t column = 0; column < 40; ++column) PutNumber(sheet->cells, row, column, row * 100.0 + column);
  for (uint32_t row = 0; row < 12; ++row) {
    const std::string text = "R[" + std::to_string(row + 5) + "]C[" + std::to_string(row + 5) + "]";
    uint8_t record[128];
    FormulaCellFields fields;
    fields.formula = text.c_str();
    fields.formulaLength = uint16_t(text.size());
    ASSERT_NE(0u, BuildFormulaCell(record, sizeof record, row, 0, fields));
    ASSERT_TRUE(sheet->cells.InsertCell(AsCellRecord(record), nullptr));
  }
  StyleRecord style = StyleRecord::Default();
  FontRecord font = book.styles.FontAt(0);
  font.weight = 2;
  ASSERT_TRUE(book.ApplyFormatToRange(&book.styles, 2, 9, 3, 30, &sheet->format, kApplyWeight, style, font));
}

// Undoes the newest step with ever more blocks granted: every failure must
// leave the workbook as after the edit and the step as it was.
void UndoUnderShortage(CWorkBook& book, StyleNames& names, const std::string& edited, const std::string& undone) {
  // The step's index and storage kind are taken first, so that each refused attempt can be checked
  // against them.
  const int32_t index = book.undoHistory.Current();
  const uint8_t storage = book.undoHistory.Record(index).storageKind;
  for (int granted = 0; granted < 400; ++granted) {
    SCOPED_TRACE("blocks granted " + std::to_string(granted));
    bool applied = false;
    {
      // The limit is scoped to the UndoStep call alone, so the checks that follow can allocate
      // freely.
      AllocationLimit limit(granted);
      applied = book.UndoStep();
    }
    ExpectSound(book);
    if (applied) {
      EXPECT_SAME_DUMP(undone, Dump(book, names));
      return;
    }
    // A refusal must report running out of memory and keep the step current, its storage unchanged
    // and the workbook as edited.
    ASSERT_EQ(kWorkbookOutOfMemory, book.error);
    ASSERT_EQ(index, book.undoHistory.Current());
    ASSERT_EQ(storage, book.undoHistory.Record(index).storageKind);
    ASSERT_SAME_DUMP(edited, Dump(book, names));
  }
  FAIL() << "the undo never succeeded";
}

TEST(UndoHistory, UndoOfLineEditsRunningOutOfMemoryChangesNothing) {
  struct Case {
    const char* name;
    bool rows;
    bool insert;
  };
  for (const Case& c : {Case{"rows inserted", true, true}, Case{"rows deleted", true, false},
                        Case{"columns inserted", false, true}, Case{"columns deleted", false, false}}) {
    SCOPED_TRACE(c.name);
    auto book = NewBook();
    ASSERT_TRUE(book->undoHistory.SetLevels(5));
    FillForLineEdits(*book);
    CWorkSheet* sheet = book->activeWorksheet;
    StyleNames names;
    const std::string before = Dump(*book, names);
    // The && runs the edit only if recording succeeded. Rows or columns 4 to 20 are edited.
    if (c.rows && c.insert)
      ASSERT_TRUE(book->undoHistory.RecordRowsChange(book.get(), 4, 20) && book->InsertRows(sheet, 4, 20));
    else if (c.rows)
      ASSERT_TRUE(book->undoHistory.RecordRowsChangeWithSnapshot(book.get(), 4, 20) && book->DeleteRows(sheet, 4, 20));
    else if (c.insert)
      ASSERT_TRUE(book->undoHistory.RecordColumnsChange(book.get(), 4, 20) && book->InsertColumns(sheet, 4, 20));
    else
      ASSERT_TRUE(book->undoHistory.RecordColumnsChangeWithSnapshot(book.get(), 4, 20) &&
                  book->DeleteColumns(sheet, 4, 20));
    const std::string edited = Dump(*book, names);
    // Increases the blocks granted from 0 until the undo succeeds, then checks that the result
    // matches the state before the edit.
    UndoUnderShortage(*book, names, edited, before);
    // Redo is the same step applied again.
    ASSERT_TRUE(book->RedoStep());
    EXPECT_SAME_DUMP(edited, Dump(*book, names));
  }
}

// A step of cells and formats over rows whose heights were measured, left
// with one spare block fewer than it keeps (as a redo with the heap dry
// leaves it), its undo and then its redo tried with the heap running dry at
// each point in turn: every refusal leaves the cells, the runs, the rows'
// heights, the step's spare blocks and the pages charged as they were.
TEST(UndoHistory, RefusedUndoAndRedoOfCellsKeepPagesSpareBlocksAndHeights) {
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(5));
  CWorkSheet* sheet = book->activeWorksheet;
  // Columns 1 and 2 across all 2000 rows.
  const UndoRange range = {1, 0, 2, 1999};
  for (uint32_t row = 0; row < 2000; ++row) {
    // Each row gets one of seven heights, shifted into place by kHeightShift.
    ASSERT_TRUE(sheet->format.rows.Append(uint16_t((20 + row % 7) << RowTable::kHeightShift)));
    ASSERT_TRUE(sheet->format.runs.InsertRun(StyleRun{1, 2, row, 0}, nullptr));
    if (row % 40 == 0) PutText(sheet->cells, row, 1, std::string(150, 'u'));
  }
  StyleNames names;
  const std::string before = Dump(*book, names);
  // Here the change happens between recording and CommitPreparedStep.
  ASSERT_TRUE(book->undoHistory.RecordCellsAndStyles(book.get(), range, true, true));
  // The edit: the range's cells and runs cleared, so that the undo must find
  // blocks to put both back.
  sheet->cells.DeleteRange(1, 2, 0, 1999, nullptr, true);
  ASSERT_TRUE(sheet->format.runs.ClearRect(1, 2, 0, 1999, nullptr, true));
  book->undoHistory.CommitPreparedStep();
  const std::string edited = Dump(*book, names);
  CellStore& spare = book->undoHistory.Record(0).snapshot->cells;
  // Frees one block from the snapshot's pool so that the next undo or redo must find one more.
  spare.FreePoolDownTo(spare.PoolCount() - 1);
  auto rowRecords = [&] {
    std::vector<uint16_t> rows;
    sheet->format.rows.ForEachRowRecord([&](uint16_t record) { rows.push_back(record); });
    return rows;
  };
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    int refusals = 0;
    bool taken = false;
    // Each attempt allows more memory than the last, and the state, row records, pages and pool
    // count are captured beforehand for comparison.
    for (int64_t granted = 0; granted < 100 && !taken; ++granted) {
      SCOPED_TRACE(granted);
      const std::vector<uint16_t> rows = rowRecords();
      const std::string dump = Dump(*book, names);
      const uint32_t pages = BulkPagesCharged();
      const uint32_t steps = book->undoHistory.Record(0).snapshot->cells.PoolCount();
      {
        // No budget applies beyond the granted amount.
        EditMemoryLimit heap(EditMemoryLimit::kNoBudget, granted);
        taken = redo ? book->RedoStep() : book->UndoStep();
      }
      if (taken) break;
      ++refusals;
      EXPECT_SAME_DUMP(dump, Dump(*book, names));
      EXPECT_TRUE(rowRecords() == rows) << "the rows' measured heights changed";
      // A refusal may release pages but must not keep any it took.
      EXPECT_LE(BulkPagesCharged(), pages);
      EXPECT_EQ(book->undoHistory.Record(0).snapshot->cells.PoolCount(), steps);
    }
    ASSERT_TRUE(taken);
    // More than one refusal shows that the operation was stopped at more than one point.
    EXPECT_GT(refusals, 1);
    EXPECT_SAME_DUMP(redo ? edited : before, Dump(*book, names));
  }
}

// An allocator that never yields a page, so every page request fails.
void* NoPages(size_t) { return nullptr; }

TEST(UndoHistory, FailedRecorderLeavesNoStep) {
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(5));
  CellStore& cells = book->activeWorksheet->cells;
  for (uint32_t row = 0; row < 50; ++row) PutNumber(cells, row, 0, row);
  ASSERT_TRUE(book->undoHistory.RecordCells(book.get(), {0, 0, 0, 0}));
  book->undoHistory.CommitPreparedStep();
  // The allocator hook is reset right after the recorder, so the checks and the next recorder
  // allocate normally.
  SetStorePageAllocatorForTesting(NoPages);
  const bool recorded = book->undoHistory.RecordCellsAndStyles(book.get(), {0, 0, 3, 49}, true, true);
  SetStorePageAllocatorForTesting(nullptr);
  EXPECT_FALSE(recorded);
  EXPECT_EQ(kWorkbookOutOfMemory, book->error);
  EXPECT_EQ(0, book->undoHistory.Current());
  EXPECT_EQ(kUndoStepNone, book->undoHistory.Record(1).stepKind);
  EXPECT_TRUE(book->undoHistory.CheckInvariants());
  // Discarding a step prepared for a failed edit leaves the one before it.
  ASSERT_TRUE(book->undoHistory.RecordCells(book.get(), {0, 1, 0, 1}));
  // Discarding a prepared step leaves the step before it current and creates no redo tail.
  book->undoHistory.DiscardPreparedStep();
  EXPECT_EQ(0, book->undoHistory.Current());
  EXPECT_FALSE(book->undoHistory.CanRedo());
}

// A recorder that fails takes no slot: the undone step and, at a full
// history, the oldest step stay.
TEST(UndoHistory, FailedRecorderKeepsTheRedoTailAndTheOldestStep) {
  struct Case {
    const char* what;
    bool (*record)(CWorkBook* book);
  };
  // Each case makes a recorder fail: by having no page, by a first index above the last, by a null
  // item or container, or by a sort order that repeats a row.
  const Case kCases[] = {
      {"cells and formats with no page", [](CWorkBook* book) {
         SetStorePageAllocatorForTesting(NoPages);
         const bool recorded = book->undoHistory.RecordCellsAndStyles(book, {0, 0, 3, 49}, true, true);
         SetStorePageAllocatorForTesting(nullptr);
         return recorded;
       }},
      {"column widths", [](CWorkBook* book) { return book->undoHistory.RecordColumnWidths(book, 5, 3); }},
      {"row heights", [](CWorkBook* book) { return book->undoHistory.RecordRowHeights(book, 5, 3); }},
      {"container removed", [](CWorkBook* book) { return book->undoHistory.RecordContainerRemoved(book, nullptr); }},
      {"container changed", [](CWorkBook* book) { return book->undoHistory.RecordContainerChange(book, nullptr); }},
      {"item removed", [](CWorkBook* book) { return book->undoHistory.RecordItemRemoved(book, nullptr, 0); }},
      {"item renamed", [](CWorkBook* book) { return book->undoHistory.RecordRename(book, nullptr); }},
      {"item moved", [](CWorkBook* book) { return book->undoHistory.RecordItemMoved(book, nullptr, 0, 1); }},
      {"rows sorted", [](CWorkBook* book) {
         const uint32_t order[2] = {0, 0};
         return book->undoHistory.RecordSort(book, {0, 0, 1, 1}, order);
       }},
  };
  for (const bool undone : {true, false}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.what) + (undone ? ", a step undone" : ", the history full"));
      auto book = NewBook();
      ASSERT_TRUE(book->undoHistory.SetLevels(3));
      CellStore& cells = book->activeWorksheet->cells;
      for (uint32_t row = 0; row < 50; ++row) PutNumber(cells, row, 0, row);
      // Three steps at B1 fill all three levels, leaving B1 at 3.
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(book->undoHistory.RecordCells(book.get(), {1, 0, 1, 0}));
        book->undoHistory.CommitPreparedStep();
        PutNumber(cells, 0, 1, i + 1.0);
      }
      // In the undone variant, one step sits in the redo tail, and the failed recorder must not
      // drop it.
      if (undone) {
        ASSERT_TRUE(book->UndoStep());
      }
      // Each step keeps B1 as it was before it, empty, then 1, then 2; the
      // undone one keeps the 3 its redo puts back.
      auto kept = [&](int32_t i) {
        const UndoRecord& step = book->undoHistory.Record(i);
        // Returns -2 for a step that is not a cells step, -1 for a kept empty cell, and otherwise
        // the kept number.
        return step.stepKind != kUndoStepCells ? -2.0 : step.text ? AsCellRecord(step.text)->Number() : -1.0;
      };
      const int32_t current = book->undoHistory.Current();
      EXPECT_FALSE(c.record(book.get()));
      EXPECT_EQ(current, book->undoHistory.Current());
      // Expected values are -1, 1 and 2, or -1, 1 and 3 when the newest step was undone and so
      // holds the value its redo puts back.
      for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(i == 0 ? -1.0 : i == 2 && undone ? 3.0 : double(i), kept(i)) << i;
      EXPECT_TRUE(book->undoHistory.CheckInvariants());
      // Redo succeeds only in the undone variant, and B1 ends at 3 either way.
      EXPECT_EQ(undone, book->RedoStep());
      EXPECT_EQ(3.0, cells.GetCell(0, 1)->Number());
    }
  }
}

TEST(UndoHistory, LevelsOutsideOneTo200AreRefused) {
  // A standalone history with no workbook, so only SetLevels and Levels are exercised.
  UndoHistory* history = new UndoHistory;
  EXPECT_FALSE(history->SetLevels(0));
  EXPECT_FALSE(history->SetLevels(201));
  EXPECT_TRUE(history->SetLevels(200));
  EXPECT_EQ(200u, history->Levels());
  delete history;
}

TEST(UndoHistory, ShrinkingLevelsKeepsTheNewestSteps) {
  auto book = NewBook();
  ASSERT_TRUE(book->undoHistory.SetLevels(10));
  CellStore& cells = book->activeWorksheet->cells;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(book->undoHistory.RecordCells(book.get(), {0, 0, 0, 0}));
    book->undoHistory.CommitPreparedStep();
    PutNumber(cells, 0, 0, i + 1.0);
  }
  // Shrinking to 3 keeps the newest three of the eight steps, those that set A1 to 6, 7 and 8.
  ASSERT_TRUE(book->undoHistory.SetLevels(3));
  EXPECT_EQ(2, book->undoHistory.Current());
  EXPECT_TRUE(book->undoHistory.CheckInvariants());
  while (book->undoHistory.CanUndo()) ASSERT_TRUE(book->UndoStep());
  // Undoing all three restores the value from before the sixth step, which is 5.
  EXPECT_EQ(5.0, cells.GetCell(0, 0)->Number());
}

}  // namespace

// A tree item moved with its contents is one step: undo puts the run back
// where and how deep it was, redo moves it again, and the active worksheet
// and the counts never change.
TEST(UndoHistory, MovedTreeItemGoesBackAndForthInOneStep) {
  auto book = NewBook();
  // The tree is Worksheet1, Folder, Inner (inside the folder) and Last.
  CTreeItem* folder = NewFolderItem("Folder", 1);
  book->InsertItems(folder, nullptr);
  CWorkSheet* inner = NewWorksheet("Inner", 1);
  book->InsertItems(inner, folder);
  CWorkSheet* last = NewWorksheet("Last", 1);
  book->InsertItems(last, nullptr);
  Activate(*book, inner);
  StyleNames names;
  const std::string before = Dump(*book, names);

  // MoveItems refuses a move into the folder's own contents and a move onto itself.
  EXPECT_FALSE(book->MoveItems(folder, inner));  // into its own contents
  EXPECT_FALSE(book->MoveItems(folder, folder));
  CTreeItem* first = book->firstItem;
  ASSERT_TRUE(book->MoveItems(first, folder));
  // Worksheet1 moves into the folder; its old index 0 and depth 1 are recorded after the move.
  ASSERT_TRUE(book->undoHistory.RecordItemMoved(book.get(), first, 0, 1));
  const std::string after = Dump(*book, names);
  // The order becomes Folder, Inner, Worksheet1, Last, with Worksheet1 at depth 2.
  EXPECT_EQ(book->IndexOfItem(first), 2);
  EXPECT_EQ(first->depth, 2);
  EXPECT_EQ(book->IndexOfItem(last), 3);
  ExpectSound(*book);

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(book->UndoStep());
    EXPECT_SAME_DUMP(before, Dump(*book, names));
    ASSERT_TRUE(book->RedoStep());
    EXPECT_SAME_DUMP(after, Dump(*book, names));
    EXPECT_EQ(book->activeWorksheet, inner);
    EXPECT_EQ(book->worksheetCount, 3u);
    EXPECT_EQ(book->folderCount, 1u);
    ExpectSound(*book);
  }
  // The whole move is a single step, at index 0.
  EXPECT_EQ(book->undoHistory.Current(), 0);
}

namespace {

void PutFormulaText(CellStore& cells, uint32_t row, uint16_t column, const char* text) {
  FormulaCellFields fields;
  fields.formula = text;
  fields.formulaLength = uint16_t(std::strlen(text));
  uint8_t record[512];
  // The formula record is built in a 512-byte buffer, which fails the helper if BuildFormulaCell
  // returns zero.
  ASSERT_NE(0u, BuildFormulaCell(record, sizeof record, row, column, fields));
  ASSERT_TRUE(cells.InsertCell(AsCellRecord(record), nullptr));
}

std::string FormulaAt(CellStore& cells, uint32_t row, uint16_t column) {
  const CellRecord* cell = cells.GetCell(row, column);
  // "-" stands for a missing cell or a cell that is not a formula.
  return cell && cell->IsFormula() ? std::string(cell->FormulaText(), cell->FormulaLength()) : "-";
}

}  // namespace

// A line edit rewrites the formulas that point across it, and some lose
// what they pointed at ("#REF!", a range cut short, a reference off the
// grid made "#REF!" by an insertion): undoing the edit gives every such
// formula back its text, and redoing rewrites it again.
TEST(UndoHistory, LineEditsGiveBackTheFormulasTheyRewrote) {
  struct Case {
    const char* name;
    bool rows;
    bool insert;
    uint32_t first;
    uint32_t last;
    uint32_t row;  // the formula's cell before the edit, and its text
    uint16_t column;
    const char* formula;
    uint32_t rowAfter;  // where the edit moves it, and what it makes of it
    uint16_t columnAfter;
    const char* rewritten;
  };
  // In each case, A1 = 5 and A2 = 7. A formula at B2 loses A1 when row 0 goes. The SUM over rows 0
  // to 4, written at row 9, keeps rows 0 to 2 after rows 3 and 4 go, at row 7. The formula at row
  // 9 pointing at row -2 moves to row 10 and becomes "#REF!".
  const Case cases[] = {
      {"row of the reference removed", true, false, 0, 0, 1, 1, "=R[-1]C[-1]*2", 0, 1, "=#REF!*2"},
      {"range cut short", true, false, 3, 4, 9, 2, "=SUM(R[-9]C[-2]:R[-5]C[-2])", 7, 2, "=SUM(R[-7]C[-2]:R[-5]C[-2])"},
      {"column of the reference removed", false, false, 0, 0, 1, 1, "=R[-1]C[-1]+1", 1, 0, "=#REF!+1"},
      {"reference off the grid, rows inserted", true, true, 4, 4, 9, 0, "=R[-11]C*2", 10, 0, "=#REF!*2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto book = NewBook();
    ASSERT_TRUE(book->undoHistory.SetLevels(5));
    CWorkSheet* sheet = book->activeWorksheet;
    PutNumber(sheet->cells, 0, 0, 5.0);
    PutNumber(sheet->cells, 1, 0, 7.0);
    PutFormulaText(sheet->cells, c.row, c.column, c.formula);
    UndoHistory& history = book->undoHistory;
    bool recorded = false;
    // Deletions use the recorders that take a snapshot; insertions use the ones that do not.
    if (c.rows)
      recorded = c.insert ? history.RecordRowsChange(book.get(), c.first, c.last)
                          : history.RecordRowsChangeWithSnapshot(book.get(), c.first, c.last);
    else
      recorded = c.insert ? history.RecordColumnsChange(book.get(), uint16_t(c.first), uint16_t(c.last))
                          : history.RecordColumnsChangeWithSnapshot(book.get(), uint16_t(c.first), uint16_t(c.last));
    ASSERT_TRUE(recorded);
    bool done = false;
    if (c.rows)
      done = c.insert ? book->InsertRows(sheet, c.first, c.last) : book->DeleteRows(sheet, c.first, c.last);
    else
      done = c.insert ? book->InsertColumns(sheet, uint16_t(c.first), uint16_t(c.last))
                      : book->DeleteColumns(sheet, uint16_t(c.first), uint16_t(c.last));
    ASSERT_TRUE(done);
    // Two rounds check that the text is rewritten again after each redo, not just after the first
    // edit.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(FormulaAt(sheet->cells, c.rowAfter, c.columnAfter), c.rewritten);
      ASSERT_TRUE(book->UndoStep());
      EXPECT_EQ(FormulaAt(sheet->cells, c.row, c.column), c.formula);
      ASSERT_TRUE(book->RedoStep());
    }
    EXPECT_TRUE(history.CheckInvariants());
  }
}
