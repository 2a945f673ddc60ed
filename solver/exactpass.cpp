// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/exactpass.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int64_t NoBound = std::numeric_limits<int64_t>::max();

// The ends of every arc id, looked up rather than divided out on every step
// of a pivot.
struct TArcEnds {
  int8_t tail[TExactPasses::MaxArcs];
  int8_t head[TExactPasses::MaxArcs];
  bool cell[TExactPasses::MaxArcs];    // the arc is a cell, not a slack arc
  int8_t between[MaxNodes][MaxNodes];  // the arc that joins two nodes
};

// The arc that joins node and other, of the slack and a row or a column, or
// of a row and a column; -1 for two rows or two columns.
constexpr int arcJoining(int node, int other)
{
  constexpr int stride = TExactPasses::Stride;
  if (node != 0 && other != 0 && isRowNode(node) == isRowNode(other))
    return -1;
  if (node == 0 || other == 0) {
    const int end = node == 0 ? other : node;
    return isRowNode(end) ? end * stride : end - MaxSize;
  }
  return isRowNode(node) ? node * stride + other - MaxSize : other * stride + node - MaxSize;
}

constexpr TArcEnds arcEnds()
{
  TArcEnds ends{};
  for (int a = 0; a < TExactPasses::MaxArcs; ++a) {
    const int row = a / TExactPasses::Stride;
    const int col = a % TExactPasses::Stride;
    ends.tail[a] = static_cast<int8_t>(row != 0 ? rowNode(row) : 0);
    ends.head[a] = static_cast<int8_t>(col != 0 ? colNode(col) : 0);
    ends.cell[a] = row != 0 && col != 0;
  }
  for (int node = 0; node < MaxNodes; ++node)
    for (int other = 0; other < MaxNodes; ++other)
      ends.between[node][other] = static_cast<int8_t>(arcJoining(node, other));
  return ends;
}

constexpr TArcEnds ArcEnds = arcEnds();

}  // namespace

int TExactPasses::from(int a)
{
  return ArcEnds.tail[a];
}
int TExactPasses::to(int a)
{
  return ArcEnds.head[a];
}
bool TExactPasses::isCell(int a)
{
  return ArcEnds.cell[a];
}

namespace {

// The trees of the forest, numbered from 0, for every row and column;
// returns how many there are.
int numberTrees(const TModel& model, const TPlanForest& forest, int (&tree)[MaxNodes])
{
  int count = 0;
  std::fill(tree, tree + MaxNodes, -1);
  const auto number = [&](int node) {
    int top = node;  // up to the root or to a node already numbered
    while (tree[top] < 0 && forest.parent[top] != 0)
      top = forest.parent[top];
    const int found = tree[top] >= 0 ? tree[top] : count++;
    for (int at = node; tree[at] < 0; at = forest.parent[at] != 0 ? forest.parent[at] : at)
      tree[at] = found;
  };
  for (int i = 1; i <= model.RowCount; ++i)
    number(rowNode(i));
  for (int j = 1; j <= model.ColCount; ++j)
    number(colNode(j));
  return count;
}

// Whether the forest has several trees and their potentials can be shifted,
// those of a tree's rows up and those of its columns down by an amount x[t]
// of its own (which keeps its tree cells at the value 0), so that no cell
// that may take an amount has a negative value and every occupied cell has
// the value 0. A cell within one tree keeps its value; a
// cell from a row of tree a to a column of tree b gains x[b] - x[a], so the
// amounts must keep x[a] - x[b] at most the least such value: a system of
// differences, solved by Bellman-Ford from x = 0, which settles within as
// many rounds as there are trees unless its bounds hold a negative cycle.
int rootCount(const TModel& model, const TPlanForest& forest)
{
  int roots = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    roots += forest.parent[rowNode(i)] == 0;
  for (int j = 1; j <= model.ColCount; ++j)
    roots += forest.parent[colNode(j)] == 0;
  return roots;
}

// bound[a][b]: the least reduced cost of a cell from tree a to tree b, which
// caps how far a's potentials may rise above b's. False where a cell inside
// a tree already shows the plan is not the cheapest.
bool treeBounds(const TModel& model, const TPlanForest& forest, const int (&tree)[MaxNodes], int trees,
                int64_t (&bound)[MaxNodes][MaxNodes])
{
  for (int a = 0; a < trees; ++a)
    std::fill(bound[a], bound[a] + trees, NoBound);
  for (int i = 1; i <= model.RowCount; ++i) {
    const int a = tree[rowNode(i)];
    for (int j = 1; j <= model.ColCount; ++j) {
      const int b = tree[colNode(j)];
      const int32_t amount = model.Cells[i][j].Amount;
      const int64_t value = forest.value(model, i, j);
      if (amount < 0)
        continue;
      if (a == b && (value < 0 || (amount > 0 && value != 0)))
        return false;
      if (a != b)
        bound[a][b] = std::min(bound[a][b], value);
    }
  }
  return true;
}

// Whether shifts x of the trees' potentials meet every bound, x[a] - x[b] <=
// bound[a][b]: shortest paths that settle within as many rounds as trees.
bool boundsMet(const int64_t (&bound)[MaxNodes][MaxNodes], int trees)
{
  int64_t x[MaxNodes]{};
  for (int round = 0; round <= trees; ++round) {
    bool changed = false;
    for (int a = 0; a < trees; ++a)
      for (int b = 0; b < trees; ++b)
        if (bound[a][b] != NoBound && x[b] + bound[a][b] < x[a]) {
          x[a] = x[b] + bound[a][b];
          changed = true;
        }
    if (!changed)
      return true;
  }
  return false;
}

bool treesShiftApart(const TModel& model, const TPlanForest& forest)
{
  if (rootCount(model, forest) == 1)
    return false;
  int tree[MaxNodes];
  const int trees = numberTrees(model, forest, tree);
  int64_t bound[MaxNodes][MaxNodes];
  return treeBounds(model, forest, tree, trees, bound) && boundsMet(bound, trees);
}

// Whether the forest's potentials prove its balanced plan the cheapest, as
// the potentials of any rows and columns do when no cell that may take an
// amount has a negative value by them and every occupied cell has the value
// 0: then no other plan costs less. The tree cells have it by their making.
// Where the plain potentials leave a cell negative, those of a forest of
// several trees may still prove it once its trees are shifted apart; such
// shifts exist exactly when the plan is the cheapest.
bool provedCheapest(const TModel& model, const TPlanForest& forest)
{
  for (int i = 1; i <= model.RowCount; ++i) {
    bool cheapest = true;
    for (int j = 1; j <= model.ColCount; ++j)
      cheapest &= model.Cells[i][j].Amount < 0 || forest.value(model, i, j) >= 0;
    forEachIndex(forest.offTreeInRow[i], [&](int j) { cheapest &= forest.value(model, i, j) == 0; });
    if (!cheapest)
      return treesShiftApart(model, forest);
  }
  return true;
}

}  // namespace

