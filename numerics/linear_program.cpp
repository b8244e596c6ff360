/*
 * Solves a linear program by the simplex method, maximising the cost row, on a tableau of
 * structural, slack and artificial columns. SimplexLinearProgram first makes every right-hand side
 * non-negative, picks a tolerance and penalty, and lays out the tableau. SolveSimplexTableau then
 * runs the penalty method, falling back to a phase that minimises the artificials and then
 * reoptimising with them barred. SelectOptimumVector then counts or picks among optimal vertices
 * through nonbasic columns of zero reduced cost.
 */
#include "numerics/linear_program.h"

#include <cmath>
#include <new>

#include "core/base/heap_list.h"

namespace {

// Half the largest double: penalty terms at or beyond it are skipped, so that later sums and
// products of the penalty stay finite.
constexpr double kHalfLargest = 8.988465674311579e307;

// A row's type picks its extra columns: positive gets a +1 slack that starts basic, negative a -1
// slack plus an artificial column, zero only an artificial column.
int32_t RowType(double s) { return s > 0.0 ? 1 : (s < 0.0 ? -1 : 0); }

// After a first phase, the artificial columns still basic (at zero) make way
// for structural or slack columns, so that the real costs cannot raise them
// again; a row without such a column repeats others and keeps its
// artificial column, which no pivot then moves.
void DriveOutArtificials(SimplexTableau& tab) {
  // Rows whose basic column lies past slackEnd are artificial rows.
  for (uint32_t i = 1; i <= tab.rows; ++i) {
    if (tab.Basic(i) <= tab.slackEnd) continue;
    uint32_t column = 0;
    // Takes the nonbasic structural or slack column with the largest magnitude in this row, so the
    // pivot divides by the steadiest entry.
    for (uint32_t j = 1; j <= tab.slackEnd; ++j)
      if (std::fabs(tab.t(i, j)) > tab.epsilon && !IsBasicColumn(tab, j) &&
          (column == 0 || std::fabs(tab.t(i, j)) > std::fabs(tab.t(i, column))))
        column = j;
    if (column == 0) continue;
    // Phase one left this value within epsilon of zero; clearing it first means the pivot adds
    // nothing to any other row's right-hand side.
    tab.rhs(i, 1) = 0.0;
    SimplexPivot(tab, i, column);
  }
}

}  // namespace

// For example, 3 rows and 10 columns allow 50 * 13 + 1000 = 1650 rounds.
uint32_t SimplexRoundCap(uint32_t rows, uint32_t columns) { return 50u * (rows + columns) + 1000u; }

// The penalty grows with both tiny and large entries: entries 0.5 and 4 give terms 20 and 40, so
// scale is 40; a largest cost of 3 then gives 10 * 3 * 40 = 1200.
double DefaultPenaltyCoefficient(const Matrix& a, const Matrix& c, uint32_t m, uint32_t n, double epsilon) {
  double scale = 1.0;
  for (uint32_t i = 1; i <= m; ++i)
    for (uint32_t j = 1; j <= n; ++j) {
      const double v = std::fabs(a(i, j));
      // The negated comparison also skips NaN entries.
      if (!(v > epsilon)) continue;
      const double term = v < 1.0 ? 10.0 / v : 10.0 * v;
      if (term < kHalfLargest && term > scale) scale = term;
    }
  double penalty = scale;
  for (uint32_t j = 1; j <= n; ++j) {
    const double term = 10.0 * std::fabs(c(j, 1)) * scale;
    if (term < kHalfLargest && term > penalty) penalty = term;
  }
  return penalty;
}

// Changes the caller's matrices: a row with b = -5 is negated entirely, its type included, so it
// reads b = 5. A tolerance that is not positive becomes 1e-8.
double PrepareLinearProgram(Matrix& a, Matrix& s, Matrix& b, uint32_t m, uint32_t n, double epsilon) {
  for (uint32_t i = 1; i <= m; ++i) {
    if (!(b(i, 1) < 0.0)) continue;
    for (uint32_t j = 1; j <= n; ++j) a(i, j) = -a(i, j);
    b(i, 1) = -b(i, 1);
    s(i, 1) = -s(i, 1);
  }
  return epsilon > 0.0 ? epsilon : 1e-8;
}

