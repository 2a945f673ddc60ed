// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One table of a report: the cost table of the problem, or a plan with the
// costs in the corners of its cells, the values a pass computed for its empty
// cells and the chosen move drawn over it.
//
// Every row of a table has the same height and every column a width fixed in
// em, so the SVG laid over the table can place the corners' centres in the
// same units; its viewBox spans the whole table and is stretched onto it.

#include <string>

#include "solver/model.h"
#include "solver/optimise.h"

struct TTableContent {
  bool CostsOnly = false;           // the cost table of the problem: costs, capacities, demands
  const TPassScan* Scan = nullptr;  // values written into the empty cells
  const TMove* Move = nullptr;      // drawn over the table, signs in its corners
  std::string Label;                // the table's accessible name
};

// The table as an HTML fragment. A plan of an unbalanced problem gets a column
// "Višak" (capacity left unshipped per source) or a row "Manjak" (demand left
// unmet per destination), where the slack corners of an exact move lie.
std::string PlanTable(const TModel& model, const TTableContent& content);

// "(2, 3)"; a slack corner of an exact move is "(2, višak)" or "(manjak, 3)".
std::string CornerText(const TCorner& corner);
