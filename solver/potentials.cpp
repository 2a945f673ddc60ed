// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/potentials.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// The nodes of a table: rows 1 .. rows are nodes 0 .. rows - 1, columns
// 1 .. cols follow them.
constexpr int MaxNodes = 2 * MaxTableSize;

// The parts of a forest of rows and columns, joined cell by cell.
class TParts {
public:
  explicit TParts(int rows) : rows(rows) { std::iota(parent, parent + MaxNodes, 0); }

  int ofRow(int i) { return root(i - 1); }
  int ofCol(int j) { return root(rows + j - 1); }
  // Joins the row and the column of the cell; false when they were one part.
  bool join(int i, int j)
  {
    const int a = ofRow(i);
    const int b = ofCol(j);
    if (a == b)
      return false;
    parent[b] = a;
    return true;
  }

private:
  int root(int node)
  {
    while (parent[node] != node)
      node = parent[node] = parent[parent[node]];
    return node;
  }

  int rows;
  int parent[MaxNodes];
};

// Adds the empty cells in row order that join two parts, as ε cells, among
// those that allowed says may join.
template <typename Allowed>
void completeTree(const TTransportTable& table, TPotentials& p, TParts& parts, Allowed allowed)
{
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      if (!p.inTree[i][j] && table.amount[i][j] == 0 && allowed(i, j) && parts.join(i, j))
        p.inTree[i][j] = p.epsilon[i][j] = true;
}

bool noneNegative(const TTransportTable& table, const TPotentials& p)
{
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      if (p.reduced[i][j] < 0)
        return false;
  return true;
}

// Potentials of the cheapest plan, every reduced cost 0 or more and 0 on
// every occupied cell, as shortest paths: a cell lets a unit go from its row
// to its column at its cost, an occupied one back at minus its cost, and a
// plan is the cheapest exactly when no cycle of these is negative. Then
// u_i = -d(row i) and v_j = d(column j). False when a negative cycle exists.
bool cheapestDuals(const TTransportTable& table, int64_t (&u)[MaxTableSize + 1], int64_t (&v)[MaxTableSize + 1])
{
  int64_t rowDistance[MaxTableSize + 1]{};
  int64_t colDistance[MaxTableSize + 1]{};
  for (int round = 0; round <= table.rows + table.cols; ++round) {
    bool shorter = false;
    for (int i = 1; i <= table.rows; ++i)
      for (int j = 1; j <= table.cols; ++j) {
        if (rowDistance[i] + table.cost[i][j] < colDistance[j]) {
          colDistance[j] = rowDistance[i] + table.cost[i][j];
          shorter = true;
        }
        if (table.amount[i][j] > 0 && colDistance[j] - table.cost[i][j] < rowDistance[i]) {
          rowDistance[i] = colDistance[j] - table.cost[i][j];
          shorter = true;
        }
      }
    if (!shorter) {
      for (int i = 1; i <= table.rows; ++i)
        u[i] = -rowDistance[i];
      for (int j = 1; j <= table.cols; ++j)
        v[j] = colDistance[j];
      return true;
    }
  }
  return false;
}

using TDuals = int64_t[MaxTableSize + 1];

// The rows and columns of the part that holds row 1, where the cells of
// reduced cost 0 join the rows and columns into parts; whole when they make
// one part.
struct TFirstPart {
  bool whole = false;
  bool row[MaxTableSize + 1]{};
  bool col[MaxTableSize + 1]{};
};

TFirstPart firstPartByZeroCells(const TTransportTable& table, const TDuals& u, const TDuals& v)
{
  TParts parts(table.rows);
  int joined = 0;
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      if (table.cost[i][j] - u[i] - v[j] == 0)
        joined += parts.join(i, j);
  TFirstPart part;
  part.whole = joined == table.rows + table.cols - 1;
  const int first = parts.ofRow(1);
  for (int i = 1; i <= table.rows; ++i)
    part.row[i] = parts.ofRow(i) == first;
  for (int j = 1; j <= table.cols; ++j)
    part.col[j] = parts.ofCol(j) == first;
  return part;
}

// How far the first part's potentials move: the cells from its rows to the
// other columns fall by it, those from the other rows to its columns rise by
// it, so the least reduced cost between the part and the rest becomes 0 and
// none falls below 0.
int64_t joiningShift(const TTransportTable& table, const TDuals& u, const TDuals& v, const TFirstPart& part)
{
  constexpr int64_t none = std::numeric_limits<int64_t>::max();
  int64_t down = none;
  int64_t up = none;
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j) {
      const int64_t reduced = table.cost[i][j] - u[i] - v[j];
      if (part.row[i] && !part.col[j])
        down = std::min(down, reduced);
      else if (!part.row[i] && part.col[j])
        up = std::min(up, reduced);
    }
  return down != none ? down : -up;
}

