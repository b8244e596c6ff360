#ifndef TALVERO_CORE_BULK_MEMORY_H
#define TALVERO_CORE_BULK_MEMORY_H

// The memory the process's workbooks keep their bulk data in: the blocks of
// every cell and style-run store with their index pages, and the pages of
// every paged array, all charged page by page against one budget. The
// 32-bit program's address space bounds that storage on its own; the 64-bit
// program has no such bound and would grow until the machine runs dry, so
// both keep this one, and an edit, a load or a request runs out of memory at
// the same point in either. A page is charged as the 32-bit build lays it
// out (8192 bytes), whatever its wider links take in the 64-bit build.

#include <cstdint>

constexpr uint32_t kBulkPageBytes = 8192;
// 1.5 GiB: what a 32-bit process has for its data once its code, its
// stacks, the system's libraries and one request's result have their room.
constexpr uint32_t kBulkBudgetPages = 196608;
// What one request's result (an array of a range's values and its strings)
// may take at once: the largest run of addresses a 32-bit process can be
// sure to find beside the bulk budget.
constexpr uint64_t kRequestBytesBound = uint64_t(512) << 20;
// What a 32-bit process can hold of data at once, the bulk pages and a
// request's result together: its 2 GiB of addresses less the 256 MiB its
// code, its stacks, the system's libraries and the heap's own records take.
// A result is refused when it would carry the process past this, so that
// with the budget full a result has 256 MiB, not the whole request bound.
constexpr uint64_t kProcessDataBytesBound = uint64_t(1792) << 20;

// Takes pages from the budget; false, with nothing taken, when fewer are
// left.
bool ChargeBulkPages(uint32_t pages);
void ReleaseBulkPages(uint32_t pages);
// Pages charged now, and those left before the budget is reached.
uint32_t BulkPagesCharged();
uint32_t BulkPagesLeft();

// A budget of pages in place of kBulkBudgetPages (passing it restores the
// default), so that a test runs out of memory without taking it: the pages
// charged already stay charged and count against it.
void SetBulkBudgetForTesting(uint32_t pages);
// The most pages charged at once since the last reset, so that a test can
// tell an edit refused before it took anything from one that took pages
// and gave them back.
uint32_t BulkPagesPeakForTesting();
void ResetBulkPagesPeakForTesting();

#endif
