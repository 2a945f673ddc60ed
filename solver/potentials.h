// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The textbook's test of a plan by potentials (the u-v method). A spanning
// tree of the plan holds its occupied cells and, where the plan is degenerate,
// cells that ship nothing (the ε cells) to join its parts. Potentials u_i of
// the rows and v_j of the columns, from u_1 = 0, make u_i + v_j = c_ij on every
// cell of the tree; the reduced cost c_ij - u_i - v_j of a cell outside it is
// the cost per unit of the loop that the cell closes with the tree, and the
// plan is the cheapest when no reduced cost is negative.
//
// An unbalanced problem is read as the textbook reads it: one more column, of
// unshipped capacity, or one more row, of unmet demand, with cost 0 and the
// slack of the plan as its amounts, makes it balanced.
//
// Nothing here belongs to the optimisation: a report uses it to show what the
// textbook computes beside what the passes computed.

#include <cstdint>
#include <vector>

#include "solver/model.h"

// A slack row or column included.
constexpr int MaxTableSize = MaxSize + 1;

// A balanced transportation table; indices start at 1.
struct TTransportTable {
  int rows = 0;
  int cols = 0;
  int slackRow = 0;  // the row of unmet demand, 0 when there is none
  int slackCol = 0;  // the column of unshipped capacity, 0 when there is none
  int64_t cost[MaxTableSize + 1][MaxTableSize + 1]{};
  int64_t amount[MaxTableSize + 1][MaxTableSize + 1]{};
};

// The model's problem area with its plan; when the total capacity exceeds the
// total demand a slack column after the last holds the capacity each source
// keeps, when it falls short a slack row the demand left unmet. Requires
// 1 <= RowCount, ColCount <= MaxSize.
TTransportTable transportTable(const TModel& model);

struct TTableCell {
  int row = 0;
  int col = 0;
  bool operator==(const TTableCell&) const = default;
};

struct TPotentials {
  // Whether the tree exists: false when the occupied cells close a cycle
  // (planPotentials) or when the plan is not the cheapest (optimalPotentials).
  // Nothing else is set then.
  bool defined = false;
  int rows = 0;
  int cols = 0;
  bool inTree[MaxTableSize + 1][MaxTableSize + 1]{};
  bool epsilon[MaxTableSize + 1][MaxTableSize + 1]{};  // in the tree, shipping nothing
  int64_t u[MaxTableSize + 1]{};                       // u[1] == 0
  int64_t v[MaxTableSize + 1]{};
  int64_t reduced[MaxTableSize + 1][MaxTableSize + 1]{};  // cost - u - v; 0 on the tree
};

// The tree of the plan: its occupied cells and, for a degenerate plan, the ε
// cells that the textbook takes first, the empty cells in row order (rows,
// then columns) that each join two parts of the forest so far. Not defined
// when the occupied cells close a cycle: then no tree holds them all.
TPotentials planPotentials(const TTransportTable& table);

// A tree that proves a cheapest plan the cheapest: every reduced cost 0 or
// more. It is planPotentials's where that one has no negative reduced cost;
// otherwise (a degenerate plan whose ε cells in row order give a negative
// one, or occupied cells that close a cycle of cost 0) it holds the occupied
// cells up to those that close a cycle, and ε cells in row order among those
// whose reduced cost can be 0 with none negative. Not defined when the plan
// is not the cheapest.
TPotentials optimalPotentials(const TTransportTable& table);

// Solves u_i + v_j = c_ij on the cells of potentials.inTree from u_1 = 0 and
// sets every reduced cost. Requires the cells to form a spanning tree of the
// table's rows and columns; sets defined.
void solvePotentials(const TTransportTable& table, TPotentials& potentials);

// The loop of the cell (row, col), not in the tree, through the tree: the
// cell first, then along its row, the corners alternately gaining and losing
// what the loop shifts. The sum of their costs with these signs is the cell's
// reduced cost. Requires defined.
std::vector<TTableCell> treeLoop(const TPotentials& potentials, int row, int col);
