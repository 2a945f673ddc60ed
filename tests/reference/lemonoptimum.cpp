// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference/lemonoptimum.h"

#include <lemon/network_simplex.h>
#include <lemon/smart_graph.h>

#include <cstdlib>
#include <vector>

// A dummy node takes the surplus or supplies the shortfall at cost 0.
int64_t lemonOptimum(const TModel& model)
{
  using Graph = lemon::SmartDigraph;
  Graph graph;
  Graph::ArcMap<long long> cost(graph);
  Graph::NodeMap<long long> supply(graph);
  std::vector<Graph::Node> sources, destinations;
  // Ends as total capacity minus total demand, so its sign tells which side the dummy node
  // balances.
  long long surplus = 0;
  for (int i = 1; i <= model.RowCount; ++i) {
    sources.push_back(graph.addNode());
    supply[sources.back()] = model.Capacity[i];
    surplus += model.Capacity[i];
  }
  for (int j = 1; j <= model.ColCount; ++j) {
    destinations.push_back(graph.addNode());
    // A negative supply in LEMON marks a node that receives flow.
    supply[destinations.back()] = -model.Demand[j];
    surplus -= model.Demand[j];
  }
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      cost[graph.addArc(sources[i - 1], destinations[j - 1])] = model.Cells[i][j].Cost;
  if (surplus != 0) {
    const Graph::Node dummy = graph.addNode();
    // Brings the sum of all supplies to zero, so each node's supply is met exactly. With
    // capacities 10 and demands 7 the surplus is 3 and the dummy takes in 3; with the totals
    // swapped it sends out 3.
    supply[dummy] = -surplus;
    for (Graph::Node s : surplus > 0 ? sources : destinations)
      cost[surplus > 0 ? graph.addArc(s, dummy) : graph.addArc(dummy, s)] = 0;
  }
  lemon::NetworkSimplex<Graph, long long, long long> simplex(graph);
  // No upper bounds are set, so each arc may carry any amount.
  simplex.costMap(cost).supplyMap(supply);
  if (simplex.run() != simplex.OPTIMAL)
    std::abort();  // every problem with non-negative totals has an optimum
  return simplex.totalCost<long long>();
}
