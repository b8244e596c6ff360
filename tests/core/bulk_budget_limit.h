#ifndef TALVERO_TESTS_CORE_BULK_BUDGET_LIMIT_H
#define TALVERO_TESTS_CORE_BULK_BUDGET_LIMIT_H

// Lowers the bulk budget to the pages charged now and a number more, for as
// long as it lives, so that a test runs out of memory without taking it.

#include <cstdint>

#include "core/base/bulk_memory.h"

struct BulkBudgetLimit {
  explicit BulkBudgetLimit(uint32_t morePages) { SetBulkBudgetForTesting(BulkPagesCharged() + morePages); }
  ~BulkBudgetLimit() { SetBulkBudgetForTesting(kBulkBudgetPages); }
  BulkBudgetLimit(const BulkBudgetLimit&) = delete;
  BulkBudgetLimit& operator=(const BulkBudgetLimit&) = delete;
};

#endif
