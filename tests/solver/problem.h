// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Builds test problems in a model.

#include <vector>

#include "reference/movelog.h"
#include "solver/model.h"
#include "solver/optimise.h"
#include "support/workedexamples.h"

// ClearCells, the sizes, costs, capacities and demands, then the northwest plan.
void setUpProblem(TModel& model, const TProblem& problem);

// The amounts of the problem area, row by row.
TMatrix amountsOf(const TModel& model);
