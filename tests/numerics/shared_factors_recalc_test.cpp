// SUMPRODUCT whose ranges share cells (one range named twice apart, ranges
// rows apart at offsets 0 to 3), and the functions that walk two ranges as
// pairs over a range and its lag in either order (PEARSON, RSQ, STEYX,
// SUMXMY2, SUMX2MY2, SUMX2PY2), above and beside the formula columns they
// read: a pass that takes the cells it listed gives the bytes a pass that
// evaluates it again for each gives, whichever of the walk's shortcuts are
// on; and a long column is taken in a few evaluations, not one per row.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "core/base/error_code.h"
#include "test_seed.h"
#include "tests/numerics/gathering_twins.h"
#include "tests/numerics/twin_book_cells.h"

namespace {

constexpr uint16_t kRateColumn = 9;

class SharedFactorMaker;

class SharedFactorTwins : public GatheringTwins<1> {
 protected:
  void Put(uint16_t column, uint32_t row, const std::string& text) {
    for (CWorkBook* twin : {&gathering, &plain}) PutTypedOrFormula(*twin, Cells(*twin), column, row, text);
  }
  // A formula whose stored value is the one given, not yet calculated, as
  // a file opens.
  void PutStored(uint16_t column, uint32_t row, const std::string& text, double stored, uint8_t error) {
    FormulaCellFields fields;
    fields.formula = text.c_str();
    fields.formulaLength = static_cast<uint16_t>(text.size());
    fields.resultFlags = kResultCachedNumber;
    fields.cachedNumber = stored;
    fields.typeExtra = error;
    uint8_t record[2048];
    for (CWorkBook* twin : {&gathering, &plain}) {
      CellStore& store = Cells(*twin);
      store.DeleteRange(column, column, row, row, nullptr, true);
      ASSERT_TRUE(BuildFormulaCell(record, sizeof record, row, column, fields));
      ASSERT_TRUE(store.InsertCell(AsCellRecord(record), nullptr));
    }
  }
  void PassAndCompare(const std::string& what) {
    RecalculateTwins();
    ExpectSameBooks(what);
  }
  void Clear() {
    for (CWorkBook* twin : {&gathering, &plain}) Cells(*twin).DeleteRange(0, 40, 0, 400, nullptr, true);
  }
  // The shortcuts of the gathering twin's walk: the row walk of two
  // ranges, and the budget of terms (off: the plain rule).
  void SetShortcuts(bool rowPairs, bool budgets) {
    gathering.evaluator.sumProductRowPairs = rowPairs;
    gathering.evaluator.termBudgets = budgets;
  }
  // A random round's sheet: the rate; each row's input and four cells of
  // cellText, formulas kept stored as a file opens them in half the rounds;
  // two totals above what they read and one beside it in a later row.
  void FillRound(SharedFactorMaker& maker, const std::function<std::string(uint32_t row)>& cellText,
                 std::string (SharedFactorMaker::*total)());
  // The round's passes, each against the plain twin: the first, F9, the
  // rate typed anew rateEdits times and an input typed.
  void PassesOfARound(SharedFactorMaker& maker, const std::string& what, int rateEdits);
};

// Columns of values that change with the rate, of every size (products of
// two or three near the largest number or below the smallest normal one),
// typed values, errors, texts, gaps and cells that read the totals (a cycle
// when calculated before a walk that stops short of them).
class SharedFactorMaker {
 public:
  explicit SharedFactorMaker(std::mt19937& random) : random_(random) {}
  uint32_t Pick(uint32_t count) { return std::uniform_int_distribution<uint32_t>(0, count - 1)(random_); }

  static constexpr uint32_t kRows = 16;
  static constexpr uint32_t kLength = 12;  // each range's rows; offsets 0 to 3