// Only sizes and zeroes the storage and sets the counts given; columns and slackEnd are left for
// BuildSimplexTableau.
bool SimplexTableau::Start(uint32_t rowCount, uint32_t width, uint32_t structuralCount, double tolerance) {
  if (!t.Resize(rowCount, width) || !rhs.Resize(rowCount, 1) || !cost.Resize(1, width) ||
      !reduced.Resize(1, width) || !basis.Resize(rowCount, 1))
    return false;
  t.Zero();
  rhs.Zero();
  cost.Zero();
  reduced.Zero();
  basis.Zero();
  rows = rowCount;
  structural = structuralCount;
  epsilon = tolerance;
  artificialsBarred = false;
  return true;
}

bool BuildSimplexTableau(SimplexTableau& tab, const Matrix& a, const Matrix& s, const Matrix& b, const Matrix& c,
                         uint32_t m, uint32_t n, const BoundRow* bounds, uint32_t boundCount, double penalty,
                         double epsilon) {
  const uint32_t rows = m + boundCount;
  // Each row takes at most one slack and one artificial column, so this is the widest the tableau
  // can be.
  const uint32_t width = n + 2 * rows;
  if (!tab.Start(rows, width, n, epsilon))
    return false;
  HeapList<int32_t> types;
  if (!types.Fill(rows + 1, 0))
    return false;
  for (uint32_t i = 1; i <= m; ++i) {
    for (uint32_t j = 1; j <= n; ++j) tab.t(i, j) = a(i, j);
    tab.rhs(i, 1) = b(i, 1);
    types[i] = RowType(s(i, 1));
  }
  // Each bound becomes its own row with a 1 in its variable's column.
  for (uint32_t k = 0; k < boundCount; ++k) {
    tab.t(m + 1 + k, bounds[k].variable) = 1.0;
    tab.rhs(m + 1 + k, 1) = bounds[k].value;
    types[m + 1 + k] = bounds[k].type;
  }
  for (uint32_t j = 1; j <= n; ++j) tab.cost(1, j) = c(j, 1);
  uint32_t column = n;
  for (uint32_t i = 1; i <= rows; ++i) {
    if (types[i] == 0) continue;
    // The slack's coefficient is the row type itself, +1 or -1.
    tab.t(i, ++column) = types[i];
    if (types[i] > 0) tab.basis(i, 1) = column;
  }
  tab.slackEnd = column;
  // Every row without a basic column yet gets an artificial column, whose cost of -penalty pushes
  // the maximisation to drive it out.
  for (uint32_t i = 1; i <= rows; ++i) {
    if (tab.basis(i, 1) != 0.0) continue;
    tab.t(i, ++column) = 1.0;
    tab.cost(1, column) = -penalty;
    tab.basis(i, 1) = column;
  }
  tab.columns = column;
  return true;
}

// The cost row holds an objective equivalent to the original, since pivots subtract multiples of
// the pivot row; removing the basic columns' share gives each column's reduced cost.
void ComputeReducedCosts(SimplexTableau& tab) {
  for (uint32_t j = 1; j <= tab.columns; ++j) {
    double d = tab.cost(1, j);
    for (uint32_t i = 1; i <= tab.rows; ++i) d -= tab.cost(1, tab.Basic(i)) * tab.t(i, j);
    tab.reduced(1, j) = d;
  }
}

