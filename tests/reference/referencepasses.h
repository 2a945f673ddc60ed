// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A literal, unoptimised rendering of the bounded stepping-stone passes: every
// empty cell searched on its own with plain nested scans. The property test
// checks that the solver applies exactly the moves this one does.

#include <vector>

#include "solver/model.h"
#include "solver/optimise.h"

// Runs the bounded passes on model until a pass finds no negative move and
// returns the applied moves (Pass, Kind, Corners, Value, Theta).
std::vector<TMove> referenceBoundedPasses(TModel& model);
