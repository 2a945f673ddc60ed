// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One table of a report: the cost table of the problem, or a plan with the
// costs in the corners of its cells, the values a pass computed for its empty
// cells, the chosen move drawn over it and, beside them, the textbook's
// potentials of the plan: u_i under the header of each row, v_j under that of
// each column, each empty cell's reduced cost in its lower right corner and
// the ε cells of its tree.
//
// Every row of a table has the same height and every column a width fixed in
// em, so the SVG laid over the table can place the corners' centres in the
// same units; its viewBox spans the whole table and is stretched onto it.

#include <string>

#include "solver/model.h"
#include "solver/optimise.h"
#include "solver/potentials.h"

struct TTableContent {
  bool costsOnly = false;           // the cost table of the problem: costs, capacities, demands
  const TPassScan* scan = nullptr;  // values written into the empty cells
  const TMove* move = nullptr;      // drawn over the table, signs in its corners
  bool frameEntering = true;        // the move's first corner framed as the cell that enters
  // Of the plan's tree, the slack row or column of an unbalanced problem
  // included (transportTable); a reduced cost that differs from the value of
  // scan is marked.
  const TPotentials* potentials = nullptr;
  std::string label;  // the table's accessible name
};

// Whether the textbook's reduced cost of the empty cell (i, j) differs from
// what the scan gives it: another value, or none where the cell has neither a
// loop nor a rectangle.
bool reducedCostDiffers(const TPassScan& scan, const TPotentials& potentials, int i, int j);

// The table as an HTML fragment. A plan of an unbalanced problem gets a column
// "Višak" (capacity left unshipped per source) or a row "Manjak" (demand left
// unmet per destination), where the slack corners of an exact move lie.
std::string planTable(const TModel& model, const TTableContent& content);
