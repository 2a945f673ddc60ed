// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "solver/model.h"

// Builds the initial plan by the northwest-corner rule: starting in cell (1, 1)
// it ships the smaller of what the current source has left and what the current
// destination still needs, then moves down when the source is used up and right
// when the destination is satisfied (both at once when both run out).
// Expects every Amount to be 0 (call ClearCells first) and
// 1 <= RowCount, ColCount <= MaxSize. Writes only the Amount of the cells it
// visits; on an unbalanced problem the rest of the larger side stays unshipped.
void NorthwestCornerPlan(TModel& model);
