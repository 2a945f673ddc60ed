// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The trusted optimum of a problem, by LEMON's network simplex.

#include <cstdint>

#include "solver/model.h"

// The least cost of shipping min(total capacity, total demand) for the costs,
// capacities and demands of the model's problem area.
int64_t lemonOptimum(const TModel& model);
