// SUMPRODUCT whose ranges share cells, placed above the formula columns it
// reads, against the same total placed below them: one range named twice
// with others between (a cell a factor of one position twice), and ranges a
// row apart (a cell a factor of two positions), beside values huge and tiny.
//   A1:An the numbers 1..n, X1 the rate 2, and columns of formulas reading
//   both: B =A*$X$1, C =MOD(A*$X$1,7)+1, Q =0.9999^A (survival rates), T
//   =1.02^-A (discounts), V =1+A*$X$1/n, P =A*$X$1*1E-150 (tiny: a product
//   of two is near the smallest normal number), O =A*$X$1*1E144 (huge: the
//   total of the squares nears the largest number at 100,000 rows).
//   The total stands in column H, in the first row (above) or the row after
//   the data (below). {n} stands for n, {m} for n + 1, {p} for n + 3, {l}
//   for n - 1.
// The functions that walk two ranges as pairs (PEARSON, RSQ, STEYX,
// SUMXMY2, SUMX2MY2, SUMX2PY2) are timed over a column and its lag a row
// apart, the later range first ("this period against the last"): a cell of
// one range is read again as the other's a pair later.
// Everything is typed before the first pass, as a file whose stored values
// are missing opens. Counters, processor time of this thread in
// milliseconds: first_ms (the first pass), f9_ms (a pass with nothing
// changed), rate_ms (X1 typed anew, then a pass: every formula reading it
// changes), and wrong (1 when the total above differs from the same total
// below after any of them).
// TALVERO_RECALC_GATHER=0 switches the gathering of uncalculated cells off.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/timed_book.h"
#include "bench/total_passes.h"
#include "bench/typed_cell.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