TExactPasses::TExactPasses(const TModel& model, const TPlanIndex& plan, const TPlanForest& forest)
    : rows(model.RowCount), cols(model.ColCount)
{
  const int64_t capacity = totalCapacity(model);
  const int64_t demand = totalDemand(model);
  nodeCount = colNode(cols) + 1;
  hasSlack = capacity != demand;
  knownCheapest = !hasSlack && provedCheapest(model, forest);
  if (knownCheapest)
    return;
  std::fill(exists, exists + MaxArcs, false);
  std::fill(inTree, inTree + MaxArcs, false);
  std::fill(treeNeighbours, treeNeighbours + MaxNodes, 0);
  firstRow = demand > capacity ? 0 : 1;
  arcCols = ((TIndexSet{1} << (cols + 1)) - 1) & ~TIndexSet{capacity > demand ? 0u : 1u};
  TFlowArcs flows;
  int64_t shipped[Stride]{};  // per column
  for (int i = 1; i <= rows; ++i) {
    int64_t rowShipped = 0;
    for (int j = 1; j <= cols; ++j) {
      const int a = i * Stride + j;
      const int32_t amount = model.Cells[i][j].Amount;
      exists[a] = amount >= 0;
      arcCost[a] = model.Cells[i][j].Cost;
      flow[a] = amount;
      rowShipped += amount;
      shipped[j] += amount;
    }
    flows.cols[i] = plan.occupiedInRow[i];
    if (capacity > demand)
      addSlackArc(i * Stride, model.Capacity[i] - rowShipped, flows);
  }
  for (int j = 1; j <= cols; ++j)
    flows.rows[j] = plan.occupiedInCol[j];
  if (demand > capacity)
    for (int j = 1; j <= cols; ++j)
      addSlackArc(j, model.Demand[j] - shipped[j], flows);
  buildTree(flows);
}

// The slack arc a, its flow the capacity left or the demand unmet.
void TExactPasses::addSlackArc(int a, int64_t rest, TFlowArcs& flows)
{
  exists[a] = true;
  arcCost[a] = 0;
  flow[a] = std::max<int64_t>(rest, 0);
  flows.cols[a / Stride] |= TIndexSet{rest > 0} << (a % Stride);
  flows.rows[a % Stride] |= TIndexSet{rest > 0} << (a / Stride);
}

