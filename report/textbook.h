// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The textbook beside the rule, as parts of the HTML report: the rule by
// which a pass chooses its move and how a tie is decided, what the method of
// potentials computes for the plan of a pass (u_i, v_j and the reduced costs
// c_ij - u_i - v_j, solver/potentials.h) and why it differs where it differs
// from the values of the pass, the sum of a move's corners written out, and
// the proof that the final plan is the cheapest.

#include <string>

#include "solver/model.h"
#include "solver/optimise.h"
#include "solver/potentials.h"

// The rule, stated once before the passes, and what the tables show of the
// textbook.
extern const char RuleHtml[];
extern const char TextbookLegendHtml[];

// The textbook's tree of a plan: the plan as a balanced table and its
// potentials, not defined when the occupied cells close a cycle.
struct TTextbookPlan {
  TTransportTable table;
  TPotentials potentials;
};
// The potentials to show in the plan's table; none where they are not defined.
inline const TPotentials* shownPotentials(const TTextbookPlan& plan)
{
  return plan.potentials.defined ? &plan.potentials : nullptr;
}
TTextbookPlan textbookPlan(const TModel& plan);

// How the pass chose its move: the most negative value and the cells that
// share it, the first of them in row order winning.
std::string choiceText(const TPassScan& scan, const TMove& move);

// The reduced cost of the move's first corner, the cell that enters the plan,
// written out ("c13 − u1 − v3 = 8 − 0 − 17 = −9"), and its loop through the
// tree where that is not the move; empty without potentials.
std::string enteringText(const TTextbookPlan& plan, const TMove& move);

// The sum of the move's corner costs with their signs, which is its value:
// "c<sub>13</sub> = 8 − 5 + 1 − 7 + 2 − 8 = −9".
std::string cornerSumHtml(const TTransportTable& table, const TMove& move);

// What the textbook says of the plan of a pass: its ε cells and slack, or
// why it has no potentials; given the pass's scan, the cells whose values
// differ from their reduced costs and why; for a pass without a move, the
// cells whose reduced costs are negative all the same.
std::string textbookHtml(const TTextbookPlan& plan, const TPassScan* scan, bool moved);

// The tree of the final plan whose potentials prove it the cheapest
// (optimalPotentials), for the table of the final plan to show.
TTextbookPlan proofPlan(const TModel& final);

// The section that proves the final plan the cheapest by the potentials of
// proofPlan, which the table of the final plan shows: every reduced cost 0 or
// more, and the empty cells of reduced cost 0, each an alternative optimum
// where its loop shifts something.
std::string proofHtml(const TTextbookPlan& proof);
