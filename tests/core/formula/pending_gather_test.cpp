#include <gtest/gtest.h>

#include <string>

#include "core/formula/pending_gather.h"
#include "tests/core/eval_test_cells.h"

namespace {

// The flags the gathering gives cells it notes after a first one.
class NotedFlags : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t row = 0; row < 6; ++row) PutFormula(store, 0, row, "=1", 0, nullptr, 0, false);
    gather.SetActive(true);
    gather.Reset();
    gather.NoteFirst(&store, store.GetCell(0, 0));
  }
  void TearDown() override { gather.SetActive(false); }
  uint8_t NoteAndFlags(uint32_t row) {
    gather.NoteFurther(&store, store.GetCell(row, 0));
    return gather.Entries()[gather.End() - 1].flags;
  }
  CellStore store;
  PendingGather gather;
};

// A handler that returns in the middle of its walks: they are left all the same.
bool ReturnFromInsideWalks(PendingGather& gather, bool early) {
  PendingGather::WalkScope walk(gather, PendingGather::kTameValue);
  PendingGather::WalkScope inner(gather);
  if (early) return false;
  return true;
}

TEST_F(NotedFlags, AWalkIsLeftWithItsScopeAndAResetLeavesEveryWalk) {
  EXPECT_FALSE(ReturnFromInsideWalks(gather, true));
  EXPECT_NE(NoteAndFlags(1) & PendingGather::kOutsideWalk, 0);
  {
    PendingGather::WalkScope walk(gather, PendingGather::kTameValue);
    {
      PendingGather::WalkScope notEntered(gather, PendingGather::kPlainValue, false);
      PendingGather::WalkScope inner(gather, PendingGather::kPlainValue);
    }
    // The outermost walk's flags, still open.
    const uint8_t flags = NoteAndFlags(2);
    EXPECT_EQ(flags & PendingGather::kOutsideWalk, 0);
    EXPECT_NE(flags & PendingGather::kTameValue, 0);
    // The next evaluation starts outside every walk, whatever this one left.
    gather.Reset();
    gather.NoteFirst(&store, store.GetCell(0, 0));
    EXPECT_NE(NoteAndFlags(3) & PendingGather::kOutsideWalk, 0);
  }
  // Leaving a walk the reset had left already opens none, in the evaluation
  // under way and in the next.
  EXPECT_NE(NoteAndFlags(4) & PendingGather::kOutsideWalk, 0);
  gather.Reset();
  gather.NoteFirst(&store, store.GetCell(0, 0));
  EXPECT_NE(NoteAndFlags(5) & PendingGather::kOutsideWalk, 0);
}

// An element-wise call's walk: the reads between its steps are outside it,
// and its next step goes on with the same walk unless broken.
TEST_F(NotedFlags, ASteppedWalkGoesOnAcrossReadsOutsideItUntilBroken) {
  PendingGather::SteppedWalk walk(gather);
  walk.Enter();
  EXPECT_EQ(NoteAndFlags(1) & (PendingGather::kOutsideWalk | PendingGather::kWalkStart), PendingGather::kWalkStart);
  walk.Pause();
  EXPECT_NE(NoteAndFlags(2) & PendingGather::kOutsideWalk, 0);
  walk.Enter();
  EXPECT_EQ(NoteAndFlags(3) & (PendingGather::kOutsideWalk | PendingGather::kWalkStart), 0);
  walk.Pause();
  walk.Break();
  {
    // Another walk between the steps.
    PendingGather::WalkScope other(gather);
  }
  walk.Enter();
  EXPECT_EQ(NoteAndFlags(4) & PendingGather::kWalkStart, PendingGather::kWalkStart);
  walk.Pause();
  {
    // Inside another walk the steps read for that one.
    PendingGather::WalkScope outer(gather, PendingGather::kTameValue);
    walk.Enter();
    EXPECT_NE(NoteAndFlags(5) & PendingGather::kTameValue, 0);
    walk.Pause();
  }
}

