// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Exact improvement of a plan by network-simplex pivots.
//
// The network: one node per source, per destination and, for an unbalanced
// problem, one slack node standing for the unshipped capacity (total capacity
// above total demand) or the unmet demand (total demand above total capacity).
// Every cell with Amount >= 0 is an arc source -> destination of its cost, its
// flow the cell's amount; surplus adds arcs source -> slack, shortfall arcs
// slack -> destination, all of cost 0, their flow the capacity left or the
// demand unmet. A spanning tree of the network holds every arc of positive
// flow it can without a cycle (an occupied cell outside it keeps its flow
// until it enters), and node potentials make the cost of every tree arc equal
// to the difference of the potentials of its ends. A pivot takes the arc whose
// reduced cost shows the steepest fall (or, after many pivots in a row that
// shift nothing, the first such arc, which keeps the pivots from cycling),
// shifts the most it can around the cycle that the arc closes with the tree
// and swaps the first arc that ran empty out of the tree. The plan is the
// cheapest one exactly when no arc can lower the cost.
//
// The reduced costs of all arcs are kept from pivot to pivot, not worked out
// again: a pivot re-hangs the part of the tree that the leaving arc cuts off,
// which shifts the potentials of that part by one amount, so only the arcs
// between that part and the rest change. Per row of arcs a bit set holds the
// arcs that can lower the cost, and pricing reads those alone.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "solver/model.h"
#include "solver/optimise.h"
#include "solver/planforest.h"

class TExactPasses {
public:
  // Builds the spanning tree of the model's plan; reads Capacity and Demand
  // for the slack. plan is the index of the same plan and forest its plan
  // forest: when the problem is balanced, no cell has a negative value by the
  // forest's potentials and every occupied cell the value 0, the plan is the
  // cheapest already and nothing is built.
  TExactPasses(const TModel& model, const TPlanIndex& plan, const TPlanForest& forest);

  // Pivots until one shifts a positive amount, applies it to the model's
  // amounts and returns true; pivots that shift nothing change only the tree.
  // Returns false, changing nothing more, when no cheaper plan exists (or when
  // a cell would leave the 32-bit range, which takes amounts no valid problem
  // has). When move is given, fills its kind (mkExact), corners (from the first
  // cell whose amount grows, in cycle order), cornerCount, value and theta.
  // Expects the model's amounts to be those of the last call.
  bool applyMove(TModel& model, TMove* move);

  // Arc ids are corners: id row * (MaxSize + 1) + col, so that the cells come
  // row by row, each row's slack arc (col 0) first; arc order is id order.
  static constexpr int Stride = MaxSize + 1;
  static constexpr int MaxArcs = Stride * Stride;

private:
  static constexpr int NoArc = -1;
  // Pivots that shift nothing, in a row, before the entering arc is the first
  // one that can lower the cost rather than the steepest.
  static constexpr int SteepestDegenerateLimit = 2 * MaxSize;

  struct TStep {  // an arc of a cycle, in the direction the cycle runs
    int arc;
    bool grows;  // the flow grows (the arc runs forward)
  };

