// Releasing a workbook that fills the bulk budget, as a client's last
// release of a Workbook object does: long texts and numbers (argument 0)
// or numbers alone (1) up to the budget, then the workbook destroyed. The
// time is the destruction's alone; the fill is set up outside it.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/full_workbook_fill.h"

namespace {

void BM_ReleaseFullWorkbook(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto book = FullWorkbook(state.range(0) == 1);
    state.counters["pages"] = BulkPagesCharged();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    book.reset();
    state.counters["release_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}
BENCHMARK(BM_ReleaseFullWorkbook)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
