/*
 * Keeps the rarer steps of gathering the uncalculated cells one evaluation reads. SetActive turns
 * gathering on or off around a recalculation and decides, list by list, whether each list's room
 * is kept. NoteFirst opens a listing and cuts every list back to what the cells below the base
 * still use. The side lists (partners, products, noted terms, walk starts, settled budgets, search
 * keys) are appended in list order and read back by list place through ItemAt's hinted binary
 * search. Room only grows, by doubling through realloc.
 */
#include "core/formula/pending_gather.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// The gathering's rarer steps: once per recalculation or per evaluation
// that notes a cell, the pass's looks at what an evaluation listed, and the
// lists' room. What runs at every walk and every listed cell stays inline in
// the header.

namespace {

// Clears the pointer and the capacity together, so the next Grow reallocates from null as if the
// list were new.
template <typename Item>
void FreeList(Item** room, uint32_t* capacity) {
  std::free(*room);
  *room = nullptr;
  *capacity = 0;
}

// A list's room outlives the recalculation only while it used at least a
// quarter of it (peak, the most it held at once).
template <typename Item>
void KeepRoomIfUsed(Item** room, uint32_t* capacity, uint32_t peak) {
  // The product is taken in 64 bits because peak * 4 wraps in 32 bits once peak passes 2^30.
  // Example: with capacity 1024, a peak of 255 gives 1020 < 1024 and frees the room, while a peak
  // of 256 keeps it.
  if (uint64_t{peak} * 4 < *capacity) FreeList(room, capacity);
}

}  // namespace

// Finds the lower bound: the first item whose at is not below the one asked for. It tries the hint
// first and settles at the guess or the place after it without searching. Example: for ats {3,7,9}
// and hint 1, at 9 checks 3<9 and 7<9, then finds 9>=9 and returns 2 at once.
template <typename Item>
uint32_t PendingGather::ItemAt(const Item* items, uint32_t count, uint32_t at, uint32_t* hint) {
  uint32_t low = 0;
  uint32_t high = count;
  const uint32_t guess = *hint;
  // A hint may exceed count once the list was cut back, so the guess is used only within bounds
  // and only when the item before it lies below at.
  if (guess <= count && (guess == 0 || items[guess - 1].at < at)) {
    low = guess;
    if (guess == count || items[guess].at >= at) high = guess;
    else if (guess + 1 == count || items[guess + 1].at >= at) low = high = guess + 1;
  }
  // Runs when the hint settled nothing: over the whole list, or from the guess up when only its
  // lower half was ruled out.
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (items[middle].at < at)
      low = middle + 1;
    else
      high = middle;
  }
  *hint = low;
  return low;
}

PendingGather::~PendingGather() { FreeRoom(); }

// Gathering runs only while both asked for and enabled. Every count restarts at 0, so no entry
// survives a switch either way.
void PendingGather::SetActive(bool active) {
  active_ = active && enabled_;
  depth_ = 0;
  flags_ = 0;
  base_ = 0;
  count_ = 0;
  placeCount_ = 0;
  fixedCount_ = 0;
  partnerCount_ = 0;
  searchCount_ = 0;
  productCount_ = 0;
  standingCount_ = 0;
  noteCount_ = 0;
  noteFactorCount_ = 0;
  walkStartCount_ = 0;
  settleCount_ = 0;
  Reset();
  // Switching on zeroes the peaks so this recalculation measures its own use. Switching off leaves
  // them set, so RoomUsed still reports the last pass.
  if (active) {
    peak_ = placePeak_ = fixedPeak_ = partnerPeak_ = searchPeak_ = keyPeak_ = productPeak_ = standingPeak_ = 0;
    notePeak_ = noteFactorPeak_ = walkStartPeak_ = settlePeak_ = 0;
  } else {
    KeepRoomIfUsed(&entries_, &capacity_, peak_);
    KeepRoomIfUsed(&places_, &placeCapacity_, placePeak_);
    KeepRoomIfUsed(&fixeds_, &fixedCapacity_, fixedPeak_);
    KeepRoomIfUsed(&partners_, &partnerCapacity_, partnerPeak_);
    KeepRoomIfUsed(&searches_, &searchCapacity_, searchPeak_);
    KeepRoomIfUsed(&keys_, &keyCapacity_, keyPeak_);
    KeepRoomIfUsed(&products_, &productCapacity_, productPeak_);
    KeepRoomIfUsed(&standings_, &standingCapacity_, standingPeak_);
    KeepRoomIfUsed(&notes_, &noteCapacity_, notePeak_);
    KeepRoomIfUsed(&noteFactors_, &noteFactorCapacity_, noteFactorPeak_);
    KeepRoomIfUsed(&walkStarts_, &walkStartCapacity_, walkStartPeak_);
    KeepRoomIfUsed(&settles_, &settleCapacity_, settlePeak_);
  }
}

