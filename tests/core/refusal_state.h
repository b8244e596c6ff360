#ifndef TALVERO_TESTS_CORE_REFUSAL_STATE_H
#define TALVERO_TESTS_CORE_REFUSAL_STATE_H

// The state an edit the program refuses must leave as it was, taken whole
// from a workbook: each worksheet's cells byte for byte and its formats
// (style runs, column records, row table), the undo history (its current
// index and every step up to the last level, the redo tail among them: kind,
// what it owns, its worksheet, its range and what it saved) and the bulk
// pages charged. Two states compare part by part, and what differs is told
// line by line.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/base/bulk_memory.h"
#include "core/cells/row_table.h"
#include "core/workbook/undo_history.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"
#include "tests/core/sheet_bytes.h"

// The parts of a state a comparison looks at.
enum RefusalStatePart : unsigned {
  kStateCells = 1,    // every worksheet's cells, style runs and column records
  kStateRows = 2,     // every row record (without it: the fixed heights alone)
  kStateHistory = 4,  // the current index and the steps
  kStatePages = 8,    // no more bulk pages charged after than before
  // The value cells of array results among the cells (without it they are
  // left out on both sides).
  kStateArrayResults = 16,
  kStateWhole = 31,
};

struct RefusalState {
  // One text a worksheet: its path, then its cells and formats as lines.
  std::vector<std::string> sheets;
  // The row records of each worksheet, and those with a fixed height alone:
  // automatic heights follow the cells and are refitted after an undo as
  // after an edit.
  std::vector<std::string> rows;
  std::vector<std::string> fixedRows;
  int32_t current = -1;
  // One line a record of the history, the last allowed one included.
  std::vector<std::string> steps;
  uint32_t pages = 0;
};

namespace refusal_state_detail {

inline std::string Number(uint64_t value) { return std::to_string(value); }

inline std::string RangeText(const UndoRange& r) {
  return "(" + Number(r.firstColumn) + "," + Number(r.firstRow) + ")-(" + Number(r.lastColumn) + "," +
         Number(r.lastRow) + ")";
}

inline std::string StepLine(const UndoRecord& step) {
  if (step.stepKind == kUndoStepNone && step.storageKind == kUndoOwnsNothing) return "empty";
  std::string line = "kind " + Number(step.stepKind) + " owns " + Number(step.storageKind) + " sheet " +
                     std::to_string(step.sheetIndex) + " range " + RangeText(step.range);
  if (step.stepKind == kUndoStepCells) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", step.number);
    line += " value (" + Number(step.valueColumn) + "," + Number(step.valueRow) + ") kind " + Number(step.valueKind) +
            " type " + Number(step.valueType) + " " + number + (step.text != nullptr ? " with text" : "");
  }
  if (step.snapshot != nullptr) {
    const std::string saved = SheetBytes(step.snapshot);  // byte for byte
    line += " snapshot " +
            RangeText(
                {step.snapshotFirst.column, step.snapshotFirst.row, step.snapshotLast.column, step.snapshotLast.row}) +
            " of " + Number(saved.size()) + " bytes #" + Number(std::hash<std::string>()(saved));
  }
  if (step.permutation != nullptr) {
    line += " order";
    for (uint32_t row = step.sortRange.firstRow; row <= step.sortRange.lastRow; ++row)
      line += " " + Number(step.permutation[row - step.sortRange.firstRow]);
  }
  if (step.rewrittenFormulas != nullptr) line += " with rewritten formulas";
  if (step.resultsLeftBehind != nullptr) {
    std::string kept;
    ForEachRecord(*step.resultsLeftBehind, [&](const CellRecord& cell) {
      kept.append(reinterpret_cast<const char*>(cell.Bytes()), cell.Size());
      return true;
    });
    line += " keeping results left behind #" + Number(std::hash<std::string>()(kept));
  }
  return line;
}

// A style by what it holds, not by its index, which a compaction of the
// workbook's styles renumbers: a hash of the record and of its font.
inline std::string StyleName(const StyleTable& table, uint32_t index) {
  if (index == 0) return "0";
  if (index >= table.styleCount) return "?" + Number(index);
  StyleRecord style = table.StyleAt(index);
  const FontRecord& font = table.FontAt(style.fontIndex);
  style.fontIndex = 0;
  const std::string bytes = std::string(reinterpret_cast<const char*>(&style), sizeof style) +
                            std::string(reinterpret_cast<const char*>(&font), sizeof font);
  return "s" + Number(std::hash<std::string>()(bytes) % 1000003u);
}

