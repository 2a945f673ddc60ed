// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cell values of one bounded pass on the worked examples.
#include <gtest/gtest.h>

#include <optional>

#include "problem.h"
#include "solver/passscan.h"

namespace {

struct TCellValue {
  int row;
  int col;
  std::optional<int64_t> value;  // none: the cell has neither loop nor rectangle
  bool byLoop = false;
};

struct ScanCase {
  const char* name;
  TProblem problem;
  TMatrix plan;                    // the plan scanned
  std::vector<TCellValue> values;  // every empty cell, in scan order
};

void PrintTo(const ScanCase& c, std::ostream* os)
{
  *os << c.name;
}

const ScanCase scanCases[] = {
    {"Loop6TiesPass1",
     loopOfSixExample().problem,
     loopOfSixExample().initial,
     {{1, 2, -8, true}, {1, 3, -9, true}, {2, 3, -9, true}, {3, 1, 8, true}}},
    // After the move the plan is degenerate: most cells have no loop.
    {"Loop6TiesPass2",
     loopOfSixExample().problem,
     loopOfSixExample().plan,
     {{1, 2, 0}, {2, 2, 8}, {2, 3, 0, true}, {3, 1, 0}, {3, 3, 1}}},
    {"RectangleMove", rectangleExample().problem, rectangleExample().initial, {{1, 2, 3}, {1, 3, -1}, {2, 1, 3}}},
    {"RectanglesOfTheLowestColumnOnly",
     exactPassExample().problem,
     exactPassExample().initial,
     {{1, 3, 9}, {1, 4, 5}, {2, 1, 9}, {2, 2, 1}}},
    {"OneRowHasNoMove", {{{1, 2, 3}}, {5}, {2, 0, 3}}, {{2, 0, 3}}, {{1, 2, std::nullopt}}},
    // The occupied cells hold a cycle, so (1, 3) has two loops, -5 through
    // column 1 and then -8 through column 2.
    {"BestOfSeveralLoops", {{{1, 5, 2}, {3, 4, 9}}, {2, 3}, {2, 2, 1}}, {{1, 1, 0}, {1, 1, 1}}, {{1, 3, -8, true}}},
    // The plan is one path r1 c2 r2 c3 r3 c4 r4 c1 of the trees, so (1, 1)
    // closes only through all four rows, a loop of 8 corners.
    {"Loop8",
     {{{9, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}}, {1, 2, 2, 2}, {1, 2, 2, 2}},
     {{0, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}},
     {{1, 1, 9 - 1 + 1 - 1 + 1 - 1 + 1 - 1, true},
      {1, 3, -1, true},
      {1, 4, -1, true},
      {2, 1, -1, true},
      {2, 4, -1, true},
      {3, 1, -1, true},
      {3, 2, -1, true},
      {4, 2, -1, true},
      {4, 3, -1, true}}},
};

class ScanPassOf : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanPassOf, ValuesEveryEmptyCell)
{
  const ScanCase& c = GetParam();
  TModel model;
  setUpProblem(model, c.problem);
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      model.Cells[i][j].Amount = c.plan[i - 1][j - 1];
  const TModel before = model;
  const TPassScan scan = scanPass(model, 7);
  EXPECT_EQ(scan.pass, 7);
  size_t next = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j) {
      SCOPED_TRACE(testing::Message() << "cell (" << i << "," << j << ")");
      const bool empty = c.plan[i - 1][j - 1] == 0;
      ASSERT_EQ(scan.empty[i][j], empty);
      if (!empty)
        continue;
      ASSERT_LT(next, c.values.size());
      const TCellValue& expected = c.values[next++];
      ASSERT_EQ(i, expected.row);
      ASSERT_EQ(j, expected.col);
      ASSERT_EQ(scan.hasMove[i][j], expected.value.has_value());
      if (expected.value) {
        EXPECT_EQ(scan.value[i][j], *expected.value);
        EXPECT_EQ(scan.byLoop[i][j], expected.byLoop);
      }
    }
  EXPECT_EQ(next, c.values.size());
  EXPECT_EQ(amountsOf(model), amountsOf(before));
}

INSTANTIATE_TEST_SUITE_P(WorkedPlans, ScanPassOf, testing::ValuesIn(scanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(scanPass, SumsCostsIn64Bits)
{
  constexpr int32_t big = 2'000'000'000;
  TModel model;
  setUpProblem(model, {{{big, -big}, {-big, big}}, {1, 1}, {1, 1}});
  // Plan 1, 0 / 0, 1: the loop of (1, 2) is -big - big + big - big.
  const TPassScan scan = scanPass(model, 1);
  ASSERT_TRUE(scan.hasMove[1][2]);
  EXPECT_EQ(scan.value[1][2], int64_t{-4} * big);
  EXPECT_EQ(scan.value[2][1], int64_t{-4} * big);
}

}  // namespace