bool StopsAtAnything(const void*, const CellRecord*) { return true; }

// A walk that goes on only past plain numbers, or a search, reads a cell it
// listed again after another entry (a range and its lag, the later one
// first): it finds the cell only when it says its second readings go as its
// first, as the outermost walk, and a restarted search keeps saying so.
TEST_F(NotedFlags, AWalkFindsACellItReadsAgainOnlyWhereItSaysSo) {
  enum class Way { kPlain, kSearch, kRestartedSearch };
  struct Case {
    Way way;
    bool findsAgain;
    bool inOuterWalk;
    bool open;  // after rows 1, 2 and 1 again
  } const kCases[] = {
      {Way::kPlain, true, false, true},           {Way::kPlain, false, false, false},
      {Way::kPlain, true, true, false},           {Way::kSearch, true, false, true},
      {Way::kSearch, false, false, false},        {Way::kRestartedSearch, true, false, true},
  };
  int key = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(&c - kCases));
    gather.Unmark(gather.First(), gather.End());
    gather.Reset();
    {
      PendingGather::WalkScope outer(gather, PendingGather::kPlainValue, c.inOuterWalk);
      PendingGather::WalkScope plain(gather, PendingGather::kPlainValue, c.way == Way::kPlain);
      PendingGather::SearchScope search(gather, &StopsAtAnything, &key, sizeof key, c.way != Way::kPlain);
      if (c.findsAgain) gather.FindReadsAgain();
      gather.NoteFirst(&store, store.GetCell(0, 0));
      gather.NoteFurther(&store, store.GetCell(1, 0));
      if (c.way == Way::kRestartedSearch) search.Restart(&StopsAtAnything, &key, sizeof key);
      gather.NoteFurther(&store, store.GetCell(2, 0));
      gather.NoteFurther(&store, store.GetCell(1, 0));
      EXPECT_EQ(gather.Open(), c.open);
      if (c.open) {
        EXPECT_EQ(gather.LastNoted(), gather.First() + 1);
        EXPECT_EQ(gather.End(), gather.First() + 3);
      }
    }
  }
}

// Entries listed from two stores in turn share each store's place; once
// records of one store moved, its entries' cells are found again where
// they now stand, the other store's still read where they were listed, and
// a cell listed after the move takes a place of its own. A cell of the last
// row and column is found too.
TEST(GatheredPlaces, CellsAreFoundAgainOnceTheirRecordsMoved) {
  CellStore first;
  CellStore second;
  for (uint32_t row = 1; row <= 3; ++row) {
    PutFormula(first, 0, row, "=1", 0, nullptr, 0, false);
    PutFormula(second, 0, row, "=2", 0, nullptr, 0, false);
  }
  PendingGather gather;
  gather.SetActive(true);
  gather.Reset();
  gather.NoteFirst(&first, first.GetCell(1, 0));
  gather.NoteFurther(&second, second.GetCell(1, 0));
  for (uint32_t row = 2; row <= 3; ++row) {
    gather.NoteFurther(&first, first.GetCell(row, 0));
    gather.NoteFurther(&second, second.GetCell(row, 0));
  }
  ASSERT_EQ(gather.End(), 6u);
  const PendingGather::Entry* entries = gather.Entries();
  EXPECT_EQ(entries[0].Place(), entries[2].Place());
  EXPECT_EQ(entries[1].Place(), entries[5].Place());
  EXPECT_NE(entries[0].Place(), entries[1].Place());

  const uint64_t changes = first.ChainChanges();
  const CellRecord* before = first.GetCell(3, 0);
  PutText(first, 0, 0, std::string(300, 'x'));
  ASSERT_NE(first.ChainChanges(), changes);
  for (uint32_t at = 0; at < 6; ++at) {
    CellStore& store = at % 2 ? second : first;
    EXPECT_EQ(gather.StoreOf(entries[at]), &store) << at;
    EXPECT_EQ(gather.RecordOf(entries[at]), store.GetCell(entries[at].Row(), 0)) << at;
  }
  EXPECT_NE(first.GetCell(3, 0), before);

  PutFormula(first, 2046, kMaxRow, "=3", 0, nullptr, 0, false);
  gather.NoteFurther(&first, first.GetCell(kMaxRow, 2046));
  entries = gather.Entries();
  ASSERT_EQ(gather.End(), 7u);
  EXPECT_NE(entries[6].Place(), entries[0].Place());
  EXPECT_EQ(entries[6].Row(), kMaxRow);
  EXPECT_EQ(entries[6].Column(), 2046);
  EXPECT_EQ(gather.RecordOf(entries[6]), first.GetCell(kMaxRow, 2046));
  gather.Unmark(0, gather.End());
  gather.SetActive(false);
}