// Minimum ratio over entries above epsilon; 0 when no row limits column j. Under the lowest-index
// rule a tie goes to the smaller basic column.
uint32_t SimplexRatioTest(const SimplexTableau& tab, uint32_t j, bool bland) {
  uint32_t leaving = 0;
  double best = 0.0;
  for (uint32_t i = 1; i <= tab.rows; ++i) {
    const double entry = tab.t(i, j);
    if (!(entry > tab.epsilon)) continue;
    const double ratio = tab.rhs(i, 1) / entry;
    if (leaving == 0 || ratio < best || (bland && ratio == best && tab.Basic(i) < tab.Basic(leaving))) {
      leaving = i;
      best = ratio;
    }
  }
  return leaving;
}

// The pivot entry and the eliminated entries are written as exact 1 and 0 so that no rounding
// residue stays in the basic column.
void SimplexPivot(SimplexTableau& tab, uint32_t row, uint32_t j) {
  const double pivot = tab.t(row, j);
  for (uint32_t c = 1; c <= tab.columns; ++c) tab.t(row, c) /= pivot;
  tab.rhs(row, 1) /= pivot;
  tab.t(row, j) = 1.0;
  for (uint32_t i = 1; i <= tab.rows; ++i) {
    if (i == row) continue;
    const double factor = tab.t(i, j);
    if (factor == 0.0) continue;
    for (uint32_t c = 1; c <= tab.columns; ++c) tab.t(i, c) -= factor * tab.t(row, c);
    tab.rhs(i, 1) -= factor * tab.rhs(row, 1);
    tab.t(i, j) = 0.0;
  }
  const double factor = tab.cost(1, j);
  for (uint32_t c = 1; c <= tab.columns; ++c) tab.cost(1, c) -= factor * tab.t(row, c);
  tab.cost(1, j) = 0.0;
  tab.basis(row, 1) = j;
  ++tab.rounds;
}

bool SimplexPivotColumn(SimplexTableau& tab, uint32_t j) {
  const uint32_t row = SimplexRatioTest(tab, j, false);
  if (row == 0) return false;
  SimplexPivot(tab, row, j);
  return true;
}

ProgramStatus SimplexIterate(SimplexTableau& tab) {
  const uint32_t cap = SimplexRoundCap(tab.rows, tab.columns);
  // The steepest column may cycle through degenerate vertices; after a pivot
  // that did not move, the lowest-index rule takes over until one does.
  bool bland = false;
  // Optimality is checked before the cap, so a tableau already optimal at the cap is still
  // reported solved.
  for (uint32_t round = 0;; ++round) {
    ComputeReducedCosts(tab);
    uint32_t entering = 0;
    double best = tab.epsilon;
    const uint32_t candidates = tab.artificialsBarred ? tab.slackEnd : tab.columns;
    for (uint32_t j = 1; j <= candidates; ++j) {
      const double d = tab.reduced(1, j);
      if (!(d > best) || IsBasicColumn(tab, j)) continue;
      entering = j;
      if (bland) break;
      best = d;
    }
    if (entering == 0) return kProgramSolved;
    if (round >= cap) return kProgramGaveUp;
    const uint32_t row = SimplexRatioTest(tab, entering, bland);
    if (row == 0) return kProgramUnbounded;
    // A pivot row whose right-hand side is at most epsilon moves no variable, so the next round
    // uses the lowest-index rule.
    bland = !(tab.rhs(row, 1) > tab.epsilon);
    SimplexPivot(tab, row, entering);
  }
}

// Saves the real costs of structural and slack columns, zeroing the artificial ones, for the
// reoptimisation after phase one.
ProgramStatus SolveSimplexTableau(SimplexTableau& tab) {
  HeapList<double> costs;
  if (!costs.Fill(tab.columns + 1, 0.0)) return kProgramNoMemory;
  for (uint32_t j = 1; j <= tab.columns; ++j) costs[j] = j <= tab.slackEnd ? tab.cost(1, j) : 0.0;
  ProgramStatus status = SimplexIterate(tab);
  // Unbounded runs and runs that end with a nonzero artificial both fall through to phase one,
  // where each artificial column costs -1.
  if (status == kProgramGaveUp || (status == kProgramSolved && !SimplexInfeasible(tab))) return status;
  for (uint32_t j = 1; j <= tab.columns; ++j) tab.cost(1, j) = j <= tab.slackEnd ? 0.0 : -1.0;
  status = SimplexIterate(tab);
  if (status != kProgramSolved) return status;
  if (SimplexInfeasible(tab)) return kProgramInfeasible;
  DriveOutArtificials(tab);
  for (uint32_t j = 1; j <= tab.columns; ++j) tab.cost(1, j) = costs[j];
  // From here on artificials may not enter, so the real costs cannot raise them again.
  tab.artificialsBarred = true;
  return SimplexIterate(tab);
}