  std::string Cell() {
    switch (Pick(18)) {
      // A term near the largest number that stands, after one that grows
      // with the rate: the walk's total overflows only with both.
      case 16: return "1.79E308";
      case 17: return "=RC1*R1C10*1E305";
      case 0: return "=RC1*R1C10*1E150";
      case 1: return "=RC1*R1C10*1E103";
      case 2: return "=RC1*R1C10*1E-150";
      case 3: return "=RC1*R1C10*1E-103";
      case 4: return Pick(2) ? "1.797E308" : "-1E154";
      case 5: return Pick(2) ? "1E-160" : "-2";
      case 6: return "";
      case 7: return "=IF(R1C10>2,NA(),RC1)";
      case 8: return Pick(2) ? "\"abc\"" : "=IF(R1C10>1,\"x\",RC1)";
      case 9: return "=R1C7*0+R1C8*0+RC1";
      case 10: return "=-RC1*R1C10*1E150";
      default: return "=RC1*R1C10";
    }
  }
  // A range of column c (1 to 4) at an offset of 0 to 3 rows.
  std::string Range() {
    const std::string column = std::to_string(2 + Pick(4));
    const uint32_t offset = Pick(4);
    return "R" + std::to_string(1 + offset) + "C" + column + ":R" + std::to_string(kLength + offset) + "C" + column;
  }
  // One to five ranges, often the same one again, apart or at once.
  std::string Total() {
    const uint32_t count = 1 + Pick(5);
    std::string ranges[5];
    std::string text = "=SUMPRODUCT(";
    for (uint32_t i = 0; i < count; ++i) {
      ranges[i] = i > 0 && Pick(3) == 0 ? ranges[Pick(i)] : Range();
      text += (i ? "," : "") + ranges[i];
    }
    return text + ")";
  }
  // Two ranges of one shape, one or two columns wide, rows 0 to 3 apart
  // either way, often of the same columns (a range and its lag): a pair
  // walk's arguments.
  std::string RangePair() {
    const uint32_t width = 1 + Pick(2);
    std::string ranges[2];
    const uint32_t column = 2 + Pick(5 - width);
    for (std::string& range : ranges) {
      const uint32_t first = Pick(3) ? column : 2 + Pick(5 - width);
      const uint32_t offset = Pick(4);
      range = "R" + std::to_string(1 + offset) + "C" + std::to_string(first) + ":R" +
              std::to_string(kLength + offset) + "C" + std::to_string(first + width - 1);
    }
    return ranges[0] + "," + ranges[1];
  }
  // One to three calls of the pair walks, mixed in one formula.
  std::string PairTotal() {
    static const char* const kPairWalks[] = {"PEARSON", "RSQ", "STEYX", "SUMXMY2", "SUMX2MY2", "SUMX2PY2"};
    static const char* const kJoins[] = {"+", "*", "-"};
    const uint32_t count = 1 + Pick(3);
    std::string text = "=";
    for (uint32_t i = 0; i < count; ++i)
      text += std::string(i ? kJoins[Pick(3)] : "") + kPairWalks[Pick(6)] + "(" + RangePair() + ")";
    return text;
  }
  std::string Rate() {
    static const char* const kRates[] = {"1", "2", "3", "0.5", "1E100", "1E-100", "-1"};
    return kRates[Pick(7)];
  }
  double Stored() {
    static const double kStored[] = {0.0, 1E300, -3.5, 1E-300, 2.0, 1E154};
    return kStored[Pick(6)];
  }

