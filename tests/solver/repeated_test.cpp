// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fast-forwarded runs of repeated passes against the literal passes one by
// one: the same moves, pass by pass, on problems whose runs have periods of 2
// and longer, periods of several rounds of the occupied cells, even or
// uneven, ties among the minus corners, unbalanced totals, and runs of runs
// (periods that hold runs, of one length or of several). And how few passes
// the runs leave to run one by one where a tail keeps cutting a run short,
// where the occupied cells come round unevenly, and where whole rounds of
// runs and tails repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "problem.h"
#include "reference/lemonoptimum.h"
#include "reference/referencepasses.h"
#include "solver/repeatedpasses.h"

namespace {

// "rows cols", the costs row by row, the capacities, the demands.
TProblem parseProblem(const std::string& text)
{
  std::istringstream in(text);
  int rows = 0;
  int cols = 0;
  in >> rows >> cols;
  TProblem p;
  p.costs.assign(rows, std::vector<int32_t>(cols));
  for (auto& row : p.costs)
    for (int32_t& cost : row)
      in >> cost;
  p.capacities.resize(rows);
  p.demands.resize(cols);
  for (int32_t& c : p.capacities)
    in >> c;
  for (int32_t& d : p.demands)
    in >> d;
  EXPECT_TRUE(in && (in >> std::ws).eof()) << text;
  return p;
}

struct RepeatedCase {
  const char* name;
  const char* problem;
};

#include "repeated_cases.inc"

// What replaying the moves on the initial plan shows: for every move, how
// many minus corners held the amount shifted, and the occupied cells before it.
struct Replay {
  std::vector<int> emptied;
  std::vector<std::vector<bool>> occupied;
};

Replay replay(TModel model, const std::vector<TMove>& moves)
{
  Replay seen;
  for (const TMove& move : moves) {
    std::vector<bool> occupied;
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j)
        occupied.push_back(model.Cells[i][j].Amount > 0);
    seen.occupied.push_back(occupied);
    int count = 0;
    for (int t = 0; t < move.cornerCount; ++t) {
      int32_t& amount = model.Cells[move.corners[t].row][move.corners[t].col].Amount;
      amount += t % 2 == 0 ? move.theta : -move.theta;
      count += t % 2 == 1 && amount == 0;
    }
    seen.emptied.push_back(count);
  }
  return seen;
}

// Whether the occupied cells come round more than once in a period of the run.
bool severalRounds(const TRepeatedRun& run, const Replay& seen)
{
  const int64_t period = int64_t(run.moves.size());
  const int64_t first = run.firstPass - 1;
  for (int64_t d = 1; d < period && d <= first; ++d)
    if (period % d == 0 && seen.occupied[first] == seen.occupied[first - d])
      return true;
  return false;
}

// Whether the occupied cells before the run fail to come round evenly in its
// period: its period is no multiple of their shortest return, or they are not
// those cells at some multiple of it.
bool unevenRounds(const TRepeatedRun& run, const Replay& seen)
{
  const int64_t period = int64_t(run.moves.size());
  const int64_t first = run.firstPass - 1;
  const auto sameBack = [&](int64_t d) { return seen.occupied[first] == seen.occupied[first - d]; };
  int64_t shortest = 1;
  while (shortest < period && !sameBack(shortest))
    ++shortest;
  if (period % shortest != 0)
    return true;
  for (int64_t d = shortest; d < period; d += shortest)
    if (!sameBack(d))
      return true;
  return false;
}

// The first pass that begins with the occupied cells of an earlier one, or 0.
int64_t firstReturn(const Replay& seen)
{
  for (size_t k = 1; k < seen.occupied.size(); ++k)
    if (std::find(seen.occupied.begin(), seen.occupied.begin() + k, seen.occupied[k]) != seen.occupied.begin() + k)
      return int64_t(k) + 1;
  return 0;
}

// How runs nest, run by run of a log: a run holds the runs inside the period
// it repeats (the passes just before it), depth is 1 for a run that holds
// none and one more than the deepest run it holds otherwise, and varying
// tells that the runs it holds differ in their repetitions.
struct Nesting {
  int64_t depth = 1;
  bool varying = false;
};

