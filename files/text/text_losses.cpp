#include "files/text/text_losses.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/edit/cell_display_text.h"
#include "core/edit/cell_input.h"
#include "core/workbook/workbook.h"
#include "files/text/text_field_cell.h"
#include "files/text/text_fields.h"
#include "files/text/text_writer.h"

namespace {

// Written bytes gathered before they are split; a field still open at the
// end of them waits for more, and the gathering doubles, so that splitting
// stays linear however long a field runs.
constexpr size_t kSplitChunk = 64 * 1024;

enum HeldKind { kHeldNothing, kHeldNumber, kHeldText, kHeldError };

struct HeldValue {
  HeldKind kind = kHeldNothing;
  double number = 0;
  const char* text = "";
  size_t length = 0;
};

HeldValue ValueOf(const CellRecord& cell) {
  HeldValue value;
  if (cell.ErrorCode() != 0) {
    value.kind = kHeldError;
  } else if (cell.IsText()) {
    value = HeldValue{kHeldText, 0, cell.Text(), cell.TextLength()};
  } else if (cell.IsNumber()) {
    value = HeldValue{kHeldNumber, cell.Number(), "", 0};
  } else if (cell.HasCachedText()) {
    value = HeldValue{kHeldText, 0, cell.CachedText(), cell.CachedTextLength()};
  } else if (cell.ResultFlags() & kResultCachedNumber) {
    value = HeldValue{kHeldNumber, cell.CachedNumber(), "", 0};
  }
  return value;
}

bool SameText(const HeldValue& held, const TextFieldReading& back) {
  return held.kind == kHeldText && held.length == back.length && std::memcmp(held.text, back.text, held.length) == 0;
}

// A cell's place in store order.
uint64_t PlaceOf(uint32_t row, uint32_t column) { return uint64_t(row) << 32 | column; }

// Writes the worksheet with the file's own writer into memory and splits
// what it wrote with the file's own reader, a stretch at a time: each cell
// is compared with the cell the reader makes at its place. The reader's
// places only grow (a field may follow another in the same place, and
// replaces its cell), so the worksheet's cells are walked beside them.
class TextLossFinder {
 public:
  TextLossFinder(const CWorkBook& book, const CWorkSheet& sheet, const TextFileOptions& options)
      : book_(book), sheet_(sheet), options_(options), writer_(book, sheet, options, Gather, this),
        original_(CursorAtFirstRecord(sheet.cells)) {
    NextOriginal();
  }

  TextLosses Find() {
    field_.reset(new TextField);
    ForEachRecord(sheet_.cells, [&](const CellRecord& cell) {
      writer_.WriteCell(cell);
      if (written_.size() >= splitAt_)
        Split(false);
      return true;
    });
    Split(true);
    Advance(UINT64_MAX);
    return losses_;
  }

 private:
  static void Gather(void* sink, const char* bytes, size_t count) {
    static_cast<TextLossFinder*>(sink)->written_.append(bytes, count);
  }

  // Reads the fields written so far; at the end of the file every one of
  // them, else all but one that may go on in what is written next.
  void Split(bool final) {
    const char* text = written_.c_str();
    TextFieldSplitter splitter(text, options_, row_, column_);
    size_t settled = 0;
    for (;;) {
      const char* start = splitter.Position();
      const uint32_t row = splitter.Row();
      const uint32_t column = splitter.Column();
      if (!splitter.Next(field_.get()))
        break;
      if (!final && *splitter.Position() == '\0') {
        settled = size_t(start - text);
        row_ = row;
        column_ = column;
        break;
      }
      Take(field_.get());
      settled = size_t(splitter.Position() - text);
      row_ = splitter.Row();
      column_ = splitter.Column();
    }
    written_.erase(0, settled);
    splitAt_ = written_.size() * 2 > kSplitChunk ? written_.size() * 2 : kSplitChunk;
  }

  void Take(TextField* field) {
    const uint64_t place = PlaceOf(field->row, field->column);
    Advance(place);
    if (field->length == 0 || field->row >= kRowCount || field->column >= kColumnCount)
      return;
    TextFieldReading& reading = readings_[1 - pending_];
    if (!ReadTextField(options_, field, &reading))
      return;
    pending_ = 1 - pending_;
    pendingPlace_ = place;
    hasPending_ = true;
  }

  // Every place before place is read back whole: its cell, if any, is the
  // last the reader made there.
  void Advance(uint64_t place) {
    if (hasPending_ && pendingPlace_ < place) {
      SettleBefore(pendingPlace_);
      if (next_ != nullptr && PlaceOf(next_->Row(), next_->Column()) == pendingPlace_) {
        Judge(*next_, &readings_[pending_]);
        NextOriginal();
      }
      hasPending_ = false;
    }
    SettleBefore(place);
  }

