#include "solver/exactpass.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int64_t MostAmount = std::numeric_limits<int32_t>::max();

}  // namespace

int TExactPasses::from(int a)
{
  return a / Stride != 0 ? rowNode(a / Stride) : SlackNode;
}
int TExactPasses::to(int a)
{
  return a % Stride != 0 ? colNode(a % Stride) : SlackNode;
}

namespace {

// Whether the forest proves its balanced plan the cheapest: one tree reaches
// every row and column from row 1, so its potentials hold for all cells, and
// none of the cells that may take an amount has a negative value.
bool provedCheapest(const TModel& model, const TPlanForest& forest)
{
  for (int i = 2; i <= model.RowCount; ++i)
    if (forest.Parent[rowNode(i)] == 0)
      return false;
  for (int j = 1; j <= model.ColCount; ++j)
    if (forest.Parent[colNode(j)] == 0)
      return false;
  if (forest.CycleRows != 0)
    return false;
  bool cheapest = true;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      cheapest &= model.Cells[i][j].Amount < 0 || forest.value(model, i, j) >= 0;
  return cheapest;
}

}  // namespace

TExactPasses::TExactPasses(const TModel& model, const TPlanForest& forest) : Rows(model.RowCount), Cols(model.ColCount)
{
  int64_t capacity = 0;
  int64_t demand = 0;
  for (int i = 1; i <= Rows; ++i)
    capacity += model.Capacity[i];
  for (int j = 1; j <= Cols; ++j)
    demand += model.Demand[j];
  NodeCount = colNode(Cols) + 1;
  HasSlack = capacity != demand;
  Cheapest = !HasSlack && provedCheapest(model, forest);
  if (Cheapest)
    return;
  std::fill(Exists, Exists + MaxArcs, false);
  std::fill(InTree, InTree + MaxArcs, false);
  for (int i = 1; i <= Rows; ++i)
    for (int j = 1; j <= Cols; ++j) {
      const int a = i * Stride + j;
      Exists[a] = model.Cells[i][j].Amount >= 0;
      Cost[a] = model.Cells[i][j].Cost;
      Flow[a] = model.Cells[i][j].Amount;
    }
  if (capacity > demand) {
    for (int i = 1; i <= Rows; ++i) {
      int64_t unshipped = model.Capacity[i];
      for (int j = 1; j <= Cols; ++j)
        unshipped -= model.Cells[i][j].Amount;
      Exists[i * Stride] = true;
      Cost[i * Stride] = 0;
      Flow[i * Stride] = std::max<int64_t>(unshipped, 0);
    }
  } else if (demand > capacity) {
    for (int j = 1; j <= Cols; ++j) {
      int64_t unmet = model.Demand[j];
      for (int i = 1; i <= Rows; ++i)
        unmet -= model.Cells[i][j].Amount;
      Exists[j] = true;
      Cost[j] = 0;
      Flow[j] = std::max<int64_t>(unmet, 0);
    }
  }
  buildTree();
}