std::vector<Nesting> nestingOf(const std::vector<TRepeatedRun>& runs)
{
  std::vector<Nesting> nesting(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    const int64_t from = runs[r].firstPass - int64_t(runs[r].moves.size());
    int64_t repetitions = 0;
    for (size_t k = r; k-- > 0 && runs[k].lastPass >= from;) {
      if (runs[k].firstPass < from)
        continue;
      nesting[r].depth = std::max(nesting[r].depth, nesting[k].depth + 1);
      nesting[r].varying |= repetitions != 0 && runs[k].repetitions != repetitions;
      repetitions = runs[k].repetitions;
    }
  }
  return nesting;
}

class RepeatedPasses : public testing::TestWithParam<RepeatedCase> {};

TEST_P(RepeatedPasses, GiveTheMovesOfThePassesOneByOne)
{
  const TProblem p = parseProblem(GetParam().problem);
  TModel model;
  setUpProblem(model, p);
  TModel reference = model;
  const TModel initial = model;
  const int64_t startCost = PlanCost(model);
  TMoveLog log;
  const int64_t iterations = OptimisePlan(model, &log);
  ASSERT_FALSE(log.runs.empty());
  ASSERT_EQ(iterations, int64_t(log.moves.size()) + 1);
  const std::vector<TMove> oneByOne = referenceBoundedPasses(reference);
  ASSERT_LE(oneByOne.size(), log.moves.size());
  int64_t cost = startCost;
  for (size_t m = 0; m < log.moves.size(); ++m) {
    const TMove& move = log.moves[m];
    cost += move.value * move.theta;
    ASSERT_EQ(move.costAfter, cost) << "move " << m;
    if (m >= oneByOne.size()) {
      ASSERT_EQ(move.kind, mkExact) << "move " << m;
      continue;
    }
    const TMove& literal = oneByOne[m];
    ASSERT_EQ(move.pass, literal.pass) << "move " << m;
    ASSERT_EQ(move.kind, literal.kind) << "move " << m;
    ASSERT_EQ(move.value, literal.value) << "move " << m;
    ASSERT_EQ(move.theta, literal.theta) << "move " << m;
    ASSERT_EQ(move.cornerCount, literal.cornerCount) << "move " << m;
    for (int t = 0; t < move.cornerCount; ++t) {
      ASSERT_EQ(move.corners[t].row, literal.corners[t].row) << "move " << m << " corner " << t;
      ASSERT_EQ(move.corners[t].col, literal.corners[t].col) << "move " << m << " corner " << t;
    }
  }
  // Each run ends where one by one the period first breaks.
  for (const TRepeatedRun& run : log.runs) {
    const int64_t period = int64_t(run.moves.size());
    ASSERT_EQ(run.lastPass - run.firstPass + 1, period * run.repetitions);
    ASSERT_EQ(run.costAfter, log.moves[run.lastPass - 1].costAfter);
  }
  // Passes are recorded from the first return of the occupied cells on, so
  // the first run follows it closely.
  const int64_t returned = firstReturn(replay(initial, log.moves));
  ASSERT_GT(returned, 0);
  EXPECT_LE(log.runs.front().firstPass - returned, 8);
}

// Every case, runs of runs and all, ends at the least cost that LEMON's
// network simplex finds.
TEST_P(RepeatedPasses, EndAtLemonsOptimum)
{
  TModel model;
  setUpProblem(model, parseProblem(GetParam().problem));
  OptimisePlan(model);
  EXPECT_EQ(PlanCost(model), lemonOptimum(model));
}

// The table as a whole covers what the fast-forward must get right.
TEST(RepeatedPassesCases, CoverLongPeriodsRoundsTiesAndUnbalancedProblems)
{
  size_t longestPeriod = 0;
  bool roundsInPeriod = false;
  bool unevenPeriod = false;
  bool tieInRun = false;
  bool unbalancedRun = false;
  for (const RepeatedCase& c : repeatedCases) {
    const TProblem p = parseProblem(c.problem);
    TModel model;
    setUpProblem(model, p);
    const TModel initial = model;
    TMoveLog log;
    OptimisePlan(model, &log);
    const Replay seen = replay(initial, log.moves);
    for (const TRepeatedRun& run : log.runs) {
      longestPeriod = std::max(longestPeriod, run.moves.size());
      roundsInPeriod |= severalRounds(run, seen);
      unevenPeriod |= unevenRounds(run, seen);
      for (int64_t pass = run.firstPass; pass <= run.lastPass; ++pass)
        tieInRun |= seen.emptied[pass - 1] > 1;
    }
    int64_t capacity = 0;
    int64_t demand = 0;
    for (int32_t a : p.capacities)
      capacity += a;
    for (int32_t a : p.demands)
      demand += a;
    unbalancedRun |= capacity != demand && !log.runs.empty();
  }
  EXPECT_GT(longestPeriod, 2u);
  EXPECT_TRUE(roundsInPeriod);
  EXPECT_TRUE(unevenPeriod);
  EXPECT_TRUE(tieInRun);
  EXPECT_TRUE(unbalancedRun);
}