// Shifts the potentials of the parts that the cells of reduced cost 0 leave
// apart until they make one, each time by joiningShift, which keeps every
// reduced cost 0 or more and makes one more cell 0.
void joinByZeroCells(const TTransportTable& table, TDuals& u, TDuals& v)
{
  for (TFirstPart part = firstPartByZeroCells(table, u, v); !part.whole; part = firstPartByZeroCells(table, u, v)) {
    const int64_t shift = joiningShift(table, u, v, part);
    for (int i = 1; i <= table.rows; ++i)
      u[i] += part.row[i] ? shift : 0;
    for (int j = 1; j <= table.cols; ++j)
      v[j] -= part.col[j] ? shift : 0;
  }
}

}  // namespace

TTransportTable transportTable(const TModel& model)
{
  TTransportTable table;
  table.rows = model.RowCount;
  table.cols = model.ColCount;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j) {
      table.cost[i][j] = model.Cells[i][j].Cost;
      table.amount[i][j] = model.Cells[i][j].Amount;
    }
  const int64_t capacity = totalCapacity(model);
  const int64_t demand = totalDemand(model);
  if (capacity > demand) {
    table.slackCol = ++table.cols;
    for (int i = 1; i <= table.rows; ++i) {
      table.amount[i][table.slackCol] = model.Capacity[i];
      for (int j = 1; j <= model.ColCount; ++j)
        table.amount[i][table.slackCol] -= model.Cells[i][j].Amount;
    }
  } else if (demand > capacity) {
    table.slackRow = ++table.rows;
    for (int j = 1; j <= table.cols; ++j) {
      table.amount[table.slackRow][j] = model.Demand[j];
      for (int i = 1; i <= model.RowCount; ++i)
        table.amount[table.slackRow][j] -= model.Cells[i][j].Amount;
    }
  }
  return table;
}

void solvePotentials(const TTransportTable& table, TPotentials& p)
{
  p.rows = table.rows;
  p.cols = table.cols;
  bool rowKnown[MaxTableSize + 1]{};
  bool colKnown[MaxTableSize + 1]{};
  p.u[1] = 0;
  rowKnown[1] = true;
  // A tree of rows + cols nodes fixes one more potential in each sweep at
  // least, so rows + cols sweeps fix them all.
  for (int sweep = 0; sweep < table.rows + table.cols; ++sweep)
    for (int i = 1; i <= table.rows; ++i)
      for (int j = 1; j <= table.cols; ++j) {
        if (!p.inTree[i][j] || rowKnown[i] == colKnown[j])
          continue;
        if (rowKnown[i])
          p.v[j] = table.cost[i][j] - p.u[i];
        else
          p.u[i] = table.cost[i][j] - p.v[j];
        rowKnown[i] = colKnown[j] = true;
      }
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      p.reduced[i][j] = table.cost[i][j] - p.u[i] - p.v[j];
  p.defined = true;
}

TPotentials planPotentials(const TTransportTable& table)
{
  TPotentials p;
  TParts parts(table.rows);
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      if (table.amount[i][j] > 0) {
        if (!parts.join(i, j))
          return {};
        p.inTree[i][j] = true;
      }
  completeTree(table, p, parts, [](int, int) { return true; });
  solvePotentials(table, p);
  return p;
}

TPotentials optimalPotentials(const TTransportTable& table)
{
  if (TPotentials p = planPotentials(table); p.defined && noneNegative(table, p))
    return p;
  int64_t u[MaxTableSize + 1]{};
  int64_t v[MaxTableSize + 1]{};
  if (!cheapestDuals(table, u, v))
    return {};
  joinByZeroCells(table, u, v);
  TPotentials p;
  TParts parts(table.rows);
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      if (table.amount[i][j] > 0 && parts.join(i, j))
        p.inTree[i][j] = true;
  completeTree(table, p, parts, [&](int i, int j) { return table.cost[i][j] - u[i] - v[j] == 0; });
  solvePotentials(table, p);
  return p;
}

std::vector<TTableCell> treeLoop(const TPotentials& p, int row, int col)
{
  // A walk through the tree from the row's node, each node reached with the
  // node before it; row nodes are 1 .. rows, column nodes rows + 1 on.
  const int start = row;
  const int goal = p.rows + col;
  int before[MaxNodes + 1]{};
  int queue[MaxNodes + 1];
  int head = 0;
  int tail = 0;
  before[start] = start;
  queue[tail++] = start;
  while (head < tail && before[goal] == 0) {
    const int node = queue[head++];
    const bool isRow = node <= p.rows;
    const int count = isRow ? p.cols : p.rows;
    for (int k = 1; k <= count; ++k) {
      const int other = isRow ? p.rows + k : k;
      const bool joined = isRow ? p.inTree[node][k] : p.inTree[k][node - p.rows];
      if (joined && before[other] == 0) {
        before[other] = node;
        queue[tail++] = other;
      }
    }
  }
  // The path back from the column to the row, then reversed.
  std::vector<TTableCell> path;
  for (int node = goal; node != start; node = before[node]) {
    const int previous = before[node];
    path.push_back(node > p.rows ? TTableCell{previous, node - p.rows} : TTableCell{node, previous - p.rows});
  }
  std::vector<TTableCell> loop{{row, col}};
  loop.insert(loop.end(), path.rbegin(), path.rend());
  return loop;
}
