// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The loops of a plan whose occupied cells hold a single cycle, that is a
// single occupied cell e = (R, C) outside the spanning trees, as a rectangle
// move often leaves. A loop of an empty cell (i, j) is a trail from row i to
// column j through at most MaxLoopCorners - 1 occupied cells, each used once,
// that meets column j only at its end. Such a trail uses e at most once and
// otherwise runs along tree paths, so it takes one of three ways:
//   the tree path from row i to column j, of the cell's reduced cost d;
//   the tree path from row i to R, then e, then the tree path from C to
//   column j, where e is a minus corner: d - delta;
//   the tree path from row i to C, then e, then the tree path from R to
//   column j, where e is a plus corner: d + delta;
// delta being the reduced cost of e. A way is a loop when it is short enough,
// its two tree paths share no cell and the first one does not pass through
// column j.

#include <cstdint>

#include "solver/planforest.h"
#include "solver/planindex.h"

class TSingleCycle {
public:
  enum TWay { NoWay, TreePath, RowFirst, ColFirst };

  // The cell's loop of the lowest value. Where delta is 0 every way has the
  // cell's value, and Way is NoWay when more than one of them is a loop, since
  // then the loop search decides which comes first.
  struct TBest {
    int64_t value;
    TWay way;
  };

  // Whether the forest has exactly one occupied cell outside its trees.
  static bool holds(const TPlanForest& forest);

  TSingleCycle(const TModel& model, const TPlanForest& forest);

  // The best loop of the empty cell (i, j), whose value as a reduced cost is
  // value; the cell must have a loop. Where no loop of the cell comes to
  // bound or below, the value returned may be any above bound. The paths of
  // row i and column j are found on first use.
  TBest lowestLoop(int i, int j, int64_t value, int64_t bound);

  // The nodes of the loop of (i, j) that goes by way (RowFirst or ColFirst):
  // row i, the column of the first minus corner, and so on to column j.
  // Returns their number. Needs lowestLoop of the same cell first.
  int trail(int i, int j, TWay way, int (&nodes)[MaxNodes]) const;

private:
  // The tree paths to one end of e. The path of a node that is no ancestor of
  // the end runs through the node's parent, so a path is known from the
  // parent's path; those of the end and its ancestors go down to the end.
  struct TPathsTo {
    uint32_t known = 0;        // a bit per node whose path is known
    int length[MaxNodes];      // in edges
    uint32_t nodes[MaxNodes];  // a bit per node on the path, both ends included
    int next[MaxNodes];        // the next node on the path
  };
  void startAt(int node, TPathsTo& paths) const;
  void measure(int node, TPathsTo& paths) const;
  void know(TPathsTo& paths, int node) const;
  bool loopBy(const TPathsTo& first, const TPathsTo& second, int rowAt, int colAt) const;

  const TPlanForest& forest;
  int row = 0;  // R
  int col = 0;  // C
  int64_t delta = 0;
  TPathsTo toRow;  // paths to R
  TPathsTo toCol;  // paths to C
};
