// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>

#include "problem.h"

namespace {

struct OptimiseCase {
  const char* name;
  TProblem problem;
  TMatrix plan;
  // One more than the number of moves, because the last iteration is the one that finds nothing to
  // improve.
  int64_t iterations;
  int64_t cost;
  // In the order the moves are applied; empty when the northwest-corner plan is already the
  // cheapest.
  std::vector<TMoveKind> moveKinds;
};

void PrintTo(const OptimiseCase& c, std::ostream* os)
{
  *os << c.name;
}

OptimiseCase caseOf(const TWorkedExample& example)
{
  return {example.name, example.problem, example.plan, example.iterations, example.cost, example.moveKinds};
}

// Junk outside the problem area and in every Mark: the optimisation must
// neither read nor change the former and must clear the latter.
void fillJunk(TModel& model)
{
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j) {
      TCell& cell = model.Cells[i][j];
      cell.Mark = 17;
      // Inside the area only Mark is overwritten, so the problem and its plan stay valid. Outside,
      // the values depend on the position: in a 2 by 2 problem cell (3, 1) gets cost -1003 and
      // amount 1001. Such a low cost would also draw shipments if it were ever read.
      if (i > model.RowCount || j > model.ColCount)
        cell = {-1000 - i, 1000 + j, 17};
    }
}

void expectMarksClearAndOutsideUntouched(const TModel& model)
{
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j) {
      const TCell& cell = model.Cells[i][j];
      // An ASSERT failure returns from this helper only, so the calling test carries on; the
      // streamed row and column tell which cell was wrong.
      ASSERT_EQ(cell.Mark, 0) << i << "," << j;
      if (i > model.RowCount || j > model.ColCount) {
        ASSERT_EQ(cell.Cost, -1000 - i) << i << "," << j;
        ASSERT_EQ(cell.Amount, 1000 + j) << i << "," << j;
      }
    }
}

class Optimise : public testing::TestWithParam<OptimiseCase> {};

// When the bounded passes end, the forest of this plan has several trees.
const TProblem SeveralTrees{
    {{4, 8, 3, 4, 7, 0}, {8, 8, 0, 3, 6, 2}, {6, 4, 8, 8, 8, 9}, {4, 3, 7, 0, 5, 7}, {0, 1, 2, 7, 1, 9}},
    {2, 2, 3, 4, 2},
    {3, 0, 3, 4, 2, 1}};
// Column 2 has no demand and stays empty. The cost is 1 * 3 + 3 * 6 + 2 * 1 = 23, as the other
// shipments go over cells of cost 0.
const TMatrix SeveralTreesPlan{
    {0, 0, 1, 0, 0, 1}, {0, 0, 2, 0, 0, 0}, {3, 0, 0, 0, 0, 0}, {0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 2, 0}};

TEST_P(Optimise, ReachesTheExpectedPlan)
{
  const OptimiseCase& c = GetParam();
  TModel model;
  setUpProblem(model, c.problem);
  fillJunk(model);
  TMoveLog log;
  EXPECT_EQ(OptimisePlan(model, &log), c.iterations);
  EXPECT_EQ(amountsOf(model), c.plan);
  EXPECT_EQ(PlanCost(model), c.cost);
  std::vector<TMoveKind> kinds;
  for (const TMove& move : log.moves)
    kinds.push_back(move.kind);
  EXPECT_EQ(kinds, c.moveKinds);
  expectMarksClearAndOutsideUntouched(model);

  fillJunk(model);
  EXPECT_EQ(OptimisePlan(model), 1);
  EXPECT_EQ(amountsOf(model), c.plan);
  expectMarksClearAndOutsideUntouched(model);
}

