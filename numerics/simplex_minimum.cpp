/*
 * Minimizes the target formula over the flagged variables by a downhill simplex. The k + 1
 * vertices start at the variables' current values, and each later vertex is offset by start along
 * one varied variable. Each step replaces the worst vertex by its reflection through the others'
 * centroid, an expansion, or a contraction, or else shrinks every vertex toward the best. The
 * search stops when the worst and best values agree within epsilon relative to the best, and
 * leaves the variables at the best vertex.
 */
#include "numerics/formula_solvers.h"

#include <cmath>
#include <cstring>

#include "core/base/heap_list.h"

namespace {

// The simplex's vertices in the varied variables' space, k + 1 of them,
// with their values and the search's three working points, in one block.
struct SimplexVertices {
  uint32_t k;
  HeapList<double> room;
  // The layout is (k + 1) * k vertex coordinates, then k + 1 values, then three k-long working
  // points; for example, k = 2 takes 6 + 3 + 6 = 15 doubles.
  bool Allocate() { return room.Fill(size_t(k + 1) * k + (k + 1) + 3 * size_t(k), 0.0); }
  double* Point(uint32_t v) { return room.Data() + size_t(v) * k; }
  double* Values() { return room.Data() + size_t(k + 1) * k; }
  double* Working(uint32_t w) { return Values() + (k + 1) + size_t(w) * k; }
};

bool EvaluateAt(SolverTarget& target, SolverVariables& variables, const uint32_t* varied, uint32_t k,
                const double* point, double* value) {
  for (uint32_t i = 0; i < k; ++i) variables.Set(varied[i], point[i]);
  return EvaluateFormulaValue(target, value);
}

}  // namespace

bool MinimizeSimplex(SolverTarget& target, SolverVariables& variables, const Matrix& flags, double start,
                     double epsilon, int32_t maxSteps, int32_t* steps, double* best, bool* noRoom) {
  uint32_t varied[kMaxSolverVariables];
  uint32_t k = 0;
  for (uint32_t i = 0; i < variables.Count(); ++i)
    if (flags(i + 1, 1) == 1.0) varied[k++] = i;
  SimplexVertices s{k, {}};
  *noRoom = !s.Allocate();
  if (*noRoom) return false;
  double* const values = s.Values();
  double* const centroid = s.Working(0);
  double* const trial = s.Working(1);
  double* const expanded = s.Working(2);
  for (uint32_t v = 0; v <= k; ++v) {
    // Vertex 0 is the current point, and vertex v adds start to varied variable v - 1; with k = 2,
    // vertex 2 shifts only the second varied variable.
    for (uint32_t i = 0; i < k; ++i) s.Point(v)[i] = variables.Value(varied[i]) + (v == i + 1 ? start : 0.0);
    if (!EvaluateAt(target, variables, varied, k, s.Point(v), &values[v])) return false;
  }
  *steps = 0;
  for (;;) {
    uint32_t lo = 0, hi = 0;
    for (uint32_t v = 1; v <= k; ++v) {
      if (values[v] < values[lo]) lo = v;
      if (values[v] > values[hi]) hi = v;
    }
    // second is the highest value apart from the worst, and it decides below whether a reflection
    // is accepted or contracted.
    uint32_t second = lo;
    for (uint32_t v = 0; v <= k; ++v)
      if (v != hi && values[v] > values[second]) second = v;
    // The small floor lets a minimum of exactly zero converge. The best vertex is evaluated once
    // more so that the variables end there and best holds its fresh value.
    if (k == 0 || std::fabs(values[hi] - values[lo]) <= epsilon * std::fabs(values[lo]) + 1e-30) {
      *best = values[lo];
      return EvaluateAt(target, variables, varied, k, s.Point(lo), best);
    }
    // Each pass after the convergence test counts as a step. Going past maxSteps fails with the
    // variables at the last point evaluated.
    if (++*steps > maxSteps) return false;
    for (uint32_t i = 0; i < k; ++i) {
      double sum = 0.0;
      for (uint32_t v = 0; v <= k; ++v)
        if (v != hi) sum += s.Point(v)[i];
      centroid[i] = sum / k;
      // The trial point is the worst vertex reflected through the centroid of the others.
      trial[i] = 2.0 * centroid[i] - s.Point(hi)[i];
    }
    double fr = 0.0;
    if (!EvaluateAt(target, variables, varied, k, trial, &fr)) return false;
    if (fr < values[lo]) {
      // The reflection beats the best vertex, so a point twice as far out is tried, and the lower
      // of the two replaces the worst.
      for (uint32_t i = 0; i < k; ++i) expanded[i] = 2.0 * trial[i] - centroid[i];
      double fe = 0.0;
      if (!EvaluateAt(target, variables, varied, k, expanded, &fe)) return false;
      if (fe < fr) {
        std::memcpy(trial, expanded, sizeof(double) * k);
        fr = fe;
      }
      std::memcpy(s.Point(hi), trial, sizeof(double) * k);
      values[hi] = fr;
      continue;
    }
    if (fr < values[second]) {
      std::memcpy(s.Point(hi), trial, sizeof(double) * k);
      values[hi] = fr;
      continue;
    }
    // The reflection is no better than the second-worst, so a point halfway between the worst
    // vertex and the centroid is tried.
    for (uint32_t i = 0; i < k; ++i) trial[i] = 0.5 * (s.Point(hi)[i] + centroid[i]);
    double fc = 0.0;
    if (!EvaluateAt(target, variables, varied, k, trial, &fc)) return false;
    if (fc < values[hi]) {
      std::memcpy(s.Point(hi), trial, sizeof(double) * k);
      values[hi] = fc;
      continue;
    }
    // The contraction did not beat the worst, so every vertex but the best moves halfway toward it
    // and is evaluated again.
    for (uint32_t v = 0; v <= k; ++v) {
      if (v == lo) continue;
      for (uint32_t i = 0; i < k; ++i) s.Point(v)[i] = 0.5 * (s.Point(v)[i] + s.Point(lo)[i]);
      if (!EvaluateAt(target, variables, varied, k, s.Point(v), &values[v])) return false;
    }
  }
}
