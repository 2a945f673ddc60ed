// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/passscan.h"

#include <algorithm>
#include <limits>

namespace {

// The evaluation of one empty cell (i, j): its first loop of the lowest value
// or, without loops, its first rectangle of the lowest value.
class TCellScan {
public:
  TCellScan(const TModel& model, int i, int j) : model(model), i(i), j(j) {}

  // Searches the loops, then, when there is none, the rectangles.
  void run()
  {
    corners[count++] = {i, j};
    alongRow(i, j);
    if (!byLoop)
      rectangles();
  }

  bool hasMove = false;
  bool byLoop = false;
  TLoop best{.kind = mkRectangle, .cornerCount = 0, .corners = {}, .value = std::numeric_limits<int64_t>::max()};

private:
  bool occupied(int r, int c) const { return model.Cells[r][c].Amount > 0; }
  bool fresh(int r, int c) const
  {
    return std::none_of(corners, corners + count, [&](TCorner k) { return k.row == r && k.col == c; });
  }
  int64_t cost(int r, int c) const { return model.Cells[r][c].Cost; }
  // The loop of the corners so far, a later one only where it is lower.
  void offer(TMoveKind kind, int64_t value)
  {
    hasMove = true;
    if (value >= best.value)
      return;
    best.kind = kind;
    best.value = value;
    best.cornerCount = count;
    std::copy(corners, corners + count, best.corners);
  }

  // The next corner in row r, which the loop entered in column c. A corner in
  // column j closes the loop; otherwise the loop goes on while it is short
  // enough to close later.
  void alongRow(int r, int c)
  {
    for (int x = 1; x <= model.ColCount; ++x) {
      if (x == c || !occupied(r, x) || !fresh(r, x))
        continue;
      corners[count++] = {r, x};
      if (x == j)
        closeLoop();
      else if (count < MaxLoopCorners)
        alongColumn(r, x);
      --count;
    }
  }
  // The next corner in column c, which the loop entered in row r.
  void alongColumn(int r, int c)
  {
    for (int y = 1; y <= model.RowCount; ++y) {
      if (y == r || !occupied(y, c) || !fresh(y, c))
        continue;
      corners[count++] = {y, c};
      alongRow(y, c);
      --count;
    }
  }
  // Plus corners at even places, minus corners at odd ones.
  void closeLoop()
  {
    int64_t value = 0;
    for (int t = 0; t < count; ++t)
      value += (t % 2 == 0 ? 1 : -1) * cost(corners[t].row, corners[t].col);
    byLoop = true;
    offer(static_cast<TMoveKind>(count / 2), value);
  }
  // (i, j), (i, l), (k, l), (k, j) for l the lowest occupied column of row i and
  // every occupied row k of column j.
  void rectangles()
  {
    int l = 1;
    while (l <= model.ColCount && !occupied(i, l))
      ++l;
    if (l > model.ColCount)
      return;
    for (int k = 1; k <= model.RowCount; ++k)
      if (occupied(k, j)) {
        corners[1] = {i, l};
        corners[2] = {k, l};
        corners[3] = {k, j};
        count = 4;
        offer(mkRectangle, cost(i, j) - cost(i, l) + cost(k, l) - cost(k, j));
      }
  }

  const TModel& model;
  const int i;
  const int j;
  TCorner corners[MaxLoopCorners];
  int count = 0;
};

// Evaluates every empty cell in scan order and returns the first move of the
// lowest negative value; fills scan with every cell's value where given.
TLoop evaluatePass(const TModel& model, TPassScan* scan)
{
  TLoop chosen;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j) {
      if (model.Cells[i][j].Amount != 0)
        continue;
      TCellScan cell(model, i, j);
      cell.run();
      if (cell.hasMove && cell.best.value < chosen.value)
        chosen = cell.best;
      if (scan) {
        scan->empty[i][j] = true;
        scan->hasMove[i][j] = cell.hasMove;
        scan->byLoop[i][j] = cell.byLoop;
        scan->value[i][j] = cell.hasMove ? cell.best.value : 0;
      }
    }
  return chosen;
}

}  // namespace

TPassScan scanPass(const TModel& model, int64_t pass)
{
  TPassScan scan;
  scan.pass = pass;
  const TLoop chosen = evaluatePass(model, &scan);
  if (chosen.value < 0)
    scan.move = chosen.move(pass, 0, 0);
  return scan;
}

TLoop plainMove(const TModel& model)
{
  return evaluatePass(model, nullptr);
}
