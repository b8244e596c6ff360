// Functions that read a range whole as a matrix or an array (TRANSPOSE,
// MMULT and their kin), and SUMPRODUCT of three ranges, placed above the
// formula columns they read, against the same totals placed below them.
//   A1:An the numbers 1..n, X1 the rate 2, and columns of formulas reading
//   both: B =A*$X$1, C =MOD(A*$X$1,7)+1, D =SQRT(A*$X$1), E
//   =$X$1/A, F =(A-n/2)*$X$1/n (numbers of both signs); for the
//   SUMPRODUCT layouts Q =0.9999^A (survival rates), T =1.02^-A (discounts,
//   below 1e-93, the bound of three factors, from about 10,800 periods)
//   and P =A*$X$1*1E-150.
//   The layout's total stands in column H, in the first row (above) or the
//   row after the data (below). {n} stands for n.
// Everything is typed before the first pass, as a file whose stored values
// are missing opens. Counters, processor time of this thread in
// milliseconds: first_ms (the first pass), f9_ms (a pass with nothing
// changed), rate_ms (X1 typed anew, then a pass: every formula reading it
// changes), and wrong (1 when a total is not a number or the total above
// differs from the same total below after any of them).
// TALVERO_RECALC_GATHER=0 switches the gathering of uncalculated cells off.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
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
    {1, 'B', "=A%u*$X$1"},
    {2, 'C', "=MOD(A%u*$X$1,7)+1"},
    {3, 'D', "=SQRT(A%u*$X$1)"},
    {4, 'E', "=$X$1/A%u"},
    {5, 'F', "=(A%u-%u/2)*$X$1/%u"},
    {15, 'P', "=A%u*$X$1*1E-150"},
    {16, 'Q', "=0.9999^A%u"},
    {19, 'T', "=1.02^-A%u"},
};

const char* const kNormalMatrix = "=SUM(MMULT(TRANSPOSE(B1:C{n}),B1:C{n}))";
const char* const kNormalMatrixOfFive = "=SUM(MMULT(TRANSPOSE(B1:F{n}),B1:F{n}))";
const char* const kCrossProduct = "=SUM(MMULT(TRANSPOSE(B1:B{n}),C1:C{n}))";
const char* const kSumOfTranspose = "=SUM(TRANSPOSE(B1:B{n}))";
const char* const kSumOfWideTranspose = "=SUM(TRANSPOSE(B1:F{n}))";
const char* const kInverse = "=SUM(MINVERSE(MMULT(TRANSPOSE(B1:C{n}),B1:C{n})))";
const char* const kDeterminant = "=MDETERM(MMULT(TRANSPOSE(B1:C{n}),B1:C{n}))";
const char* const kMatrixTranspose = "=SUM(MMULT(MTXT(B1:C{n}),B1:C{n}))";
// LINEST's const and TREND's new x and const are optional positions that
// must stand, empty.
const char* const kLinest = "=SUM(LINEST(C1:C{n},B1:B{n},))";
const char* const kTrend = "=SUM(TREND(C1:C{n},B1:B{n},,))";
const char* const kFrequency = "=SUM(FREQUENCY(C1:C{n},D1:D{n}))";
const char* const kPresentValue = "=SUMPRODUCT(B1:B{n},Q1:Q{n},T1:T{n})";
const char* const kTinyProducts = "=SUMPRODUCT(B1:B{n},Q1:Q{n},P1:P{n})";
// Four factors, one of them beyond the bounds at once; each product stays
// within the range of a number (amounts by survival rates by discounts by
// 1E-150 columns fall below it after some 19,000 periods: #NUM!).
const char* const kFourFactors = "=SUMPRODUCT(B1:B{n},Q1:Q{n},F1:F{n},P1:P{n})";
// A factor typed in beside two formula columns; a column read twice.
const char* const kTypedFactor = "=SUMPRODUCT(A1:A{n},Q1:Q{n},T1:T{n})";
const char* const kSquares = "=SUMPRODUCT(B1:B{n},B1:B{n},T1:T{n})";

// Whether the total reads a column: each of its ranges "X1:Y<rows>" names
// the columns from X to Y, the last one followed by the last row, not by 1.
bool Reads(const std::string& total, char letter) {
  const auto column = [](char c) { return c >= 'A' && c <= 'Z'; };
  for (size_t i = 0; i + 3 < total.size(); ++i) {
    if (!column(total[i]) || total[i + 1] != '1' || total[i + 2] != ':' || !column(total[i + 3])) continue;
    if (i > 0 && (column(total[i - 1]) || total[i - 1] == '$')) continue;
    if (total[i] <= letter && letter <= total[i + 3]) return true;
  }
  return false;
}

bool Build(CWorkBook& book, const char* total, bool above, uint32_t rows) {
  return TypeColumnsAndTotal(book, Expand(total, rows), above, rows, kColumns, Reads, kRateColumn, kTotalColumn);
}

void MatrixLayout(benchmark::State& state, const char* total, bool above) {
  TimeLayoutAgainstBelow(state, total, above, Build, kTotalColumn, kRateColumn);
}

// The matrix forms up to 2,000 rows (TRANSPOSE takes at most 2,046).
#define MATRIX_LAYOUT(name, total)                                                                 \
  void BM_##name##Below(benchmark::State& state) { MatrixLayout(state, total, false); }           \
  void BM_##name##Above(benchmark::State& state) { MatrixLayout(state, total, true); }            \
  BENCHMARK(BM_##name##Below)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_##name##Above)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)

// SUMPRODUCT of three ranges or more, at 10,000 rows and beyond.
#define PRODUCT_LAYOUT(name, total)                                                                               \
  void BM_##name##Below(benchmark::State& state) { MatrixLayout(state, total, false); }                          \
  void BM_##name##Above(benchmark::State& state) { MatrixLayout(state, total, true); }                           \
  BENCHMARK(BM_##name##Below)->Arg(10000)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_##name##Above)->Arg(10000)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)

MATRIX_LAYOUT(NormalMatrix, kNormalMatrix);
MATRIX_LAYOUT(NormalMatrixOfFive, kNormalMatrixOfFive);
MATRIX_LAYOUT(CrossProduct, kCrossProduct);
MATRIX_LAYOUT(SumOfTranspose, kSumOfTranspose);
MATRIX_LAYOUT(SumOfWideTranspose, kSumOfWideTranspose);
MATRIX_LAYOUT(Inverse, kInverse);
MATRIX_LAYOUT(Determinant, kDeterminant);
MATRIX_LAYOUT(MatrixTranspose, kMatrixTranspose);
MATRIX_LAYOUT(Linest, kLinest);
MATRIX_LAYOUT(Trend, kTrend);
MATRIX_LAYOUT(Frequency, kFrequency);
PRODUCT_LAYOUT(PresentValue, kPresentValue);
PRODUCT_LAYOUT(TinyProducts, kTinyProducts);
PRODUCT_LAYOUT(FourFactors, kFourFactors);
PRODUCT_LAYOUT(TypedFactor, kTypedFactor);
PRODUCT_LAYOUT(Squares, kSquares);

}  // namespace
