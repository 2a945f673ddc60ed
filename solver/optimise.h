// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Plan optimisation by the stepping-stone method.
//
// The method. A plan starts from the northwest corner. Each bounded pass then
// evaluates every empty cell (the entering cell) in scan order, row by row
// and column by column: by its loops of 4, 6 ... MaxLoopCorners corners
// through occupied cells, found depth first with every index running
// upwards, or, when the cell closes no loop, by its rectangles through the
// lowest occupied column of its row. A loop's value is its reduced cost, the
// change of the plan's cost per unit shifted around it. The pass applies the
// single most negative move (the first in scan order among equals), shifting
// theta, the least amount of its minus corners. The bounded passes end with
// the first pass that finds no negative move. Loops longer than
// MaxLoopCorners are never formed, so that plan may still not be the
// cheapest: exact passes follow, network-simplex pivots on a spanning tree of
// the plan (with a slack node for an unbalanced problem), until no cheaper
// plan exists. Each pivot that shifts a positive amount is an exact move and
// counts as one more pass; a degenerate pivot, which shifts nothing, changes
// only the tree and is not counted.
//
// The plain rule (solver/passscan.cpp) states a bounded pass literally. The
// fast rule, the default, finds the same move in far less time; how, and the
// tests that hold it equal to the plain rule, is told in docs/solver.md.

#include <cstdint>
#include <vector>

#include "solver/model.h"

// The most corners of a loop that a bounded pass forms.
constexpr int MaxLoopCorners = 8;
static_assert(MaxLoopCorners % 2 == 0 && MaxLoopCorners >= 4 && MaxLoopCorners <= 8,
              "a loop has an even number of corners, 4 at least; the fast scan forms at most 8");

enum TMoveKind : int32_t {
  mkRectangle = 0,  // rectangle of an empty cell that forms no loop
  mkLoop4 = 2,      // loop of 4 corners (the number is the count of minus corners)
  mkLoop6 = 3,
  mkLoop8 = 4,
  mkExact = -1,  // negative cycle found by an exact pass
};

// A corner of a move. In an exact cycle of an unbalanced problem a corner may
// lie in the slack: col == 0 stands for the unshipped capacity of source row,
// row == 0 for the unmet demand of destination col.
struct TCorner {
  int row = 0;
  int col = 0;
};

// One applied move, as reported to an observer. Corners are in loop order,
// starting with the entering cell; plus and minus corners alternate.
struct TMove {
  int64_t pass = 0;  // the pass (IterationCount) that applied the move
  TMoveKind kind = mkRectangle;
  TCorner corners[2 * (2 * MaxSize + 1)];
  int cornerCount = 0;
  int64_t value = 0;      // change of the plan's cost per unit shifted; negative
  int32_t theta = 0;      // the amount shifted around the loop
  int64_t costAfter = 0;  // PlanCost after the move
};

// What one bounded pass found: for every empty cell the best (lowest) value of
// its loops or, where it closes none, of its rectangles (hasMove false where
// it has neither), and the move the pass chooses, the first of the lowest
// value (value 0 and no corners where none is negative; theta and costAfter
// are not known yet).
struct TPassScan {
  int64_t pass = 0;
  bool empty[MaxSize + 1][MaxSize + 1]{};    // the cell was empty, so the pass evaluated it
  bool hasMove[MaxSize + 1][MaxSize + 1]{};  // it had a loop or a rectangle
  bool byLoop[MaxSize + 1][MaxSize + 1]{};   // its value is that of a loop, not of a rectangle
  int64_t value[MaxSize + 1][MaxSize + 1]{};
  TMove move;
};

// Bounded passes that repeat with a period: the same occupied cells, the same
// moves and the same amounts shifted, one whole period after another, applied
// at once. moves holds the moves of the first period of the run, with their
// pass numbers and the cost after each; every later period repeats them with
// its passes one period later and the cost lower by the period's saving.
struct TRepeatedRun {
  int64_t firstPass = 0;     // the first pass the run covers
  int64_t lastPass = 0;      // the last one; lastPass - firstPass + 1 == period * repetitions
  int64_t repetitions = 0;   // how many whole periods the run applied
  std::vector<TMove> moves;  // the moves of one period, in order
  int64_t costAfter = 0;     // PlanCost after the whole run
};

// Receives what the passes do; OptimisePlan without an observer does no
// reporting work at all. A pass run on its own reports its scan (bounded
// passes only) and then its move; a run of repeated periods is reported as one
// repeatedRun instead of its passes.
class TPassObserver {
public:
  virtual ~TPassObserver() = default;
  virtual void moveApplied(const TMove& move) = 0;
  virtual void passScanned(const TPassScan&) {}
  virtual void repeatedRun(const TRepeatedRun&) {}
  // Whether the next pass's scan is wanted: a pass's scan is the costly part
  // of following a solve, and one that is not wanted is not made.
  virtual bool wantsScans() const { return true; }
};

// Lets a caller follow a long solve and stop it. The solver calls
// shouldContinue now and then (every ProgressInterval passes run one by one,
// and after each run of repeated passes) with the passes counted so far, on
// the thread that solves; a false answer stops the solve with ESolveStopped.
class TSolveProgress {
public:
  static constexpr int ProgressInterval = 4096;
  virtual ~TSolveProgress() = default;
  virtual bool shouldContinue(int64_t passes) = 0;
};

// A solve stopped by its TSolveProgress. The plan is then part way through
// its passes: the caller that stops a solve works on a copy of its model.
struct ESolveStopped {};

// The rule by which the bounded passes choose their moves: both choose the
// same moves; the plain one is the literal statement of the method, kept for
// checking.
enum class TPassRule { Fast, Plain };

// The rule OptimisePlan uses from now on; Fast until set. Set it before any
// solve begins: solves that run meanwhile may use either.
void setPassRule(TPassRule rule);
TPassRule passRule();
// Sets the rule from the environment, once, at the start of a program:
// TRANSPORT_PLAIN_RULE=1 picks the plain rule, anything else the fast one.
void choosePassRuleFromEnvironment();

// Improves the plan in model.Cells[i][j].Amount in place and returns the number
// of passes: the moves applied plus 1 (the last pass finds nothing to improve).
// Requires 1 <= RowCount, ColCount <= MaxSize. Leaves every Mark 0 and never
// touches cells outside the problem area. A balanced plan keeps its row and
// column sums; an unbalanced one keeps its total shipped, while the exact
// passes may move the unshipped rest (read from Capacity and Demand) to where
// it costs least.
// A progress, when given, is asked whether to go on as TSolveProgress says.
// exactPasses, when given, receives how many of the passes were exact moves
// (the pivots that shifted an amount), counted without the reporting work of
// an observer.
int64_t OptimisePlan(TModel& model, TPassObserver* observer = nullptr, TSolveProgress* progress = nullptr,
                     int64_t* exactPasses = nullptr);
// OptimisePlan by the given rule rather than by passRule().
int64_t optimisePlanBy(TPassRule rule, TModel& model, TPassObserver* observer = nullptr,
                       TSolveProgress* progress = nullptr, int64_t* exactPasses = nullptr);
