// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Random problems against LEMON's network simplex and against the literal
// bounded passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

#include "problem.h"
#include "reference/lemonoptimum.h"
#include "solver/passscan.h"

namespace {

enum class Balance { Balanced, Surplus, Shortfall };

// Draws problems of 1..10 rows and columns; the problem number picks the
// balance and the kind of costs (where wide costs come up, the whole 32-bit
// range and two narrower ones by turns), so that every kind comes up often.
class ProblemSource {
public:
  explicit ProblemSource(uint64_t seed) : random(seed) {}

  TProblem next(int number, Balance balance)
  {
    TProblem p;
    const int rows = draw(1, MaxSize);
    const int cols = draw(1, MaxSize);
    // Small quantities give ties and degenerate plans, large ones wide amounts.
    const int quantity = number % 5 == 0 ? 3 : number % 5 == 1 ? 100000 : 40;
    p.capacities.resize(rows);
    p.demands.resize(cols);
    for (int32_t& c : p.capacities)
      c = draw(0, quantity);
    for (int32_t& d : p.demands)
      d = draw(0, quantity);
    balanceTotals(p, balance);
    p.costs.assign(rows, std::vector<int32_t>(cols));
    for (auto& row : p.costs)
      for (int32_t& cost : row)
        cost = drawCost(number % 4 == 2 ? WideKinds[number / 4 % 3] : number % 4);
    return p;
  }

private:
  static constexpr int WideKinds[] = {2, 4, 5};

  int32_t draw(int64_t low, int64_t high)
  {
    return static_cast<int32_t>(low + static_cast<int64_t>(random() % uint64_t(high - low + 1)));
  }
  int32_t drawCost(int kind)
  {
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    switch (kind) {
    case 0: return draw(0, 3);                    // many equal values
    case 1: return draw(-50, 50);                 // negative costs
    case 2: return draw(int64_t{-big} - 1, big);  // the whole 32-bit range
    case 4: return draw(-big / 80, big / 80);     // values, sums of up to 39 costs, fit 32 bits twice
    case 5: return draw(-big / 8, big / 8);       // they may not
    default: return draw(1, 100);
    }
  }
  // Raises the smaller side to match the larger one, then adds a surplus or a
  // shortfall of 1..20 to one entry.
  void balanceTotals(TProblem& p, Balance balance)
  {
    const int64_t capacity = std::accumulate(p.capacities.begin(), p.capacities.end(), int64_t{0});
    const int64_t demand = std::accumulate(p.demands.begin(), p.demands.end(), int64_t{0});
    if (capacity < demand)
      p.capacities[draw(0, int64_t(p.capacities.size()) - 1)] += static_cast<int32_t>(demand - capacity);
    else
      p.demands[draw(0, int64_t(p.demands.size()) - 1)] += static_cast<int32_t>(capacity - demand);
    if (balance == Balance::Surplus)
      p.capacities[draw(0, int64_t(p.capacities.size()) - 1)] += draw(1, 20);
    else if (balance == Balance::Shortfall)
      p.demands[draw(0, int64_t(p.demands.size()) - 1)] += draw(1, 20);
  }

