/*
 * Counts bulk pages against a budget that tests may lower; a charge succeeds only when it fits
 * what is left, and it raises the peak that the testing functions report and reset.
 */
#include "core/base/bulk_memory.h"

#include <cassert>

namespace {

// One user-interface thread charges and releases every page.
uint32_t g_budget = kBulkBudgetPages;
uint32_t g_charged = 0;
uint32_t g_peak = 0;

}  // namespace

bool ChargeBulkPages(uint32_t pages) {
  if (pages > BulkPagesLeft())
    return false;
  g_charged += pages;
  if (g_charged > g_peak)
    g_peak = g_charged;
  return true;
}

void ReleaseBulkPages(uint32_t pages) {
  assert(pages <= g_charged);
  // Clamps at zero, so a release larger than the charge leaves zero instead of wrapping.
  g_charged = pages <= g_charged ? g_charged - pages : 0;
}

uint32_t BulkPagesCharged() { return g_charged; }

// Zero, not a wrapped value, once a lowered budget falls below the pages already charged.
uint32_t BulkPagesLeft() { return g_charged < g_budget ? g_budget - g_charged : 0; }

void SetBulkBudgetForTesting(uint32_t pages) { g_budget = pages; }

uint32_t BulkPagesPeakForTesting() { return g_peak; }

void ResetBulkPagesPeakForTesting() { g_peak = g_charged; }
