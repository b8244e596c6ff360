// One format change of a selection: one undo step, the attribute applied by
// rectangle or whole columns in one pass, an outline too, and the styles
// compacted.

#include "core/edit/format_selection.h"

#include <cstring>
#include <new>

#include "core/edit/rect_restyle.h"
#include "core/edit/style_restyler.h"
#include "core/styles/text_measurer.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

namespace {

// The formats an apply may change, kept aside so that a failure half way puts
// them back by an exchange, which cannot run out of memory.
struct FormatBackup {
  StyleRunStore runs;
  ColumnRecord columns[kColumnCount];

  bool Take(SheetFormat* format) {
    std::memcpy(columns, format->columns, sizeof columns);
    return runs.CopyRunsFrom(&format->runs);
  }
  void PutBack(SheetFormat* format) {
    format->runs.SwapContents(runs);
    std::memcpy(format->columns, columns, sizeof columns);
    format->ColumnsChanged();
  }
};

// The restylers of a selection's one pass: one for a plain attribute, or
// one per place on the edges for an outline, whose cells inside lose their
// borders and whose edge cells take the template's border on their outer
// sides.
class PassRestylers {
 public:
  PassRestylers() = default;
  PassRestylers(const PassRestylers&) = delete;
  PassRestylers& operator=(const PassRestylers&) = delete;
  ~PassRestylers() {
    for (StyleRestyler* restyler : owned_) delete restyler;
  }

  bool Make(StyleTable* table, const FormatSelection& s, int kind, const StyleRecord& style, const FontRecord& font) {
    rect = {s.firstColumn, s.lastColumn, s.firstRow, s.lastRow, {}, CoversWholeColumns(s), {}, {}};
    for (uint8_t row = 0; row < 4; ++row)
      for (uint8_t column = 0; column < 4; ++column) {
        StyleRecord& at = styles_[row][column];
        at = style;
        if (kind == kApplyOutline) {
          at.borders.sides = uint8_t(((row & kFirstPlace) ? kBorderTop : 0) | ((row & kLastPlace) ? kBorderBottom : 0) |
                                     ((column & kFirstPlace) ? kBorderLeft : 0) |
                                     ((column & kLastPlace) ? kBorderRight : 0));
          if (at.borders.sides == 0)
            std::memset(&at.borders, 0, sizeof at.borders);
        }
        const bool one = kind != kApplyOutline && (row || column);
        StyleRestyler*& restyler = owned_[row * 4 + column];
        if (!one)
          restyler = new (std::nothrow)
              StyleRestyler(table, kind == kApplyOutline ? int(kApplyBorders) : kind, at, font);
        if (!one && !restyler)
          return false;
        rect.restylers[row][column] = one ? owned_[0] : restyler;
      }
    return true;
  }

  RectRestyle rect = {};