  std::mt19937_64 random;
};

void expectFeasible(const TModel& model, const TProblem& p, Balance balance)
{
  int64_t shipped = 0;
  for (int i = 1; i <= model.RowCount; ++i) {
    int64_t row = 0;
    for (int j = 1; j <= model.ColCount; ++j) {
      ASSERT_GE(model.Cells[i][j].Amount, 0);
      row += model.Cells[i][j].Amount;
    }
    ASSERT_TRUE(balance == Balance::Balanced ? row == p.capacities[i - 1] : row <= p.capacities[i - 1]) << "row " << i;
    shipped += row;
  }
  for (int j = 1; j <= model.ColCount; ++j) {
    int64_t col = 0;
    for (int i = 1; i <= model.RowCount; ++i)
      col += model.Cells[i][j].Amount;
    ASSERT_TRUE(balance == Balance::Balanced ? col == p.demands[j - 1] : col <= p.demands[j - 1]) << "column " << j;
  }
  ASSERT_EQ(shipped, std::min(std::accumulate(p.capacities.begin(), p.capacities.end(), int64_t{0}),
                              std::accumulate(p.demands.begin(), p.demands.end(), int64_t{0})));
}

void expectCostFallsByEveryMove(int64_t startCost, const std::vector<TMove>& moves)
{
  int64_t cost = startCost;
  for (const TMove& move : moves) {
    ASSERT_LT(move.value, 0);
    ASSERT_GE(move.theta, 1);
    ASSERT_EQ(move.costAfter, cost + move.theta * move.value);
    cost = move.costAfter;
  }
}

// The fast rule's moves are the plain rule's, every field of every move.
void expectSameMoves(const std::vector<TMove>& plain, const std::vector<TMove>& fast)
{
  ASSERT_EQ(fast.size(), plain.size());
  for (size_t m = 0; m < plain.size(); ++m) {
    SCOPED_TRACE(testing::Message() << "move " << m);
    ASSERT_EQ(fast[m].pass, plain[m].pass);
    ASSERT_EQ(fast[m].kind, plain[m].kind);
    ASSERT_EQ(fast[m].value, plain[m].value);
    ASSERT_EQ(fast[m].theta, plain[m].theta);
    ASSERT_EQ(fast[m].costAfter, plain[m].costAfter);
    ASSERT_EQ(fast[m].cornerCount, plain[m].cornerCount);
    for (int t = 0; t < plain[m].cornerCount; ++t) {
      ASSERT_EQ(fast[m].corners[t].row, plain[m].corners[t].row) << "corner " << t;
      ASSERT_EQ(fast[m].corners[t].col, plain[m].corners[t].col) << "corner " << t;
    }
  }
}

TEST(OptimiseProperty, RandomProblemsReachLemonsOptimumByTheMovesOfThePlainRule)
{
  ProblemSource source(20240601);
  constexpr Balance balances[] = {Balance::Balanced, Balance::Surplus, Balance::Shortfall};
  for (int number = 0; number < 10000; ++number) {
    const Balance balance = balances[number % 3];
    const TProblem p = source.next(number, balance);
    SCOPED_TRACE(testing::Message() << "problem " << number << ": " << p.capacities.size() << "x" << p.demands.size());
    TModel model;
    setUpProblem(model, p);
    TModel plain = model;
    TModel unobserved = model;
    const int64_t startCost = PlanCost(model);
    TMoveLog log;
    const int64_t iterations = optimisePlanBy(TPassRule::Fast, model, &log);
    ASSERT_EQ(iterations, int32_t(log.moves.size()) + 1);
    int64_t exactPasses = -1;
    ASSERT_EQ(OptimisePlan(unobserved, nullptr, nullptr, &exactPasses), iterations);
    ASSERT_EQ(exactPasses, std::count_if(log.moves.begin(), log.moves.end(),
                                         [](const TMove& move) { return move.kind == mkExact; }));
    ASSERT_EQ(PlanCost(model), lemonOptimum(model));
    expectFeasible(model, p, balance);
    expectCostFallsByEveryMove(startCost, log.moves);
    TMoveLog plainLog;
    ASSERT_EQ(optimisePlanBy(TPassRule::Plain, plain, &plainLog), iterations);
    expectSameMoves(plainLog.moves, log.moves);
    ASSERT_EQ(PlanCost(plain), PlanCost(model));
    if (HasFatalFailure())
      return;
  }
}

class TScanLog : public TMoveLog {
public:
  void passScanned(const TPassScan& scan) override { scans.push_back(scan); }
  std::vector<TPassScan> scans;
};

// The lowest value of a scan and the first cell in scan order that has it;
// Value 0 and no cell when no cell has a negative value.
struct TLowest {
  int64_t value = 0;
  TCorner cell;
};

TLowest lowestOf(const TModel& model, const TPassScan& scan)
{
  TLowest lowest;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      if (scan.hasMove[i][j] && scan.value[i][j] < lowest.value)
        lowest = {scan.value[i][j], {i, j}};
  return lowest;
}

// Every bounded pass reports its scan before its move: the move enters at the
// first cell of the scan's lowest value and has that value, by a loop exactly
// when the cell's value is a loop's. The one scan without a move is the last,
// and has no negative value.
TEST(OptimiseProperty, EveryPassScanHoldsTheValueOfItsMove)
{
  ProblemSource source(20250101);
  constexpr Balance balances[] = {Balance::Balanced, Balance::Surplus, Balance::Shortfall};
  for (int number = 0; number < 10000; ++number) {
    const TProblem p = source.next(number, balances[number % 3]);
    SCOPED_TRACE(testing::Message() << "problem " << number);
    TModel model;
    setUpProblem(model, p);
    TScanLog log;
    OptimisePlan(model, &log);
    size_t m = 0;
    for (size_t s = 0; s < log.scans.size(); ++s) {
      const TPassScan& scan = log.scans[s];
      SCOPED_TRACE(testing::Message() << "pass " << scan.pass);
      const TLowest lowest = lowestOf(model, scan);
      while (m < log.moves.size() && log.moves[m].pass < scan.pass)
        ++m;  // the moves of a repeated run, whose passes are not scanned
      if (m == log.moves.size() || log.moves[m].pass != scan.pass) {
        ASSERT_EQ(lowest.value, 0);
        ASSERT_EQ(scan.move.cornerCount, 0);
        ASSERT_EQ(s + 1, log.scans.size());
        continue;
      }
      const TMove& move = log.moves[m++];
      ASSERT_NE(move.kind, mkExact);
      ASSERT_EQ(lowest.value, move.value);
      ASSERT_EQ(lowest.cell.row, move.corners[0].row);
      ASSERT_EQ(lowest.cell.col, move.corners[0].col);
      ASSERT_EQ(scan.byLoop[lowest.cell.row][lowest.cell.col], move.kind != mkRectangle);
      ASSERT_EQ(scan.move.kind, move.kind);
      ASSERT_EQ(scan.move.cornerCount, move.cornerCount);
      for (int t = 0; t < move.cornerCount; ++t)
        ASSERT_EQ(scan.move.corners[t].row * 100 + scan.move.corners[t].col,
                  move.corners[t].row * 100 + move.corners[t].col)
            << "corner " << t;
    }
    for (; m < log.moves.size(); ++m)
      ASSERT_EQ(log.moves[m].kind, mkExact);
  }
}

}  // namespace
