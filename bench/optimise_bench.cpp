// Time per problem of the whole solution (northwest plan and OptimisePlan)
// against LEMON's network simplex, over one corpus of balanced 10 x 10 problems.
#include <benchmark/benchmark.h>

#include <lemon/network_simplex.h>
#include <lemon/smart_graph.h>

#include <random>
#include <vector>

#include "solver/model.h"
#include "solver/northwest.h"
#include "solver/optimise.h"

namespace {

constexpr int CorpusSize = 1000;
constexpr int Size = 10;

// Costs 1..100; capacities and demands drawn from 1..100, then the smaller side
// is raised entry by entry, from the first, up to at most 100 each until both
// totals match (always possible: 10 entries reach 1000, the largest total).
std::vector<TModel> makeCorpus()
{
  std::mt19937 random(12345);
  const auto draw = [&] { return static_cast<int32_t>(1 + random() % 100); };
  std::vector<TModel> corpus(CorpusSize);
  for (TModel& model : corpus) {
    model.RowCount = Size;
    model.ColCount = Size;
    int32_t capacity = 0;
    int32_t demand = 0;
    for (int k = 1; k <= Size; ++k) {
      capacity += model.Capacity[k] = draw();
      demand += model.Demand[k] = draw();
      for (int j = 1; j <= Size; ++j)
        model.Cells[k][j].Cost = draw();
    }
    int32_t* smaller = capacity < demand ? model.Capacity : model.Demand;
    int32_t gap = capacity < demand ? demand - capacity : capacity - demand;
    for (int k = 1; gap > 0; ++k) {
      const int32_t raise = std::min(gap, 100 - smaller[k]);
      smaller[k] += raise;
      gap -= raise;
    }
  }
  return corpus;
}

const std::vector<TModel>& corpus()
{
  static const std::vector<TModel> problems = makeCorpus();
  return problems;
}

void BM_OptimisePlan(benchmark::State& state)
{
  for (auto _ : state)
    for (const TModel& problem : corpus()) {
      TModel model = problem;
      NorthwestCornerPlan(model);
      benchmark::DoNotOptimize(OptimisePlan(model));
      benchmark::DoNotOptimize(model);
    }
  state.SetItemsProcessed(state.iterations() * CorpusSize);
}

// An observer that takes every report and keeps none: the cost of reporting,
// the literal scan of every bounded pass included.
class TIgnoringObserver : public TPassObserver {
public:
  void MoveApplied(const TMove& move) override { benchmark::DoNotOptimize(move); }
  void PassScanned(const TPassScan& scan) override { benchmark::DoNotOptimize(scan); }
};

void BM_OptimisePlanObserved(benchmark::State& state)
{
  TIgnoringObserver observer;
  for (auto _ : state)
    for (const TModel& problem : corpus()) {
      TModel model = problem;
      NorthwestCornerPlan(model);
      benchmark::DoNotOptimize(OptimisePlan(model, &observer));
      benchmark::DoNotOptimize(model);
    }
  state.SetItemsProcessed(state.iterations() * CorpusSize);
}

long long solveWithLemon(const TModel& problem)
{
  using Graph = lemon::SmartDigraph;
  Graph graph;
  graph.reserveNode(2 * Size);
  graph.reserveArc(Size * Size);
  Graph::NodeMap<long long> supply(graph);
  Graph::ArcMap<long long> cost(graph);
  Graph::Node sources[Size + 1];
  Graph::Node destinations[Size + 1];
  for (int k = 1; k <= Size; ++k) {
    sources[k] = graph.addNode();
    supply[sources[k]] = problem.Capacity[k];
    destinations[k] = graph.addNode();
    supply[destinations[k]] = -problem.Demand[k];
  }
  for (int i = 1; i <= Size; ++i)
    for (int j = 1; j <= Size; ++j)
      cost[graph.addArc(sources[i], destinations[j])] = problem.Cells[i][j].Cost;
  lemon::NetworkSimplex<Graph, long long, long long> simplex(graph);
  simplex.costMap(cost).supplyMap(supply).run();
  return simplex.totalCost<long long>();
}

void BM_LemonNetworkSimplex(benchmark::State& state)
{
  for (auto _ : state)
    for (const TModel& problem : corpus())
      benchmark::DoNotOptimize(solveWithLemon(problem));
  state.SetItemsProcessed(state.iterations() * CorpusSize);
}

}  // namespace

BENCHMARK(BM_OptimisePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimisePlanObserved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LemonNetworkSimplex)->Unit(benchmark::kMillisecond);