 private:
  StyleRecord styles_[4][4];
  StyleRestyler* owned_[16] = {};
};

// The kind over the whole selection in one pass, an outline too: whole
// columns by their column records, so that no row of the grid is walked.
bool Pass(CWorkBook* book, SheetFormat* format, const FormatSelection& s, int kind, const StyleRecord& style,
          const FontRecord& font) {
  PassRestylers restylers;
  if (!restylers.Make(&book->styles, s, kind, style, font)) {
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  return RestyleRectangle(format, restylers.rect, &book->error);
}

// The last row whose height an automatic fit can change: below it rows hold
// no cell, no run and no row record.
uint32_t LastRowToFit(CWorkSheet* sheet) {
  uint32_t last = sheet->format.rows.Count() > 0 ? sheet->format.rows.Count() - 1 : 0;
  uint16_t c1 = 0, c2 = 0;
  uint32_t r1 = 0, r2 = 0;
  if (sheet->cells.GetUsedRange(&c1, &c2, &r1, &r2) && r2 > last)
    last = r2;
  const CellBlock* block = sheet->format.runs.FirstBlock();
  while (block && block->next) block = block->next;
  if (block && block->used >= kStyleRunSize) {
    const uint32_t row = AsStyleRun(block->payload + block->used - kStyleRunSize)->row;
    if (row > last)
      last = row;
  }
  return last;
}

// Whether a selection's one pass fits with everything it takes, counted
// before its step copies anything: the step's copy of the rectangle, the
// backup of the runs, the pass's fill and the copy it reads from, and the
// blocks the step then keeps for its undo and redo (those of the chain now,
// with the pass's runs and the blocks its fill may add). The copy read from
// is gone before the step's blocks are kept. False with the workbook's
// error, the styles the count found compacted away.
bool PassFits(CWorkBook* book, CWorkSheet* sheet, const FormatSelection& s, int kind, const StyleRecord& style,
              const FontRecord& font) {
  PassRestylers restylers;
  uint64_t written = 0;
  book->error = kWorkbookOutOfMemory;
  bool fits = restylers.Make(&book->styles, s, kind, style, font) &&
              CountRestyledRuns(sheet->format, restylers.rect, &written, &book->error);
  if (fits) {
    const StyleRunStore& runs = sheet->format.runs;
    const RectRestyle& r = restylers.rect;
    const uint64_t kept = runs.RectRunCount(r.firstColumn, r.lastColumn, r.firstRow, r.lastRow);
    const uint64_t copy = RestyleCopyBlocks(sheet->format, r);
    const uint64_t fill = RestyleFillBlocks(sheet->format, r, written);
    const uint64_t stepRoom = StyleRunStore::BlocksForRecords(written, kStyleRunSize) +
                              runs.RectFillBlocks(r.firstColumn, r.lastColumn, r.firstRow, r.lastRow, kept) + fill;
    fits = runs.CouldHoldBlocks(copy + runs.BlockCount() + fill + (copy > stepRoom ? copy : stepRoom));
    if (!fits)
      book->error = kWorkbookOutOfMemory;
  }
  if (!fits) {
    const uint8_t error = book->error;
    book->CompactStyles();
    book->error = error;
  }
  return fits;
}

bool RefitsRowHeights(int kind) {
  return kind == kApplyFontSize || kind == kApplyFaceName || kind == kApplyTextControl;
}

}  // namespace

bool CoversWholeColumns(const FormatSelection& selection) {
  return selection.firstRow == 0 && selection.lastRow >= kMaxRow;
}

bool ApplyFormatToRectangle(CWorkBook* book, const FormatSelection& rect, int kind, const StyleRecord& templateStyle,
                            const FontRecord& templateFont, bool keepStepRoom) {
  CWorkSheet* sheet = book ? book->activeWorksheet : nullptr;
  if (!sheet)
    return false;
  FormatBackup* backup = new (std::nothrow) FormatBackup;
  if (!backup || !backup->Take(&sheet->format)) {
    delete backup;
    book->error = kWorkbookOutOfMemory;
    return false;
  }
  const bool applied = Pass(book, &sheet->format, rect, kind, templateStyle, templateFont) &&
                       (!keepStepRoom || book->undoHistory.KeepPreparedFormatsRoom(book));
  if (!applied) {
    const uint8_t error = book->error;
    backup->PutBack(&sheet->format);
    delete backup;
    book->CompactStyles();
    book->error = error;
    return false;
  }
  delete backup;
  book->CompactStyles();
  return true;
}

void RefitRowHeightsOfRows(CWorkBook* book, const TextMeasurer& measurer, uint32_t firstRow, uint32_t lastRow) {
  CWorkSheet* sheet = book ? book->activeWorksheet : nullptr;
  if (!sheet)
    return;
  const uint32_t last = LastRowToFit(sheet);
  if (firstRow <= last)
    CWorkSheet::AutoRowHeights(book, measurer, sheet, firstRow, lastRow < last ? lastRow : last);
}

bool ApplyFormatToSelection(CWorkBook* book, const FormatSelection& selection, int kind,
                            const StyleRecord& templateStyle, const FontRecord& templateFont,
                            const TextMeasurer* measurer) {
  CWorkSheet* sheet = book ? book->activeWorksheet : nullptr;
  if (!sheet)
    return false;
  FormatSelection s = selection;
  if (s.lastColumn > kMaxColumn)
    s.lastColumn = kMaxColumn;
  if (s.lastRow > kMaxRow)
    s.lastRow = kMaxRow;
  if (s.firstColumn > s.lastColumn || s.firstRow > s.lastRow) {
    book->error = kWorkbookInvalidCacheIndex;
    return false;
  }
  const UndoRange range = {s.firstColumn, s.firstRow, s.lastColumn, s.lastRow};
  if (!PassFits(book, sheet, s, kind, templateStyle, templateFont))
    return false;
  if (!book->undoHistory.RecordCellsAndStyles(book, range, false, true))
    return false;
  UndoRecord& step = book->undoHistory.PreparedStep();
  step.cursorColumn = s.currentColumn;
  step.cursorRow = s.currentRow;
  if (!ApplyFormatToRectangle(book, s, kind, templateStyle, templateFont, true)) {
    const uint8_t error = book->error;
    book->undoHistory.DiscardPreparedStep();
    book->error = error;
    return false;
  }
  book->undoHistory.CommitPreparedStep();
  if (measurer && RefitsRowHeights(kind))
    RefitRowHeightsOfRows(book, *measurer, s.firstRow, s.lastRow);
  return true;
}
