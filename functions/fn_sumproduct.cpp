#include <cmath>
#include "core/base/error_code.h"
#include "core/base/result_check.h"
#include "core/formula/term_budget.h"
#include "functions/aggregate_cells.h"
#include "functions/arg_range_slots.h"
#include "functions/fn_sums.h"
#include "functions/row_cell_args.h"

namespace {

bool IsUncalculatedFormula(const CellRecord* cell) {
  return cell->IsFormula() && !(cell->ResultFlags() & kResultCalculated);
}

// The walk's budget of its terms while the cells it reads are gathered
// (see core/formula/term_budget.h), or, switched off, the plain rule: the
// cells listed after a position with a factor not yet calculated are
// taken only while no value changed.
class SumProductTerms {
 public:
  explicit SumProductTerms(EvalState& state) : gather_(state.pendingGather), budget_(state.termBudgets != 0) {
    if (budget_) gather_.StartBudget(true);
    walkFirst_ = gather_.End();
    gathering_ = gather_.Open();
  }
  // Before a position's cells are read.
  uint32_t Listed() const { return gather_.End(); }
  // The list place of a factor's entry, just after it was read.
  uint32_t EntryOfLastRead() const { return gather_.LastNoted(); }
  // A position read, the total before it given: true when its term stands
  // at an entry it listed (see term_budget::NotePosition).
  bool Note(uint32_t listed, const term_budget::Position& position, double total) {
    if (!gather_.Open()) return false;
    if (!gathering_) {
      gathering_ = true;
      if (budget_) gather_.AddStartOfTerms(total);
    }
    if (!budget_) {
      for (uint16_t i = 0; i < position.count; ++i)
        if (IsUncalculatedFormula(position.cells[i])) gather_.Untame();
      return false;
    }
    // The walk's total before its first listed cell, as it formed it.
    if (!totalNoted_ && gather_.End() > walkFirst_) {
      totalNoted_ = true;
      gather_.StartWalkTotal(walkFirst_, total);
    }
    return term_budget::NotePosition(gather_, walkFirst_, listed, position);
  }
  // Whether the product of two numbers typed in is a term that stands for
  // the pass, to note (AddTerm): gathering is open and a budget kept. Asked
  // again only after cells that may be pending were read.
  bool NotesStanding() const { return budget_ && gathering_; }
  PendingGather& Gather() { return gather_; }

 private:
  PendingGather& gather_;
  bool budget_;
  bool gathering_;
  bool totalNoted_ = false;
  uint32_t walkFirst_;
};

// Whether the walk, at a product or a total the result check refuses, reads
// on past it as though it did not stop there: while gathering is open, the
// values it read may be ones that cells not yet calculated are to replace,
// as a file written elsewhere leaves them, and stopping there would list
// one position per evaluation. The list ends at its last entry if that
// cell keeps the value it held (every value read then stands, and the walk
// stops there); otherwise the terms the pass settles judge where it stops.
// The evaluation is one to make again.
bool ReadOnPastBadTotal(PendingGather& gather) {
  if (!gather.Open()) return false;
  gather.EndListIfLastKept();
  return true;
}

// A pair of SumRowPairs that is not two plain numbers, read through the
// readers, its term noted while gathering is open: false when either
// reads as no number (the position is skipped). Out of the common pair's
// loop, which keeps its values in registers.
bool ReadPair(EvalState& state, uint16_t first, const ArgRange& x, const ArgRange& y, const CellRecord* cellX,
              const CellRecord* cellY, SumProductTerms& terms, double total, double* a, double* b, bool* ownTerm) {
  const uint32_t listed = terms.Listed();
  const CellRecord* cells[2] = {cellX, cellY};
  double factors[2];
  bool readable[2];
  uint32_t entries[2];
  for (uint16_t i = 0; i < 2; ++i) {
    readable[i] =
        ReadCellNumberInPlace(state, static_cast<uint16_t>(first + i), i == 0 ? x : y, cells[i], &factors[i]) ==
        kErrorNone;
    if (!readable[i]) factors[i] = 0.0;
    entries[i] = terms.EntryOfLastRead();
  }
  // Where nothing is gathered, the pair's term is not even built.
  if (terms.Gather().Open())
    *ownTerm =
        terms.Note(listed, term_budget::Position{cells, entries, factors, readable, 2, factors[0] * factors[1]}, total);
  *a = factors[0];
  *b = factors[1];
  return readable[0] && readable[1];
}

// SUMPRODUCT of two worksheet ranges read along their rows (see RowPairs);
// false, with nothing read, for a pair RowPairs does not take.
bool SumRowPairs(EvalState& state, uint16_t first, ArgRange& x, ArgRange& y, double* total, uint32_t* error) {
  RowPairs pairs;
  if (!pairs.Start(x, y)) return false;
  const CellRecord* cellX;
  const CellRecord* cellY;
  SumProductTerms terms(state);
  bool notesStanding = terms.NotesStanding();
  while (pairs.Next(&cellX, &cellY)) {
    // Only positions where both have a cell can give a non-zero product.
    if (!cellX || !cellY) continue;
    // Two number cells, the common pair, read in place; any other through
    // the readers.
    const bool numbers = cellX->Type() == kCellNumber && cellY->Type() == kCellNumber;
    bool ownTerm = false;
    double a = numbers ? cellX->Number() : 0.0;
    double b = numbers ? cellY->Number() : 0.0;
    if (!numbers || IsBadNumber(a) || IsBadNumber(b)) {
      const bool readable = ReadPair(state, first, x, y, cellX, cellY, terms, *total, &a, &b, &ownTerm);
      notesStanding = terms.NotesStanding();
      if (!readable) continue;
    } else if (notesStanding) {
      terms.Gather().AddTerm(a * b);
    }
    const double product = a * b;
    if (IsBadNumber(product) || IsBadNumber(*total + product)) {
      if (ownTerm && ReadOnPastBadTotal(terms.Gather())) continue;
      *total += product;
      *error = kErrorNum;
      return true;
    }
    *total += product;
  }
  return true;
}

}  // namespace