// The place's search count is one-based and its last search is the entry's own. This needs an
// entry flagged kSearched, whose count is at least 1.
bool PendingGather::SearchStopsAt(const Entry& entry, const CellRecord* cell) const {
  const Search& search = searches_[places_[entry.Place()].searches - 1];
  return search.match(keys_ + search.keyAt, cell);
}

void PendingGather::NoteFirst(CellStore* store, const CellRecord* cell) {
  // A gathering closed earlier in this evaluation stays closed.
  if (!active_ || (state_ & kEnded)) return;
  count_ = base_;
  // The places, searches and numbers of the entries above the base go
  // with them. A place is looked for among the last few made, so an entry
  // below the base may use one made after its own.
  if (base_ == 0) {
    placeCount_ = 0;
  } else if (entries_[base_ - 1].Place() + kPlaceLookBack < placeCount_) {
    placeCount_ = entries_[base_ - 1].Place() + kPlaceLookBack;
  }
  // Keeps only the searches named by the place of the last entry below the base.
  searchCount_ = base_ ? places_[entries_[base_ - 1].Place()].searches : 0;
  while (fixedCount_ > 0 && fixeds_[fixedCount_ - 1].at >= base_) --fixedCount_;
  while (partnerCount_ > 0 && partners_[partnerCount_ - 1].at >= base_) --partnerCount_;
  while (productCount_ > 0 && products_[productCount_ - 1].at >= base_) --productCount_;
  // The standing factors end where the last product note kept below the base ends.
  standingCount_ = productCount_ ? StandingEnd(products_[productCount_ - 1]) : 0;
  while (noteCount_ > 0 && notes_[noteCount_ - 1].at >= base_) --noteCount_;
  while (walkStartCount_ > 0 && walkStarts_[walkStartCount_ - 1].at >= base_) --walkStartCount_;
  exactWalk_ = false;
  noteFactorCount_ = noteCount_ ? notes_[noteCount_ - 1].factorsAt + notes_[noteCount_ - 1].count : 0;
  searchKept_ = false;
  // ListedAgain restarts its look at the base, with a fresh allowance of looks.
  found_ = base_;
  looks_ = 0;
  state_ |= kOpen | kNoted;
  // On failure, Close sets kEnded while count_ equals base_. End() then gives an empty list and
  // Complete() is false.
  if (!Append(store, cell)) Close();
}

void PendingGather::AddStartOfTerms(double total) {
  if (total != 0) AddFixed(total, 0);
}

void PendingGather::StartWalkTotal(uint32_t first, double total) {
  // Cleared before any check, so a rejected call leaves AddTerm unable to touch the last walk
  // start, which belongs to another walk.
  exactWalk_ = false;
  // Walk starts must be strictly increasing in at for ItemAt, and must lie among this evaluation's
  // entries.
  if (!(state_ & kOpen) || first < base_ || first >= count_ ||
      (walkStartCount_ > 0 && walkStarts_[walkStartCount_ - 1].at >= first) ||
      !Grow(reinterpret_cast<void**>(&walkStarts_), &walkStartCapacity_, walkStartCount_ + 1, sizeof(WalkStart)))
    return;
  // The total stays exact for every entry until AddTerm lowers inexactFrom to the count at that
  // moment.
  walkStarts_[walkStartCount_++] = WalkStart{first, UINT32_MAX, total};
  NotePeak(walkStartCount_, &walkStartPeak_);
  exactWalk_ = true;
}

bool PendingGather::WalkStartAt(uint32_t first, double* total, uint32_t* inexactFrom) const {
  const uint32_t found = ItemAt(walkStarts_, walkStartCount_, first, &walkStartHint_);
  if (found == walkStartCount_ || walkStarts_[found].at != first) return false;
  *total = walkStarts_[found].total;
  *inexactFrom = walkStarts_[found].inexactFrom;
  return true;
}

