#ifndef TALVERO_BENCH_TIMED_STEP_H
#define TALVERO_BENCH_TIMED_STEP_H

// One step of a benchmark's story timed in processor seconds; a step that
// fails ends the benchmark with what it was.

#include <benchmark/benchmark.h>

#include "bench/cpu_seconds.h"

template <class Step>
double Timed(benchmark::State& state, const char* what, Step step) {
  const double start = CpuSeconds();
  if (!step())
    state.SkipWithError(what);
  return CpuSeconds() - start;
}

#endif
