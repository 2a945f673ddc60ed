// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Hill climbing for problems whose optimisation needs many passes, or whose
// passes the fast-forward cannot skip: the adversarial corpus of the
// benchmark and of the exactness tests.
//
//   transport-manypass-search MODE TOTAL STEPS SEED OUT.zd [DEMAND]
//
// MODE "passes" maximises the pass count, "work" the passes run one by one
// (those outside fast-forwarded runs), "ties" the pass count of problems whose
// first run has a move that empties several minus corners at once, "period"
// the longest period of a run, "rounds" the pass count of problems whose
// first run's period holds several rounds of its occupied cells (and then
// the fewest passes), "time" the time of the solution. "nested" looks for
// runs of runs (a run whose period holds runs), the deepest first, then
// those with a move inside that empties several minus corners at once, and
// among them the fewest passes: cases small enough to replay pass by pass,
// whose runs of runs repeat their periods at least eight times; "varying"
// the same among runs of runs whose period holds runs of different
// repetitions. "slow" maximises the time of problems with runs of runs, or of
// any problem until one has them. TOTAL is the total capacity, DEMAND the
// total demand (TOTAL when not given).
// Writes the best problem found so far as a problem file, and prints its
// figures, whenever it improves. With SEARCH_START naming a problem file
// (the format written here), the climb starts from that problem.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "solver/entries.h"
#include "solver/model.h"
#include "solver/northwest.h"
#include "solver/optimise.h"