void PendingGather::NoteStartOfTerms(double total) {
  // Only the first call after the walk's bits were reset counts, so the start total is added once.
  if (termBits_ & term_budget::kStartNoted) return;
  termBits_ |= term_budget::kStartNoted;
  AddStartOfTerms(total);
}

// Looks at the last entry, then the one before it. The first match decides, and an entry that
// already has a role is left unchanged.
bool PendingGather::SetTermOfRecent(const CellRecord* cell, uint8_t role) {
  for (uint32_t back = 1; back <= 2 && back <= count_; ++back)
    if (ListedAt(count_ - back, cell))
      return entries_[count_ - back].Role() == kTermNone && SetTermAt(count_ - back, cell, role);
  return false;
}

bool PendingGather::SetTermAt(uint32_t at, const CellRecord* cell, uint8_t role, double partner) {
  if (!ListedAt(at, cell)) return false;
  // A partner that cannot be kept leaves the role unchanged.
  if (role == kTermBeside && !KeepPartner(at, partner)) return false;
  // The low five bits (the budget's bits at listing) are kept. The role's three bits go above
  // them.
  entries_[at].bits = static_cast<uint8_t>((entries_[at].bits & kEntryTermBits) | (role << kRoleShift));
  return true;
}

bool PendingGather::SetProductTermAt(uint32_t at, const CellRecord* cell, uint64_t pending, uint64_t repeated,
                                     const double* standing) {
  if (!ListedAt(at, cell)) return false;
  if (pending != 0) {
    // Product notes must come in strictly increasing at, or ItemAt could not find them.
    if (productCount_ > 0 && products_[productCount_ - 1].at >= at) return false;
    const ProductNote note{at, standingCount_, pending, repeated};
    const uint32_t standingEnd = StandingEnd(note);
    // The first test catches a wrapped sum. Example: pending 0b1011 marks factors 0 and 1 as
    // uncalculated and bit 3 ends them, so factor 2 stands: one value is copied.
    if (standingEnd < standingCount_ ||
        !Grow(reinterpret_cast<void**>(&standings_), &standingCapacity_, standingEnd, sizeof(double)) ||
        !Grow(reinterpret_cast<void**>(&products_), &productCapacity_, productCount_ + 1, sizeof(ProductNote)))
      return false;
    // Nothing to copy leaves the room possibly unallocated: memcpy may not see a null pointer.
    if (standingEnd > standingCount_)
      std::memcpy(standings_ + standingCount_, standing, (standingEnd - standingCount_) * sizeof(double));
    standingCount_ = standingEnd;
    NotePeak(standingCount_, &standingPeak_);
    products_[productCount_++] = note;
    NotePeak(productCount_, &productPeak_);
  }
  // With pending 0 the role is set but no note is kept, so ProductAt later answers false.
  entries_[at].bits = static_cast<uint8_t>((entries_[at].bits & kEntryTermBits) | (kTermProduct << kRoleShift));
  return true;
}

bool PendingGather::ProductAt(uint32_t at, uint64_t* pending, uint64_t* repeated, const double** standing) const {
  const uint32_t found = ItemAt(products_, productCount_, at, &productHint_);
  if (found >= productCount_ || products_[found].at != at) return false;
  *pending = products_[found].pending;
  *repeated = products_[found].repeated;
  *standing = standings_ + products_[found].standingAt;
  return true;
}

bool PendingGather::NoteTermOfFactors(uint32_t at, const NotedFactor* factors, uint32_t count) {
  // Notes may share an at but may not go back, which keeps TermNoteFrom's search sound.
  if (count == 0 || !(state_ & kOpen) || at < base_ || at >= count_ ||
      (noteCount_ > 0 && notes_[noteCount_ - 1].at > at))
    return false;
  const uint32_t end = noteFactorCount_ + count;
  if (end < noteFactorCount_ ||
      !Grow(reinterpret_cast<void**>(&noteFactors_), &noteFactorCapacity_, end, sizeof(NotedFactor)) ||
      !Grow(reinterpret_cast<void**>(&notes_), &noteCapacity_, noteCount_ + 1, sizeof(TermNote)))
    return false;
  // The factors are copied, so the caller's array need not outlive the call.
  std::memcpy(noteFactors_ + noteFactorCount_, factors, count * sizeof(NotedFactor));
  notes_[noteCount_++] = TermNote{at, noteFactorCount_, count};
  noteFactorCount_ = end;
  NotePeak(noteCount_, &notePeak_);
  NotePeak(noteFactorCount_, &noteFactorPeak_);
  return true;
}