// The count of exact passes, with an observer and without one, is the number
// of exact moves the observer hears of; a solve of the optimal plan has none.
TEST_P(Optimise, CountsTheExactPasses)
{
  const OptimiseCase& c = GetParam();
  const int64_t exactMoves = std::count(c.moveKinds.begin(), c.moveKinds.end(), mkExact);
  TModel model;
  setUpProblem(model, c.problem);
  const TModel initial = model;
  TMoveLog log;
  int64_t observed = -1;
  EXPECT_EQ(OptimisePlan(model, &log, nullptr, &observed), c.iterations);
  EXPECT_EQ(observed, exactMoves);

  model = initial;
  int64_t unobserved = -1;
  EXPECT_EQ(OptimisePlan(model, nullptr, nullptr, &unobserved), c.iterations);
  EXPECT_EQ(unobserved, exactMoves);
  EXPECT_EQ(amountsOf(model), c.plan);

  int64_t again = -1;
  EXPECT_EQ(OptimisePlan(model, nullptr, nullptr, &again), 1);
  EXPECT_EQ(again, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Optimise,
    testing::Values(caseOf(loopOfSixExample()), caseOf(rectangleExample()), caseOf(exactPassExample()),
                    caseOf(northwestExample()),
                    OptimiseCase{"OneRow", {{{5, 1, 2}}, {10}, {3, 3, 4}}, {{3, 3, 4}}, 1, 26, {}},
                    OptimiseCase{"OneColumn", {{{5}, {1}, {2}}, {3, 3, 4}, {10}}, {{3}, {3}, {4}}, 1, 26, {}},
                    OptimiseCase{"AlreadyOptimal", {{{1, 9}, {9, 1}}, {5, 5}, {5, 5}}, {{5, 0}, {0, 5}}, 1, 10, {}},
                    OptimiseCase{"LoopOfFour", {{{9, 1}, {1, 9}}, {5, 5}, {4, 6}}, {{0, 5}, {4, 1}}, 2, 18, {mkLoop4}},
                    OptimiseCase{"LoopOfEight",
                                 {{{5, 1, 9, 9}, {9, 5, 1, 9}, {9, 9, 5, 1}, {0, 9, 9, 5}}, {2, 2, 2, 2}, {1, 2, 2, 3}},
                                 {{0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2}, {1, 0, 0, 1}},
                                 2,
                                 11,
                                 {mkLoop8}},
                    OptimiseCase{"SurplusGoesWhereItCostsLeast",
                                 {{{9, 9}, {1, 1}}, {4, 4}, {2, 2}},
                                 {{0, 0}, {2, 2}},
                                 3,
                                 4,
                                 {mkExact, mkExact}},
                    OptimiseCase{"ShortfallGoesWhereItCostsLeast", {{{9, 1}}, {3}, {3, 3}}, {{0, 3}}, 2, 3, {mkExact}},
                    // The bounded passes end with no empty cell of negative value
                    // but with an occupied cell outside the trees whose value is
                    // not 0: that alone tells the plan is not yet the cheapest.
                    OptimiseCase{"OccupiedCellOutsideTheTreesStillLowersTheCost",
                                 {{{5, 5, 2, 0, 0}, {8, 9, 7, 9, 9}, {8, 3, 3, 5, 2}, {9, 8, 4, 4, 3}, {5, 4, 3, 8, 8}},
                                  {2, 3, 6, 5, 4},
                                  {3, 4, 5, 5, 3}},
                                 {{0, 0, 0, 2, 0}, {3, 0, 0, 0, 0}, {0, 4, 1, 0, 1}, {0, 0, 0, 3, 2}, {0, 0, 4, 0, 0}},
                                 7,
                                 71,
                                 {mkRectangle, mkLoop4, mkLoop4, mkLoop4, mkRectangle, mkExact}},
                    // The same where the forest has several trees (the column of
                    // no demand stands alone): shifting their potentials apart
                    // must not hide that cell.
                    OptimiseCase{"OccupiedCellOutsideTheTreesOfSeveralTrees",
                                 SeveralTrees,
                                 SeveralTreesPlan,
                                 6,
                                 23,
                                 {mkRectangle, mkLoop4, mkLoop4, mkLoop4, mkExact}}),
    [](const testing::TestParamInfo<OptimiseCase>& info) { return std::string(info.param.name); });

// A problem whose solve applies one move, and that move.
struct OneMoveCase {
  const char* name;
  TProblem problem;
  int64_t pass;
  int64_t value;
  int32_t theta;
  int64_t costAfter;
  std::vector<std::pair<int, int>> corners;  // in loop order, plus corners at even places
  bool inOrder;  // the corners' order is the move's; else only which are plus and which minus corners
};

void PrintTo(const OneMoveCase& c, std::ostream* os)
{
  *os << c.name;
}

// Every second corner from the first (0) or the second (1), in order or sorted.
std::vector<std::pair<int, int>> everySecond(const std::vector<std::pair<int, int>>& corners, size_t first, bool sorted)
{
  std::vector<std::pair<int, int>> some;
  for (size_t t = first; t < corners.size(); t += 2)
    some.push_back(corners[t]);
  if (sorted)
    std::sort(some.begin(), some.end());
  return some;
}

class OptimiseOneMove : public testing::TestWithParam<OneMoveCase> {};

TEST_P(OptimiseOneMove, AppliesItsMove)
{
  const OneMoveCase& c = GetParam();
  TModel model;
  setUpProblem(model, c.problem);
  TMoveLog log;
  OptimisePlan(model, &log);
  ASSERT_EQ(log.moves.size(), 1u);
  const TMove& move = log.moves[0];
  EXPECT_EQ(move.pass, c.pass);
  EXPECT_EQ(move.value, c.value);
  EXPECT_EQ(move.theta, c.theta);
  EXPECT_EQ(move.costAfter, c.costAfter);
  std::vector<std::pair<int, int>> corners;
  for (int t = 0; t < move.cornerCount; ++t)
    corners.emplace_back(move.corners[t].row, move.corners[t].col);
  ASSERT_EQ(corners.size(), c.corners.size());
  for (size_t first = 0; first < 2; ++first)
    EXPECT_EQ(everySecond(corners, first, !c.inOrder), everySecond(c.corners, first, !c.inOrder));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptimiseOneMove,
    testing::Values(
        // The first pass keeps the first of equal loops and empties both minima.
        OneMoveCase{"FirstOfEqualLoops",
                    loopOfSixExample().problem,
                    1,
                    -9,
                    2,
                    36,
                    {{1, 3}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}},
                    true},
        // The exact cycle: (1, 4) and (2, 2) gain, (2, 4) and (1, 2) lose.
        OneMoveCase{"ExactCycle", exactPassExample().problem, 2, -3, 1, 12, {{1, 4}, {2, 4}, {2, 2}, {1, 2}}, false}),
    [](const testing::TestParamInfo<OneMoveCase>& info) { return std::string(info.param.name); });

TEST(OptimiseMoves, NegativeAmountsAreLeftAloneAndTheCallEnds)
{
  TModel model;
  setUpProblem(model, {{{1, 5, 2}, {4, 1, 3}}, {-4, 10}, {3, 3, 0}});
  const TMatrix before = amountsOf(model);
  const auto negative = [](const std::vector<int32_t>& row) {
    return std::ranges::any_of(row, [](int32_t amount) { return amount < 0; });
  };
  // Without a negative cell in the starting plan the loop below would compare nothing and the test
  // would pass without testing anything.
  ASSERT_TRUE(std::ranges::any_of(before, negative)) << "the northwest-corner plan has no negative cell";
  OptimisePlan(model);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      if (before[i][j] < 0) {
        // Only the cells that began negative are held to their old amount; the others may change.
        EXPECT_EQ(amountsOf(model)[i][j], before[i][j]);
      }
}

}  // namespace
