// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Time per corpus of the whole solution (northwest plan and OptimisePlan)
// against LEMON's network simplex with its graph build, corpus by corpus, the
// two side by side in one run, and the median time per problem of each. A
// corpus is one row of the table corpora(): a name and the function that
// makes its problems; each problem of bench/manypasses is a corpus too.
#include <benchmark/benchmark.h>

#include <lemon/network_simplex.h>
#include <lemon/smart_graph.h>

#include <QDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "files/problemfile.h"
#include "solver/entries.h"
#include "solver/model.h"
#include "solver/northwest.h"
#include "solver/optimise.h"

namespace {

constexpr int CorpusSize = 1000;

using TCorpus = std::vector<TModel>;

// Draws the problems of one corpus from a fixed seed.
class TDraw {
public:
  explicit TDraw(uint32_t seed) : random(seed) {}
  int32_t operator()(int32_t low, int32_t high)
  {
    return static_cast<int32_t>(low + static_cast<int64_t>(random() % uint32_t(int64_t{high} - low + 1)));
  }

private:
  std::mt19937 random;
};

// Raises the entries of the smaller side, from the first, up to at most
// ceiling each, until both totals match or no entry can take more.
void balance(TModel& model, int32_t ceiling)
{
  const int64_t capacity = totalCapacity(model);
  const int64_t demand = totalDemand(model);
  int32_t* smaller = capacity < demand ? model.Capacity : model.Demand;
  const int count = capacity < demand ? model.RowCount : model.ColCount;
  int64_t gap = capacity < demand ? demand - capacity : capacity - demand;
  for (int k = 1; gap > 0 && k <= count; ++k) {
    const int32_t raise = static_cast<int32_t>(std::min<int64_t>(gap, ceiling - smaller[k]));
    smaller[k] += raise;
    gap -= raise;
  }
}

// A problem of the given size with costs and amounts from the two draws.
TModel problem(int rows, int cols, const std::function<int32_t()>& cost, const std::function<int32_t()>& amount)
{
  TModel model;
  model.RowCount = rows;
  model.ColCount = cols;
  for (int i = 1; i <= rows; ++i) {
    model.Capacity[i] = amount();
    for (int j = 1; j <= cols; ++j)
      model.Cells[i][j].Cost = cost();
  }
  for (int j = 1; j <= cols; ++j)
    model.Demand[j] = amount();
  return model;
}

// A balanced corpus drawn from a fixed seed: its size (10 x 10, or rows and
// columns drawn from 1..10), costs from costs.low..costs.high, amounts
// step * amounts.low..amounts.high, then balanced up to ceiling.
struct TDrawnCorpus {
  const char* name;
  uint32_t seed;
  bool drawnSize;
  struct {
    int32_t low, high;
  } costs, amounts;
  int32_t step;
  int32_t ceiling;
};

constexpr TDrawnCorpus DrawnCorpora[] = {
    {"Present", 12345, false, {1, 100}, {1, 100}, 1, 100},
    // Many equal values, zero rows and columns, degenerate plans.
    {"Ties", 23456, false, {1, 3}, {0, 10}, 5, 50},
    {"Wide", 34567, false, {-1000000, 1000000}, {1, 100000}, 1, 100000},
    {"Mixed", 56789, true, {1, 100}, {1, 100}, 1, 1000},
};

TCorpus drawn(const TDrawnCorpus& kind)
{
  TDraw draw(kind.seed);
  TCorpus corpus;
  for (int n = 0; n < CorpusSize; ++n) {
    const int rows = kind.drawnSize ? draw(1, 10) : 10;
    const int cols = kind.drawnSize ? draw(1, 10) : 10;
    corpus.push_back(problem(
        rows, cols, [&] { return draw(kind.costs.low, kind.costs.high); },
        [&] { return kind.step * draw(kind.amounts.low, kind.amounts.high); }));
    balance(corpus.back(), kind.ceiling);
  }
  return corpus;
}

// 10 x 10, costs and amounts 1..100 with independent totals: by turns more
// capacity than demand and more demand than capacity.
TCorpus unbalanced()
{
  TDraw draw(45678);
  TCorpus corpus;
  for (int n = 0; n < CorpusSize; ++n) {
    const bool surplus = n % 2 == 0;
    TModel model = problem(
        10, 10, [&] { return draw(1, 100); }, [&] { return draw(1, 100); });
    for (int k = 1; k <= 10; ++k)
      (surplus ? model.Capacity : model.Demand)[k] += draw(1, 20);
    corpus.push_back(model);
  }
  return corpus;
}

// The problem files in bench/manypasses, by name: the worst problems that
// transport-manypass-search found, up to hundreds of millions of passes, most
// of them in fast-forwarded runs, and the problems with the most passes left
// to run one by one.
QStringList manyPassesFiles()
{
  return QDir(QStringLiteral(MANYPASSES_DIR)).entryList({QStringLiteral("*.zd")}, QDir::Files, QDir::Name);
}

TModel manyPassesProblem(const QString& name)
{
  const TProblemTexts texts = readProblemFile(QDir(QStringLiteral(MANYPASSES_DIR)).filePath(name));
  const auto textOf = [&texts](int field) { return texts[field - 1].toStdString(); };
  const TSizes sizes = readSizes(textOf(ColumnsField), textOf(RowsField));
  TModel model;
  model.ColCount = sizes.ColCount;
  model.RowCount = sizes.RowCount;
  enterProblem(model, readEntries(sizes, textOf));
  return model;
}

TCorpus manyPasses()
{
  TCorpus corpus;
  for (const QString& name : manyPassesFiles())
    corpus.push_back(manyPassesProblem(name));
  return corpus;
}

struct TCorpusKind {
  std::string name;
  std::function<TCorpus()> make;
};

// The drawn corpora, all of bench/manypasses as one, and then each of its
// problems as a corpus of its own ("ManyPasses:" and the file's name less
// ".zd"), so that each gets its own ratio.
const std::vector<TCorpusKind>& corpora()
{
  static const std::vector<TCorpusKind> kinds = [] {
    std::vector<TCorpusKind> kinds;
    for (const TDrawnCorpus& kind : DrawnCorpora)
      kinds.push_back({kind.name, [&kind] { return drawn(kind); }});
    kinds.push_back({"Unbalanced", unbalanced});
    kinds.push_back({"ManyPasses", manyPasses});
    for (const QString& name : manyPassesFiles())
      kinds.push_back(
          {"ManyPasses:" + name.chopped(3).toStdString(), [name] { return TCorpus{manyPassesProblem(name)}; }});
    return kinds;
  }();
  return kinds;
}

// Our whole solution of one problem: a copy of it, its northwest plan and
// OptimisePlan, reporting to observer when one is given.
void solveOurs(const TModel& problem, TPassObserver* observer = nullptr)
{
  TModel model = problem;
  NorthwestCornerPlan(model);
  benchmark::DoNotOptimize(OptimisePlan(model, observer));
  benchmark::DoNotOptimize(model);
}

void BM_OptimisePlan(benchmark::State& state, const TCorpus& corpus)
{
  for (auto _ : state)
    for (const TModel& problem : corpus)
      solveOurs(problem);
  state.SetItemsProcessed(state.iterations() * int64_t(corpus.size()));
}

// An observer that takes every report and keeps none: the cost of reporting,
// the literal scan of every bounded pass included.
class TIgnoringObserver : public TPassObserver {
public:
  void moveApplied(const TMove& move) override { benchmark::DoNotOptimize(move); }
  void passScanned(const TPassScan& scan) override { benchmark::DoNotOptimize(scan); }
};

void BM_OptimisePlanObserved(benchmark::State& state, const TCorpus& corpus)
{
  TIgnoringObserver observer;
  for (auto _ : state)
    for (const TModel& problem : corpus)
      solveOurs(problem, &observer);
  state.SetItemsProcessed(state.iterations() * int64_t(corpus.size()));
}

// The least cost of shipping min(total capacity, total demand); a dummy node
// takes the surplus or supplies the shortfall at cost 0.
long long solveWithLemon(const TModel& problem)
{
  using Graph = lemon::SmartDigraph;
  const int rows = problem.RowCount;
  const int cols = problem.ColCount;
  Graph graph;
  graph.reserveNode(rows + cols + 1);
  graph.reserveArc(rows * cols + std::max(rows, cols));
  Graph::NodeMap<long long> supply(graph);
  Graph::ArcMap<long long> cost(graph);
  Graph::Node sources[MaxSize + 1];
  Graph::Node destinations[MaxSize + 1];
  long long surplus = 0;
  for (int i = 1; i <= rows; ++i) {
    sources[i] = graph.addNode();
    supply[sources[i]] = problem.Capacity[i];
    surplus += problem.Capacity[i];
  }
  for (int j = 1; j <= cols; ++j) {
    destinations[j] = graph.addNode();
    supply[destinations[j]] = -problem.Demand[j];
    surplus -= problem.Demand[j];
  }
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j)
      cost[graph.addArc(sources[i], destinations[j])] = problem.Cells[i][j].Cost;
  if (surplus != 0) {
    const Graph::Node dummy = graph.addNode();
    supply[dummy] = -surplus;
    if (surplus > 0)
      for (int i = 1; i <= rows; ++i)
        cost[graph.addArc(sources[i], dummy)] = 0;
    else
      for (int j = 1; j <= cols; ++j)
        cost[graph.addArc(dummy, destinations[j])] = 0;
  }
  lemon::NetworkSimplex<Graph, long long, long long> simplex(graph);
  simplex.costMap(cost).supplyMap(supply).run();
  return simplex.totalCost<long long>();
}