  static constexpr int SlackNode = 0;  // the forest's node space, node 0 standing for the slack
  static int from(int a);
  static int to(int a);
  static int arcBetween(int node, int other);
  static TCorner corner(int a) { return {a / Stride, a % Stride}; }
  static bool isCell(int a);
  // Calls visit(a, other end) for every arc id a at node that may exist.
  template <typename Visit> void forEachArcAt(int node, Visit visit) const
  {
    if (node != SlackNode && node <= MaxSize) {
      for (int c = 0; c <= cols; ++c)
        visit(node * Stride + c, c == 0 ? SlackNode : colNode(c));
    } else if (node != SlackNode) {
      for (int r = 0; r <= rows; ++r)
        visit(r * Stride + node - MaxSize, r == 0 ? SlackNode : rowNode(r));
    } else {
      for (int r = 1; r <= rows; ++r)
        visit(r * Stride, rowNode(r));
      for (int c = 1; c <= cols; ++c)
        visit(c, colNode(c));
    }
  }
  struct TFlowArcs {           // the arcs that carry flow
    TIndexSet cols[Stride]{};  // per row of ids, the columns
    TIndexSet rows[Stride]{};  // per column of ids, the rows
  };
  void addSlackArc(int a, int64_t rest, TFlowArcs& flows);
  struct TTreeWalk;
  // Spans the network by a tree: the arcs with flow first, breadth first
  // from the lowest node, then bridges; sets every arc's reduced cost.
  void buildTree(const TFlowArcs& flows);
  void setReducedCosts(const int64_t (&potential)[MaxNodes]);
  void joinTree(int node, int parent, int a);
  TNodeSet hangBelow(int node, int parent);
  void shiftPotentials(TNodeSet nodes, int64_t delta);
  // Sets the arc's masks from whether it exists, is in the tree and has
  // flow.
  void setMasks(int a);
  // Sets the arc's masks, then its bit in fallingCols.
  void refreshArc(int a);
  // How fast the cost falls per unit when the arc enters (negative), 0 for an
  // arc that cannot lower the cost or that is in the tree or does not exist.
  int64_t fallOf(int a) const;
  // 1 when the arc's fall is negative, else 0.
  TIndexSet falls(int a) const;
  bool firstRule() const { return degenerate >= SteepestDegenerateLimit; }
  int chooseEntering(bool& grows) const;
  int cycleOf(int entering, bool grows, TStep (&cycle)[MaxNodes + 1], int& sideOfTo) const;
  // The arc that leaves a cycle, what it shifts (theta) and the largest flow
  // of a cell that grows.
  struct TLeaving {
    int64_t theta = std::numeric_limits<int64_t>::max();
    int arc = NoArc;
    int at = 0;  // its place in the cycle
    int64_t mostGrowing = 0;
  };
  TLeaving leavingOf(const TStep* cycle, int length) const;
  // Shifts theta around the cycle, in the flows and in the model's amounts.
  void shiftFlow(TModel& model, const TStep* cycle, int length, int64_t theta);
  static void describe(const TStep* cycle, int length, int64_t value, int64_t theta, TMove& move);
  // onHeadSide: the leaving arc lies on the tree path up from the head of
  // the entering arc (in the direction the cycle runs), not from its tail.
  void exchange(int entering, bool grows, int leaving, bool onHeadSide);

  int rows = 0;
  int cols = 0;
  int nodeCount = 0;  // nodes 0 .. nodeCount - 1: 0 the slack, rows 1 .. 10, columns 11 .. 20
  bool hasSlack = false;
  int firstRow = 0;       // rows of ids firstRow .. rows hold every arc that exists (row 0 the slack's)
  TIndexSet arcCols = 0;  // the columns of ids that hold arcs (0 for the slack)
  bool exists[MaxArcs];
  bool inTree[MaxArcs];
  int64_t arcCost[MaxArcs];
  int64_t flow[MaxArcs];
  // Cost + potential of the tail - potential of the head, kept up to date
  // pivot by pivot; 0 on every tree arc.
  int64_t reduced[MaxArcs];
  TIndexSet fallingCols[Stride];  // per row of ids, the columns whose arcs have a negative fall
  int64_t openMask[MaxArcs];      // all ones for an arc that exists outside the tree, else 0
  int64_t flowMask[MaxArcs];      // all ones for such an arc with flow, else 0
  int parentNode[MaxNodes];       // -1 for a root
  int parentArc[MaxNodes];        // the tree arc to the parent
  int depth[MaxNodes];
  TNodeSet treeNeighbours[MaxNodes];  // the nodes a tree arc joins to each node
  int degenerate = 0;                 // pivots in a row that shifted nothing
  bool knownCheapest = false;         // known to be the cheapest plan without a tree
};