namespace {

constexpr uint16_t kTotalColumn = 7;
constexpr uint16_t kRateColumn = 23;

const FormulaColumn kColumns[] = {
    {1, 'B', "=A%u*$X$1"},           {2, 'C', "=MOD(A%u*$X$1,7)+1"},    {14, 'O', "=A%u*$X$1*1E144"},
    {15, 'P', "=A%u*$X$1*1E-150"},   {16, 'Q', "=0.9999^A%u"},          {19, 'T', "=1.02^-A%u"},
    {21, 'V', "=1+A%u*$X$1/%u"},
};

// One range named twice, not side by side.
const char* const kWeightedSquares = "=SUMPRODUCT(B1:B{n},C1:C{n},B1:B{n})";
const char* const kRepeatedOfFour = "=SUMPRODUCT(B1:B{n},Q1:Q{n},B1:B{n},T1:T{n})";
const char* const kRepeatedOfFive = "=SUMPRODUCT(B1:B{n},Q1:Q{n},T1:T{n},V1:V{n},Q1:Q{n})";
const char* const kNearLargestSquares = "=SUMPRODUCT(O1:O{n},C1:C{n},O1:O{n})";
// Ranges a row apart (lag products), of one column or beside another.
const char* const kLag = "=SUMPRODUCT(B1:B{n},B2:B{m})";
const char* const kLagOfRates = "=SUMPRODUCT(Q1:Q{n},Q2:Q{m})";
const char* const kLagBesideOther = "=SUMPRODUCT(B1:B{n},B2:B{m},T1:T{n})";
const char* const kLagOfTiny = "=SUMPRODUCT(P1:P{n},P2:P{m})";
// Three rows apart, and a row apart from the same range.
const char* const kOffsetsAndRepeat = "=SUMPRODUCT(B1:B{n},Q4:Q{p},B2:B{m})";
// A column against its lag, the later range first.
const char* const kPearsonOfLag = "=PEARSON(C2:C{n},C1:C{l})";
const char* const kRsqOfLag = "=RSQ(C2:C{n},C1:C{l})";
const char* const kSteyxOfLag = "=STEYX(C2:C{n},C1:C{l})";
const char* const kSumXmY2OfLag = "=SUMXMY2(C2:C{n},C1:C{l})";
const char* const kSumX2mY2OfLag = "=SUMX2MY2(B2:B{n},B1:B{l})";
const char* const kSumX2pY2OfLag = "=SUMX2PY2(C2:C{n},C1:C{l})";

std::string ExpandRows(const char* total, uint32_t rows) {
  std::string text = Expand(total, rows);
  for (size_t at = text.find("{m}"); at != std::string::npos; at = text.find("{m}"))
    text.replace(at, 3, std::to_string(rows + 1));
  for (size_t at = text.find("{p}"); at != std::string::npos; at = text.find("{p}"))
    text.replace(at, 3, std::to_string(rows + 3));
  for (size_t at = text.find("{l}"); at != std::string::npos; at = text.find("{l}"))
    text.replace(at, 3, std::to_string(rows - 1));
  return text;
}

bool Reads(const std::string& total, char letter) {
  for (size_t i = 0; i + 1 < total.size(); ++i)
    if (total[i] == letter && total[i + 1] >= '1' && total[i + 1] <= '9') return true;
  return false;
}

bool Build(CWorkBook& book, const char* total, bool above, uint32_t rows) {
  return TypeColumnsAndTotal(book, ExpandRows(total, rows), above, rows, kColumns, Reads, kRateColumn, kTotalColumn);
}

void SharedCellsLayout(benchmark::State& state, const char* total, bool above) {
  TimeLayoutAgainstBelow(state, total, above, Build, kTotalColumn, kRateColumn);
}

#define SHARED_CELLS_LAYOUT(name, total)                                                                           \
  void BM_##name##Below(benchmark::State& state) { SharedCellsLayout(state, total, false); }                       \
  void BM_##name##Above(benchmark::State& state) { SharedCellsLayout(state, total, true); }                        \
  BENCHMARK(BM_##name##Below)->Arg(10000)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_##name##Above)->Arg(10000)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)

#define PAIRS_OF_LAG_LAYOUT(name, total)                                                                          \
  void BM_##name##Below(benchmark::State& state) { SharedCellsLayout(state, total, false); }                       \
  void BM_##name##Above(benchmark::State& state) { SharedCellsLayout(state, total, true); }                        \
  BENCHMARK(BM_##name##Below)->Arg(10000)->Arg(20000)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond);  \
  BENCHMARK(BM_##name##Above)->Arg(10000)->Arg(20000)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond)

SHARED_CELLS_LAYOUT(WeightedSquares, kWeightedSquares);
SHARED_CELLS_LAYOUT(RepeatedOfFour, kRepeatedOfFour);
SHARED_CELLS_LAYOUT(RepeatedOfFive, kRepeatedOfFive);
SHARED_CELLS_LAYOUT(NearLargestSquares, kNearLargestSquares);
SHARED_CELLS_LAYOUT(Lag, kLag);
SHARED_CELLS_LAYOUT(LagOfRates, kLagOfRates);
SHARED_CELLS_LAYOUT(LagBesideOther, kLagBesideOther);
SHARED_CELLS_LAYOUT(LagOfTiny, kLagOfTiny);
SHARED_CELLS_LAYOUT(OffsetsAndRepeat, kOffsetsAndRepeat);

PAIRS_OF_LAG_LAYOUT(PearsonOfLag, kPearsonOfLag);
PAIRS_OF_LAG_LAYOUT(RsqOfLag, kRsqOfLag);
PAIRS_OF_LAG_LAYOUT(SteyxOfLag, kSteyxOfLag);
PAIRS_OF_LAG_LAYOUT(SumXmY2OfLag, kSumXmY2OfLag);
PAIRS_OF_LAG_LAYOUT(SumX2mY2OfLag, kSumX2mY2OfLag);
PAIRS_OF_LAG_LAYOUT(SumX2pY2OfLag, kSumX2pY2OfLag);

}  // namespace