inline void TExactPasses::setMasks(int a)
{
  openMask[a] = exists[a] && !inTree[a] ? -1 : 0;
  flowMask[a] = flow[a] > 0 ? openMask[a] : 0;
}

inline void TExactPasses::refreshArc(int a)
{
  setMasks(a);
  const int r = a / Stride;
  const int c = a % Stride;
  fallingCols[r] = (fallingCols[r] & ~indexBit(c)) | falls(a) << c;
}

inline int64_t TExactPasses::fallOf(int a) const
{
  // An arc without flow can only grow; one with flow (an occupied cell
  // outside the tree) can also shrink.
  return std::min(reduced[a] & openMask[a], -reduced[a] & flowMask[a]);
}

inline TIndexSet TExactPasses::falls(int a) const
{
  // Negative exactly when one of the two terms of fallOf is.
  return static_cast<uint64_t>((reduced[a] & openMask[a]) | (-reduced[a] & flowMask[a])) >> 63;
}

int TExactPasses::arcBetween(int node, int other)
{
  return ArcEnds.between[node][other];
}

// Grows the tree breadth first from the lowest node by arcs of positive flow
// and, when those reach no further node, by the first arc of zero flow that
// does. Then prices every arc by the tree's potentials.
// A breadth-first walk that spans the network by a tree: first along the arcs
// with flow, then, where those end, across a bridge arc.
struct TExactPasses::TTreeWalk {
  TTreeWalk(TExactPasses& net, const TFlowArcs& flows) : net(net), flows(flows) {}

  TExactPasses& net;
  const TFlowArcs& flows;
  TNodeSet reached = 0;
  int64_t potential[MaxNodes];
  int queue[MaxNodes];
  int queued = 0;
  int done = 0;

  bool isReached(int node) const { return (reached >> node & 1) != 0; }
  // A node of the network not reached yet (rows beyond the problem's have none).
  bool open(int node) const { return !isReached(node) && !(node > net.rows && node <= MaxSize); }
  // The nodes of the rows and the columns of ids that are not reached yet.
  TIndexSet openRows() const { return ~reached & ((TIndexSet{1} << Stride) - 1); }
  TIndexSet openCols() const { return ~(((reached >> MaxSize) & ~TIndexSet{1}) | (reached & 1)); }

  void attach(int node, int parent, int a)
  {
    reached |= TNodeSet{1} << node;
    if (a == NoArc) {
      net.parentNode[node] = -1;
      net.depth[node] = 0;
      potential[node] = 0;
    } else {
      net.joinTree(node, parent, a);
      potential[node] = potential[parent] + (node == to(a) ? net.arcCost[a] : -net.arcCost[a]);
    }
    queue[queued++] = node;
  }
  // Reaches the open ends of the arcs with flow at node, in arc order.
  void spread(int at)
  {
    if (at != SlackNode && isRowNode(at)) {
      forEachIndex(flows.cols[at] & openCols(),
                   [&](int c) { attach(c == 0 ? SlackNode : colNode(c), at, at * Stride + c); });
    } else if (at != SlackNode) {
      const int c = at - MaxSize;
      forEachIndex(flows.rows[c] & openRows(), [&](int r) { attach(r, at, r * Stride + c); });
    } else {
      forEachIndex(flows.rows[0] & openRows() & ~TIndexSet{1}, [&](int r) { attach(r, at, r * Stride); });
      forEachIndex(flows.cols[0] & openCols() & ~TIndexSet{1}, [&](int c) { attach(colNode(c), at, c); });
    }
  }
  // A bridge: of the lowest open node that an arc joins to the tree, the arc
  // that gives it the potential keeping all its arcs to the tree from a
  // negative reduced cost, if any can (a node is the head of all its arcs or
  // the tail of all of them). NoArc when no arc joins an open node.
  int bridge(int firstNode) const
  {
    int bridge = NoArc;
    for (int node = firstNode; bridge == NoArc && node < net.nodeCount; ++node) {
      if (!open(node))
        continue;
      int64_t best = 0;
      net.forEachArcAt(node, [&](int a, int other) {
        if (!net.exists[a] || !isReached(other))
          return;
        const bool head = node == to(a);
        const int64_t value = head ? potential[other] + net.arcCost[a] : potential[other] - net.arcCost[a];
        if (bridge == NoArc || (head ? value < best : value > best)) {
          bridge = a;
          best = value;
        }
      });
    }
    return bridge;
  }
  // Spans the part of the network that root reaches, across bridges where
  // the arcs with flow end; a node without flow of its own so enters without
  // a pivot.
  void spanFrom(int root, int firstNode)
  {
    attach(root, -1, NoArc);
    for (;;) {
      while (done < queued)
        spread(queue[done++]);
      const int a = bridge(firstNode);
      if (a == NoArc)
        return;
      if (isReached(from(a)))
        attach(to(a), from(a), a);
      else
        attach(from(a), to(a), a);
    }
  }
};

