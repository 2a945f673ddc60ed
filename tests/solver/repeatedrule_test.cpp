// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The record of repeated passes driven by a made-up rule of moves instead of
// the scans: the fast-forward relies only on a pass's move following from the
// occupied cells before it, so any rule that gives each set of occupied cells
// one move will do. A rule can be made to build rounds that hold runs, with
// cells that drift from round to round and have their least amounts inside
// the runs, and to be swept over the amounts that decide where the rounds
// stop repeating. Passes taken one by one by the rule and passes
// fast-forwarded by TRepeatedPasses must come to the same count and the same
// plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "solver/planindex.h"
#include "solver/repeatedpasses.h"

namespace {

// Which move the rule takes for the occupied cells of a plan; none ends the
// passes.
using TRule = std::function<std::optional<TLoop>(const TModel&)>;

TLoop move(std::initializer_list<TCorner> corners)
{
  TLoop move{};
  move.kind = corners.size() == 4 ? mkLoop4 : corners.size() == 6 ? mkLoop6 : mkLoop8;
  move.cornerCount = static_cast<int>(corners.size());
  std::copy(corners.begin(), corners.end(), move.corners);
  move.value = -1;
  return move;
}

// Shifts the least amount of the minus corners around the move, as a pass
// does, and returns it; 0 where a minus corner is empty.
int32_t apply(TModel& model, const TLoop& move)
{
  int32_t theta = INT32_MAX;
  for (int t = 1; t < move.cornerCount; t += 2)
    theta = std::min(theta, model.Cells[move.corners[t].row][move.corners[t].col].Amount);
  if (theta <= 0)
    return 0;
  for (int t = 0; t < move.cornerCount; ++t)
    model.Cells[move.corners[t].row][move.corners[t].col].Amount += t % 2 == 0 ? theta : -theta;
  return theta;
}

int64_t passesOneByOne(TModel& model, const TRule& rule)
{
  for (int64_t pass = 1;; ++pass) {
    const std::optional<TLoop> next = rule(model);
    if (!next || apply(model, *next) == 0)
      return pass;
  }
}

// The passes of the rule with the runs that the record finds applied at once.
struct TForwarded {
  int64_t passes = 0;
  std::vector<TRepeatedRun> runs;
};

TForwarded passesFastForwarded(TModel& model, const TRule& rule)
{
  TForwarded forwarded;
  TRepeatedPasses repeats(model);
  for (int64_t pass = 1;; ++pass) {
    TPlanIndex plan = indexPlan(model);
    const int bucket = TOccupiedHash(model, plan).bucket();
    if (TRepeatedRun run = repeats.beforePass(model, plan, bucket, pass, true); run.repetitions > 0) {
      pass = run.lastPass + 1;
      forwarded.runs.push_back(std::move(run));
    }
    const std::optional<TLoop> next = rule(model);
    const int32_t theta = next ? apply(model, *next) : 0;
    if (theta == 0) {
      forwarded.passes = pass;
      return forwarded;
    }
    repeats.afterMove(*next, theta);
  }
}

// How deep runs nest: a run holds the runs inside the period just before it.
int64_t deepestRun(const std::vector<TRepeatedRun>& runs)
{
  std::vector<int64_t> depth(runs.size(), 1);
  for (size_t r = 0; r < runs.size(); ++r)
    for (size_t k = 0; k < r; ++k)
      if (runs[k].firstPass >= runs[r].firstPass - int64_t(runs[r].moves.size()))
        depth[r] = std::max(depth[r], depth[k] + 1);
  return runs.empty() ? 0 : *std::max_element(depth.begin(), depth.end());
}

bool occupied(const TModel& model, TCorner cell)
{
  return model.Cells[cell.row][cell.col].Amount > 0;
}

// Cells of the rule below. One of X1 .. X5 holds Step; B is drained by the
// inner run, Step a repetition, and K takes what B loses and gives it back
// after the run; Z loses Step at the second and third moves of a repetition
// and gets it back at the fourth, Y loses Step at the first two and gets it
// back at the last three; P1 .. P4 take what the moves shift, W1 .. W3 give
// it and hold far more than the rounds take.
constexpr TCorner X1{1, 1}, X2{1, 2}, X3{1, 3}, X4{1, 4}, X5{1, 5};
constexpr TCorner B{2, 1}, K{2, 2}, Z{2, 3}, Y{2, 4};
constexpr TCorner P1{3, 1}, P2{3, 2}, P3{3, 3}, P4{3, 4};
constexpr TCorner W1{4, 1}, W2{4, 2}, W3{4, 3};
constexpr int32_t Step = 10;

// Rounds of an inner run of five moves, the one amount Step passed from X1
// to X5 and back to X1, repeated until B runs out with X1 at the first move
// (after 10 repetitions from B = 100), and a tail of two moves that refills B
// from K and starts the next round. In each repetition of the inner run Z
// loses Step and Y gains it, each with a dip inside the repetition below the
// amounts it has between repetitions; from round to round Z loses 80 and Y
// 20.
std::optional<TLoop> roundsOfRuns(const TModel& model)
{
  const auto has = [&](TCorner cell) { return occupied(model, cell); };
  if (has(X1) && has(B))
    return move({X2, X1, K, B, P1, Y});
  if (has(X2) && has(B) && has(K))
    return move({X3, X2, P2, Z, P3, Y});
  if (has(X3))
    return move({X4, X3, Y, Z});
  if (has(X4))
    return move({X5, X4, Z, W1, Y, W2});
  if (has(X5))
    return move({X1, X5, Y, W1});
  if (has(X2) && !has(B))
    return move({B, K, P4, Y});
  if (has(X2) && !has(K))
    return move({X1, X2, Z, W3});
  return std::nullopt;
}

TModel roundsOfRunsPlan(int32_t z, int32_t y)
{
  TModel model;
  model.RowCount = model.ColCount = MaxSize;
  const auto set = [&](TCorner cell, int32_t amount) { model.Cells[cell.row][cell.col].Amount = amount; };
  set(X1, Step);
  set(B, 10 * Step);
  set(Z, z);
  set(Y, y);
  for (TCorner cell : {P1, P2, P3, P4})
    set(cell, 1);
  for (TCorner cell : {W1, W2, W3})
    set(cell, 100000000);
  return model;
}

// The amounts of Z and Y decide where the rounds stop repeating: for each
// residue of Z's and Y's room against their drift in a round, the runs of
// runs stop where the passes one by one do, and so does everything after.
TEST(RepeatedRule, RunsOfRunsStopWhereTheirInnerRunsFirstChange)
{
  int64_t deepest = 0;
  for (int32_t z = 20000; z < 20000 + 80; z += 7)
    for (int32_t y = 5000; y < 5000 + 40; y += 3) {
      SCOPED_TRACE(testing::Message() << "Z " << z << " Y " << y);
      TModel literal = roundsOfRunsPlan(z, y);
      TModel forwarded = literal;
      const int64_t passes = passesOneByOne(literal, roundsOfRuns);
      const TForwarded fast = passesFastForwarded(forwarded, roundsOfRuns);
      ASSERT_EQ(fast.passes, passes);
      for (int i = 1; i <= MaxSize; ++i)
        for (int j = 1; j <= MaxSize; ++j)
          ASSERT_EQ(forwarded.Cells[i][j].Amount, literal.Cells[i][j].Amount) << i << "," << j;
      deepest = std::max(deepest, deepestRun(fast.runs));
    }
  EXPECT_GE(deepest, 2);
}

}  // namespace
