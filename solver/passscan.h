// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The values of the empty cells of one bounded pass, evaluated literally: each
// empty cell searched on its own, its loops of 4, 6 or 8 corners found depth
// first with every index running upwards, and a cell without any loop valued
// by its rectangles through the lowest occupied column of its row. The fast
// scan of the optimisation finds only the best move; this one gives a report
// the value of every cell, and runs only when an observer asks for it.

#include <cstdint>

#include "solver/model.h"
#include "solver/optimise.h"

// The scan of pass `pass` on the plan in model: for every empty cell of the
// problem area the lowest value of its loops or, without loops, of its
// rectangles. Costs are summed in 64 bits. Changes nothing.
TPassScan scanPass(const TModel& model, int64_t pass);