// Nonbasic columns are at zero, so only a basic artificial holding more than epsilon breaks
// feasibility.
bool SimplexInfeasible(const SimplexTableau& tab) {
  for (uint32_t i = 1; i <= tab.rows; ++i)
    if (tab.Basic(i) > tab.slackEnd && std::fabs(tab.rhs(i, 1)) > tab.epsilon) return true;
  return false;
}

void SimplexSolution(const SimplexTableau& tab, Matrix& x) {
  for (uint32_t j = 1; j <= tab.structural; ++j) x(j, 1) = 0.0;
  for (uint32_t i = 1; i <= tab.rows; ++i) {
    const uint32_t j = tab.Basic(i);
    if (j >= 1 && j <= tab.structural) x(j, 1) = tab.rhs(i, 1);
  }
}

bool IsBasicColumn(const SimplexTableau& tab, uint32_t j) {
  for (uint32_t i = 1; i <= tab.rows; ++i)
    if (tab.Basic(i) == j) return true;
  return false;
}

// A nonbasic column of zero reduced cost can enter without changing the objective. This relies on
// the reduced costs left by the last iteration.
uint32_t NextAlternativeColumn(const SimplexTableau& tab, uint32_t after) {
  for (uint32_t j = after + 1; j <= tab.slackEnd; ++j)
    if (std::fabs(tab.reduced(1, j)) <= tab.epsilon && !IsBasicColumn(tab, j)) return j;
  return 0;
}

// Vector 0 only stores the number of optima, 1 plus the alternative columns, and writes no x.
// Vector k of 2 or more pivots in the (k-1)th alternative column, which changes the tableau
// itself.
ProgramStatus SelectOptimumVector(SimplexTableau& tab, Matrix& x, int32_t* vector) {
  if (*vector == 0) {
    int32_t count = 1;
    for (uint32_t j = NextAlternativeColumn(tab, 0); j != 0; j = NextAlternativeColumn(tab, j)) ++count;
    *vector = count;
    return kProgramSolved;
  }
  if (*vector >= 2) {
    uint32_t j = 0;
    for (int32_t k = 1; k < *vector; ++k) {
      j = NextAlternativeColumn(tab, j);
      if (j == 0) return kProgramInfeasible;
    }
    if (!SimplexPivotColumn(tab, j)) return kProgramUnbounded;
  }
  SimplexSolution(tab, x);
  return kProgramSolved;
}

ProgramStatus SimplexLinearProgram(Matrix& a, Matrix& s, Matrix& b, const Matrix& c, Matrix& x, int32_t* vector,
                                   uint32_t m, uint32_t n, double epsilon, double penalty) {
  epsilon = PrepareLinearProgram(a, s, b, m, n, epsilon);
  // The negated comparison also takes a NaN penalty to the default.
  if (!(penalty > 0.0)) penalty = DefaultPenaltyCoefficient(a, c, m, n, epsilon);
  SimplexTableau tab;
  if (!BuildSimplexTableau(tab, a, s, b, c, m, n, nullptr, 0, penalty, epsilon)) return kProgramNoMemory;
  const ProgramStatus solved = SolveSimplexTableau(tab);
  if (solved != kProgramSolved) return solved;
  return SelectOptimumVector(tab, x, vector);
}