// And it covers runs of runs: periods that hold runs all of one length, and
// periods that hold runs of different lengths.
TEST(RepeatedPassesCases, CoverRunsOfRunsOfOneLengthAndOfSeveral)
{
  bool oneLength = false;
  bool severalLengths = false;
  for (const RepeatedCase& c : repeatedCases) {
    TModel model;
    setUpProblem(model, parseProblem(c.problem));
    TMoveLog log;
    OptimisePlan(model, &log);
    for (const Nesting& nesting : nestingOf(log.runs)) {
      oneLength |= nesting.depth > 1 && !nesting.varying;
      severalLengths |= nesting.depth > 1 && nesting.varying;
    }
  }
  EXPECT_TRUE(oneLength);
  EXPECT_TRUE(severalLengths);
}

// A problem whose runs of a two-pass period are each cut short by a tail of
// four passes, 1,114 times: one that transport-manypass-search found, its
// amounts from 10,000 up divided by ten. The amount the tail leaves over
// comes round every 23 rounds of run and tail, and the runs of those rounds
// repeat their period 10, 11 or 12 times.
constexpr const char* NestedRuns =
    "10 10 "
    "-361 292 -483 967 -832 804 -1020 162 -537 -531 "
    "519 161 -493 -535 -316 776 -601 -540 -924 -5 "
    "-469 668 -285 -779 872 199 703 -173 644 370 "
    "931 1013 -474 719 633 -971 -846 -460 -771 823 "
    "38 -96 676 -305 182 -928 -490 -88 -192 -120 "
    "756 -2 -729 364 -489 -216 -119 -180 124 664 "
    "-328 824 118 -413 -74 -283 840 -152 -532 632 "
    "-851 -683 -619 -85 -701 519 696 456 -410 891 "
    "187 115 19 211 -823 -731 -458 -597 -71 -601 "
    "391 619 795 383 438 157 851 947 680 412 "
    "3978 28225576 44846657 16213848 18319095 28934268 21682141 17857408 3116761 35552210 "
    "16755756 29190218 36895172 29731335 29288473 18550641 12504904 299 8901410 32933734";

// Passes applied one by one between fast-forwarded runs.
class TGaps : public TPassObserver {
public:
  void moveApplied(const TMove&) override
  {
    ++sinceRun;
    ++oneByOne;
  }
  void repeatedRun(const TRepeatedRun&) override
  {
    if (++runs > 2)
      longest = std::max(longest, sinceRun);
    sinceRun = 0;
  }
  int64_t runs = 0;
  int64_t longest = 0;  // the most between two runs, from the second run on
  int64_t oneByOne = 0;

private:
  int64_t sinceRun = 0;
};

// The gaps of a solve of the problem (its text as parseProblem reads it),
// which must take `passes` passes; solved, where given, receives the plan.
TGaps gapsOf(const char* problem, int64_t passes, TModel* solved = nullptr)
{
  TModel model;
  setUpProblem(model, parseProblem(problem));
  TGaps gaps;
  EXPECT_EQ(OptimisePlan(model, &gaps), passes);
  if (solved)
    *solved = model;
  return gaps;
}

// Asked by the solve whether to go on: records the passes it is told and says
// no at its StopAt-th question.
class TCountingProgress : public TSolveProgress {
public:
  explicit TCountingProgress(size_t stopAt = SIZE_MAX) : stopAt(stopAt) {}
  std::vector<int64_t> asked;
  bool shouldContinue(int64_t passes) override
  {
    asked.push_back(passes);
    return asked.size() < stopAt;
  }

private:
  size_t stopAt;
};