// A budget's numbers stand apart from the entries: a partner given to an
// entry listed before the last is read back for it alone, fixed sizes are
// read at every entry after the one that noted them, and an evaluation
// listing above a base keeps the numbers below it and none of its own
// earlier listing's.
TEST(GatheredPlaces, ABudgetsNumbersAreReadBackForTheirEntries) {
  CellStore store;
  for (uint32_t row = 0; row < 8; ++row) PutFormula(store, 0, row, "=1", 0, nullptr, 0, false);
  PendingGather gather;
  gather.SetActive(true);
  gather.Reset();
  {
    PendingGather::WalkScope walk(gather, PendingGather::kTameValue);
    gather.StartBudget();
    gather.AddStartOfTerms(5);
    gather.NoteFirst(&store, store.GetCell(0, 0));
    for (uint32_t row = 1; row < 4; ++row) gather.NoteFurther(&store, store.GetCell(row, 0));
    gather.AddTerm(-2);
    gather.NoteFurther(&store, store.GetCell(4, 0));
    EXPECT_TRUE(gather.SetTermAt(3, store.GetCell(3, 0), PendingGather::kTermBeside, 30));
    EXPECT_TRUE(gather.SetTermAt(1, store.GetCell(1, 0), PendingGather::kTermBeside, 10));
    EXPECT_TRUE(gather.SetTermAt(4, store.GetCell(4, 0), PendingGather::kTermBeside, 40));
    EXPECT_TRUE(gather.SetTermAt(1, store.GetCell(1, 0), PendingGather::kTermBeside, 11));
  }
  ASSERT_EQ(gather.End(), 5u);
  const double partners[5] = {0, 11, 0, 30, 40};
  const double fixed[5] = {5, 5, 5, 5, 7};
  for (uint32_t at = 0; at < 5; ++at) {
    EXPECT_EQ(gather.PartnerAt(at), partners[at]) << at;
    EXPECT_EQ(gather.FixedBeforeAt(at), fixed[at]) << at;
    EXPECT_EQ(gather.Entries()[at].Role(), partners[at] != 0 ? PendingGather::kTermBeside : PendingGather::kTermNone);
  }
  // Read out of order, as two formulas' lists may be.
  EXPECT_EQ(gather.PartnerAt(4), 40);
  EXPECT_EQ(gather.PartnerAt(1), 11);
  EXPECT_EQ(gather.FixedBeforeAt(4), 7);
  EXPECT_EQ(gather.FixedBeforeAt(0), 5);

  // A formula waiting above the first three entries lists anew.
  gather.Unmark(3, 5);
  gather.SetBase(3);
  gather.Reset();
  {
    PendingGather::WalkScope walk(gather, PendingGather::kTameValue);
    gather.StartBudget();
    gather.NoteFirst(&store, store.GetCell(5, 0));
    gather.NoteFurther(&store, store.GetCell(6, 0));
    EXPECT_TRUE(gather.SetTermAt(4, store.GetCell(6, 0), PendingGather::kTermBeside, 60));
  }
  ASSERT_EQ(gather.End(), 5u);
  EXPECT_EQ(gather.PartnerAt(1), 11);
  EXPECT_EQ(gather.PartnerAt(3), 0);
  EXPECT_EQ(gather.PartnerAt(4), 60);
  EXPECT_EQ(gather.FixedBeforeAt(2), 5);
  EXPECT_EQ(gather.FixedBeforeAt(3), 0);
  EXPECT_EQ(gather.FixedBeforeAt(4), 0);
  gather.Unmark(0, gather.End());
  gather.SetBase(0);
  gather.SetActive(false);
}


