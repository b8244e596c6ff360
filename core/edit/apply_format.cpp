// Setting one attribute on a rectangle of cells while every other attribute
// of every cell stays: each distinct piece of the old formatting gets the
// attribute applied to a copy of its style.

#include <new>

#include "core/edit/rect_restyle.h"
#include "core/workbook/workbook.h"

bool CWorkBook::ApplyFormatToRange(StyleTable* table, uint16_t firstColumn, uint16_t lastColumn, uint32_t firstRow,
                                   uint32_t lastRow, SheetFormat* format, int attributeKind,
                                   const StyleRecord& templateStyle, const FontRecord& templateFont) {
  if (!table || !format || firstColumn > lastColumn || lastColumn > kMaxColumn || firstRow > lastRow ||
      lastRow > kMaxRow) {
    error = kWorkbookInvalidCacheIndex;
    return false;
  }
  StyleRestyler* restyler = new (std::nothrow) StyleRestyler(table, attributeKind, templateStyle, templateFont);
  if (!restyler) {
    error = kWorkbookOutOfMemory;
    return false;
  }
  RectRestyle rect = {firstColumn, lastColumn, firstRow, lastRow, {}, false, {}, {}};
  for (auto& places : rect.restylers)
    for (StyleRestyler*& at : places) at = restyler;
  const bool done = RestyleRectangle(format, rect, &error);
  delete restyler;
  return done;
}