term_budget::Settled* PendingGather::SettledFor(uint32_t base, bool fresh) {
  while (settleCount_ > 0 && settles_[settleCount_ - 1].base > base) --settleCount_;
  const bool kept = settleCount_ > 0 && settles_[settleCount_ - 1].base == base;
  if (!fresh) return kept ? &settles_[settleCount_ - 1] : nullptr;
  if (!kept) {
    if (!Grow(reinterpret_cast<void**>(&settles_), &settleCapacity_, settleCount_ + 1, sizeof(term_budget::Settled)))
      return nullptr;
    // The new slot is counted before StartSettled fills it, so it can still be returned.
    NotePeak(++settleCount_, &settlePeak_);
  }
  term_budget::Settled* settled = &settles_[settleCount_ - 1];
  term_budget::StartSettled(*this, base, *settled);
  return settled;
}

uint32_t PendingGather::TermNoteFrom(uint32_t at) const { return ItemAt(notes_, noteCount_, at, &noteHint_); }

uint32_t PendingGather::StandingEnd(const ProductNote& note) {
  // The factors before the bit that ends them, less those not yet calculated.
  uint32_t standing = 0;
  // Counts the zero bits below the highest set bit. A pending of 0 or 1 gives none.
  for (uint64_t rest = note.pending; rest > 1; rest >>= 1) standing += (rest & 1) ? 0 : 1;
  return note.standingAt + standing;
}

// Sizes are noted only where they change, so an entry takes the last noted at or before it, or 0.
// Example: with notes at 2 (5.0) and 6 (8.0), at 4 finds place 1 and returns 5.0.
double PendingGather::FixedBeforeAt(uint32_t at) const {
  const uint32_t found = ItemAt(fixeds_, fixedCount_, at, &fixedHint_);
  return found < fixedCount_ && fixeds_[found].at == at ? fixeds_[found].number
         : found > 0                                    ? fixeds_[found - 1].number
                                                        : 0.0;
}

double PendingGather::PartnerAt(uint32_t at) const {
  const uint32_t found = ItemAt(partners_, partnerCount_, at, &partnerHint_);
  return found < partnerCount_ && partners_[found].at == at ? partners_[found].number : 0.0;
}

void PendingGather::Unmark(uint32_t from, uint32_t to) {
  // Only entries that set the mark clear it, so a cell marked by a list below stays marked.
  for (uint32_t i = from; i < to; ++i)
    if (entries_[i].flags & kMarked) ClearMark(entries_[i]);
}

void PendingGather::ClearMark(const Entry& entry) const {
  // When the records moved and the cell is gone, RecordOf yields null and nothing is cleared.
  if (CellRecord* cell = RecordOf(entry))
    cell->SetPending(static_cast<uint8_t>(cell->Pending() & ~(kPendingGathered | kPendingStood)));
}

uint32_t PendingGather::RoomUsed(RoomList list) const {
  // Indexed in RoomList order, so list must be below kRoomLists.
  const uint32_t used[kRoomLists] = {peak_,       placePeak_, fixedPeak_,   partnerPeak_, searchPeak_,
                                     keyPeak_,    productPeak_, standingPeak_, notePeak_,  noteFactorPeak_,
                                     walkStartPeak_, settlePeak_};
  return used[list];
}

uint32_t PendingGather::RoomHeld(RoomList list) const {
  const uint32_t held[kRoomLists] = {capacity_,       placeCapacity_,   fixedCapacity_,     partnerCapacity_,
                                     searchCapacity_, keyCapacity_,     productCapacity_,   standingCapacity_,
                                     noteCapacity_,   noteFactorCapacity_, walkStartCapacity_, settleCapacity_};
  return held[list];
}

