// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "problem.h"
#include "solver/northwest.h"

namespace {

// One problem and the plan expected of it: capacities go by row, demands by column, and plan
// covers the problem area only, capacities.size() by demands.size().
struct WalkCase {
  const char* name;
  std::vector<int32_t> capacities;
  std::vector<int32_t> demands;
  TMatrix plan;
};

// GoogleTest finds this overload by argument-dependent lookup and so reports a failing case by its
// name, not as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os)
{
  *os << c.name;
}

WalkCase walkOf(const TWorkedExample& example)
{
  return {example.name, example.problem.capacities, example.problem.demands, example.initial};
}

class NorthwestWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(NorthwestWalk, FillsTheStaircase)
{
  const WalkCase& c = GetParam();
  TModel model;
  for (int i = 1; i <= MaxSize; ++i)  // junk outside the problem area must stay
    for (int j = 1; j <= MaxSize; ++j)
      model.Cells[i][j].Amount = (i > int(c.capacities.size()) || j > int(c.demands.size())) ? -9 : 0;
  model.RowCount = static_cast<int32_t>(c.capacities.size());
  model.ColCount = static_cast<int32_t>(c.demands.size());
  // The model counts rows and columns from 1 and the vectors from 0, hence the offset.
  std::copy(c.capacities.begin(), c.capacities.end(), model.Capacity + 1);
  std::copy(c.demands.begin(), c.demands.end(), model.Demand + 1);
  NorthwestCornerPlan(model);
  EXPECT_EQ(amountsOf(model), c.plan);
  // In the 1 by 1 case, 99 cells must still hold the -9 set before the call.
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j)
      if (i > model.RowCount || j > model.ColCount) {
        ASSERT_EQ(model.Cells[i][j].Amount, -9) << i << "," << j;
      }
}

// DiagonalStep uses up row 1 and column 1 with the same 10, so the next amount lands on (2, 2).
// ShortOfCapacity ships 5 and 5 and leaves 5 of the second demand unmet.
INSTANTIATE_TEST_SUITE_P(
    Cases, NorthwestWalk,
    testing::Values(walkOf(northwestExample()), walkOf(loopOfSixExample()), walkOf(rectangleExample()),
                    walkOf(exactPassExample()), WalkCase{"DiagonalStep", {10, 20}, {10, 20}, {{10, 0}, {0, 20}}},
                    WalkCase{"OneByOne", {7}, {7}, {{7}}}, WalkCase{"ZeroCapacityFirst", {0, 10}, {10}, {{0}, {10}}},
                    WalkCase{"ZeroDemandFirst", {10}, {0, 10}, {{0, 10}}},
                    WalkCase{"ShortOfCapacity", {10}, {5, 10}, {{5, 5}}},
                    WalkCase{"SurplusStaysUnshipped", {10, 10}, {5, 5}, {{5, 5}, {0, 0}}},
                    WalkCase{"FullSize", std::vector<int32_t>(10, 10), std::vector<int32_t>(10, 10),
                             [] {
                               // Equal tens use up a row and a column at each step, so only the
                               // diagonal is filled.
                               TMatrix m(10, std::vector<int32_t>(10));
                               for (int k = 0; k < 10; ++k)
                                 m[k][k] = 10;
                               return m;
                             }()}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

}  // namespace