void TExactPasses::buildTree(const TFlowArcs& flows)
{
  TTreeWalk walk(*this, flows);
  const int firstNode = hasSlack ? SlackNode : rowNode(1);
  for (int root = firstNode; root < nodeCount; ++root)
    if (walk.open(root))
      walk.spanFrom(root, firstNode);
  setReducedCosts(walk.potential);
}

void TExactPasses::setReducedCosts(const int64_t (&potential)[MaxNodes])
{
  int64_t headPotential[Stride];  // of the head of the arcs in each column of ids
  headPotential[0] = potential[SlackNode];
  for (int c = 1; c <= cols; ++c)
    headPotential[c] = potential[colNode(c)];
  const int firstCol = std::countr_zero(arcCols);
  for (int r = firstRow; r <= rows; ++r) {
    const int64_t tailPotential = potential[r];
    TIndexSet falling = 0;
    for (int c = firstCol; c <= cols; ++c) {
      const int a = r * Stride + c;
      reduced[a] = arcCost[a] + tailPotential - headPotential[c];
      setMasks(a);
      falling |= falls(a) << c;
    }
    fallingCols[r] = falling;
  }
}

void TExactPasses::joinTree(int node, int parent, int a)
{
  parentNode[node] = parent;
  parentArc[node] = a;
  depth[node] = depth[parent] + 1;
  inTree[a] = true;
  treeNeighbours[node] |= TNodeSet{1} << parent;
  treeNeighbours[parent] |= TNodeSet{1} << node;
}

// Hangs node from parent by its tree arc, and everything below it after it,
// depth first; returns the nodes hung.
TNodeSet TExactPasses::hangBelow(int node, int parent)
{
  int stack[MaxNodes];
  int size = 0;
  TNodeSet hung = 0;
  parentNode[node] = parent;
  stack[size++] = node;
  while (size > 0) {
    const int at = stack[--size];
    const int up = parentNode[at];
    parentArc[at] = arcBetween(at, up);
    depth[at] = depth[up] + 1;
    hung |= TNodeSet{1} << at;
    forEachIndex(treeNeighbours[at] & ~(TNodeSet{1} << up), [&](int next) {
      parentNode[next] = at;
      stack[size++] = next;
    });
  }
  return hung;
}

// Adds delta to the potentials of the given nodes: every arc with its tail
// among them and its head not gains delta, every arc the other way round
// loses it.
void TExactPasses::shiftPotentials(TNodeSet nodes, int64_t delta)
{
  // Row r of the ids holds the arcs from node r (the slack for r == 0),
  // column c those to column node c (the slack for c == 0).
  const TIndexSet tailRows = nodes & ((TIndexSet{1} << Stride) - 1);
  const TIndexSet headCols = ((nodes >> MaxSize) & ~TIndexSet{1}) | (nodes & 1);
  for (int r = firstRow; r <= rows; ++r) {
    const bool tail = (tailRows >> r & 1) != 0;
    const int64_t change = tail ? delta : -delta;
    const TIndexSet cols = tail ? arcCols & ~headCols : arcCols & headCols;
    TIndexSet falling = 0;
    forEachIndex(cols, [&](int c) {
      const int a = r * Stride + c;
      reduced[a] += change;
      falling |= falls(a) << c;
    });
    fallingCols[r] = (fallingCols[r] & ~cols) | falling;
  }
}

// The arc outside the tree whose flow can grow (negative reduced cost) or
// shrink (positive flow, positive reduced cost) at the steepest fall of the
// cost, or the first such arc after many pivots that shifted nothing.
// NoArc when there is none.
int TExactPasses::chooseEntering(bool& grows) const
{
  int best = NoArc;
  int64_t steepest = 0;
  for (int r = firstRow; r <= rows; ++r) {
    if (firstRule() && fallingCols[r] != 0) {
      best = r * Stride + std::countr_zero(fallingCols[r]);
      break;
    }
    forEachIndex(fallingCols[r], [&](int c) {
      const int64_t fall = fallOf(r * Stride + c);
      if (fall < steepest) {
        steepest = fall;
        best = r * Stride + c;
      }
    });
  }
  if (best != NoArc)
    grows = reduced[best] < 0;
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
    if (depth[head] >= depth[tail]) {
      cycle[length++] = {parentArc[head], from(parentArc[head]) == head};
      head = parentNode[head];
    } else {
      down[downCount++] = {parentArc[tail], to(parentArc[tail]) == tail};
      tail = parentNode[tail];
    }
  }
  sideOfTo = length - 1;
  while (downCount > 0)
    cycle[length++] = down[--downCount];
  return length;
}

