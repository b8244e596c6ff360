#ifndef TALVERO_BENCH_TOTAL_PASSES_H
#define TALVERO_BENCH_TOTAL_PASSES_H

// The passes of the benchmarks that time a total above its inputs against
// the same total below them: each pass timed after the same edit in both
// workbooks, and the totals, each required to be a number, compared bit
// for bit.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/cpu_seconds.h"
#include "bench/timed_book.h"
#include "bench/typed_cell.h"
#include "core/base/error_code.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

// What a total cell holds when it holds no number: the text of its error,
// "a text" or "no formula"; null for a number.
inline const char* NotANumber(const CellRecord* cell) {
  if (!cell || !cell->IsFormula()) return "no formula";
  if (cell->ErrorCode()) return ErrorName(cell->ErrorCode());
  if (cell->HasCachedText() || !(cell->ResultFlags() & kResultCachedNumber)) return "a text";
  return nullptr;
}

// Why a total and its twin below are not the same number, bit for bit;
// empty when they are. A total that is no number times no real work and
// proves nothing beside its twin, the same error least of all.
inline std::string TotalsDiffer(const CellRecord* total, const CellRecord* twin) {
  if (const char* held = NotANumber(total)) return std::string("the total is ") + held + ", not a number";
  if (const char* held = NotANumber(twin)) return std::string("the same total below is ") + held + ", not a number";
  const double numbers[2] = {total->CachedNumber(), twin->CachedNumber()};
  if (std::memcmp(&numbers[0], &numbers[1], sizeof(double)) != 0) return "the total differs from the same total below";
  return "";
}

// Keeps the first reason a check gave (empty: none).
inline void KeepFirst(std::string* wrong, const std::string& reason) {
  if (wrong->empty()) *wrong = reason;
}

// Ends a run whose totals failed a check loudly: counter wrong is 1 and the
// benchmark stops with the reason.
inline void ReportTotals(benchmark::State& state, const std::string& wrong) {
  state.counters["wrong"] = !wrong.empty();
  if (!wrong.empty()) state.SkipWithError(wrong.c_str());
}

// The pass after typed is typed at (row, column), or after nothing, timed
// in milliseconds; the reference given the same edit and pass. A failed
// edit is kept in wrong.
inline double TimedPass(CWorkBook& book, CWorkBook& reference, const char* typed, uint32_t row, uint16_t column,
                        std::string* wrong) {
  const double start = CpuSeconds();
  if (typed && !TypeCell(book, *book.activeWorksheet, typed, row, column)) KeepFirst(wrong, "typing failed");
  book.Recalculate(nullptr);
  const double seconds = CpuSeconds() - start;
  if (typed && !TypeCell(reference, *reference.activeWorksheet, typed, row, column))
    KeepFirst(wrong, "typing failed");
  reference.Recalculate(nullptr);
  return seconds * 1e3;
}

// A formula's text with its rows filled in: {n} the rows, {h} half of them,
// {2n} twice as many.
inline std::string Expand(const char* text, uint32_t rows) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (std::strncmp(p, "{n}", 3) == 0) {
      out += std::to_string(rows);
      p += 2;
    } else if (std::strncmp(p, "{h}", 3) == 0) {
      out += std::to_string(rows / 2);
      p += 2;
    } else if (std::strncmp(p, "{2n}", 4) == 0) {
      out += std::to_string(2 * uint64_t(rows));
      p += 3;
    } else {
      out += *p;
    }
  }
  return out;
}

// The total's row: the first above its inputs, the one after them below.
inline uint32_t TotalRow(bool above, uint32_t rows) { return above ? 0 : rows; }

// A column of formulas a total reads: its column, its letter and the
// printf form of its row's formula (the row, then n, then n again).
struct FormulaColumn {
  uint16_t column;
  char letter;
  const char* formula;
};

// A1:An the numbers 1..n, the rate 2 at row 0 of rateColumn, the formula
// columns that reads says the total reads, and the total at totalColumn,
// above or below them: typed, nothing calculated.
template <size_t kCount>
bool TypeColumnsAndTotal(CWorkBook& book, const std::string& total, bool above, uint32_t rows,
                         const FormulaColumn (&columns)[kCount], bool (*reads)(const std::string&, char),
                         uint16_t rateColumn, uint16_t totalColumn) {
  if (!book.NewDocument()) return false;
  CWorkSheet& sheet = *book.activeWorksheet;
  if (!TypeCell(book, sheet, "2", 0, rateColumn)) return false;
  char cell[96];
  for (uint32_t r = 0; r < rows; ++r) {
    const uint32_t row = r + 1;
    std::snprintf(cell, sizeof cell, "%u", row);
    if (!TypeCell(book, sheet, cell, r, 0)) return false;
    for (const FormulaColumn& column : columns) {
      if (!reads(total, column.letter)) continue;
      std::snprintf(cell, sizeof cell, column.formula, row, rows, rows);
      if (!TypeCell(book, sheet, cell, r, column.column)) return false;
    }
  }
  return TypeCell(book, sheet, total.c_str(), TotalRow(above, rows), totalColumn);
}

// Types a layout's inputs and its total, in the first row (above) or the
// row after the data (below); nothing calculated.
using BuildLayout = bool (*)(CWorkBook& book, const char* total, bool above, uint32_t rows);

// A layout of state.range(0) rows timed against the same total below its
// inputs, where nothing waits and which tells the value: counters first_ms
// (the first pass), f9_ms (a pass with nothing changed), rate_ms (the rate
// at (0, rateColumn) typed anew, then a pass) and wrong (1 when a total is
// not a number or the totals differ after any of them).
inline void TimeLayoutAgainstBelow(benchmark::State& state, const char* total, bool above, BuildLayout build,
                                   uint16_t totalColumn, uint16_t rateColumn) {
  const uint32_t rows = uint32_t(state.range(0));
  StartAsTheProgram();
  const auto check = [&](CWorkBook& book, CWorkBook& below, std::string* wrong) {
    KeepFirst(wrong, TotalsDiffer(book.activeWorksheet->cells.GetCell(TotalRow(above, rows), totalColumn),
                                  below.activeWorksheet->cells.GetCell(rows, totalColumn)));
  };
  for (auto _ : state) {
    auto book = NewTimedBook();
    auto reference = std::make_unique<CWorkBook>();
    if (!build(*book, total, above, rows) || !build(*reference, total, false, rows)) {
      state.SkipWithError("typing failed");
      return;
    }
    std::string wrong;
    state.counters["first_ms"] = TimedPass(*book, *reference, nullptr, 0, 0, &wrong);
    check(*book, *reference, &wrong);
    state.counters["f9_ms"] = TimedPass(*book, *reference, nullptr, 0, 0, &wrong);
    check(*book, *reference, &wrong);
    state.counters["rate_ms"] = TimedPass(*book, *reference, "3", 0, rateColumn, &wrong);
    check(*book, *reference, &wrong);
    ReportTotals(state, wrong);
  }
}

#endif