// A product's factors are read back for the entry that completes it: those
// that stood for the pass and those read again at once, where there were
// any, none where each factor is an entry of its own. A product is kept
// only after the last one kept, and an evaluation listing above a base
// keeps those below it.
TEST(GatheredPlaces, AProductsStandingFactorsAreReadBackForItsEntry) {
  CellStore store;
  for (uint32_t row = 0; row < 8; ++row) PutFormula(store, 0, row, "=1", 0, nullptr, 0, false);
  PendingGather gather;
  gather.SetActive(true);
  gather.Reset();
  const double standing[3] = {2, 3, 5};
  {
    PendingGather::WalkScope walk(gather, PendingGather::kTameValue, true, 3);
    gather.StartBudget();
    gather.NoteFirst(&store, store.GetCell(0, 0));
    for (uint32_t row = 1; row < 5; ++row) gather.NoteFurther(&store, store.GetCell(row, 0));
    // Factors 0 and 2 of three are entries 0 and 1; factor 1 stood at 2.
    EXPECT_TRUE(gather.SetTermAt(0, store.GetCell(0, 0), PendingGather::kTermPairFirst));
    EXPECT_TRUE(gather.SetProductTermAt(1, store.GetCell(1, 0), 0b1101, 0, standing));
    // Each factor an entry of its own: nothing kept.
    EXPECT_TRUE(gather.SetProductTermAt(2, store.GetCell(2, 0), 0, 0, nullptr));
    // A factor that stands, the entry's cell twice, one that stands.
    EXPECT_TRUE(gather.SetProductTermAt(4, store.GetCell(4, 0), 0b10110, 0b100, standing + 1));
    EXPECT_FALSE(gather.SetProductTermAt(3, store.GetCell(3, 0), 0b110, 0, standing));
    EXPECT_FALSE(gather.SetProductTermAt(3, store.GetCell(2, 0), 0, 0, nullptr));
  }
  uint64_t pending = 0;
  uint64_t repeated = 0;
  const double* factors = nullptr;
  ASSERT_TRUE(gather.ProductAt(1, &pending, &repeated, &factors));
  EXPECT_EQ(pending, 0b1101u);
  EXPECT_EQ(repeated, 0u);
  EXPECT_EQ(factors[0], 2);
  EXPECT_FALSE(gather.ProductAt(2, &pending, &repeated, &factors));
  EXPECT_EQ(gather.Entries()[2].Role(), PendingGather::kTermProduct);
  EXPECT_EQ(gather.Entries()[3].Role(), PendingGather::kTermNone);
  ASSERT_TRUE(gather.ProductAt(4, &pending, &repeated, &factors));
  EXPECT_EQ(pending, 0b10110u);
  EXPECT_EQ(repeated, 0b100u);
  EXPECT_EQ(factors[0], 3);
  EXPECT_EQ(factors[1], 5);

  // A formula waiting above the first three entries lists anew.
  gather.Unmark(3, 5);
  gather.SetBase(3);
  gather.Reset();
  {
    PendingGather::WalkScope walk(gather, PendingGather::kTameValue, true, 3);
    gather.StartBudget();
    gather.NoteFirst(&store, store.GetCell(5, 0));
    gather.NoteFurther(&store, store.GetCell(6, 0));
    EXPECT_TRUE(gather.SetProductTermAt(4, store.GetCell(6, 0), 0b110, 0, standing + 2));
  }
  ASSERT_TRUE(gather.ProductAt(1, &pending, &repeated, &factors));
  EXPECT_EQ(factors[0], 2);
  ASSERT_TRUE(gather.ProductAt(4, &pending, &repeated, &factors));
  EXPECT_EQ(pending, 0b110u);
  EXPECT_EQ(factors[0], 5);
  // The standing factors of the product listed above the base before are
  // gone with it: the new one's follow the kept one's.
  EXPECT_EQ(gather.RoomUsed(PendingGather::kStandingRoom), 3u);
  gather.Unmark(0, gather.End());
  gather.SetBase(0);
  gather.SetActive(false);
}