// A cell as a line a reader can follow, its place first, ending in a hash
// of its record's bytes, so that two lines agree only when the records do.
inline std::string CellLine(const CellRecord& cell) {
  auto shown = [](const char* text, size_t length) {
    std::string out = "'" + std::string(text, length < 40 ? length : 40) + "'";
    return length > 40 ? out + "(" + Number(length) + ")" : out;
  };
  char place[24];
  std::snprintf(place, sizeof place, "cell %c%-5u ", char('A' + cell.Column() % 26), unsigned(cell.Row() + 1));
  std::string line = place;
  if (cell.Column() >= 26) line += "col" + Number(cell.Column()) + " ";
  char number[40];
  if (cell.IsNumber()) {
    std::snprintf(number, sizeof number, "%.17g", cell.Number());
    line += number;
  } else if (cell.IsText()) {
    line += shown(cell.Text(), cell.TextLength());
  } else if (cell.IsFormula()) {
    std::snprintf(number, sizeof number, " = %.17g", cell.CachedNumber());
    line += shown(cell.FormulaText(), cell.FormulaLength()) + " [" + Number(cell.ArrayColumns()) + "x" +
            Number(cell.ArrayRows()) + "]" + number;
    if (cell.HasCachedText()) line += " " + shown(cell.CachedText(), cell.CachedTextLength());
  }
  if (cell.IsSpillValue()) line += " (array result)";
  if (cell.ErrorCode() != 0) line += " error " + Number(cell.ErrorCode() >> 4);
  const std::string bytes(reinterpret_cast<const char*>(cell.Bytes()), cell.Size());
  return line + " #" + Number(std::hash<std::string>()(bytes) % 1000000007u) + "\n";
}

inline std::string RowLines(CWorkSheet* sheet, bool fixedOnly) {
  std::string dump;
  RowTable& rows = sheet->format.rows;
  for (uint32_t row = 0; row < rows.Count(); ++row) {
    const uint16_t record = *rows.At(row);
    if (record == 0 || (fixedOnly && (record & RowTable::kFixedHeight) == 0)) continue;
    dump += "row:" + Number(row) + "=" + Number(record) + "\n";
  }
  return dump;
}

// The lines of two texts that differ, at most a few, each cut short.
inline std::string LineDifference(const std::string& before, const std::string& after) {
  auto split = [](const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  };
  auto cut = [](const std::string& line) {
    std::string shown;
    for (char c : line.substr(0, 90)) shown += (c >= 32 && c < 127) ? c : '.';
    return line.size() > 90 ? shown + "...(" + std::to_string(line.size()) + " bytes)" : shown;
  };
  const std::vector<std::string> a = split(before), b = split(after);
  std::string told;
  int shown = 0;
  size_t i = 0, j = 0;
  // Lines are sorted by place, so a walk of both in step finds what went,
  // what came and what changed.
  while ((i < a.size() || j < b.size()) && shown < 6) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
      continue;
    }
    const bool samePlace = i < a.size() && j < b.size() && a[i].substr(0, 12) == b[j].substr(0, 12);
    if (samePlace) {
      told += "    was " + cut(a[i++]) + "\n    now " + cut(b[j++]) + "\n";
    } else if (j >= b.size() || (i < a.size() && a.size() - i > b.size() - j)) {
      told += "    gone " + cut(a[i++]) + "\n";
    } else {
      told += "    new  " + cut(b[j++]) + "\n";
    }
    ++shown;
  }
  if (shown == 6) told += "    ...\n";
  return told;
}

}  // namespace refusal_state_detail