// Grows the tree breadth first from the lowest node by arcs of positive flow
// and, when those reach no further node, by the first arc of zero flow that
// does.
void TExactPasses::buildTree()
{
  bool reached[MaxNodes]{};
  int queue[MaxNodes];
  int queued = 0;
  int done = 0;
  const auto attach = [&](int node, int parent, int a) {
    reached[node] = true;
    if (a == NoArc) {
      Parent[node] = -1;
      Depth[node] = 0;
      Potential[node] = 0;
    } else {
      hangFrom(node, parent, a);
      InTree[a] = true;
    }
    queue[queued++] = node;
  };
  const int firstNode = HasSlack ? SlackNode : rowNode(1);
  for (int root = firstNode; root < NodeCount; ++root) {
    if (reached[root] || (root > Rows && root <= MaxSize))
      continue;
    attach(root, -1, NoArc);
    for (;;) {
      while (done < queued) {
        const int at = queue[done++];
        forEachArcAt(at, [&](int a, int next) {
          if (Exists[a] && Flow[a] > 0 && !reached[next])
            attach(next, at, a);
        });
      }
      // A bridge: of the lowest node not reached that an arc joins to the
      // tree, the arc that gives it the potential keeping all its arcs to
      // the tree from a negative reduced cost, if any can (a node is the head
      // of all its arcs or the tail of all of them). Then a node without
      // flow of its own enters without a pivot.
      int bridge = NoArc;
      int node = 0;
      for (node = firstNode; bridge == NoArc && node < NodeCount; ++node) {
        if (reached[node] || (node > Rows && node <= MaxSize))
          continue;
        int64_t best = 0;
        forEachArcAt(node, [&](int a, int other) {
          if (!Exists[a] || !reached[other])
            return;
          const bool head = node == to(a);
          const int64_t potential = head ? Potential[other] + Cost[a] : Potential[other] - Cost[a];
          if (bridge == NoArc || (head ? potential < best : potential > best)) {
            bridge = a;
            best = potential;
          }
        });
      }
      if (bridge == NoArc)
        break;
      if (reached[from(bridge)])
        attach(to(bridge), from(bridge), bridge);
      else
        attach(from(bridge), to(bridge), bridge);
    }
  }
}

void TExactPasses::hangFrom(int node, int parent, int a)
{
  Parent[node] = parent;
  ParentArc[node] = a;
  Depth[node] = Depth[parent] + 1;
  Potential[node] = Potential[parent] + (node == to(a) ? Cost[a] : -Cost[a]);
}

// Hangs node from parent by tree arc a, and everything below it after it,
// depth first.
void TExactPasses::hangBelow(int node, int parent, int a)
{
  struct TLink {
    int Node;
    int Parent;
    int Arc;
  };
  TLink stack[MaxNodes];
  int size = 0;
  stack[size++] = {node, parent, a};
  while (size > 0) {
    const TLink at = stack[--size];
    hangFrom(at.Node, at.Parent, at.Arc);
    forEachArcAt(at.Node, [&](int b, int next) {
      if (InTree[b] && b != at.Arc)
        stack[size++] = {next, at.Node, b};
    });
  }
}

// The arc outside the tree whose flow can grow (negative reduced cost) or
// shrink (positive flow, positive reduced cost) at the steepest fall of the
// cost, or the first such arc after many pivots that shifted nothing.
// NoArc when there is none.
int TExactPasses::chooseEntering(bool& grows) const
{
  const bool first = firstRule();
  int64_t toPotential[Stride];  // of the head of the arcs in each column of ids
  toPotential[0] = Potential[SlackNode];
  for (int c = 1; c <= Cols; ++c)
    toPotential[c] = Potential[colNode(c)];
  int best = NoArc;
  int64_t steepest = 0;
  for (int r = HasSlack ? 0 : 1; r <= Rows; ++r) {
    const int64_t fromPotential = Potential[r == 0 ? SlackNode : rowNode(r)];
    for (int c = r == 0 ? 1 : 0; c <= Cols; ++c) {
      const int a = r * Stride + c;
      if (!Exists[a] || InTree[a])
        continue;
      const int64_t reduced = Cost[a] + fromPotential - toPotential[c];
      // An arc without flow can only grow; one with flow (an occupied cell
      // outside the tree) can also shrink.
      const int64_t fall = Flow[a] > 0 ? -std::abs(reduced) : std::min<int64_t>(reduced, 0);
      if (fall < steepest) {
        steepest = fall;
        best = a;
        grows = reduced < 0;
        if (first)
          return best;
      }
    }
  }
  return best;
}

