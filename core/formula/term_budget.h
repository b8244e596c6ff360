#ifndef TALVERO_CORE_FORMULA_TERM_BUDGET_H
#define TALVERO_CORE_FORMULA_TERM_BUDGET_H

// The budget of terms of a walk that stops at its first bad running total
// (SUMPRODUCT, SUMIF), while the cells it reads are gathered (see
// pending_gather.h).
//
// The plain rule: evaluated again, the walk reads every position in order
// and stops at the first product or running total the result check
// refuses. So once a cell the walk listed is calculated to a new value, a
// cell listed after it is read again only if no total before that cell's
// first reading is refused; without a budget, the cells listed after a
// position with a factor not yet calculated are taken only while no value
// changed, and the formula is evaluated again after a change.
//
// The budget proves the walk goes on, where it cannot follow the walk's
// total itself (see Settled): each position's term (its product,
// or nothing beside a factor that reads as no number) is noted as it is
// read, by the values that stand for the pass or by the listed cells of
// its factors, wherever and however often they stand in the list; as the
// pass settles each listed cell, the terms that cell completes are formed
// from the values now calculated, as the walk forms them. A cell after a
// changed one is taken when the terms that reach it keep every total a
// number (KeepsTotalsSound), whatever their sizes. A term the budget
// cannot note leaves the cells listed after it to be taken only while no
// value changed (PendingGather::Untame).

#include <cstdint>

struct CellRecord;
class PendingGather;

namespace term_budget {

// A budget's bits, kept beside each listed cell of a walk that keeps one:
// kBudgeted, the walk keeps one; kSmallTerm, a term other than 0 below
// kWideTerm in size; kPositiveTerm, kNegativeTerm: terms (or the total
// before the first listed cell) of either sign; kBrokenTerms, a term the
// budget cannot judge. kStartNoted: the total at the start counted.
constexpr uint8_t kBudgeted = 1;
constexpr uint8_t kSmallTerm = 2;
constexpr uint8_t kPositiveTerm = 4;
constexpr uint8_t kNegativeTerm = 8;
constexpr uint8_t kBrokenTerms = 16;
constexpr uint8_t kStartNoted = 32;
// 2^-969: every number at least this size is a multiple of twice the
// smallest normal number.
constexpr double kWideTerm = 0x1p-969;
// The most the terms' sizes may add up to: well below the largest number,
// whatever the rounding of as many sums as a walk can make.
constexpr double kTermsBudget = 0x1p1020;

// Whether every total of a walk whose terms have the bits given and sizes
// adding up to sizes stays a number the result check takes, each term
// being one, whatever their order and signs: while no term is small, every
// total past the first term of size is 0 or a normal number; with small
// terms, all of one sign (and the total at the start too) never fall below
// the largest of them; and the sizes keep every total finite.
bool KeepsTotalsSound(uint8_t bits, double sizes);
// The bits a term of the size given adds to a budget; kBrokenTerms for one
// the result check refuses.
uint8_t BitsOf(double term);

// One position of a walk over several ranges, read while gathering is
// open: each factor's cell, the list place of its entry where it is not
// yet calculated (PendingGather::LastNoted after reading it), its value
// (0 when it reads as no number) and whether it reads as one; the product
// the walk formed.
struct Position {
  const CellRecord* const* cells;
  const uint32_t* entries;
  const double* factors;
  const bool* readable;
  uint16_t count;
  double product;
};

// Notes what the position adds to the walk's budget: a product of values
// that all stand for the pass, itself; one with factors not yet calculated,
// a term formed once the last of them listed is calculated; nothing,
// whatever the values, beside a factor that stands and reads as no number.
// walkFirst is the list place of the walk's first entry, listed that of
// the first entry this position could list. True when the term stands at
// an entry this position listed: a walk may then read on past a product or
// total the result check refuses (see PendingGather::EndListIfLastKept).
bool NotePosition(PendingGather& gather, uint32_t walkFirst, uint32_t listed, const Position& position);

// What the pass has settled of a walk's budget: the bits and sizes of the
// terms the cells settled so far complete, as their values now stand, and
// the first term noted apart not yet formed. Where the walk's total before
// its first listed cell is known and no term stood for the pass since, the
// walk's total itself, formed as the walk forms it: before the cells
// listed before exactUntil (0 once it is not known, or the walk would
// have stopped), total says exactly whether the walk reaches them, the
// plain rule itself, whatever the budget's bound.
// Kept by the gathering for each suspended formula whose list it settles
// (PendingGather::SettledFor), not beside the formula on the pass's chain,
// whose cells are copied often.
struct Settled {
  uint32_t base;  // the formula's first list place
  uint8_t bits;
  double sizes;
  uint32_t nextNote;
  double total;
  uint32_t exactUntil;
};
// Nothing settled yet, for a suspended formula whose list places start at
// base.
void StartSettled(const PendingGather& gather, uint32_t base, Settled& settled);
// The cell at list place at, of a walk that keeps a budget, calculated by
// now, settled: the terms it completes added (a new walk starts the sums
// again). A cell of a walk that keeps none settles nothing.
void SettleEntry(const PendingGather& gather, uint32_t at, uint32_t base, Settled& settled);
// Whether, after a value in the walk changed, the terms that reach the
// cell at list place at keep every total a number: the walk, evaluated
// again, reads on to it. True for a cell of a walk that keeps no budget
// (the caller may look at that in line first).
bool ReachesEntry(const PendingGather& gather, uint32_t at, const Settled& settled);

}  // namespace term_budget

#endif
