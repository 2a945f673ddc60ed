// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Plan optimisation by the stepping-stone method.
//
// Each bounded pass evaluates every empty cell of the plan by its closed loops
// of 4, 6 or 8 corners through occupied cells (found depth first, indices
// upwards) or, when the cell forms no loop, by rectangles through the lowest
// occupied column of its row, and applies the single most negative move (the
// first in scan order among equals). The bounded passes end with the first pass
// that finds no negative move. Because loops longer than eight corners are never
// formed, that plan may still not be the cheapest; exact passes then follow,
// network-simplex pivots on a spanning tree of the plan (with one slack node
// for an unbalanced problem), until no cheaper plan exists; once they have
// begun the call stays with them. Each pivot that shifts a positive amount
// around its cycle is an exact move and counts as one more pass; a pivot that
// shifts nothing changes only the tree and is not counted. Where the bounded passes
// already end at the cheapest plan, the exact check finds nothing to do.

#include <cstdint>
#include <vector>

#include "solver/model.h"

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

// The values that one bounded pass computed for the empty cells of the plan:
// for a cell with loops the best (lowest) value of its loops, otherwise the
// best value of its rectangles; HasMove is false where the cell has neither.
struct TPassScan {
  int64_t pass = 0;
  bool empty[MaxSize + 1][MaxSize + 1]{};    // the cell was empty, so the pass evaluated it
  bool hasMove[MaxSize + 1][MaxSize + 1]{};  // it had a loop or a rectangle
  bool byLoop[MaxSize + 1][MaxSize + 1]{};   // its value is that of a loop, not of a rectangle
  int64_t value[MaxSize + 1][MaxSize + 1]{};
};

// Bounded passes that repeat with a period: the same occupied cells, the same
// moves and the same amounts shifted, one whole period after another, applied
// at once. Moves holds the moves of the first period of the run, with their
// pass numbers and the cost after each; every later period repeats them with
// its passes Period later and the cost lower by the period's saving.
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

// Lets a caller follow a long solve and stop it. The solver calls shouldContinue
// now and then (every ProgressInterval passes run one by one, and after each
// run of repeated passes) with the passes counted so far, on the thread that
// solves; a false answer stops the solve with ESolveStopped.
class TSolveProgress {
public:
  static constexpr int ProgressInterval = 4096;
  virtual ~TSolveProgress() = default;
  virtual bool shouldContinue(int64_t passes) = 0;
};

// A solve stopped by its TSolveProgress. The plan is then part way through
// its passes: the caller that stops a solve works on a copy of its model.
struct ESolveStopped {};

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