// The cycle that the entering arc closes with the tree, in the direction
// that lowers the cost: the entering arc, the tree path up from its head to
// where it meets the path from its tail, then down to its tail. Returns its
// length; sideOfTo is the number of steps, after the entering one, on the
// path up from the head.
int TExactPasses::cycleOf(int entering, bool grows, TStep (&cycle)[MaxNodes + 1], int& sideOfTo) const
{
  int head = grows ? to(entering) : from(entering);
  int tail = grows ? from(entering) : to(entering);
  TStep down[MaxNodes];
  int downCount = 0;
  int length = 0;
  cycle[length++] = {entering, grows};
  while (head != tail) {
    if (Depth[head] >= Depth[tail]) {
      cycle[length++] = {ParentArc[head], from(ParentArc[head]) == head};
      head = Parent[head];
    } else {
      down[downCount++] = {ParentArc[tail], to(ParentArc[tail]) == tail};
      tail = Parent[tail];
    }
  }
  sideOfTo = length - 1;
  while (downCount > 0)
    cycle[length++] = down[--downCount];
  return length;
}

// Takes the leaving arc out of the tree and the entering arc in: the part
// that the leaving arc cut off hangs from the entering arc's end outside it.
void TExactPasses::exchange(int entering, bool grows, int leaving, const TStep* cycle, int sideOfTo)
{
  // The leaving arc lies on the path up from the entering arc's head or on
  // the one up from its tail; the end on that side is in the part cut off.
  bool onHeadSide = false;
  for (int t = 1; t <= sideOfTo; ++t)
    onHeadSide |= cycle[t].Arc == leaving;
  const int head = grows ? to(entering) : from(entering);
  const int tail = grows ? from(entering) : to(entering);
  InTree[leaving] = false;
  InTree[entering] = true;
  hangBelow(onHeadSide ? head : tail, onHeadSide ? tail : head, entering);
}

bool TExactPasses::applyMove(TModel& model, TMove* move)
{
  if (Cheapest)
    return false;
  for (;;) {
    bool grows = true;
    const int entering = chooseEntering(grows);
    if (entering == NoArc)
      return false;
    TStep cycle[MaxNodes + 1];
    int sideOfTo = 0;
    const int length = cycleOf(entering, grows, cycle, sideOfTo);
    // Theta: the least flow of the arcs that shrink. Of those that reach it,
    // the first in cycle order leaves, or, while the entering arc is the
    // first that can lower the cost, the first in arc order.
    int64_t theta = std::numeric_limits<int64_t>::max();
    int leaving = NoArc;
    for (int t = 0; t < length; ++t) {
      const int a = cycle[t].Arc;
      if (!cycle[t].Grows && (Flow[a] < theta || (Flow[a] == theta && firstRule() && a < leaving))) {
        theta = Flow[a];
        leaving = a;
      }
    }
    for (int t = 0; t < length; ++t)
      if (cycle[t].Grows && isCell(cycle[t].Arc) && MostAmount - Flow[cycle[t].Arc] < theta)
        return false;
    for (int t = 0; t < length; ++t)
      Flow[cycle[t].Arc] += cycle[t].Grows ? theta : -theta;
    if (leaving != entering)
      exchange(entering, grows, leaving, cycle, sideOfTo);
    if (theta == 0) {
      ++Degenerate;
      continue;
    }
    Degenerate = 0;
    int first = 0;  // the first cell whose amount grows
    while (!cycle[first].Grows || !isCell(cycle[first].Arc))
      ++first;
    int64_t value = 0;
    for (int t = 0; t < length; ++t) {
      const int a = cycle[t].Arc;
      value += cycle[t].Grows ? Cost[a] : -Cost[a];
      if (isCell(a))
        model.Cells[a / Stride][a % Stride].Amount = static_cast<int32_t>(Flow[a]);
    }
    if (move) {
      move->Kind = mkExact;
      move->CornerCount = length;
      for (int t = 0; t < length; ++t)
        move->Corners[t] = corner(cycle[(first + t) % length].Arc);
      move->Value = value;
      move->Theta = static_cast<int32_t>(theta);
    }
    return true;
  }
}
