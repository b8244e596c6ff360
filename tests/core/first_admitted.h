#ifndef TALVERO_TESTS_CORE_FIRST_ADMITTED_H
#define TALVERO_TESTS_CORE_FIRST_ADMITTED_H

// The edge of an edit's check: the fewest pages to spare that admit it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

// The failures the running test has recorded so far.
inline int FailuresSoFar() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// The fewest pages to spare, up to most, at which attempt (which tries the
// edit under that budget, on the workbook as it was before any try) is
// admitted, found by doubling the budget and then halving the gap:
// admission only grows with the budget, so this is the edge a search a page
// at a time finds, with a refusal one page below it among the attempts.
// The last attempt made is the one at the edge. -1 when no budget admits
// the edit or an attempt failed.
inline int64_t FirstAdmitted(int64_t most, const std::function<bool(int64_t)>& attempt) {
  const int failuresBefore = FailuresSoFar();
  const auto failed = [&] { return FailuresSoFar() > failuresBefore; };
  int64_t refused = -1, admitted = 0;
  while (!attempt(admitted)) {
    if (failed() || admitted == most) return -1;
    refused = admitted;
    admitted = std::min(most, admitted == 0 ? 1 : admitted * 2);
  }
  bool lastAtTheEdge = true;
  while (admitted - refused > 1 && !failed()) {
    const int64_t middle = (refused + admitted) / 2;
    lastAtTheEdge = attempt(middle);
    (lastAtTheEdge ? admitted : refused) = middle;
  }
  if (failed()) return -1;
  if (!lastAtTheEdge && !attempt(admitted)) {
    ADD_FAILURE() << "refused with " << admitted << " pages to spare, which admitted it before";
    return -1;
  }
  return admitted;
}

#endif