// A try at a fast-forward that fails on the tail's repetition does not hold
// back the try at the run's period: that period is replayed as soon as it
// has come once more, so only the four passes of the tail and the two of
// the period run one by one between runs. And the 23 rounds, runs and tails,
// are the period of a run of runs, so that not every round is a run of its
// own: 34 runs in all, and fewer than 300 passes one by one.
TEST(RepeatedPassesWork, TakeARunUpAgainOnceItsPeriodHasComeAfterTheTail)
{
  const TGaps gaps = gapsOf(NestedRuns, 53313);
  EXPECT_EQ(gaps.runs, 34);
  EXPECT_EQ(gaps.longest, 6);
  EXPECT_LT(gaps.oneByOne, 300);
}

// A problem of 35,420,127 bounded passes whose rounds of 9 to 46 passes
// repeat exactly, each holding a short run of a two-pass period, 2 to 8
// times: one that a search for many passes found. Unbalanced, costs of both
// signs.
constexpr const char* NestedDrift =
    "10 10 "
    "56 487 -181 80 -65 84 -101 -18 -323 898 "
    "-167 752 -110 -12 7 767 -125 -249 120 -331 "
    "714 72 863 -44 3 -67 -297 -12 1030 682 "
    "466 36 213 10 227 96 28 -72 -272 -103 "
    "12 -752 168 -12 -32 859 216 417 684 221 "
    "441 392 37 -145 582 5 -83 12 657 -2 "
    "861 584 195 -143 38 -40 270 899 20 43 "
    "-196 234 -54 314 -99 -16 59 11 252 20 "
    "-222 123 -166 871 417 44 -180 -1 940 69 "
    "-636 19 329 235 29 23 -34 -6 -554 -3 "
    "456175 530109731 640227 579743821 676616 215245248 998330 512004782 175424 307413293 "
    "293217096 269210 631549 390304331 92539 514704693 640212 512305786 1005939 433061670";

// The rounds are runs of runs: run after run of the short period would leave
// every round to run its other passes one by one, a million rounds and more.
// The solve asks its progress every 4096 passes run one by one and after
// each run, so a few questions are all it asks; a solve that took the rounds
// one by one would be stopped at the sixteenth.
TEST(RepeatedPassesWork, TakeRoundsThatHoldRunsAsRunsOfTheirOwn)
{
  TModel model;
  setUpProblem(model, parseProblem(NestedDrift));
  TCountingProgress progress(16);
  ASSERT_EQ(OptimisePlan(model, nullptr, &progress), 35420129);
  EXPECT_EQ(PlanCost(model), -422106739899);
  EXPECT_EQ(PlanCost(model), lemonOptimum(model));
  TModel observed;
  const TGaps gaps = gapsOf(NestedDrift, 35420129, &observed);
  EXPECT_EQ(amountsOf(observed), amountsOf(model));
  EXPECT_LT(gaps.runs, 10);
  EXPECT_LT(gaps.oneByOne, 200);
}

// The problem above a little changed, by a search for the slowest problems
// with runs of runs: a run of 79,866 periods of three passes comes first, and
// the rounds that hold runs begin only after it, at pass 239,628, each with
// a run of two periods of a two-pass period.
constexpr const char* NestedDriftLate =
    "10 10 "
    "56 487 -181 80 -65 84 -101 -22 -323 898 "
    "-167 752 -110 -12 7 767 -125 -249 -134 -331 "
    "714 72 863 -44 3 -67 -297 -12 1030 682 "
    "466 36 213 10 227 96 28 -72 -272 -103 "
    "12 -752 168 -12 -32 859 202 417 689 221 "
    "441 392 37 -145 582 5 -83 12 657 -2 "
    "861 584 195 -143 38 -40 270 899 20 43 "
    "-196 234 -54 314 -99 -16 66 11 252 20 "
    "-222 123 -166 871 417 44 -180 -1 940 69 "
    "-636 19 329 235 29 23 -34 -6 -554 -3 "
    "456175 530109731 640227 579743821 676616 215245248 998330 512004782 175424 307413293 "
    "293217096 269210 631549 390304331 80533 514704693 640212 512305786 1017945 433061670";

// Tries at periods that hold runs fail before the rounds begin, and they
// back off; they back off less far than tries at plain periods, so that the
// rounds are found a few rounds after they begin, not some 200 rounds later.
TEST(RepeatedPassesWork, FindRoundsThatHoldRunsSoonAfterFailedTries)
{
  const TGaps gaps = gapsOf(NestedDriftLate, 35420487);
  EXPECT_LT(gaps.runs, 20);
  EXPECT_LT(gaps.oneByOne, 500);
}

