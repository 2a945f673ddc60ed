#pragma once
// Exact improvement of a plan by negative cycles of its residual network.
//
// Nodes are the sources, the destinations and, for an unbalanced problem, one
// slack node standing for the unshipped capacity (total capacity above total
// demand) or the unmet demand (total demand above total capacity). Every cell
// with Amount >= 0 gives an arc source -> destination of its cost; an occupied
// cell also gives the arc back at minus its cost, able to take back its amount.
// Surplus: arcs source -> slack, and slack -> source where the source has
// capacity left. Shortfall: arcs slack -> destination, and destination -> slack
// where the destination still lacks some demand. All slack arcs cost 0. A plan
// is the cheapest one exactly when this network has no negative cycle.

#include "solver/model.h"
#include "solver/optimise.h"

// Looks for a negative cycle by Bellman-Ford from a virtual source, all arcs in
// a fixed order; when it finds one, shifts the largest amount the cycle allows
// and returns true. Returns false, changing nothing, when no cheaper plan
// exists. When move is given, fills its Kind (mkExact), Corners, CornerCount,
// Value and Theta.
bool ApplyExactMove(TModel& model, TMove* move);
