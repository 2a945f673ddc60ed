// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How far each row reaches in the graph of a plan whose nodes are the rows and
// the columns and whose edges are the occupied cells. An empty cell (i, j)
// has a loop of at most MaxLoopCorners corners exactly when column j lies
// within MaxLoopCorners - 1 edges of row i, and such a loop visits only rows
// within MaxLoopCorners - 2 edges of row i.

#include "solver/optimise.h"
#include "solver/planindex.h"

constexpr int LoopRowEdges = MaxLoopCorners - 2;
constexpr int LoopColEdges = MaxLoopCorners - 1;

// For every row i at once, the rows within LoopRowEdges and the columns
// within LoopColEdges edges of row i; walks may turn back, so these hold the
// nearer ones of the same kind too. Branch-free, so that its time does not
// depend on the plan.
struct TReach {
  TIndexSet loopRows[MaxSize + 1]{};
  TIndexSet loopCols[MaxSize + 1]{};
};

TReach reachFromEveryRow(const TPlanIndex& plan);

// The two ways to compute them: with AVX2 intrinsics where the processor has
// them (reachFromEveryRowAvx2 expects processorHasAvx2()), and in plain C++,
// 64-bit words of five rows each, on any processor. reachFromEveryRow takes
// the first where it can, unless the build sets TRANSPORT_PLAIN_REACH.
#if defined(__x86_64__)
bool processorHasAvx2();
TReach reachFromEveryRowAvx2(const TPlanIndex& plan);
#endif
TReach reachFromEveryRowPlain(const TPlanIndex& plan);