  // The worksheet's cells before place, which read back as none.
  void SettleBefore(uint64_t place) {
    while (next_ != nullptr && PlaceOf(next_->Row(), next_->Column()) < place) {
      Judge(*next_, nullptr);
      NextOriginal();
    }
  }

  void NextOriginal() {
    next_ = NextRecordWhere(original_, [](const CellRecord&) { return true; });
  }

  void Judge(const CellRecord& cell, const TextFieldReading* back) {
    if (!ReadsBackAs(cell, back))
      Lost(cell);
  }

  // Whether a field read back (null for none) holds the value the cell
  // held. A value that shows nothing comes back as no cell.
  bool ReadsBackAs(const CellRecord& cell, const TextFieldReading* back) {
    const HeldValue held = ValueOf(cell);
    if (back == nullptr)
      return held.kind == kHeldNothing || (held.kind == kHeldText && held.length == 0);
    switch (back->value) {
      case kTextFieldNumber:
        return held.kind == kHeldNumber && back->number == held.number;
      case kTextFieldText:
        return SameText(held, *back);
      default:
        return SameText(held, *back) && EnteredAsItsText(*back, cell.Row(), cell.Column());
    }
  }

  // A field starting with "=" is read as typed input: a formula the reader
  // cannot take (it names a worksheet the file's one worksheet does not
  // know, say) stays the text it was.
  bool EnteredAsItsText(const TextFieldReading& reading, uint32_t row, uint16_t column) {
    if (!translator_) {
      translator_ = std::make_unique<CWorkBook>();
      // Without room for it nothing can be judged, and a cell taken as lost
      // for that would be named wrongly: the judgement as a whole fails.
      if (!translator_->NewDocument())
        throw std::bad_alloc();
    }
    alignas(8) uint8_t record[kCellInputCapacity];
    if (BuildTextFieldCell(translator_.get(), reading, row, column, record) == 0)
      return false;
    const CellRecord& cell = *AsCellRecord(record);
    return cell.IsText() && cell.ErrorCode() == 0 && cell.TextLength() == reading.length &&
           std::memcmp(cell.Text(), reading.text, reading.length) == 0;
  }

  void Lost(const CellRecord& cell) {
    const HeldValue held = ValueOf(cell);
    char shown[kCellTextCapacity];
    CellCursor cursor;
    const StyleRecord& style = book_.styles.StyleAt(sheet_.format.CellStyle(cell.Row(), cell.Column(), &cursor));
    FormatCellDisplayText(cell, style.numFormat, shown, sizeof shown);
    // The writer cuts a fixed-width field's text to its width.
    const size_t width = options_.fixedWidth ? options_.widths[cell.Column()] : 0;
    if (width != 0 && std::strlen(shown) > width) {
      shown[width] = '\0';
      if (losses_.cut++ == 0) {
        losses_.cutRow = cell.Row();
        losses_.cutColumn = cell.Column();
      }
    }
    if (held.kind != kHeldNumber) {
      if (losses_.values++ == 0) {
        losses_.valueRow = cell.Row();
        losses_.valueColumn = cell.Column();
      }
      return;
    }
    if (losses_.numbers++ != 0)
      return;
    losses_.numberRow = cell.Row();
    losses_.numberColumn = cell.Column();
    losses_.numberWritten = shown;
    char text[kCellTextCapacity];
    NumFormatParams plain{};
    alignas(8) uint8_t record[64];
    const uint32_t size = BuildNumberCell(record, sizeof record, cell.Row(), cell.Column(), held.number, 0);
    if (size != 0 && FormatCellValueText(*AsCellRecord(record), plain, text, sizeof text))
      losses_.numberHeld = text;
  }

  const CWorkBook& book_;
  const CWorkSheet& sheet_;
  const TextFileOptions& options_;
  TextFileWriter writer_;
  // A workbook of one new worksheet, as a file read back is, made for the
  // first field read as typed input.
  std::unique_ptr<CWorkBook> translator_;
  std::unique_ptr<TextField> field_;
  // What the writer wrote that is not yet read, and where the reader
  // stands at its start.
  std::string written_;
  size_t splitAt_ = kSplitChunk;
  uint32_t row_ = 0;
  uint32_t column_ = 0;
  // What the reader read last, at a place a later field may still read
  // another, and room for the next field.
  TextFieldReading readings_[2];
  int pending_ = 0;
  uint64_t pendingPlace_ = 0;
  bool hasPending_ = false;
  // The next of the worksheet's cells not yet judged.
  CellCursor original_;
  const CellRecord* next_ = nullptr;
  TextLosses losses_;
};

}  // namespace

TextLosses FindTextLosses(const CWorkBook& book, const CWorkSheet& sheet, const TextFileOptions& options) {
  return TextLossFinder(book, sheet, options).Find();
}
