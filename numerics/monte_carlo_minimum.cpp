/*
 * Searches for the target formula's minimum by random sampling: each flagged variable gets a
 * uniform value between from and to, the target is evaluated, and the lowest value and its
 * variables are kept, then restored when every point is done.
 */
#include "numerics/formula_solvers.h"

#include "functions/random_stream.h"

bool MinimizeMonteCarlo(SolverTarget& target, SolverVariables& variables, const Matrix& flags, double from, double to,
                        int32_t points, double* best) {
  const uint32_t count = variables.Count();
  double saved[kMaxSolverVariables];
  for (uint32_t i = 0; i < count; ++i) saved[i] = variables.Value(i);
  *best = 1.7976931348623157e308;
  RandomSeedPair& stream = ProcessRandomSeeds().shared;
  for (int32_t point = 0; point < points; ++point) {
    for (uint32_t i = 0; i < count; ++i) {
      // A draw is taken for every variable, flagged or not, so the stream advances the same way
      // whatever the flags.
      const double u = NextUniform(&stream);
      if (flags(i + 1, 1) == 1.0) variables.Set(i, from + (to - from) * u);
    }
    double value = 0.0;
    // A failed evaluation returns at once, leaving the variables at this trial point, not at the
    // saved best.
    if (!EvaluateFormulaValue(target, &value)) return false;
    if (value < *best) {
      *best = value;
      for (uint32_t i = 0; i < count; ++i) saved[i] = variables.Value(i);
    }
  }
  for (uint32_t i = 0; i < count; ++i) variables.Set(i, saved[i]);
  return true;
}