// A problem of the search for the slowest problems: rounds of 11 passes,
// each with a run of two periods of a two-pass period, whose occupied cells
// come round three times a round and whose amounts repeat only after 51
// rounds, 563 passes.
constexpr const char* OftenRoundRuns =
    "10 10 "
    "-392 -823 909 -285 -583 298 404 258 -452 -953 "
    "-578 418 812 -724 697 499 740 151 -47 -419 "
    "295 732 -254 841 810 -878 350 149 -45 591 "
    "612 894 128 172 -252 -755 -93 -392 6 -56 "
    "-190 777 -658 611 227 -704 -366 -258 152 -238 "
    "-476 980 846 -519 -202 -746 -340 -233 -208 581 "
    "-866 558 -524 331 -24 504 270 -987 -756 -47 "
    "-721 -525 -400 668 -793 -402 -759 -796 -152 -363 "
    "-118 -447 746 -951 -228 -922 -284 716 -326 -614 "
    "44 959 151 -549 990 -523 21 859 -180 723 "
    "2153945 797132527 124153793 270738228 165843920 816 295440320 241991955 199731110 50297033 "
    "503589092 209714523 53161952 50300313 21672487 65970816 440465214 310553858 1266824 490788568";

// Periods that hold runs and fail at their first steps do not count against
// the most that a try walks, so that the period of 51 rounds is reached
// although its occupied cells have come round some 150 times since: fewer
// than a thousand passes one by one, not over 200,000.
TEST(RepeatedPassesWork, ReachRoundsOfRunsPastOftenReturningOccupiedCells)
{
  TModel model;
  setUpProblem(model, parseProblem(OftenRoundRuns));
  TCountingProgress progress(200);  // asked after each run, 78 of them
  ASSERT_EQ(OptimisePlan(model, nullptr, &progress), 600382);
  EXPECT_EQ(PlanCost(model), lemonOptimum(model));
  EXPECT_LT(gapsOf(OftenRoundRuns, 600382).oneByOne, 1000);
}

// Another problem of the search for the slowest problems: a two-pass period
// shifting 282 that ends after five or six repetitions, and a tail whose
// leftover grows by 36 a round modulo 282, so that the rounds repeat only
// after 47 of them, 388 passes; no run is in the record then.
constexpr const char* LongPlainRounds =
    "10 10 "
    "-361 281 -483 979 -832 821 -1020 162 40 -531 "
    "519 161 -493 -535 -316 809 -601 -540 -924 -5 "
    "-471 668 -285 -782 872 655 263 -179 736 370 "
    "931 1013 -474 726 625 -971 -846 -460 -773 823 "
    "38 -96 676 -305 -329 -928 -490 -88 -192 -120 "
    "751 -7 -729 382 -489 -491 -119 -180 124 664 "
    "-328 811 115 -413 -83 -277 840 -152 -532 632 "
    "-863 -683 -619 -93 -701 519 696 456 -43 891 "
    "187 115 37 211 -837 -731 -458 -597 -513 -601 "
    "391 619 790 378 438 153 -24 510 680 412 "
    "882 344310859 442562024 142182213 126959697 306182022 215273419 183322814 31167610 355522107 "
    "167557560 301754981 360261478 297313358 292884733 184132729 126422749 282 89014109 328141668";

// Periods that fail at their first steps do not count against the most that
// a try walks after the last run either: the 47 rounds are found as soon as
// they have come once, so that fewer than a thousand of the 331,286 passes
// run one by one, not some 47,000.
TEST(RepeatedPassesWork, ReachRoundsPastOftenReturningOccupiedCells)
{
  TModel model;
  const TGaps gaps = gapsOf(LongPlainRounds, 331286, &model);
  EXPECT_EQ(PlanCost(model), lemonOptimum(model));
  EXPECT_LT(gaps.oneByOne, 1000);
}