// What one recalculation lists: so many entries, the first of them each in
// a place of its own (their stores taken in turn), the first each found by
// a search of its own with a key of 8 bytes, and the rest read by a walk
// that keeps a budget, its fixed sizes changing before each of the first,
// a partner given to each of the first, and the next completing a product
// of one factor that stands each.
struct Listing {
  uint32_t entries;
  uint32_t places;
  uint32_t searches;
  uint32_t fixeds;
  uint32_t partners;
  uint32_t products = 0;
};

bool MatchesNothing(const void*, const CellRecord*) { return false; }

constexpr uint32_t kListedRows = 2000;
constexpr PendingGather::RoomList kRoomLists[] = {
    PendingGather::kEntryRoom,  PendingGather::kPlaceRoom, PendingGather::kFixedRoom,   PendingGather::kPartnerRoom,
    PendingGather::kSearchRoom, PendingGather::kKeyRoom,   PendingGather::kProductRoom, PendingGather::kStandingRoom};

class GatheredRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CellStore& store : stores_)
      for (uint32_t row = 0; row < kListedRows; ++row) PutFormula(store, 0, row, "=1", 0, nullptr, 0, false);
  }

  // One recalculation listing as given; then every list's room is as the
  // rule says, whatever it held before: kept whole while the recalculation
  // used at least a quarter of it, given back otherwise.
  void ListPass(PendingGather& gather, const Listing& listing) {
    uint32_t before[PendingGather::kRoomLists];
    for (PendingGather::RoomList list : kRoomLists) before[list] = gather.RoomHeld(list);
    gather.SetActive(true);
    gather.Reset();
    const uint64_t key = 7;
    uint32_t at = 0;
    for (; at < listing.searches; ++at) {
      PendingGather::SearchScope search(gather, MatchesNothing, &key, sizeof key);
      Note(gather, listing, at);
    }
    {
      PendingGather::WalkScope walk(gather, PendingGather::kTameValue);
      if (listing.fixeds) gather.StartBudget();
      for (uint32_t budgeted = 0; at < listing.entries; ++at, ++budgeted) {
        if (budgeted < listing.fixeds) gather.AddTerm(1);
        const CellRecord* cell = Note(gather, listing, at);
        if (budgeted < listing.partners) {
          ASSERT_TRUE(gather.SetTermAt(at, cell, PendingGather::kTermBeside, 2)) << at;
        } else if (budgeted < listing.partners + listing.products) {
          const double standing = 3;
          ASSERT_TRUE(gather.SetProductTermAt(at, cell, 0b101, 0, &standing)) << at;
        }
      }
    }
    ASSERT_EQ(gather.End(), listing.entries);
    gather.Unmark(0, gather.End());
    gather.SetActive(false);
    for (PendingGather::RoomList list : kRoomLists) {
      const uint32_t used = gather.RoomUsed(list);
      const uint32_t held = gather.RoomHeld(list);
      EXPECT_TRUE(held == 0 || uint64_t{used} * 4 >= held) << "list " << int(list);
      if (used <= before[list] && before[list] > 0) {
        EXPECT_EQ(held, uint64_t{used} * 4 >= before[list] ? before[list] : 0) << "list " << int(list);
      } else {
        EXPECT_TRUE(held == 0 || held >= used) << "list " << int(list);
      }
    }
  }

 private:
  const CellRecord* Note(PendingGather& gather, const Listing& listing, uint32_t at) {
    CellStore& store = stores_[(at < listing.places ? at : listing.places - 1) % 3];
    const CellRecord* cell = store.GetCell(at, 0);
    if (at == 0)
      gather.NoteFirst(&store, cell);
    else
      gather.NoteFurther(&store, cell);
    return cell;
  }

  CellStore stores_[3];
};

