// The release of a workbook after the heaviest requests the memory bound
// refuses, as a client meets it through the worksheet members' plain code:
// column D filled whole with texts of 500 characters, the whole of E asked
// for with texts of 100 (fits by its cells, not by the splits it makes) and
// refused, the whole of D asked for as an array and refused, D cleared as
// Clear does, E filled whole with the long texts, then the workbook
// destroyed. Each step is a counter in seconds; a plain release of a
// workbook holding only the filled E is the figure to compare with.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "automation/worksheet/request_memory.h"
#include "automation/worksheet/worksheet_value.h"
#include "core/base/bulk_memory.h"
#include "core/workbook/workbook.h"
#include "core/workbook/worksheet.h"

namespace {

constexpr uint16_t kColumnD = 3;
constexpr uint16_t kColumnE = 4;

CellRange WholeColumn(uint16_t column) { return {column, 0, column, kMaxRow}; }

template <class Step>
double Seconds(Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Texts {
  std::string longText = std::string(500, 't');
  std::string shortText = std::string(100, 'r');
  WorksheetValue Long() const {
    return {kWorksheetText, 0, 0, longText.c_str(), static_cast<uint16_t>(longText.size())};
  }
  WorksheetValue Short() const {
    return {kWorksheetText, 0, 0, shortText.c_str(), static_cast<uint16_t>(shortText.size())};
  }
};

void BM_ReleaseAfterRefusals(benchmark::State& state) {
  const Texts texts;
  for (auto _ : state) {
    auto book = std::make_unique<CWorkBook>();
    book->NewDocument();
    CellStore* cells = &book->activeWorksheet->cells;
    bool asExpected = true;
    state.counters["fill_d_s"] = Seconds([&] { asExpected &= FillRangeWithValue(cells, WholeColumn(kColumnD), texts.Long()); });
    state.counters["refused_e_s"] =
        Seconds([&] { asExpected &= !FillRangeWithValue(cells, WholeColumn(kColumnE), texts.Short()); });
    state.counters["refused_get_s"] = Seconds([&] {
      RequestMemory request;
      asExpected &= !request.TakeRangeAnswer(cells, WholeColumn(kColumnD));
    });
    state.counters["pages_held"] = BulkPagesCharged();
    state.counters["clear_d_s"] = Seconds([&] { cells->DeleteRange(kColumnD, kColumnD, 0, kMaxRow, nullptr, false); });
    state.counters["fill_e_s"] = Seconds([&] { asExpected &= FillRangeWithValue(cells, WholeColumn(kColumnE), texts.Long()); });
    state.counters["pages"] = BulkPagesCharged();
    state.counters["release_s"] = Seconds([&] { book.reset(); });
    state.counters["as_expected"] = asExpected;
  }
}
BENCHMARK(BM_ReleaseAfterRefusals)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlainRelease(benchmark::State& state) {
  const Texts texts;
  for (auto _ : state) {
    auto book = std::make_unique<CWorkBook>();
    book->NewDocument();
    state.counters["as_expected"] =
        FillRangeWithValue(&book->activeWorksheet->cells, WholeColumn(kColumnE), texts.Long());
    state.counters["pages"] = BulkPagesCharged();
    state.counters["release_s"] = Seconds([&] { book.reset(); });
  }
}
BENCHMARK(BM_PlainRelease)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
