#include "solver/exactpass.h"

#include <algorithm>
#include <limits>

#include "solver/planforest.h"

namespace {

constexpr int64_t Unbounded = std::numeric_limits<int64_t>::max();
constexpr int MaxNodes = 2 * MaxSize + 1;
constexpr int MaxArcs = 2 * MaxSize * MaxSize + 2 * MaxSize;
constexpr int MaxCycle = MaxNodes;

// A residual arc. Forward arcs ship more through their corner, backward arcs
// ship less; Row 0 or Col 0 marks a slack corner.
struct TArc {
  int From;
  int To;
  int64_t Cost;
  int64_t Capacity;
  int Row;  // the corner of the arc
  int Col;
  bool Forward;

  TCorner corner() const { return {Row, Col}; }
  bool isCell() const { return Row != 0 && Col != 0; }
};

struct TResidual {
  int NodeCount = 0;
  int ArcCount = 0;
  TArc Arcs[MaxArcs];  // only the first ArcCount are set

  void add(int from, int to, int64_t cost, int64_t capacity, TCorner corner, bool forward)
  {
    Arcs[ArcCount++] = TArc{from, to, cost, capacity, corner.Row, corner.Col, forward};
  }
};

int sourceNode(int i) { return i - 1; }
int destinationNode(const TModel& model, int j) { return model.RowCount + j - 1; }
int slackNode(const TModel& model) { return model.RowCount + model.ColCount; }

void addCellArcs(const TModel& model, TResidual& net)
{
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j) {
      const TCell& cell = model.Cells[i][j];
      if (cell.Amount < 0)
        continue;
      net.add(sourceNode(i), destinationNode(model, j), cell.Cost, Unbounded, {i, j}, true);
      if (cell.Amount > 0)
        net.add(destinationNode(model, j), sourceNode(i), -int64_t{cell.Cost}, cell.Amount, {i, j}, false);
    }
}

int64_t rowSum(const TModel& model, int i)
{
  int64_t sum = 0;
  for (int j = 1; j <= model.ColCount; ++j)
    sum += model.Cells[i][j].Amount;
  return sum;
}

int64_t colSum(const TModel& model, int j)
{
  int64_t sum = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    sum += model.Cells[i][j].Amount;
  return sum;
}

void addSlackArcs(const TModel& model, TResidual& net)
{
  int64_t capacity = 0;
  int64_t demand = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    capacity += model.Capacity[i];
  for (int j = 1; j <= model.ColCount; ++j)
    demand += model.Demand[j];
  const int slack = slackNode(model);
  if (capacity > demand) {
    for (int i = 1; i <= model.RowCount; ++i) {
      net.add(sourceNode(i), slack, 0, Unbounded, {i, 0}, true);
      const int64_t unshipped = model.Capacity[i] - rowSum(model, i);
      if (unshipped > 0)
        net.add(slack, sourceNode(i), 0, unshipped, {i, 0}, false);
    }
  } else if (demand > capacity) {
    for (int j = 1; j <= model.ColCount; ++j) {
      net.add(slack, destinationNode(model, j), 0, Unbounded, {0, j}, true);
      const int64_t unmet = model.Demand[j] - colSum(model, j);
      if (unmet > 0)
        net.add(destinationNode(model, j), slack, 0, unmet, {0, j}, false);
    }
  }
}

TResidual residualNetwork(const TModel& model)
{
  TResidual net;
  net.NodeCount = model.RowCount + model.ColCount + 1;
  addCellArcs(model, net);
  addSlackArcs(model, net);
  return net;
}

struct TCycle {
  int Length = 0;
  int Arcs[MaxCycle];
};

// Starting distances from the potentials of the occupied cells: -u for a
// source, v for a destination. Any start reveals a negative cycle when there is
// one; this one relaxes nothing when the plan is already the cheapest and its
// occupied cells connect every row and column, so that check takes one pass.
void startDistances(const TModel& model, int64_t (&distance)[MaxNodes])
{
  const TPlanForest forest = analysePlan(model, indexPlan(model));
  for (int i = 1; i <= model.RowCount; ++i)
    distance[sourceNode(i)] = -forest.RowPotential[i];
  for (int j = 1; j <= model.ColCount; ++j)
    distance[destinationNode(model, j)] = forest.ColPotential[j];
}