// A solve that a progress follows is asked now and then, with a count that
// grows up to its passes, and comes to the plan and count of one that none
// follows; told to stop, it stops at once.
TEST(SolveProgress, FollowsTheSolveAndStopsIt)
{
  TModel plain;
  setUpProblem(plain, parseProblem(NestedRuns));
  TModel followed = plain;
  TModel stopped = plain;
  const int64_t passes = OptimisePlan(plain);
  TCountingProgress all;
  EXPECT_EQ(OptimisePlan(followed, nullptr, &all), passes);
  EXPECT_EQ(amountsOf(followed), amountsOf(plain));
  ASSERT_GE(all.asked.size(), 2U);
  EXPECT_TRUE(std::is_sorted(all.asked.begin(), all.asked.end()));
  EXPECT_LE(all.asked.back(), passes);
  TCountingProgress once(1);
  EXPECT_THROW(OptimisePlan(stopped, nullptr, &once), ESolveStopped);
  EXPECT_EQ(once.asked.size(), 1U);
}

// The run of the uneven case repeats 54 passes, over which the occupied cells
// before it come round every two, four or six passes: the amounts decide which
// corner of one move runs empty. That run is found, and fewer than a thousand
// of the 17,546 passes run one by one.
TEST(RepeatedPassesWork, FindAPeriodThatIsNoWholeNumberOfRounds)
{
  const auto uneven = std::find_if(std::begin(repeatedCases), std::end(repeatedCases),
                                   [](const RepeatedCase& c) { return std::string(c.name) == "uneven"; });
  ASSERT_NE(uneven, std::end(repeatedCases));
  EXPECT_LT(gapsOf(uneven->problem, 17546).oneByOne, 1000);
}

// A problem whose amounts shifted change round by round, so that for long
// stretches its occupied cells repeat but its amounts do not, and the tries at
// a fast-forward fail and wait ever longer. One that transport-manypass-search
// found.
constexpr const char* DriftingAmounts =
    "10 10 "
    "349 -811 -297 -167 883 -474 732 117 490 -954 "
    "-572 428 308 -724 784 846 944 819 789 -419 "
    "657 750 -354 171 611 -896 337 149 -77 555 "
    "824 773 526 159 -253 -926 -93 -402 281 -67 "
    "55 330 -758 326 979 -289 -369 -308 -650 122 "
    "-460 791 867 77 -193 -820 -327 -250 149 802 "
    "-857 372 -8 -661 -583 -476 76 -986 -790 229 "
    "-787 -528 573 -802 -812 -499 -760 -813 -128 -266 "
    "266 -436 -866 -950 1 -515 153 715 -465 -610 "
    "111 720 92 -523 169 -435 28 308 -208 708 "
    "4757930 794682888 121360899 406929940 27904203 4860 299979826 241991955 199582622 50288524 "
    "503589092 205311311 62024504 50300313 26336119 53529674 440465214 310553858 5910695 489462867";

// For each pass, whether none of the passes before it that the record of
// passes holds (TRepeatedPasses::HistorySize) began with the occupied cells it
// begins with.
std::vector<bool> newOccupied(const Replay& seen)
{
  std::map<std::vector<bool>, size_t> lastAt;
  std::vector<bool> fresh;
  for (size_t k = 0; k < seen.occupied.size(); ++k) {
    const auto [at, inserted] = lastAt.try_emplace(seen.occupied[k], k);
    fresh.push_back(inserted || k - at->second > TRepeatedPasses::HistorySize);
    at->second = k;
  }
  return fresh;
}

// New occupied cells end the wait that failed tries have built up: the last
// run, of a two-pass period, begins within 16 passes of the last new occupied
// cells before it.
TEST(RepeatedPassesWork, TryAgainSoonAfterNewOccupiedCells)
{
  TModel model;
  setUpProblem(model, parseProblem(DriftingAmounts));
  const TModel initial = model;
  TMoveLog log;
  ASSERT_EQ(OptimisePlan(model, &log), 117612);
  const std::vector<bool> fresh = newOccupied(replay(initial, log.moves));
  const TRepeatedRun& last = log.runs.back();
  // The last pass before the run that began with new occupied cells; the
  // first pass did.
  int64_t lastFresh = last.firstPass - 1;
  while (!fresh[lastFresh - 1])
    --lastFresh;
  EXPECT_LE(last.firstPass - lastFresh, 16);
}

std::string caseName(const testing::TestParamInfo<RepeatedCase>& info)
{
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Adversarial, RepeatedPasses, testing::ValuesIn(repeatedCases), caseName);

}  // namespace
