/*
 * Holds the single test gate for scratch allocations; with no gate set, every size is allowed.
 */
#include "core/base/heap_list.h"

namespace {

ScratchAllocationGate allocationGate = nullptr;

}  // namespace

void SetScratchAllocationGateForTesting(ScratchAllocationGate gate) { allocationGate = gate; }

bool ScratchAllocationAllowed(size_t bytes) { return !allocationGate || allocationGate(bytes); }