bool PendingGather::ListedAgain(const CellRecord* cell) {
  // A walk that notes the term of each reading, or that goes on past a
  // second reading as past the first, finds the entry's cell again
  // (LastNoted); other walks whose values may stop them cannot judge a
  // second reading.
  if (depth_ != 0 && (flags_ != 0 || search_) && !factorsByEntry_ && !findsReadsAgain_) return false;
  const uint32_t listed = count_ - base_;
  // Scans this evaluation's entries in a circle from just after the last find, wrapping to the
  // base.
  uint32_t i = found_ < count_ ? found_ : base_;
  for (uint32_t n = 0; n < listed; ++n) {
    // The cap uses the current count. Example: with 10 entries listed, the evaluation may spend at
    // most 84 looks in all.
    if (looks_ > 2 * listed + 64) return false;
    ++looks_;
    if (entries_[i].record == cell) {
      // Starting the next look just after this find makes rereads in list order cost one look
      // each.
      found_ = i + 1;
      lastNoted_ = i;
      return true;
    }
    if (++i == count_) i = base_;
  }
  return false;
}

bool PendingGather::KeepPartner(uint32_t at, double partner) {
  uint32_t found = partnerCount_;
  // The usual case appends at the end without a search. Only an entry at or before the last
  // partner's place searches.
  if (found > 0 && partners_[found - 1].at >= at) found = ItemAt(partners_, partnerCount_, at, &partnerHint_);
  if (found < partnerCount_ && partners_[found].at == at) {
    partners_[found].number = partner;
    return true;
  }
  if (!Grow(reinterpret_cast<void**>(&partners_), &partnerCapacity_, partnerCount_ + 1, sizeof(Number)))
    return false;
  // Inserting through memmove keeps the partners in list order.
  if (found < partnerCount_)
    std::memmove(&partners_[found + 1], &partners_[found], (partnerCount_ - found) * sizeof(Number));
  partners_[found] = Number{at, partner};
  NotePeak(++partnerCount_, &partnerPeak_);
  return true;
}

bool PendingGather::KeepSearch() {
  const uint32_t at = searchCount_ ? searches_[searchCount_ - 1].keyEnd : 0;
  // Each key starts on an 8-byte boundary after the previous key. Example: a key of 13 bytes takes
  // 16.
  const uint32_t end = at + ((searchKeySize_ + 7u) & ~7u);
  if (end < at || !Grow(reinterpret_cast<void**>(&keys_), &keyCapacity_, end, 1) ||
      !Grow(reinterpret_cast<void**>(&searches_), &searchCapacity_, searchCount_ + 1, sizeof(Search)))
    return false;
  std::memcpy(keys_ + at, searchKey_, searchKeySize_);
  searches_[searchCount_++] = Search{search_, at, end};
  NotePeak(searchCount_, &searchPeak_);
  NotePeak(end, &keyPeak_);
  // The key is stored once per search per evaluation, until EnterSearch clears this again.
  searchKept_ = true;
  return true;
}

bool PendingGather::GrowRoom(void** room, uint32_t* capacity, uint32_t needed, size_t size) {
  // An empty list starts at 256 items, then doubles until needed fits. Example: from 0 with 300
  // needed, the capacity becomes 512.
  uint32_t grown = *capacity ? *capacity : 256;
  while (grown < needed) {
    if (grown > UINT32_MAX / 2) return false;
    grown *= 2;
  }
  // The byte size must fit size_t before realloc is asked. When realloc fails, the old room is
  // left as it was.
  if (grown > SIZE_MAX / size) return false;
  void* moved = std::realloc(*room, size * grown);
  if (!moved) return false;
  *room = moved;
  *capacity = grown;
  return true;
}

// Frees all twelve lists; only the destructor calls it here.
void PendingGather::FreeRoom() {
  FreeList(&entries_, &capacity_);
  FreeList(&places_, &placeCapacity_);
  FreeList(&fixeds_, &fixedCapacity_);
  FreeList(&partners_, &partnerCapacity_);
  FreeList(&searches_, &searchCapacity_);
  FreeList(&keys_, &keyCapacity_);
  FreeList(&products_, &productCapacity_);
  FreeList(&standings_, &standingCapacity_);
  FreeList(&notes_, &noteCapacity_);
  FreeList(&noteFactors_, &noteFactorCapacity_);
  FreeList(&walkStarts_, &walkStartCapacity_);
  FreeList(&settles_, &settleCapacity_);
}
