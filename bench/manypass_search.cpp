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
// the fewest passes), "time" the time of the solution. TOTAL is the total
// capacity, DEMAND the total demand (TOTAL when not given).
// Writes the best problem found so far as a problem file, and prints its
// figures, whenever it improves. With SEARCH_START naming a problem file
// (the format written here), the climb starts from that problem.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
  bool TieInRun = false;
  bool SeveralRounds = false;
  int64_t LongestPeriod = 0;
  int64_t Passes = 0;
  int64_t OneByOne = 0;  // passes not inside a fast-forwarded run
  int64_t Runs = 0;
  double Microseconds = 0;
};

// Counts the passes and replays the moves up to the first run, to see whether
// that run empties several minus corners in one move.
class TCounter : public TPassObserver {
public:
  explicit TCounter(const TModel& model) : Plan(model) {}
  void MoveApplied(const TMove& move) override
  {
    ++OneByOne;
    if (Runs == 0) {
      Occupied.push_back(occupied());
      replay(move);
    }
  }
  void RepeatedRun(const TRepeatedRun& run) override
  {
    LongestPeriod = std::max(LongestPeriod, int64_t(run.Moves.size()));
    if (Runs++ == 0) {
      // Occupied[k] holds the cells before pass k + 1, up to the run.
      const size_t period = run.Moves.size();
      for (size_t d = 1; d < period && d <= Occupied.size(); ++d)
        SeveralRounds |= period % d == 0 && occupied() == Occupied[Occupied.size() - d];
      for (const TMove& move : run.Moves)
        TieInRun |= replay(move) > 1;
    }
  }
  int64_t OneByOne = 0;
  int64_t Runs = 0;
  int64_t LongestPeriod = 0;
  bool TieInRun = false;
  bool SeveralRounds = false;  // the first run's period holds several rounds of its occupied cells

private:
  std::vector<uint64_t> occupied() const
  {
    std::vector<uint64_t> cells(MaxSize + 1);
    for (int i = 1; i <= MaxSize; ++i)
      for (int j = 1; j <= MaxSize; ++j)
        cells[i] |= uint64_t{Plan.Cells[i][j].Amount > 0} << j;
    return cells;
  }
  std::vector<std::vector<uint64_t>> Occupied;
  int replay(const TMove& move)
  {
    int emptied = 0;
    for (int t = 0; t < move.CornerCount; ++t) {
      int32_t& amount = Plan.Cells[move.Corners[t].Row][move.Corners[t].Col].Amount;
      amount += t % 2 == 0 ? move.Theta : -move.Theta;
      emptied += t % 2 == 1 && amount == 0;
    }
    return emptied;
  }
  TModel Plan;
};

TFigures measure(const TModel& problem)
{
  TModel model = problem;
  NorthwestCornerPlan(model);
  TCounter counter(model);
  TFigures figures;
  figures.Passes = OptimisePlan(model, &counter);
  figures.OneByOne = counter.OneByOne + 1;
  figures.Runs = counter.Runs;
  figures.TieInRun = counter.TieInRun;
  figures.SeveralRounds = counter.SeveralRounds;
  figures.LongestPeriod = counter.LongestPeriod;
  double best = 1e18;
  for (int k = 0; k < 3; ++k) {
    TModel timed = problem;
    const auto start = std::chrono::steady_clock::now();
    NorthwestCornerPlan(timed);
    OptimisePlan(timed);
    best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  figures.Microseconds = best;
  return figures;
}

class TSearch {
public:
  TSearch(int mode, int64_t capacity, int64_t demand, uint64_t seed)
      : Mode(mode), Capacity(capacity), Demand(demand), Random(seed)
  {
  }

  TModel randomProblem()
  {
    TModel model;
    model.RowCount = model.ColCount = MaxSize;
    for (int i = 1; i <= MaxSize; ++i)
      for (int j = 1; j <= MaxSize; ++j)
        model.Cells[i][j].Cost = draw(-1000, 1000);
    spread(model.Capacity, Capacity);
    spread(model.Demand, Demand);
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
    switch (Mode) {
    case 1: return double(f.OneByOne);
    case 2: return double(f.Passes) + (f.TieInRun ? 1e12 : 0);
    case 3: return double(f.Passes) + 1e9 * double(f.LongestPeriod);
    case 4: return f.SeveralRounds ? 1e12 - double(f.Passes) : double(f.Passes);
    case 5: return f.Microseconds;
    default: return double(f.Passes);
    }
  }

private:
  int32_t draw(int64_t low, int64_t high)
  {
    return static_cast<int32_t>(low + static_cast<int64_t>(Random() % uint64_t(high - low + 1)));
  }
  // Spreads total over the ten entries, each at least 1.
  void spread(int32_t (&amounts)[MaxSize + 1], int64_t total)
  {
    int64_t left = total;
    for (int k = 1; k < MaxSize; ++k) {
      amounts[k] = static_cast<int32_t>(1 + Random() % uint64_t(2 * left / (MaxSize - k + 1)));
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

  int Mode;  // 0 passes, 1 work, 2 ties, 3 period, 4 rounds, 5 time
  int64_t Capacity;
  int64_t Demand;
  std::mt19937_64 Random;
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
      model.Cells[i][j].Cost = static_cast<int32_t>(fields[CostField(i, j)]);
    model.Capacity[i] = static_cast<int32_t>(fields[CapacityField(i)]);
  }
  for (int j = 1; j <= MaxSize; ++j)
    model.Demand[j] = static_cast<int32_t>(fields[DemandField(j)]);
  return model;
}

void writeProblem(const TModel& model, const std::string& path)
{
  std::vector<std::string> lines(InputFieldCount + 1, "0");
  lines[ColumnsField] = std::to_string(model.ColCount);
  lines[RowsField] = std::to_string(model.RowCount);
  for (int i = 1; i <= MaxSize; ++i) {
    for (int j = 1; j <= MaxSize; ++j)
      lines[CostField(i, j)] = std::to_string(model.Cells[i][j].Cost);
    lines[CapacityField(i)] = std::to_string(model.Capacity[i]);
  }
  for (int j = 1; j <= MaxSize; ++j)
    lines[DemandField(j)] = std::to_string(model.Demand[j]);
  std::ofstream out(path, std::ios::binary);
  for (int k = 1; k <= InputFieldCount; ++k)
    out << lines[k] << "\r\n";
  if (!out.flush())
    throw std::runtime_error("cannot write " + path);
}

void report(const TFigures& f)
{
  std::printf("rounds %d longest period %lld tie in run %d passes %lld one-by-one %lld runs %lld time %.1f us\n",
              f.SeveralRounds, static_cast<long long>(f.LongestPeriod), f.TieInRun, static_cast<long long>(f.Passes),
              static_cast<long long>(f.OneByOne), static_cast<long long>(f.Runs), f.Microseconds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 6 && argc != 7) {
    std::cerr
        << "usage: transport-manypass-search passes|work|ties|period|rounds|time TOTAL STEPS SEED OUT.zd [DEMAND]\n";
    return 2;
  }
  const std::string name = argv[1];
  const int mode = name == "work"     ? 1
                   : name == "ties"   ? 2
                   : name == "period" ? 3
                   : name == "rounds" ? 4
                   : name == "time"   ? 5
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