 private:
  std::mt19937& random_;
};

// Random totals over such columns: the first pass over formulas typed or
// opened with stored values, F9, the rate typed anew and an input typed;
// both twins hold the same bytes after each, with the gathering twin's
// shortcuts on and off by turns.
void SharedFactorTwins::FillRound(SharedFactorMaker& maker, const std::function<std::string(uint32_t row)>& cellText,
                                  std::string (SharedFactorMaker::*total)()) {
  Put(kRateColumn, 0, maker.Rate());
  const bool stored = maker.Pick(2);
  for (uint32_t row = 0; row < SharedFactorMaker::kRows; ++row) {
    Put(0, row, std::to_string(1 + maker.Pick(4)));
    for (uint16_t column = 1; column <= 4; ++column) {
      const std::string text = cellText(row);
      if (stored && !text.empty() && text[0] == '=')
        PutStored(column, row, text, maker.Stored(), maker.Pick(5) == 0 ? kErrorNA : 0);
      else
        Put(column, row, text);
    }
  }
  Put(6, 0, (maker.*total)());
  Put(7, 0, (maker.*total)());
  Put(8, 1 + maker.Pick(SharedFactorMaker::kRows), (maker.*total)());
}

void SharedFactorTwins::PassesOfARound(SharedFactorMaker& maker, const std::string& what, int rateEdits) {
  PassAndCompare(what + ", first pass");
  if (HasFatalFailure()) return;
  PassAndCompare(what + ", F9");
  if (HasFatalFailure()) return;
  for (int edit = 0; edit < rateEdits; ++edit) {
    Put(kRateColumn, 0, maker.Rate());
    PassAndCompare(what + ", the rate typed anew");
    if (HasFatalFailure()) return;
  }
  Put(0, maker.Pick(SharedFactorMaker::kRows), std::to_string(1 + maker.Pick(4)));
  PassAndCompare(what + ", an input typed");
}

TEST_F(SharedFactorTwins, SharedCellsGiveWhatEvaluatingAgainGives) {
  const uint32_t seed = TestSeed(131);
  SCOPED_TRACE(SeedTrace(seed));
  std::mt19937 random(seed);
  SharedFactorMaker maker(random);
  for (int round = 0; round < 800; ++round) {
    Clear();
    SetShortcuts(maker.Pick(4) != 0, maker.Pick(4) != 0);
    FillRound(maker, [&](uint32_t) { return maker.Cell(); }, &SharedFactorMaker::Total);
    if (HasFatalFailure()) return;
    PassesOfARound(maker, "round " + std::to_string(round), 2);
    if (HasFatalFailure()) return;
  }
  // Else the comparison says nothing.
  EXPECT_GT(gathering.evaluator.pendingGather.TakenCount(), 20000u);
}

// The same over the pair walks of two ranges: a range and its lag, the later
// range first or the earlier, of one column or two, the functions mixed in
// one formula.
TEST_F(SharedFactorTwins, PairWalksOfALagGiveWhatEvaluatingAgainGives) {
  const uint32_t seed = TestSeed(116);
  SCOPED_TRACE(SeedTrace(seed));
  std::mt19937 random(seed);
  SharedFactorMaker maker(random);
  const uint64_t takenBefore = gathering.evaluator.pendingGather.TakenCount();
  for (int round = 0; round < 600; ++round) {
    Clear();
    // Mostly plain numbers, so that the walks go far.
    FillRound(
        maker,
        [&](uint32_t row) { return maker.Pick(3) ? "=RC1*R1C10+" + std::to_string(row) : maker.Cell(); },
        &SharedFactorMaker::PairTotal);
    if (HasFatalFailure()) return;
    PassesOfARound(maker, "round " + std::to_string(round), 1);
    if (HasFatalFailure()) return;
  }
  // Else the comparison says nothing.
  EXPECT_GT(gathering.evaluator.pendingGather.TakenCount() - takenBefore, 20000u);
}

// The layouts where a cell is a factor of two positions, or of one twice
// apart, above a long column: every cell the total waits for after the
// first is taken from its list on the first pass, F9 and a new rate, where
// it waited for them one evaluation at a time; the values are the plain
// twin's.
TEST_F(SharedFactorTwins, ALongColumnIsTakenFromOneList) {
  constexpr uint32_t kLong = 300;
  // B, C, Q, T, V and P (tiny: products of two near the smallest normal),
  // from the second row on: the total is the first formula of the pass.
  const char* const kColumns[] = {"=RC1*R1C10",  "=MOD(RC1*R1C10,7)+1", "=0.9999^RC1",
                                  "=1.02^-RC1", "=1+RC1*R1C10/300",    "=RC1*R1C10*1E-150"};
  struct Layout {
    const char* total;
    uint32_t cells;  // the formula cells it reads
  } const kLayouts[] = {
      {"=SUMPRODUCT(R2C2:R301C2,R2C3:R301C3,R2C2:R301C2)", 600},
      {"=SUMPRODUCT(R2C2:R301C2,R2C4:R301C4,R2C2:R301C2,R2C5:R301C5)", 900},
      {"=SUMPRODUCT(R2C2:R301C2,R2C4:R301C4,R2C5:R301C5,R2C6:R301C6,R2C4:R301C4)", 1200},
      {"=SUMPRODUCT(R2C2:R300C2,R3C2:R301C2)", 300},
      {"=SUMPRODUCT(R2C5:R300C5,R3C5:R301C5)", 300},
      {"=SUMPRODUCT(R2C2:R300C2,R3C2:R301C2,R2C5:R300C5)", 599},
      {"=SUMPRODUCT(R2C7:R300C7,R3C7:R301C7)", 300},
      {"=SUMPRODUCT(R2C2:R298C2,R5C4:R301C4,R3C2:R299C2)", 595},
  };
  for (bool rowPairs : {true, false}) {
    SetShortcuts(rowPairs, true);
    for (const Layout& layout : kLayouts) {
      SCOPED_TRACE(std::string(layout.total) + (rowPairs ? "" : ", row walk off"));
      Clear();
      Put(kRateColumn, 0, "2");
      for (uint32_t row = 1; row <= kLong; ++row) {
        Put(0, row, std::to_string(row));
        for (uint16_t column = 1; column <= 6; ++column) Put(column, row, kColumns[column - 1]);
      }
      Put(7, 0, layout.total);
      for (const char* rate : {"", "", "3"}) {
        if (*rate) Put(kRateColumn, 0, rate);
        const uint64_t before = gathering.evaluator.pendingGather.TakenCount();
        PassAndCompare(*rate ? "the rate typed anew" : "a pass");
        if (HasFatalFailure()) return;
        EXPECT_GE(gathering.evaluator.pendingGather.TakenCount() - before, layout.cells - 1) << rate;
      }
      EXPECT_EQ(Cells(gathering).GetCell(0, 7)->ErrorCode(), 0);
    }
  }
}

// The pair walks of two ranges over a range and its lag above a long column
// (lags of 1, 2 and 100 rows, the later range first or the earlier, one
// column or two, the functions mixed in one formula): every cell the total
// waits for after the first is taken from its list on the first pass, F9
// and a new rate, where a cell of one range read again as the other's a
// pair later ended the list; the values are the plain twin's. A walk that
// lists cells of its own after another's changed values is reached by
// evaluating the total again, once.
TEST_F(SharedFactorTwins, APairWalkOfALagIsTakenFromOneList) {
  constexpr uint32_t kLong = 300;
  // B, C, Q, T, V: rows 2 to 301, below the total.
  const char* const kColumns[] = {"=RC1*R1C10", "=MOD(RC1*R1C10,7)+1", "=0.9999^RC1", "=1.02^-RC1",
                                  "=1+RC1*R1C10/300"};
  struct Layout {
    const char* total;
    uint32_t cells;  // the formula cells it reads
    uint32_t walks;  // the walks among them that list cells of their own
  } const kLayouts[] = {
      {"=PEARSON(R3C3:R301C3,R2C3:R300C3)", 300, 1},
      {"=PEARSON(R2C3:R300C3,R3C3:R301C3)", 300, 1},
      {"=RSQ(R4C3:R301C3,R2C3:R299C3)", 300, 1},
      {"=STEYX(R102C3:R301C3,R2C3:R201C3)", 300, 1},
      {"=SUMXMY2(R3C3:R301C3,R2C3:R300C3)", 300, 1},
      {"=SUMXMY2(R2C4:R201C4,R102C4:R301C4)", 300, 1},
      {"=SUMX2MY2(R3C2:R301C2,R2C2:R300C2)", 300, 1},
      {"=SUMX2PY2(R4C5:R301C5,R2C5:R299C5)", 300, 1},
      {"=PEARSON(R3C2:R301C3,R2C2:R300C3)", 600, 1},
      {"=SUMXMY2(R2C4:R300C5,R3C4:R301C5)", 600, 1},
      {"=SUMX2PY2(R4C2:R301C3,R2C2:R299C3)", 600, 1},
      {"=PEARSON(R3C3:R301C3,R2C3:R300C3)+SUMXMY2(R2C3:R299C3,R4C3:R301C3)+RSQ(R102C3:R301C3,R2C3:R201C3)+"
       "SUMX2PY2(R3C6:R301C6,R2C6:R300C6)*STEYX(R2C4:R300C4,R3C4:R301C4)-SUMX2MY2(R4C4:R301C4,R2C4:R299C4)",
       900, 3},
  };
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.total);
    Clear();
    Put(kRateColumn, 0, "2");
    for (uint32_t row = 1; row <= kLong; ++row) {
      Put(0, row, std::to_string(row));
      for (uint16_t column = 1; column <= 5; ++column) Put(column, row, kColumns[column - 1]);
    }
    Put(7, 0, layout.total);
    for (const char* rate : {"", "", "3"}) {
      if (*rate) Put(kRateColumn, 0, rate);
      const uint64_t before = gathering.evaluator.pendingGather.TakenCount();
      PassAndCompare(*rate ? "the rate typed anew" : "a pass");
      if (HasFatalFailure()) return;
      EXPECT_GE(gathering.evaluator.pendingGather.TakenCount() - before, layout.cells - layout.walks) << rate;
    }
    EXPECT_EQ(Cells(gathering).GetCell(0, 7)->ErrorCode(), 0);
  }
}

}  // namespace
