// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bounded passes by the plain rule alone (solver/passscan.h), applied one
// by one: the reference the fast rule's moves are compared with.

#include <vector>

#include "solver/model.h"
#include "solver/optimise.h"

// Runs the bounded passes on model until a pass finds no negative move and
// returns the applied moves (pass, kind, corners, value, theta).
std::vector<TMove> referenceBoundedPasses(TModel& model);
