// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The plain rule: one bounded pass evaluated literally. Each empty cell is
// searched on its own, its loops of 4 to MaxLoopCorners corners found depth
// first with every index running upwards; a cell without any loop is valued
// by its rectangles through the lowest occupied column of its row. The move
// is the first most negative one in that order. The fast rule must choose the
// same move; the report shows the values this scan gives.

#include <cstdint>

#include "solver/loop.h"
#include "solver/model.h"
#include "solver/optimise.h"

// The scan of pass `pass` on the plan in model: every empty cell's value and
// the move the pass chooses. Costs are summed in 64 bits. Changes nothing.
TPassScan scanPass(const TModel& model, int64_t pass);

// The move alone of a pass on the plan in model, value 0 where none is
// negative. Changes nothing.
TLoop plainMove(const TModel& model);