namespace {

struct TFigures {
  bool tieInRun = false;
  bool severalRounds = false;
  int64_t depth = 0;              // 1 where runs hold no runs, 2 for a run of runs, and so on
  bool varyingInner = false;      // a run of runs whose period holds runs of different repetitions
  bool tieInNested = false;       // a move of a run of runs empties several minus corners at once
  int64_t nestedRepetitions = 0;  // the most periods that a run of runs repeated
  int64_t longestPeriod = 0;
  int64_t passes = 0;
  int64_t oneByOne = 0;  // passes not inside a fast-forwarded run
  int64_t runs = 0;
  double microseconds = 0;
};

// Counts the passes and follows the plan, a run by its first period and then
// the drift of the others, to see which moves of a run empty several minus
// corners at once; and which runs repeat a period that holds earlier runs.
class TCounter : public TPassObserver {
public:
  explicit TCounter(const TModel& model) : plan(model) {}
  void moveApplied(const TMove& move) override
  {
    ++oneByOne;
    if (runs == 0)
      occupiedBefore.push_back(occupied());
    if (move.kind != mkExact)
      replay(move);
  }
  void repeatedRun(const TRepeatedRun& run) override
  {
    const int64_t period = int64_t(run.moves.size());
    longestPeriod = std::max(longestPeriod, period);
    if (runs++ == 0) {
      // occupiedBefore[k] holds the cells before pass k + 1, up to the run.
      for (int64_t d = 1; d < period && d <= int64_t(occupiedBefore.size()); ++d)
        severalRounds |= period % d == 0 && occupied() == occupiedBefore[occupiedBefore.size() - d];
    }
    // The runs inside the period that the run repeats: the period before it.
    int64_t depth = 1;
    std::vector<int64_t> inner;
    for (auto done = finishedRuns.rbegin(); done != finishedRuns.rend() && done->lastPass >= run.firstPass - period;
         ++done)
      if (done->firstPass >= run.firstPass - period) {
        depth = std::max(depth, done->depth + 1);
        inner.push_back(done->repetitions);
      }
    deepest = std::max(deepest, depth);
    if (depth > 1)
      nestedRepetitions = std::max(nestedRepetitions, run.repetitions);
    varyingInner |= std::adjacent_find(inner.begin(), inner.end(), std::not_equal_to<>()) != inner.end();
    finishedRuns.push_back({run.firstPass, run.lastPass, run.repetitions, depth});
    int64_t drift[MaxSize + 1][MaxSize + 1]{};
    bool tie = false;
    for (const TMove& move : run.moves) {
      tie |= replay(move) > 1;
      for (int t = 0; t < move.cornerCount; ++t)
        drift[move.corners[t].row][move.corners[t].col] += t % 2 == 0 ? move.theta : -move.theta;
    }
    for (int i = 1; i <= MaxSize; ++i)
      for (int j = 1; j <= MaxSize; ++j)
        plan.Cells[i][j].Amount += static_cast<int32_t>((run.repetitions - 1) * drift[i][j]);
    tieInRun |= runs == 1 && tie;
    tieInNested |= depth > 1 && tie;
  }
  int64_t oneByOne = 0;
  int64_t runs = 0;
  int64_t longestPeriod = 0;
  bool tieInRun = false;
  bool severalRounds = false;  // the first run's period holds several rounds of its occupied cells
  int64_t deepest = 0;
  bool varyingInner = false;
  bool tieInNested = false;
  int64_t nestedRepetitions = 0;

private:
  std::vector<uint64_t> occupied() const
  {
    std::vector<uint64_t> cells(MaxSize + 1);
    for (int i = 1; i <= MaxSize; ++i)
      for (int j = 1; j <= MaxSize; ++j)
        cells[i] |= uint64_t{plan.Cells[i][j].Amount > 0} << j;
    return cells;
  }
  struct TRun {
    int64_t firstPass;
    int64_t lastPass;
    int64_t repetitions;
    int64_t depth;
  };
  std::vector<TRun> finishedRuns;
  std::vector<std::vector<uint64_t>> occupiedBefore;
  int replay(const TMove& move)
  {
    int emptied = 0;
    for (int t = 0; t < move.cornerCount; ++t) {
      int32_t& amount = plan.Cells[move.corners[t].row][move.corners[t].col].Amount;
      amount += t % 2 == 0 ? move.theta : -move.theta;
      emptied += t % 2 == 1 && amount == 0;
    }
    return emptied;
  }
  TModel plan;
};

TFigures measure(const TModel& problem)
{
  TModel model = problem;
  NorthwestCornerPlan(model);
  TCounter counter(model);
  TFigures figures;
  figures.passes = OptimisePlan(model, &counter);
  figures.oneByOne = counter.oneByOne + 1;
  figures.runs = counter.runs;
  figures.tieInRun = counter.tieInRun;
  figures.severalRounds = counter.severalRounds;
  figures.longestPeriod = counter.longestPeriod;
  figures.depth = counter.deepest;
  figures.varyingInner = counter.varyingInner;
  figures.tieInNested = counter.tieInNested;
  figures.nestedRepetitions = counter.nestedRepetitions;
  double best = 1e18;
  for (int k = 0; k < 3; ++k) {
    TModel timed = problem;
    const auto start = std::chrono::steady_clock::now();
    NorthwestCornerPlan(timed);
    OptimisePlan(timed);
    best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  figures.microseconds = best;
  return figures;
}

class TSearch {
public:
  static constexpr int64_t MinNestedRepetitions = 8;

  TSearch(int mode, int64_t capacity, int64_t demand, uint64_t seed)
      : searchMode(mode), totalCapacity(capacity), totalDemand(demand), random(seed)
  {
  }

  TModel randomProblem()
  {
    TModel model;
    model.RowCount = model.ColCount = MaxSize;
    for (int i = 1; i <= MaxSize; ++i)
      for (int j = 1; j <= MaxSize; ++j)
        model.Cells[i][j].Cost = draw(-1000, 1000);
    spread(model.Capacity, totalCapacity);
    spread(model.Demand, totalDemand);
    return model;
  }

  TModel mutate(const TModel& from)
  {
    TModel model = from;
    switch (draw(0, 3)) {
    case 0: model.Cells[draw(1, MaxSize)][draw(1, MaxSize)].Cost = draw(-1000, 1000); break;
    case 1: model.Cells[draw(1, MaxSize)][draw(1, MaxSize)].Cost += draw(-20, 20); break;
    case 2: shift(model.Capacity); break;
    default: shift(model.Demand); break;
    }
    return model;
  }

  double score(const TFigures& f) const
  {
    switch (searchMode) {
    case 1: return double(f.oneByOne);
    case 2: return double(f.passes) + (f.tieInRun ? 1e12 : 0);
    case 3: return double(f.passes) + 1e9 * double(f.longestPeriod);
    case 4: return f.severalRounds ? 1e12 - double(f.passes) : double(f.passes);
    case 5: return f.microseconds;
    case 6:
    case 8:
      // A run of runs that repeats its period a few times only may be found
      // or not by a small change to when periods are tried.
      return f.depth < 2 || f.nestedRepetitions < MinNestedRepetitions || (searchMode == 8 && !f.varyingInner)
                 ? double(f.passes)
                 : 1e15 * double(f.depth) + (f.tieInNested ? 1e13 : 0) - double(f.passes);
    case 7: return f.microseconds + (f.depth > 1 ? 1e12 : 0);
    default: return double(f.passes);
    }
  }

private:
  int32_t draw(int64_t low, int64_t high)
  {
    return static_cast<int32_t>(low + static_cast<int64_t>(random() % uint64_t(high - low + 1)));
  }
  // Spreads total over the ten entries, each at least 1.
  void spread(int32_t (&amounts)[MaxSize + 1], int64_t total)
  {
    int64_t left = total;
    for (int k = 1; k < MaxSize; ++k) {
      amounts[k] = static_cast<int32_t>(1 + random() % uint64_t(2 * left / (MaxSize - k + 1)));
      left -= amounts[k];
      if (left < MaxSize - k) {
        amounts[k] -= static_cast<int32_t>(MaxSize - k - left);
        left = MaxSize - k;
      }
    }
    amounts[MaxSize] = static_cast<int32_t>(left);
  }
  void shift(int32_t (&amounts)[MaxSize + 1])
  {
    const int from = draw(1, MaxSize);
    const int to = draw(1, MaxSize);
    const int64_t most = amounts[from] - 1;
    if (from == to || most <= 0)
      return;
    const int64_t amount = draw(1, std::max<int64_t>(1, most * draw(1, 100) / 100));
    amounts[from] -= static_cast<int32_t>(amount);
    amounts[to] += static_cast<int32_t>(amount);
  }

  int searchMode;  // 0 passes, 1 work, 2 ties, 3 period, 4 rounds, 5 time, 6 nested, 7 slow, 8 varying
  int64_t totalCapacity;
  int64_t totalDemand;
  std::mt19937_64 random;
};

// Reads a problem file of plain numbers, one field a line, as writeProblem
// writes it.
TModel readProblem(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::vector<int64_t> fields(InputFieldCount + 1);
  for (int k = 1; k <= InputFieldCount; ++k)
    in >> fields[k];
  if (!in)
    throw std::runtime_error("cannot read " + path);
  TModel model;
  model.ColCount = static_cast<int32_t>(fields[ColumnsField]);
  model.RowCount = static_cast<int32_t>(fields[RowsField]);
  for (int i = 1; i <= MaxSize; ++i) {
    for (int j = 1; j <= MaxSize; ++j)
      model.Cells[i][j].Cost = static_cast<int32_t>(fields[costField(i, j)]);
    model.Capacity[i] = static_cast<int32_t>(fields[capacityField(i)]);
  }
  for (int j = 1; j <= MaxSize; ++j)
    model.Demand[j] = static_cast<int32_t>(fields[demandField(j)]);
  return model;
}

void writeProblem(const TModel& model, const std::string& path)
{
  std::vector<std::string> lines(InputFieldCount + 1, "0");
  lines[ColumnsField] = std::to_string(model.ColCount);
  lines[RowsField] = std::to_string(model.RowCount);
  for (int i = 1; i <= MaxSize; ++i) {
    for (int j = 1; j <= MaxSize; ++j)
      lines[costField(i, j)] = std::to_string(model.Cells[i][j].Cost);
    lines[capacityField(i)] = std::to_string(model.Capacity[i]);
  }
  for (int j = 1; j <= MaxSize; ++j)
    lines[demandField(j)] = std::to_string(model.Demand[j]);
  std::ofstream out(path, std::ios::binary);
  for (int k = 1; k <= InputFieldCount; ++k)
    out << lines[k] << "\r\n";
  if (!out.flush())
    throw std::runtime_error("cannot write " + path);
}

void report(const TFigures& f)
{
  std::printf("rounds %d longest period %lld tie in run %d depth %lld (repeated %lld) varying %d tie in nested %d "
              "passes %lld one-by-one %lld runs %lld time %.1f us\n",
              f.severalRounds, static_cast<long long>(f.longestPeriod), f.tieInRun, static_cast<long long>(f.depth),
              static_cast<long long>(f.nestedRepetitions), f.varyingInner, f.tieInNested,
              static_cast<long long>(f.passes), static_cast<long long>(f.oneByOne), static_cast<long long>(f.runs),
              f.microseconds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 6 && argc != 7) {
    std::cerr << "usage: transport-manypass-search passes|work|ties|period|rounds|time|nested|slow|varying TOTAL STEPS "
                 "SEED OUT.zd "
                 "[DEMAND]\n";
    return 2;
  }
  const std::string name = argv[1];
  const int mode = name == "work"      ? 1
                   : name == "ties"    ? 2
                   : name == "period"  ? 3
                   : name == "rounds"  ? 4
                   : name == "time"    ? 5
                   : name == "nested"  ? 6
                   : name == "slow"    ? 7
                   : name == "varying" ? 8
                                       : 0;
  const int64_t capacity = std::atoll(argv[2]);
  const int64_t demand = argc == 7 ? std::atoll(argv[6]) : capacity;
  TSearch search(mode, capacity, demand, std::strtoull(argv[4], nullptr, 10));
  const int64_t steps = std::atoll(argv[3]);
  const char* start = std::getenv("SEARCH_START");
  TModel best = start ? readProblem(start) : search.randomProblem();
  TFigures bestFigures = measure(best);
  TModel current = best;
  TFigures currentFigures = bestFigures;
  for (int64_t step = 0; step < steps; ++step) {
    if (step % 2000 == 1999) {  // restart from the best now and then
      current = best;
      currentFigures = bestFigures;
    }
    const TModel next = search.mutate(current);
    const TFigures figures = measure(next);
    if (search.score(figures) >= search.score(currentFigures)) {
      current = next;
      currentFigures = figures;
      if (search.score(figures) > search.score(bestFigures)) {
        best = next;
        bestFigures = figures;
        writeProblem(best, argv[5]);
        report(bestFigures);
      }
    }
  }
  writeProblem(best, argv[5]);
  report(bestFigures);
}
