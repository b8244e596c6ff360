/*
 * Finds integer-constrained optima of a linear program by best-first branch and bound over a table
 * of open sub-problems, each a row of n bound records. BranchBoundProgram takes the open row with
 * the highest parent optimum, turns its bounds into BoundRow constraints, and solves a simplex
 * tableau. It then either splits on a fractional integer variable or counts an integer optimum.
 * Zero-reduced-cost nonbasic columns spawn children that pivot them in to reach further optimal
 * vertices; *vector picks which counted vector is written to x, or receives the count when 0.
 */
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "numerics/linear_program.h"

namespace {

// Lowest finite double: the value of the root node, which has no parent optimum, and the starting
// best.
constexpr double kMostNegative = -1.7976931348623157e308;

#pragma pack(push, 1)
// One variable's bounds in an open sub-problem; a node is n records.
struct BranchBound {
  double lower;
  double upper;
  double value;          // the parent's optimum, the same in every record of a node
  uint32_t pivotColumn;  // first record only: a column to pivot in before judging, 0 for none
  uint8_t flags;         // bit 0 lower bound set, bit 1 upper bound set
  uint8_t reserved[3];
};
#pragma pack(pop)
// Rows are copied with memcpy as n consecutive records, so the packed layout must stay 32 bytes.
static_assert(sizeof(BranchBound) == 32, "node records are 32 bytes");

constexpr uint8_t kLowerSet = 1;
constexpr uint8_t kUpperSet = 2;

// The open sub-problems, one row of n records each.
class BranchNodeTable {
 public:
  explicit BranchNodeTable(uint32_t n) : n_(n) {}
  // Records are only appended and erased n at a time, so the size stays a multiple of n_.
  uint32_t Rows() const { return uint32_t(records_.size() / n_); }
  BranchBound* Row(uint32_t r) { return &records_[size_t(r) * n_]; }
  bool Append(const BranchBound* node) {
    try {
      records_.insert(records_.end(), node, node + n_);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  void Remove(uint32_t r) {
    // Erasing shifts later rows down, so row indices taken before a Remove no longer hold.
    records_.erase(records_.begin() + ptrdiff_t(size_t(r) * n_), records_.begin() + ptrdiff_t(size_t(r + 1) * n_));
  }

 private:
  uint32_t n_;
  std::vector<BranchBound> records_;
};

// The open node whose parent promised the most; the last among equals.
uint32_t PickNode(BranchNodeTable& table) {
  // Starts at the last row and moves only on a strictly greater value: for values 7, 5, 5 the pick
  // is row 0; for 5, 7, 7 it is row 2.
  uint32_t pick = table.Rows() - 1;
  for (uint32_t r = 0; r + 1 < table.Rows(); ++r)
    if (table.Row(r)->value > table.Row(pick)->value) pick = r;
  return pick;
}

void AppendBounds(const std::vector<BranchBound>& node, std::vector<BoundRow>& rows) {
  rows.clear();
  for (uint32_t j = 0; j < node.size(); ++j) {
    // Bound rows use 1-based columns, sign 1 for an upper bound and -1 for a lower; a record with
    // neither flag adds no row.
    if (node[j].flags & kUpperSet) rows.push_back(BoundRow{j + 1, 1, node[j].upper});
    if (node[j].flags & kLowerSet) rows.push_back(BoundRow{j + 1, -1, node[j].lower});
  }
}

void SetNodeValue(std::vector<BranchBound>& node, double value, uint32_t pivotColumn) {
  for (BranchBound& record : node) {
    record.value = value;
    record.pivotColumn = 0;
  }
  // Only the first record carries the pivot column; the rest are cleared so copies of a parent do
  // not inherit it.
  node[0].pivotColumn = pivotColumn;
}

}  // namespace

ProgramStatus BranchBoundProgram(Matrix& a, Matrix& s, Matrix& b, const Matrix& c, const Matrix& flags, Matrix& x,
                                 int32_t* vector, uint32_t m, uint32_t n, double epsilon, double penalty,
                                 bool binary) {
  epsilon = PrepareLinearProgram(a, s, b, m, n, epsilon);
  if (!(penalty > 0.0)) penalty = DefaultPenaltyCoefficient(a, c, m, n, epsilon);
  try {
    BranchNodeTable table(n);
    std::vector<BranchBound> node(n), child(n);
    std::vector<BoundRow> bounds;
    // All-zero records mean no bounds set and no pivot column.
    std::memset(node.data(), 0, sizeof(BranchBound) * n);
    SetNodeValue(node, kMostNegative, 0);
    for (uint32_t j = 0; j < n; ++j)
      if (binary && flags(j + 1, 1) == 1.0) {
        node[j].upper = 1.0;
        node[j].flags = kUpperSet;
      }
    if (!table.Append(node.data())) return kProgramNoMemory;
    double best = kMostNegative;
    int32_t counter = 0;
    int32_t status = -1;  // none set yet
    bool found = false;
    uint32_t visited = 0;
    SimplexTableau tab;
    while (table.Rows() > 0) {
      if (++visited > kBranchNodeCap) return kProgramGaveUp;
      const uint32_t pick = PickNode(table);
      // The picked row has the highest parent optimum of all open rows, so once it is more than
      // epsilon below best, no open row can reach best and the search ends.
      if (table.Row(pick)->value + epsilon < best) break;
      std::memcpy(node.data(), table.Row(pick), sizeof(BranchBound) * n);
      table.Remove(pick);
      AppendBounds(node, bounds);
      if (!BuildSimplexTableau(tab, a, s, b, c, m, n, bounds.data(), uint32_t(bounds.size()), penalty, epsilon))
        return kProgramNoMemory;
      const ProgramStatus solved = SolveSimplexTableau(tab);
      if (solved == kProgramGaveUp || solved == kProgramNoMemory) return solved;
      if (solved != kProgramSolved) {
        // The first non-solved status is kept, to be reported when no integer optimum is found.
        if (status < 0) status = solved;
        continue;
      }
      if (node[0].pivotColumn != 0 && !SimplexPivotColumn(tab, node[0].pivotColumn)) break;
      if (SimplexInfeasible(tab)) {
        if (status < 0) status = kProgramInfeasible;
        continue;
      }
      double z = 0.0;
      uint32_t branchRow = 0;
      for (uint32_t i = 1; i <= tab.rows; ++i) {
        const uint32_t j = tab.Basic(i);
        if (j < 1 || j > n) continue;
        const double value = tab.rhs(i, 1);
        z += c(j, 1) * value;
        // Branches on the first basic flagged variable more than epsilon from its nearest integer:
        // 2.3 rounds to 2, differs by 0.3, so the children get lower 3 and upper 2.
        if (branchRow == 0 && flags(j, 1) != 0.0 && std::fabs(value - std::floor(value + 0.5)) > epsilon)
          branchRow = i;
      }
      if (!(z > best || std::fabs(z - best) <= epsilon)) continue;
      if (branchRow != 0) {
        const uint32_t j = tab.Basic(branchRow) - 1;
        const double value = tab.rhs(branchRow, 1);
        child = node;
        SetNodeValue(child, z, 0);
        const double up = std::ceil(value);
        // A parent lower bound above the ceiling is kept, so a child's range never widens.
        child[j].lower = (node[j].flags & kLowerSet) && node[j].lower > up ? node[j].lower : up;
        child[j].flags |= kLowerSet;
        if (!table.Append(child.data())) return kProgramNoMemory;
        child = node;
        SetNodeValue(child, z, 0);
        const double down = std::floor(value);
        child[j].upper = (node[j].flags & kUpperSet) && node[j].upper < down ? node[j].upper : down;
        child[j].flags |= kUpperSet;
        if (!table.Append(child.data())) return kProgramNoMemory;
        continue;
      }
      if (std::fabs(z - best) <= epsilon) {
        ++counter;
      } else {
        // A better optimum: vectors counted for the old one no longer count.
        counter = 1;
        found = false;
      }
      best = z;
      // *vector is the 1-based rank of the optimal vector to return; 0 asks only for the count.
      if (counter == *vector) {
        SimplexSolution(tab, x);
        found = true;
      }
      if (node[0].pivotColumn != 0) continue;
      for (uint32_t j = 1; j <= tab.slackEnd; ++j) {
        // A nonbasic column with zero reduced cost can enter without changing z, so each one
        // yields a child that pivots it in.
        if (std::fabs(tab.reduced(1, j)) > epsilon) continue;
        bool basic = false;
        for (uint32_t i = 1; i <= tab.rows && !basic; ++i) basic = tab.Basic(i) == j;
        if (basic) continue;
        child = node;
        SetNodeValue(child, z, j);
        if (!table.Append(child.data())) return kProgramNoMemory;
      }
    }
    if (*vector == 0) {
      *vector = counter;
      if (counter >= 1) return kProgramSolved;
    } else if (found) {
      return kProgramSolved;
    }
    return status < 0 ? kProgramInfeasible : ProgramStatus(status);
  } catch (const std::bad_alloc&) {
    return kProgramNoMemory;
  }
}
