#include "core/formula/term_budget.h"

#include <cmath>

#include "core/base/result_check.h"
#include "core/formula/pending_gather.h"

namespace term_budget {

bool KeepsTotalsSound(uint8_t bits, double sizes) {
  if (bits & kBrokenTerms) return false;
  if ((bits & kSmallTerm) && (bits & kPositiveTerm) && (bits & kNegativeTerm)) return false;
  return sizes <= kTermsBudget;
}

uint8_t BitsOf(double term) {
  if (term == 0) return 0;
  if (IsBadNumber(term)) return kBrokenTerms;
  return static_cast<uint8_t>((term > 0 ? kPositiveTerm : kNegativeTerm) |
                              ((term < kWideTerm && term > -kWideTerm) ? kSmallTerm : 0));
}

namespace {

// Factors past this count are not noted (a formula holds far fewer).
constexpr uint16_t kMostFactors = 63;

bool IsUncalculatedFormula(const CellRecord* cell) {
  return cell->IsFormula() && !(cell->ResultFlags() & kResultCalculated);
}

// The cell of a listed entry, calculated by now: its number as the walk
// reads it in *value; false for a text or a cell not calculated (a term
// the budget cannot judge), *readable false for an error (no number: the
// walk skips the position).
bool SettledFactor(const PendingGather& gather, uint32_t at, double* value, bool* readable) {
  const CellRecord* cell = gather.RecordOf(gather.Entries()[at]);
  if (!cell || !cell->IsFormula() || !(cell->ResultFlags() & kResultCalculated) || cell->HasCachedText()) return false;
  *readable = cell->ErrorCode() == 0;
  *value = *readable ? cell->CachedNumber() : 0.0;
  return true;
}

void AddTermOf(double product, Settled& settled) {
  settled.bits |= BitsOf(product);
  settled.sizes += std::fabs(product);
  // The walk's own check, on its own total.
  settled.total += product;
  if (IsBadNumber(product) || IsBadNumber(settled.total)) settled.exactUntil = 0;
}

// A term the budget cannot judge: neither can the walk's total be formed.
void BreakTerms(Settled& settled) {
  settled.bits |= kBrokenTerms;
  settled.exactUntil = 0;
}

// The two-factor forms of a position whose factors not yet calculated are
// the entries it listed, in order: a cell read twice at once (kTermSquare),
// two cells (kTermPairFirst, then kTermPairSecond), one cell beside a value
// that stands (kTermBeside, or kTermZero beside 0).
bool NotePair(PendingGather& gather, uint32_t listed, const Position& position) {
  const CellRecord* x = position.cells[0];
  const CellRecord* y = position.cells[1];
  const bool pendingX = IsUncalculatedFormula(x);
  const bool pendingY = IsUncalculatedFormula(y);
  if (x == y) return gather.SetTermAt(listed, x, PendingGather::kTermSquare);
  if (pendingX && pendingY)
    // The first of a pair is marked only with its second: a run of entries
    // of role kTermPairFirst always ends at the entry that completes it.
    return gather.ListedAt(listed + 1, y) && gather.SetTermAt(listed, x, PendingGather::kTermPairFirst) &&
           gather.SetTermAt(listed + 1, y, PendingGather::kTermPairSecond);
  const double partner = pendingX ? position.factors[1] : position.factors[0];
  return gather.SetTermAt(listed, pendingX ? x : y, partner == 0 ? PendingGather::kTermZero : PendingGather::kTermBeside,
                          partner);
}

// A position whose factors not yet calculated are the entries it listed,
// in order (a cell read again at once repeating the one before it): the
// last of them is the term's (kTermProduct), the others kTermPairFirst,
// and the values that stand are kept with it.
bool NoteRun(PendingGather& gather, uint32_t listed, const Position& position) {
  const CellRecord* pending[kMostFactors];
  uint32_t pendingCount = 0;
  double standing[kMostFactors];
  uint32_t standingCount = 0;
  uint64_t pendingBits = 0;
  uint64_t repeated = 0;
  for (uint16_t i = 0; i < position.count; ++i) {
    if (!IsUncalculatedFormula(position.cells[i])) {
      standing[standingCount++] = position.factors[i];
    } else if (pendingCount > 0 && position.entries[i] == listed + pendingCount - 1) {
      pendingBits |= uint64_t{1} << i;
      repeated |= uint64_t{1} << i;
    } else {
      pending[pendingCount++] = position.cells[i];
      pendingBits |= uint64_t{1} << i;
    }
  }
  const uint32_t last = listed + pendingCount - 1;
  // The bit past the last factor ends them, where some stand or repeat. The
  // others are marked once the last is: a run of entries of role
  // kTermPairFirst always ends at the entry that completes it.
  pendingBits = standingCount > 0 || repeated != 0 ? pendingBits | (uint64_t{1} << position.count) : 0;
  if (!gather.SetProductTermAt(last, pending[pendingCount - 1], pendingBits, repeated,
                               standingCount > 0 ? standing : nullptr))
    return false;
  for (uint32_t j = 0; j + 1 < pendingCount; ++j) gather.SetTermAt(listed + j, pending[j], PendingGather::kTermPairFirst);
  return true;
}

// Any other position: its term noted apart, formed once the last entry
// listed so far is settled (every factor's is at or before it); the
// factors' entries listed here add nothing of their own.
bool NoteApart(PendingGather& gather, uint32_t listed, const Position& position, bool* ownTerm) {
  PendingGather::NotedFactor factors[kMostFactors];
  for (uint16_t i = 0; i < position.count; ++i)
    factors[i] = IsUncalculatedFormula(position.cells[i])
                     ? PendingGather::NotedFactor{position.entries[i], 0.0}
                     : PendingGather::NotedFactor{PendingGather::kStandingFactor, position.factors[i]};
  const uint32_t at = gather.End() - 1;
  if (!gather.NoteTermOfFactors(at, factors, position.count)) return false;
  for (uint16_t i = 0; i < position.count; ++i) {
    const uint32_t entry = position.entries[i];
    if (factors[i].entry != PendingGather::kStandingFactor && entry >= listed &&
        gather.Entries()[entry].Role() == PendingGather::kTermNone)
      gather.SetTermAt(entry, position.cells[i], PendingGather::kTermZero);
  }
  *ownTerm = at >= listed;
  return true;
}

// The product whose last factor not yet calculated is the settled cell's
// (calculated by now, at list place at), as the walk multiplies it: the
// factors of the entries of role kTermPairFirst just before it (such a run
// always ends at the entry that completes it) and of the cell, as their
// values now stand (a factor read again at once repeats the one before it),
// and those that stood for the pass, in their order. A factor that reads as
// no number leaves the product out of the total; a text is not judged.
void AddSettledProduct(const PendingGather& gather, uint32_t at, uint32_t base, Settled& settled) {
  const PendingGather::Entry* entries = gather.Entries();
  uint32_t first = at;
  while (first > base && !(entries[first].flags & PendingGather::kWalkStart) &&
         entries[first - 1].Role() == PendingGather::kTermPairFirst)
    --first;
  const uint32_t run = at - first + 1;
  uint64_t pending = 0;
  uint64_t repeated = 0;
  const double* standing = nullptr;
  if (run >= 63) {
    BreakTerms(settled);
    return;
  }
  // Without factors that stand, every factor is an entry of the run: a bit
  // for each and the one that ends them.
  if (!gather.ProductAt(at, &pending, &repeated, &standing)) pending = (uint64_t{1} << (run + 1)) - 1;
  double product = 1;
  double value = 0;
  uint32_t factorAt = first;
  for (; pending > 1; pending >>= 1, repeated >>= 1) {
    if (!(pending & 1)) {
      product *= *standing++;
      continue;
    }
    if (!(repeated & 1)) {
      bool readable = false;
      if (factorAt > at || !SettledFactor(gather, factorAt, &value, &readable)) {
        BreakTerms(settled);
        return;
      }
      ++factorAt;
      if (!readable) return;
    }
    product *= value;
  }
  // Every factor not yet calculated is one of the entries.
  if (factorAt != at + 1) {
    BreakTerms(settled);
    return;
  }
  AddTermOf(product, settled);
}

// The term the settled cell (at list place at) adds by its role, as its
// value now stands: a value that reads as no number adds none (the handler
// skips it), a text is not judged.
void AddSettledTerm(const PendingGather& gather, uint32_t at, uint32_t base, Settled& settled) {
  const PendingGather::Entry& entry = gather.Entries()[at];
  const uint8_t role = entry.Role();
  if (role == PendingGather::kTermNone || role == PendingGather::kTermZero || role == PendingGather::kTermPairFirst)
    return;
  if (role == PendingGather::kTermProduct) {
    AddSettledProduct(gather, at, base, settled);
    return;
  }
  double x = 0;
  bool readable = false;
  if (!SettledFactor(gather, at, &x, &readable)) {
    BreakTerms(settled);
    return;
  }
  double term = x;
  if (role == PendingGather::kTermPairSecond) {
    // The first of the pair, settled just before.
    double first = 0;
    bool firstReadable = false;
    const bool start = (entry.flags & PendingGather::kWalkStart) || at == base;
    if (start || !SettledFactor(gather, at - 1, &first, &firstReadable)) {
      BreakTerms(settled);
      return;
    }
    term = firstReadable ? first * x : 0.0;
  } else if (role == PendingGather::kTermBeside) {
    term = x * gather.PartnerAt(at);
  } else if (role == PendingGather::kTermSquare) {
    term = x * x;
  }
  AddTermOf(term, settled);
}

// A term noted apart, as the walk multiplies it with the values now
// calculated; nothing when a factor reads as no number.
void AddNotedTerm(const PendingGather& gather, const PendingGather::TermNote& note, Settled& settled) {
  const PendingGather::NotedFactor* factors = gather.NotedFactors() + note.factorsAt;
  double product = 1;
  bool skipped = false;
  for (uint32_t i = 0; i < note.count; ++i) {
    double value = factors[i].value;
    bool readable = true;
    if (factors[i].entry != PendingGather::kStandingFactor &&
        !SettledFactor(gather, factors[i].entry, &value, &readable)) {
      BreakTerms(settled);
      return;
    }
    skipped = skipped || !readable;
    product *= value;
  }
  if (!skipped) AddTermOf(product, settled);
}

}  // namespace

bool NotePosition(PendingGather& gather, uint32_t walkFirst, uint32_t listed, const Position& position) {
  if (position.count > kMostFactors) {
    gather.Untame();
    return false;
  }
  bool skipped = false;
  uint32_t pendingCount = 0;
  // Whether the factors not yet calculated are the entries this position
  // listed, in order, a cell read again at once repeating the one before.
  bool inOrder = true;
  uint32_t expected = listed;
  uint32_t previous = PendingGather::kStandingFactor;  // the last such factor's entry
  for (uint16_t i = 0; i < position.count; ++i) {
    const CellRecord* cell = position.cells[i];
    if (!IsUncalculatedFormula(cell)) {
      skipped = skipped || !position.readable[i];
      continue;
    }
    // A factor listed before the walk, by a formula below on the chain, or
    // not at all cannot be formed by the pass.
    const uint32_t at = position.entries[i];
    if (at < walkFirst || !gather.ListedAt(at, cell)) {
      gather.Untame();
      return false;
    }
    if (at == expected)
      ++expected;
    else if (!(at == previous && at + 1 == expected && expected > listed))
      inOrder = false;
    previous = at;
    ++pendingCount;
  }
  if (pendingCount == 0) {
    if (!skipped) gather.AddTerm(position.product);
    return false;
  }
  if (skipped) {
    // Nothing, whatever the values: the entries listed here add nothing.
    for (uint16_t i = 0; i < position.count; ++i)
      if (IsUncalculatedFormula(position.cells[i]) && position.entries[i] >= listed)
        gather.SetTermAt(position.entries[i], position.cells[i], PendingGather::kTermZero);
    return true;
  }
  bool ownTerm = true;
  bool noted;
  if (!inOrder || expected != gather.End())
    noted = NoteApart(gather, listed, position, &ownTerm);
  else if (position.count == 2)
    noted = NotePair(gather, listed, position);
  else
    noted = NoteRun(gather, listed, position);
  if (!noted) gather.Untame();
  return noted && ownTerm;
}

void StartSettled(const PendingGather& gather, uint32_t base, Settled& settled) {
  settled.base = base;
  settled.bits = 0;
  settled.sizes = 0;
  settled.nextNote = gather.TermNoteFrom(base);
  settled.total = 0;
  settled.exactUntil = 0;
}

void SettleEntry(const PendingGather& gather, uint32_t at, uint32_t base, Settled& settled) {
  const PendingGather::Entry& entry = gather.Entries()[at];
  if (!(entry.TermBits() & kBudgeted)) return;
  if ((entry.flags & PendingGather::kWalkStart) || at == base) {
    settled.bits = 0;
    settled.sizes = 0.0;
    if (!gather.WalkStartAt(at, &settled.total, &settled.exactUntil)) settled.exactUntil = 0;
  }
  AddSettledTerm(gather, at, base, settled);
  for (; settled.nextNote < gather.TermNoteCount() && gather.TermNoteAt(settled.nextNote).at <= at; ++settled.nextNote)
    if (gather.TermNoteAt(settled.nextNote).at == at) AddNotedTerm(gather, gather.TermNoteAt(settled.nextNote), settled);
}

bool ReachesEntry(const PendingGather& gather, uint32_t at, const Settled& settled) {
  const uint8_t bits = gather.Entries()[at].TermBits();
  if (!(bits & kBudgeted) || at < settled.exactUntil) return true;
  return KeepsTotalsSound(static_cast<uint8_t>(bits | settled.bits), gather.FixedBeforeAt(at) + settled.sizes);
}

}  // namespace term_budget