void BM_LemonNetworkSimplex(benchmark::State& state, const TCorpus& corpus)
{
  for (auto _ : state)
    for (const TModel& problem : corpus)
      benchmark::DoNotOptimize(solveWithLemon(problem));
  state.SetItemsProcessed(state.iterations() * int64_t(corpus.size()));
}

// Each problem timed on its own, ours (solveOurs, as in BM_OptimisePlan) and
// then LEMON's (as in BM_LemonNetworkSimplex), keeping each problem's least time
// over the iterations. The counters give the median time per problem of
// either solver and the ratio of those medians: unlike the times per corpus,
// they are not swayed by the few problems that take the longest.
void BM_MedianPerProblem(benchmark::State& state, const TCorpus& corpus)
{
  using Clock = std::chrono::steady_clock;
  std::vector<double> ours(corpus.size(), std::numeric_limits<double>::infinity());
  std::vector<double> lemon = ours;
  const auto keepLeast = [](double& least, Clock::time_point from, Clock::time_point to) {
    least = std::min(least, std::chrono::duration<double, std::nano>(to - from).count());
  };
  for (auto _ : state)
    for (std::size_t n = 0; n < corpus.size(); ++n) {
      const Clock::time_point start = Clock::now();
      solveOurs(corpus[n]);
      const Clock::time_point between = Clock::now();
      benchmark::DoNotOptimize(solveWithLemon(corpus[n]));
      keepLeast(ours[n], start, between);
      keepLeast(lemon[n], between, Clock::now());
    }
  const auto median = [](std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  };
  const double oursMedian = median(ours);
  const double lemonMedian = median(lemon);
  state.counters["ours_ns"] = oursMedian;
  state.counters["lemon_ns"] = lemonMedian;
  state.counters["ratio"] = oursMedian / lemonMedian;
}

// Both solvers on every corpus, each corpus's pair next to each other and
// then its times per problem, and the observed solver on the first corpus;
// each benchmark keeps its own copy of the corpus.
const bool registered = [] {
  for (const TCorpusKind& kind : corpora()) {
    const TCorpus corpus = kind.make();
    if (&kind == &corpora().front())
      benchmark::RegisterBenchmark(("BM_OptimisePlanObserved/" + kind.name).c_str(), BM_OptimisePlanObserved, corpus)
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_OptimisePlan/") + kind.name).c_str(), BM_OptimisePlan, corpus)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_LemonNetworkSimplex/") + kind.name).c_str(), BM_LemonNetworkSimplex,
                                 corpus)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_MedianPerProblem/") + kind.name).c_str(), BM_MedianPerProblem, corpus)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