// Every list's room, the entries' and each list riding along with them,
// outlives a recalculation that used a quarter of it, and is given back
// after one that used less, whatever the other lists used.
TEST_F(GatheredRoom, EachListKeepsItsRoomWhileAQuarterOfItIsUsed) {
  const struct {
    PendingGather::RoomList list;
    uint32_t unit;  // what one listed item takes of the list's room
    Listing (*listing)(uint32_t count);
  } cases[] = {
      {PendingGather::kEntryRoom, 1, [](uint32_t n) { return Listing{n, 1, 0, 0, 0}; }},
      {PendingGather::kPlaceRoom, 1, [](uint32_t n) { return Listing{kListedRows, n, 0, 0, 0}; }},
      {PendingGather::kFixedRoom, 1, [](uint32_t n) { return Listing{kListedRows, 1, 0, n, 0}; }},
      {PendingGather::kPartnerRoom, 1, [](uint32_t n) { return Listing{kListedRows, 1, 0, 0, n}; }},
      {PendingGather::kSearchRoom, 1, [](uint32_t n) { return Listing{kListedRows, 1, n, 0, 0}; }},
      {PendingGather::kKeyRoom, 8, [](uint32_t n) { return Listing{kListedRows, 1, n, 0, 0}; }},
      {PendingGather::kProductRoom, 1, [](uint32_t n) { return Listing{kListedRows, 1, 0, 0, 0, n}; }},
      {PendingGather::kStandingRoom, 1, [](uint32_t n) { return Listing{kListedRows, 1, 0, 0, 0, n}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("list " + std::to_string(int(c.list)));
    PendingGather gather;
    constexpr uint32_t kFirst = 1000;
    ListPass(gather, c.listing(kFirst));
    if (HasFatalFailure()) return;
    const uint32_t room = gather.RoomHeld(c.list);
    const uint32_t entryRoom = gather.RoomHeld(PendingGather::kEntryRoom);
    EXPECT_EQ(gather.RoomUsed(c.list), kFirst * c.unit);
    ASSERT_GE(room, kFirst * c.unit);
    ASSERT_EQ(room % (4 * c.unit), 0u);
    // A quarter of the room, then one item less.
    for (const uint32_t count : {room / (4 * c.unit), room / (4 * c.unit) - 1}) {
      ListPass(gather, c.listing(count));
      if (HasFatalFailure()) return;
      EXPECT_EQ(gather.RoomUsed(c.list), count * c.unit);
      EXPECT_EQ(gather.RoomHeld(c.list), count * c.unit * 4 >= room ? room : 0) << count;
      if (c.list != PendingGather::kEntryRoom) {
        EXPECT_EQ(gather.RoomHeld(PendingGather::kEntryRoom), entryRoom);
      }
    }
  }
}

}  // namespace

// A walk that notes the term of every reading finds a cell it listed when
// it reads it again, anywhere in its list, where any other walk that stops
// on values ends the list; terms noted apart and the walk's total before
// its first listed cell are read back for their places, and an evaluation
// listing above a base keeps those below it and none of its own earlier
// listing's.
TEST(GatheredPlaces, AWalkThatNotesEveryReadingFindsItsCellsAgain) {
  CellStore store;
  for (uint32_t row = 0; row < 6; ++row) PutFormula(store, 0, row, "=1", 0, nullptr, 0, false);
  PendingGather gather;
  gather.SetActive(true);
  for (bool byEntry : {false, true}) {
    SCOPED_TRACE(byEntry ? "terms by entry" : "no terms by entry");
    gather.Reset();
    PendingGather::WalkScope walk(gather, PendingGather::kTameValue, true, 3);
    gather.StartBudget(byEntry);
    for (uint32_t row = 0; row < 3; ++row) {
      if (row == 0)
        gather.NoteFirst(&store, store.GetCell(row, 0));
      else
        gather.NoteFurther(&store, store.GetCell(row, 0));
      EXPECT_EQ(gather.LastNoted(), row);
    }
    gather.NoteFurther(&store, store.GetCell(0, 0));
    EXPECT_EQ(gather.Open(), byEntry);
    if (!byEntry) {
      gather.Unmark(0, gather.End());
      continue;
    }
    EXPECT_EQ(gather.LastNoted(), 0u);
    gather.StartWalkTotal(0, -4);
    const PendingGather::NotedFactor factors[3] = {{0, 0}, {PendingGather::kStandingFactor, 2.5}, {2, 0}};
    EXPECT_TRUE(gather.NoteTermOfFactors(2, factors, 3));
    EXPECT_FALSE(gather.NoteTermOfFactors(1, factors, 3)) << "notes stand in list order";
    gather.AddTerm(3);
    gather.NoteFurther(&store, store.GetCell(3, 0));
    EXPECT_TRUE(gather.NoteTermOfFactors(3, factors + 1, 2));
  }
  ASSERT_EQ(gather.End(), 4u);
  double total = 0;
  uint32_t inexactFrom = 0;
  ASSERT_TRUE(gather.WalkStartAt(0, &total, &inexactFrom));
  EXPECT_EQ(total, -4);
  EXPECT_EQ(inexactFrom, 3u) << "a term that stood ends the walk's exact total";
  EXPECT_FALSE(gather.WalkStartAt(1, &total, &inexactFrom));
  ASSERT_EQ(gather.TermNoteCount(), 2u);
  EXPECT_EQ(gather.TermNoteFrom(1), 0u);
  EXPECT_EQ(gather.TermNoteFrom(3), 1u);
  const PendingGather::TermNote& note = gather.TermNoteAt(0);
  EXPECT_EQ(note.count, 3u);
  EXPECT_EQ(gather.NotedFactors()[note.factorsAt + 1].value, 2.5);
  EXPECT_EQ(gather.NotedFactors()[gather.TermNoteAt(1).factorsAt + 1].entry, 2u);

  // The budgets the pass settles: one per waiting formula, those above a
  // base done with once it is settled again.
  term_budget::Settled* below = gather.SettledFor(0, true);
  ASSERT_NE(below, nullptr);
  below->sizes = 7;
  ASSERT_NE(gather.SettledFor(3, true), nullptr);
  EXPECT_EQ(gather.SettledFor(3, false)->base, 3u);
  EXPECT_EQ(gather.SettledFor(0, false)->sizes, 7);
  EXPECT_EQ(gather.SettledFor(3, false), nullptr);

  // A formula waiting above the first three entries lists anew.
  gather.Unmark(3, 4);
  gather.SetBase(3);
  gather.Reset();
  {
    PendingGather::WalkScope walk(gather, PendingGather::kTameValue);
    gather.StartBudget(true);
    gather.NoteFirst(&store, store.GetCell(4, 0));
  }
  EXPECT_EQ(gather.TermNoteCount(), 1u);
  EXPECT_TRUE(gather.WalkStartAt(0, &total, &inexactFrom));
  gather.Unmark(0, gather.End());
  gather.SetBase(0);
  gather.SetActive(false);
}
