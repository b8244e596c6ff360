#ifndef TALVERO_TESTS_CORE_PAGE_COUNT_H
#define TALVERO_TESTS_CORE_PAGE_COUNT_H

// The bulk pages an action charged: those held when it began, after it, and
// the most held at any moment between, so that a test tells an action
// refused before it took a page from one that took pages and gave them back.

#include <cstdint>

#include "core/base/bulk_memory.h"

struct PageCount {
  PageCount() : before(BulkPagesCharged()) { ResetBulkPagesPeakForTesting(); }
  // Took nothing at any moment and holds what it held.
  bool Untouched() const { return BulkPagesPeakForTesting() == before && BulkPagesCharged() == before; }
  int64_t Held() const { return int64_t(BulkPagesCharged()) - before; }

  uint32_t before;
};

#endif