inline RefusalState TakeRefusalState(CWorkBook* book) {
  using namespace refusal_state_detail;
  RefusalState state;
  for (CWorkSheetTree::CTreeItem* item = book->firstItem; item; item = item->next) {
    char path[kTreePathCapacity] = {};
    item->GetFullPath(path, sizeof path);
    CWorkSheet* sheet = CWorkSheet::FromItem(item);
    if (sheet == nullptr) {
      state.sheets.push_back(std::string("folder ") + path + "\n");
      continue;
    }
    std::string text = std::string("worksheet ") + path + "\n";
    CellCursor walk;
    walk.flags = kCursorAfterRecord;
    walk.block = sheet->cells.FirstBlock();
    while (const CellRecord* cell = walk.NextInRange(0, kMaxColumn, 0, kMaxRow)) text += CellLine(*cell);
    // Neighbouring runs of one style show as one, and a run that gives its
    // cells their column's style as none: how the store happened to split
    // and keep them is no part of what a user sees.
    CellCursor runs;
    runs.flags = kCursorAfterRecord;
    runs.block = sheet->format.runs.FirstBlock();
    StyleRun open{};
    bool any = false;
    auto close = [&] {
      if (any)
        text += "run:" + Number(open.firstColumn) + "-" + Number(open.lastColumn) + "@" + Number(open.row) + "=" +
                StyleName(book->styles, open.style) + "\n";
    };
    auto columnStyle = [&](uint32_t column) {
      return StyleName(book->styles, sheet->format.columns[column].styleWord & ColumnRecord::kStyleMask);
    };
    while (const StyleRun* run = StyleRunStore::NextRun(&runs)) {
      const std::string style = StyleName(book->styles, run->style);
      for (uint32_t column = run->firstColumn; column <= run->lastColumn && column < kColumnCount; ++column) {
        if (style == columnStyle(column)) {
          close();
          any = false;
          continue;
        }
        if (any && run->row == open.row && column == open.lastColumn + 1u &&
            StyleName(book->styles, open.style) == style) {
          open.lastColumn = uint16_t(column);
          continue;
        }
        close();
        open = StyleRun{uint16_t(column), uint16_t(column), run->row, run->style};
        any = true;
      }
    }
    close();
    for (uint32_t column = 0; column < kColumnCount; ++column) {
      const ColumnRecord& record = sheet->format.columns[column];
      if (record.widthWord != 0 || record.styleWord != 0)
        text += "column:" + Number(column) + "=" + Number(record.widthWord) + "/" +
                StyleName(book->styles, record.styleWord & ColumnRecord::kStyleMask) + "+" +
                Number(record.styleWord & ~ColumnRecord::kStyleMask) + "\n";
    }
    state.sheets.push_back(text);
    state.rows.push_back(RowLines(sheet, false));
    state.fixedRows.push_back(RowLines(sheet, true));
  }
  UndoHistory& history = book->undoHistory;
  state.current = history.Current();
  for (uint32_t index = 0; index < history.Levels(); ++index)
    state.steps.push_back(StepLine(history.Record(int32_t(index))));
  state.pages = BulkPagesCharged();
  return state;
}

// Empty when the parts agree, else what differs, part by part.
inline std::string RefusalStateDifference(const RefusalState& before, const RefusalState& after,
                                          unsigned parts = kStateWhole) {
  using namespace refusal_state_detail;
  std::string told;
  auto withoutArrayResults = [](const std::string& text) {
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      end = end == std::string::npos ? text.size() : end + 1;
      const std::string line = text.substr(start, end - start);
      if (line.find(" (array result)") == std::string::npos) kept += line;
      start = end;
    }
    return kept;
  };
  if ((parts & kStateCells) && !(parts & kStateArrayResults)) {
    RefusalState a = before, b = after;
    for (std::string& sheet : a.sheets) sheet = withoutArrayResults(sheet);
    for (std::string& sheet : b.sheets) sheet = withoutArrayResults(sheet);
    return RefusalStateDifference(a, b, parts | kStateArrayResults);
  }
  if (parts & kStateCells) {
    if (before.sheets.size() != after.sheets.size())
      told += "  items: " + Number(before.sheets.size()) + " before, " + Number(after.sheets.size()) + " after\n";
    for (size_t i = 0; i < before.sheets.size() && i < after.sheets.size(); ++i)
      if (before.sheets[i] != after.sheets[i])
        told += "  " + before.sheets[i].substr(0, before.sheets[i].find('\n')) + ":\n" +
                LineDifference(before.sheets[i], after.sheets[i]);
  }
  const std::vector<std::string>& rowsBefore = (parts & kStateRows) ? before.rows : before.fixedRows;
  const std::vector<std::string>& rowsAfter = (parts & kStateRows) ? after.rows : after.fixedRows;
  if (parts & kStateCells)
    for (size_t i = 0; i < rowsBefore.size() && i < rowsAfter.size(); ++i)
      if (rowsBefore[i] != rowsAfter[i])
        told += "  row records of worksheet " + Number(i + 1) + ":\n" + LineDifference(rowsBefore[i], rowsAfter[i]);
  if (parts & kStateHistory) {
    if (before.current != after.current)
      told += "  history: current step " + std::to_string(before.current) + " before, " +
              std::to_string(after.current) + " after\n";
    for (size_t i = 0; i < before.steps.size() && i < after.steps.size(); ++i)
      if (before.steps[i] != after.steps[i])
        told += "  step " + Number(i) + ":\n    was " + before.steps[i] + "\n    now " + after.steps[i] + "\n";
    if (before.steps.size() != after.steps.size()) told += "  history levels changed\n";
  }
  // A refusal may give back pages it did not take (a pool's, a page
  // index's), never keep more.
  if ((parts & kStatePages) && after.pages > before.pages)
    told += "  bulk pages charged: " + Number(before.pages) + " before, " + Number(after.pages) + " after\n";
  return told;
}

#endif