// Follows the predecessor arcs back from every node in turn; returns a node on
// a cycle of them, or -1 when they form none.
int predecessorCycle(const TResidual& net, const int (&predecessor)[MaxNodes])
{
  int walkOf[MaxNodes];  // the start whose walk reached the node first
  std::fill(walkOf, walkOf + MaxNodes, -1);
  for (int start = 0; start < net.NodeCount; ++start) {
    int at = start;
    while (at >= 0 && walkOf[at] < 0) {
      walkOf[at] = start;
      at = predecessor[at] < 0 ? -1 : net.Arcs[predecessor[at]].From;
    }
    if (at >= 0 && walkOf[at] == start)
      return at;
  }
  return -1;
}

// Bellman-Ford from a virtual source that reaches every node at its starting
// distance, arcs in their fixed order. After every pass that relaxes an arc the
// predecessor arcs are checked for a cycle; such a cycle is always negative,
// and one is there at the latest after NodeCount passes when the network has a
// negative cycle. Returns false when a pass relaxes nothing.
bool findNegativeCycle(const TModel& model, const TResidual& net, TCycle& cycle)
{
  int64_t distance[MaxNodes]{};
  startDistances(model, distance);
  int predecessor[MaxNodes];
  std::fill(predecessor, predecessor + MaxNodes, -1);
  for (int pass = 1; pass <= net.NodeCount; ++pass) {
    bool relaxed = false;
    for (int a = 0; a < net.ArcCount; ++a) {
      const TArc& arc = net.Arcs[a];
      if (distance[arc.From] + arc.Cost < distance[arc.To]) {
        distance[arc.To] = distance[arc.From] + arc.Cost;
        predecessor[arc.To] = a;
        relaxed = true;
      }
    }
    if (!relaxed)
      return false;
    const int node = predecessorCycle(net, predecessor);
    if (node >= 0) {
      cycle.Length = 0;
      int at = node;
      do {
        cycle.Arcs[cycle.Length++] = predecessor[at];
        at = net.Arcs[predecessor[at]].From;
      } while (at != node);
      std::reverse(cycle.Arcs, cycle.Arcs + cycle.Length);
      return true;
    }
  }
  return false;
}

// Turns the cycle so that it starts with its first arc into a real cell, the
// entering cell of the move.
void startAtCell(const TResidual& net, TCycle& cycle)
{
  const auto entering = std::find_if(cycle.Arcs, cycle.Arcs + cycle.Length, [&](int a) {
    const TArc& arc = net.Arcs[a];
    return arc.Forward && arc.isCell();
  });
  std::rotate(cycle.Arcs, entering, cycle.Arcs + cycle.Length);
}

// The largest amount the cycle can shift: the least capacity of its backward
// arcs, and no more than a real plus corner can still hold in 32 bits.
int64_t cycleTheta(const TModel& model, const TResidual& net, const TCycle& cycle)
{
  int64_t theta = std::numeric_limits<int32_t>::max();
  for (int t = 0; t < cycle.Length; ++t) {
    const TArc& arc = net.Arcs[cycle.Arcs[t]];
    if (!arc.Forward)
      theta = std::min(theta, arc.Capacity);
    else if (arc.isCell())
      theta = std::min(theta, std::numeric_limits<int32_t>::max() - int64_t{model.Cells[arc.Row][arc.Col].Amount});
  }
  return theta;
}

}  // namespace

bool ApplyExactMove(TModel& model, TMove* move)
{
  const TResidual net = residualNetwork(model);
  TCycle cycle;
  if (!findNegativeCycle(model, net, cycle))
    return false;
  startAtCell(net, cycle);
  int64_t value = 0;
  for (int t = 0; t < cycle.Length; ++t)
    value += net.Arcs[cycle.Arcs[t]].Cost;
  const int64_t theta = cycleTheta(model, net, cycle);
  if (value >= 0 || theta <= 0)
    return false;  // keeps the passes finite even on amounts no valid problem has
  for (int t = 0; t < cycle.Length; ++t) {
    const TArc& arc = net.Arcs[cycle.Arcs[t]];
    if (arc.isCell())
      model.Cells[arc.Row][arc.Col].Amount += static_cast<int32_t>(arc.Forward ? theta : -theta);
  }
  if (move) {
    move->Kind = mkExact;
    move->CornerCount = cycle.Length;
    for (int t = 0; t < cycle.Length; ++t)
      move->Corners[t] = net.Arcs[cycle.Arcs[t]].corner();
    move->Value = value;
    move->Theta = static_cast<int32_t>(theta);
  }
  return true;
}