// The sum of the element-wise products: every argument is a range or an
// array of one common shape, and each position's product joins the sum.
// Only positions where every argument has a cell can give a non-zero
// product, so the arguments' existing cells are walked together by their
// offsets. Cells that cannot be read as numbers count as 0, as the family
// skips them.
void FnSumProduct(EvalState& state) {
  if (!RequireArgs(state, 1))
    return;
  const uint16_t first = FirstArg(state);
  const uint16_t count = static_cast<uint16_t>(state.operandTop - first);
  // Every aligned position is read; the walk stops at a bad product or
  // total, which the budget of its terms keeps away (see SumProductTerms).
  PendingGather::WalkScope walk(state.pendingGather, PendingGather::kTameValue, true, static_cast<uint8_t>(count));
  ArgRangeSlots ranges;
  ranges.Start(count);
  const CellRecord* next[EvalState::kStackSlots];
  double factors[EvalState::kStackSlots];
  uint32_t error = kErrorNone;
  // Two worksheet ranges are taken with their walks left unpositioned: the
  // common pair is read along the rows.
  const bool sheetPair = count == 2 && state.sumProductRowPairs && state.operands[first].kind == kEvalRange &&
                         state.operands[first + 1].kind == kEvalRange && state.operands[first].error == kErrorNone &&
                         state.operands[first].sheet && TakeSheetRange(state, static_cast<uint16_t>(first + 1), &ranges[1]);
  if (sheetPair) {
    TakeSheetRange(state, first, &ranges[0]);
  } else {
    for (uint16_t slot = static_cast<uint16_t>(state.operandTop - 1); slot >= first; --slot)
      error = LargerErrorOf(error, GetRequiredArgRange(state, slot, &ranges[slot - first]));
  }
  const uint32_t columns = ranges[0].lastColumn - ranges[0].firstColumn;
  const uint32_t rows = ranges[0].lastRow - ranges[0].firstRow;
  for (uint16_t i = 1; i < count && error == kErrorNone; ++i)
    if (ranges[i].lastColumn - ranges[i].firstColumn != columns || ranges[i].lastRow - ranges[i].firstRow != rows)
      error = kErrorValue;

  double total = 0;
  bool summed = false;
  if (sheetPair && error == kErrorNone) summed = SumRowPairs(state, first, ranges[0], ranges[1], &total, &error);
  if (sheetPair && !summed) {
    RestartArgRange(ranges[0]);
    RestartArgRange(ranges[1]);
  }
  if (error == kErrorNone && !summed) {
    // While the cells read are gathered, each position's term is noted as
    // it is read.
    SumProductTerms terms(state);
    const CellRecord* read[EvalState::kStackSlots];
    bool readable[EvalState::kStackSlots];
    uint32_t entries[EvalState::kStackSlots];
    for (uint16_t i = 0; i < count; ++i) next[i] = NextArgCell(ranges[i]);
    for (;;) {
      // The furthest next key: no position before it has a cell in every argument.
      uint64_t key = 0;
      bool ended = false;
      for (uint16_t i = 0; i < count; ++i) {
        if (!next[i]) {
          ended = true;
          break;
        }
        const uint64_t k = CellKey(ranges[i], next[i]);
        if (k > key)
          key = k;
      }
      if (ended)
        break;
      bool aligned = true;
      for (uint16_t i = 0; i < count; ++i) {
        while (next[i] && CellKey(ranges[i], next[i]) < key) next[i] = NextArgCell(ranges[i]);
        if (!next[i] || CellKey(ranges[i], next[i]) != key)
          aligned = false;
      }
      if (!aligned)
        continue;
      const uint32_t listed = terms.Listed();
      double product = 1;
      bool readableAll = true;
      for (uint16_t i = 0; i < count; ++i) {
        double x = 0;
        read[i] = next[i];
        readable[i] =
            ReadCellNumberInPlace(state, static_cast<uint16_t>(first + i), ranges[i], next[i], &x) == kErrorNone;
        entries[i] = terms.EntryOfLastRead();
        if (!readable[i]) {
          readableAll = false;
          x = 0;
        }
        factors[i] = x;
        product *= x;
        next[i] = NextArgCell(ranges[i]);
      }
      // Every factor of a position whose product the gathering may see
      // change, those read before a first uncalculated cell of it included.
      const bool ownTerm =
          terms.Note(listed, term_budget::Position{read, entries, factors, readable, count, product}, total);
      if (!readableAll)
        continue;
      if (IsBadNumber(product) || IsBadNumber(total + product)) {
        if (ownTerm && ReadOnPastBadTotal(terms.Gather())) continue;
        total += product;
        error = kErrorNum;
        break;
      }
      total += product;
    }
  }
  for (uint16_t i = count; i-- > 0;) ReleaseArgRange(state, ranges[i]);
  SetNumberResult(state, total, error);
}