// Takes the leaving arc out of the tree and the entering arc in: the part
// that the leaving arc cut off hangs from the entering arc's end outside it,
// its potentials shifted so that the entering arc's reduced cost is 0.
void TExactPasses::exchange(int entering, bool grows, int leaving, bool onHeadSide)
{
  // The end of the entering arc on the leaving arc's side is in the part cut off.
  const int head = grows ? to(entering) : from(entering);
  const int tail = grows ? from(entering) : to(entering);
  const int cut = onHeadSide ? head : tail;
  const int joined = onHeadSide ? tail : head;
  const int lower = depth[from(leaving)] > depth[to(leaving)] ? from(leaving) : to(leaving);
  treeNeighbours[lower] &= ~(TNodeSet{1} << parentNode[lower]);
  treeNeighbours[parentNode[lower]] &= ~(TNodeSet{1} << lower);
  treeNeighbours[cut] |= TNodeSet{1} << joined;
  treeNeighbours[joined] |= TNodeSet{1} << cut;
  inTree[leaving] = false;
  inTree[entering] = true;
  // Both arcs join the part cut off to the rest, so the shift sets their falls.
  setMasks(leaving);
  setMasks(entering);
  const int64_t delta = cut == to(entering) ? reduced[entering] : -reduced[entering];
  shiftPotentials(hangBelow(cut, joined), delta);
}

bool TExactPasses::applyMove(TModel& model, TMove* move)
{
  if (knownCheapest)
    return false;
  for (;;) {
    bool grows = true;
    const int entering = chooseEntering(grows);
    if (entering == NoArc)
      return false;
    TStep cycle[MaxNodes + 1];
    int sideOfTo = 0;
    const int length = cycleOf(entering, grows, cycle, sideOfTo);
    const TLeaving leaving = leavingOf(cycle, length);
    if (MostAmount - leaving.mostGrowing < leaving.theta)
      return false;
    // The tree arcs have the reduced cost 0, so the cycle's cost per unit is
    // the entering arc's fall.
    const int64_t value = fallOf(entering);
    shiftFlow(model, cycle, length, leaving.theta);
    if (leaving.arc != entering)
      exchange(entering, grows, leaving.arc, leaving.at <= sideOfTo);
    else
      refreshArc(entering);
    if (leaving.theta == 0) {
      ++degenerate;
      continue;
    }
    degenerate = 0;
    if (move)
      describe(cycle, length, value, leaving.theta, *move);
    return true;
  }
}

// Theta: the least flow of the arcs that shrink. Of those that reach it, the
// first in cycle order leaves, or, while the entering arc is the first that
// can lower the cost, the first in arc order.
TExactPasses::TLeaving TExactPasses::leavingOf(const TStep* cycle, int length) const
{
  TLeaving leaving;
  for (int t = 0; t < length; ++t) {
    const int a = cycle[t].arc;
    if (cycle[t].grows)
      leaving.mostGrowing = isCell(a) ? std::max(leaving.mostGrowing, flow[a]) : leaving.mostGrowing;
    else if (flow[a] < leaving.theta || (flow[a] == leaving.theta && firstRule() && a < leaving.arc)) {
      leaving.theta = flow[a];
      leaving.arc = a;
      leaving.at = t;
    }
  }
  return leaving;
}

void TExactPasses::shiftFlow(TModel& model, const TStep* cycle, int length, int64_t theta)
{
  for (int t = 0; t < length; ++t) {
    const int a = cycle[t].arc;
    flow[a] += cycle[t].grows ? theta : -theta;
    if (isCell(a))  // from row node i to column node MaxSize + j
      model.Cells[from(a)][to(a) - MaxSize].Amount = static_cast<int32_t>(flow[a]);
  }
}

// The cycle as a move, from the first cell whose amount grows.
void TExactPasses::describe(const TStep* cycle, int length, int64_t value, int64_t theta, TMove& move)
{
  int first = 0;
  while (!cycle[first].grows || !isCell(cycle[first].arc))
    ++first;
  move.kind = mkExact;
  move.cornerCount = length;
  for (int t = 0; t < length; ++t)
    move.corners[t] = corner(cycle[(first + t) % length].arc);
  move.value = value;
  move.theta = static_cast<int32_t>(theta);
}
