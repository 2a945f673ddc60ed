// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The potentials of plans worked out by hand, and their invariants on the
// worked examples and on random problems: u + v = c on the tree, the loop
// through the tree summing to the reduced cost, no negative reduced cost on a
// cheapest plan.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "problem.h"
#include "solver/passscan.h"
#include "solver/potentials.h"

namespace {

struct TReducedCost {
  TTableCell cell;
  int64_t reduced;
};

struct THandCase {
  const char* name;
  TProblem problem;
  TMatrix plan;
  std::vector<int64_t> u;  // worked out by hand from u_1 = 0, slack row or column included
  std::vector<int64_t> v;
  std::vector<TTableCell> epsilon;
  std::vector<TReducedCost> reduced;  // of every cell outside the tree
};

void PrintTo(const THandCase& c, std::ostream* os)
{
  *os << c.name;
}

TModel modelOf(const TProblem& problem, const TMatrix& plan)
{
  TModel model;
  setUpProblem(model, problem);
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      model.Cells[i][j].Amount = plan[i - 1][j - 1];
  return model;
}

// The worked examples' plans, by hand:
// - the first example's initial plan 3 0 0 / 3 2 0 / 0 3 2 (costs 5 3 8 / 1 7 4
//   / 4 2 8): u1 = 0, v1 = 5 - 0 = 5, u2 = 1 - 5 = -4, v2 = 7 + 4 = 11,
//   u3 = 2 - 11 = -9, v3 = 8 + 9 = 17; c12 - u1 - v2 = 3 - 0 - 11 = -8,
//   c13 = 8 - 17 = -9, c23 = 4 + 4 - 17 = -9, c31 = 4 + 9 - 5 = 8;
// - its final plan 1 0 2 / 5 0 0 / 0 5 0 has four cells of five: (1, 2), the
//   first cell in row order that joins (3, 2) to the rest, is ε; v1 = 5,
//   v2 = 3, v3 = 8, u2 = 1 - 5 = -4, u3 = 2 - 3 = -1; c22 = 7 + 4 - 3 = 8,
//   c23 = 4 + 4 - 8 = 0, c31 = 4 + 1 - 5 = 0, c33 = 8 + 1 - 8 = 1;
// - the rectangle example's plan 9 0 0 / 0 4 3 (costs 2 7 2 / 6 8 7): ε (1, 2);
//   v1 = 2, v2 = 7, u2 = 8 - 7 = 1, v3 = 7 - 1 = 6; c13 = 2 - 6 = -4,
//   c21 = 6 - 1 - 2 = 3;
// - the exact-pass example's plan 2 1 0 0 / 0 0 1 1 (costs 1 8 4 1 / 8 7 2 3):
//   ε (1, 3); v1 = 1, v2 = 8, v3 = 4, u2 = 2 - 4 = -2, v4 = 3 + 2 = 5;
//   c14 = 1 - 5 = -4, c21 = 8 + 2 - 1 = 9, c22 = 7 + 2 - 8 = 1;
// - one destination of demand 5, two sources of 5 at costs 9 and 1, plan 5 / 0:
//   the surplus column holds 0 / 5 at cost 0, ε (1, 2); v1 = 9, v2 = 0,
//   u2 = 0 - 0 = 0; c21 = 1 - 0 - 9 = -8.
const THandCase handCases[] = {
    {"FirstExampleInitialPlan",
     loopOfSixExample().problem,
     loopOfSixExample().initial,
     {0, -4, -9},
     {5, 11, 17},
     {},
     {{{1, 2}, -8}, {{1, 3}, -9}, {{2, 3}, -9}, {{3, 1}, 8}}},
    {"FirstExampleFinalPlan",
     loopOfSixExample().problem,
     loopOfSixExample().plan,
     {0, -4, -1},
     {5, 3, 8},
     {{1, 2}},
     {{{2, 2}, 8}, {{2, 3}, 0}, {{3, 1}, 0}, {{3, 3}, 1}}},
    {"RectangleExampleInitialPlan",
     rectangleExample().problem,
     rectangleExample().initial,
     {0, 1},
     {2, 7, 6},
     {{1, 2}},
     {{{1, 3}, -4}, {{2, 1}, 3}}},
    {"ExactPassExampleInitialPlan",
     exactPassExample().problem,
     exactPassExample().initial,
     {0, -2},
     {1, 8, 4, 5},
     {{1, 3}},
     {{{1, 4}, -4}, {{2, 1}, 9}, {{2, 2}, 1}}},
    {"SurplusColumn", {{{9}, {1}}, {5, 5}, {5}}, {{5}, {0}}, {0, 0}, {9, 0}, {{1, 2}}, {{{2, 1}, -8}}},
};

class HandWorked : public testing::TestWithParam<THandCase> {};

TEST_P(HandWorked, PotentialsEpsilonCellsAndReducedCosts)
{
  const THandCase& c = GetParam();
  const TTransportTable table = transportTable(modelOf(c.problem, c.plan));
  const TPotentials p = planPotentials(table);
  ASSERT_TRUE(p.defined);
  ASSERT_EQ(p.rows, int(c.u.size()));
  ASSERT_EQ(p.cols, int(c.v.size()));
  for (int i = 1; i <= p.rows; ++i)
    EXPECT_EQ(p.u[i], c.u[i - 1]) << "u" << i;
  for (int j = 1; j <= p.cols; ++j)
    EXPECT_EQ(p.v[j], c.v[j - 1]) << "v" << j;
  std::vector<TTableCell> epsilon;
  int outside = 0;
  for (int i = 1; i <= p.rows; ++i)
    for (int j = 1; j <= p.cols; ++j) {
      if (p.epsilon[i][j])
        epsilon.push_back({i, j});
      outside += !p.inTree[i][j];
    }
  EXPECT_EQ(epsilon, c.epsilon);
  EXPECT_EQ(outside, int(c.reduced.size()));
  for (const TReducedCost& r : c.reduced) {
    EXPECT_FALSE(p.inTree[r.cell.row][r.cell.col]) << r.cell.row << "," << r.cell.col;
    EXPECT_EQ(p.reduced[r.cell.row][r.cell.col], r.reduced) << r.cell.row << "," << r.cell.col;
  }
}

INSTANTIATE_TEST_SUITE_P(Plans, HandWorked, testing::ValuesIn(handCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop of (1, 3) on the first example's initial plan, the six-corner loop
// that pass 1 applies: 8 - 5 + 1 - 7 + 2 - 8 = -9.
TEST(TreeLoop, IsTheSixCornerLoopOfTheFirstExample)
{
  const TWorkedExample& e = loopOfSixExample();
  const TTransportTable table = transportTable(modelOf(e.problem, e.initial));
  const TPotentials p = planPotentials(table);
  const std::vector<TTableCell> loop = treeLoop(p, 1, 3);
  EXPECT_EQ(loop, (std::vector<TTableCell>{{1, 3}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}));
}

// What every tree of potentials satisfies: a spanning tree (rows + cols - 1
// cells, the ε cells shipping nothing), u_1 = 0, u + v = c on it, and the loop
// of every other cell, alternating along rows and columns through the tree,
// sums to its reduced cost.
void expectTreeInvariants(const TTransportTable& table, const TPotentials& p)
{
  ASSERT_TRUE(p.defined);
  EXPECT_EQ(p.u[1], 0);
  int cells = 0;
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j) {
      if (p.epsilon[i][j]) {
        EXPECT_TRUE(p.inTree[i][j]);
        EXPECT_EQ(table.amount[i][j], 0);
      }
      if (p.inTree[i][j]) {
        ++cells;
        EXPECT_EQ(p.u[i] + p.v[j], table.cost[i][j]) << i << "," << j;
        EXPECT_EQ(p.reduced[i][j], 0);
        continue;
      }
      EXPECT_EQ(p.reduced[i][j], table.cost[i][j] - p.u[i] - p.v[j]);
      const std::vector<TTableCell> loop = treeLoop(p, i, j);
      ASSERT_GE(loop.size(), 4u);
      ASSERT_EQ(loop.size() % 2, 0u);
      int64_t sum = 0;
      for (size_t t = 0; t < loop.size(); ++t) {
        const TTableCell& corner = loop[t];
        const TTableCell& next = loop[(t + 1) % loop.size()];
        EXPECT_TRUE(t == 0 || p.inTree[corner.row][corner.col]);
        // Along the row from an even corner, along the column from an odd one.
        EXPECT_EQ(t % 2 == 0 ? corner.row == next.row : corner.col == next.col, true) << t;
        sum += t % 2 == 0 ? table.cost[corner.row][corner.col] : -table.cost[corner.row][corner.col];
      }
      EXPECT_EQ(sum, p.reduced[i][j]) << i << "," << j;
    }
  EXPECT_EQ(cells, table.rows + table.cols - 1);
}

void expectCheapest(const TTransportTable& table, const TPotentials& p)
{
  expectTreeInvariants(table, p);
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j) {
      EXPECT_GE(p.reduced[i][j], 0) << i << "," << j;
      if (table.amount[i][j] > 0) {
        EXPECT_EQ(p.reduced[i][j], 0) << i << "," << j;
      }
    }
}

class WorkedExamplePlans : public testing::TestWithParam<TWorkedExample> {};

// The initial plan has its tree; the final one, solved, its proof.
TEST_P(WorkedExamplePlans, HaveTreesAndTheFinalPlanItsProof)
{
  TModel model;
  setUpProblem(model, GetParam().problem);
  const TTransportTable initial = transportTable(model);
  expectTreeInvariants(initial, planPotentials(initial));
  OptimisePlan(model);
  const TTransportTable final = transportTable(model);
  expectCheapest(final, optimalPotentials(final));
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedExamplePlans,
                         testing::Values(northwestExample(), loopOfSixExample(), rectangleExample(),
                                         exactPassExample()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptimalPotentials, RefuseAPlanThatIsNotTheCheapest)
{
  const TWorkedExample& e = loopOfSixExample();
  EXPECT_FALSE(optimalPotentials(transportTable(modelOf(e.problem, e.initial))).defined);
}

// Occupied cells that close a cycle leave no tree that holds them all; when
// the cycle costs nothing and the plan is the cheapest, the proof leaves one
// of its cells out.
TEST(PlanPotentials, NoneWhereOccupiedCellsCloseACycle)
{
  const TModel model = modelOf({{{1, 2}, {3, 4}}, {2, 2}, {2, 2}}, {{1, 1}, {1, 1}});
  const TTransportTable table = transportTable(model);
  EXPECT_FALSE(planPotentials(table).defined);
  const TPotentials p = optimalPotentials(table);
  expectCheapest(table, p);
  EXPECT_FALSE(p.inTree[2][2]);
}

// Random problems of every balance, solved: the trees of their initial plans
// and the proofs of their final ones. Degenerate plans whose ε cells in row
// order give a negative reduced cost come up, and get ε cells that do not.
TEST(OptimalPotentials, ProveEveryRandomSolvedPlanTheCheapest)
{
  std::mt19937 random(20270101);
  const auto draw = [&random](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };
  int otherEpsilon = 0;
  for (int number = 0; number < 600; ++number) {
    TProblem problem;
    const int rows = draw(1, MaxSize);
    const int cols = draw(1, MaxSize);
    const int quantity = number % 3 == 0 ? 3 : 40;
    problem.capacities.resize(rows);
    problem.demands.resize(cols);
    for (int32_t& c : problem.capacities)
      c = draw(0, quantity);
    for (int32_t& d : problem.demands)
      d = draw(0, quantity);
    problem.costs.assign(rows, std::vector<int32_t>(cols));
    for (auto& row : problem.costs)
      for (int32_t& cost : row)
        cost = draw(number % 2 ? -50 : 0, 50);
    TModel model;
    setUpProblem(model, problem);
    const TTransportTable initial = transportTable(model);
    SCOPED_TRACE(number);
    expectTreeInvariants(initial, planPotentials(initial));
    OptimisePlan(model);
    const TTransportTable final = transportTable(model);
    const TPotentials proof = optimalPotentials(final);
    expectCheapest(final, proof);
    const TPotentials plain = planPotentials(final);
    bool same = plain.defined;
    for (int i = 1; i <= final.rows; ++i)
      for (int j = 1; j <= final.cols; ++j)
        same = same && plain.epsilon[i][j] == proof.epsilon[i][j];
    otherEpsilon += !same;
  }
  EXPECT_GT(otherEpsilon, 0);
}

// On a plan of 10 x 10 that is no degenerate tree, every cell that the bounded
// pass values by a loop has the loop through the tree, so its value is its
// reduced cost; the others, whose loops would need more than eight corners,
// are valued by rectangles.
TEST(PlanPotentials, AgreeWithEveryLoopValueOfANonDegeneratePass)
{
  TProblem problem;
  problem.capacities = {37, 52, 41, 60, 45, 39, 58, 44, 50, 47};
  problem.demands = {43, 49, 55, 38, 51, 46, 40, 57, 42, 52};
  std::mt19937 random(7);
  problem.costs.assign(10, std::vector<int32_t>(10));
  for (auto& row : problem.costs)
    for (int32_t& cost : row)
      cost = int32_t(random() % 90) + 10;
  TModel model;
  setUpProblem(model, problem);
  const TTransportTable table = transportTable(model);
  const TPotentials p = planPotentials(table);
  int occupied = 0;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j)
      occupied += model.Cells[i][j].Amount > 0;
  ASSERT_EQ(occupied, 19) << "the plan is degenerate";
  const TPassScan scan = scanPass(model, 1);
  int loops = 0;
  int rectangles = 0;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j) {
      if (!scan.empty[i][j] || !scan.hasMove[i][j])
        continue;
      if (scan.byLoop[i][j]) {
        ++loops;
        EXPECT_EQ(scan.value[i][j], p.reduced[i][j]) << i << "," << j;
      } else {
        ++rectangles;
        EXPECT_GT(treeLoop(p, i, j).size(), 8u) << i << "," << j;
      }
    }
  EXPECT_GT(loops, 0);
  EXPECT_GT(rectangles, 0);
}

}  // namespace
