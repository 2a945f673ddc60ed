// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Time of the reach sets, which every bounded pass computes, by each way that
// the processor can run, over the indexed northwest plans of 1,000 problems
// of ten rows and ten columns. Both ways are branch-free, so the plans matter
// little.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "solver/northwest.h"
#include "solver/reach.h"

namespace {

std::vector<TPlanIndex> northwestPlans()
{
  std::mt19937 random(2468);
  std::vector<TPlanIndex> plans;
  for (int n = 0; n < 1000; ++n) {
    TModel model;
    model.RowCount = MaxSize;
    model.ColCount = MaxSize;
    int64_t total = 0;
    for (int i = 1; i <= MaxSize; ++i) {
      model.Capacity[i] = 1 + int32_t(random() % 100);
      total += model.Capacity[i];
    }
    for (int j = 1; j < MaxSize; ++j) {
      model.Demand[j] = int32_t(total / MaxSize);
      total -= model.Demand[j];
    }
    model.Demand[MaxSize] = int32_t(total);
    NorthwestCornerPlan(model);
    plans.push_back(indexPlan(model));
  }
  return plans;
}

void BM_ReachSets(benchmark::State& state, TReach (*way)(const TPlanIndex&))
{
  const std::vector<TPlanIndex> plans = northwestPlans();
  for (auto _ : state)
    for (const TPlanIndex& plan : plans)
      benchmark::DoNotOptimize(way(plan));
  state.SetItemsProcessed(state.iterations() * int64_t(plans.size()));
}

BENCHMARK_CAPTURE(BM_ReachSets, Plain, reachFromEveryRowPlain);

#if defined(__x86_64__)
const bool registeredAvx2 = [] {
  if (processorHasAvx2())
    benchmark::RegisterBenchmark("BM_ReachSets/AVX2", BM_ReachSets, reachFromEveryRowAvx2);
  return true;
}();
#endif

}  // namespace
