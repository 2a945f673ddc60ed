// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference/referencepasses.h"

#include <algorithm>

namespace {

struct TSearch {
  const TModel& model;
  int i;
  int j;
  std::vector<TCorner> corners;  // the corners so far, starting with (i, j)
  bool anyLoop = false;
  TMove& best;

  bool occupied(int r, int c) const { return model.Cells[r][c].Amount > 0; }
  bool fresh(int r, int c) const
  {
    return std::none_of(corners.begin(), corners.end(), [&](TCorner k) { return k.row == r && k.col == c; });
  }
  void evaluate(TMoveKind kind)
  {
    anyLoop = true;
    int64_t value = 0;
    for (size_t t = 0; t < corners.size(); ++t)
      value += (t % 2 ? -1 : 1) * int64_t{model.Cells[corners[t].row][corners[t].col].Cost};
    if (value < best.value) {
      best.kind = kind;
      best.value = value;
      best.cornerCount = static_cast<int>(corners.size());
      std::copy(corners.begin(), corners.end(), best.corners);
    }
  }
  // From row r, reached through column c, pick the next column; depth counts
  // the rows of the loop so far.
  void nextColumn(int r, int c, int depth)
  {
    for (int x = 1; x <= model.ColCount; ++x) {
      if (x == c || !occupied(r, x) || (depth > 2 && !fresh(r, x)))
        continue;
      corners.push_back({r, x});
      if (x == j)
        evaluate(depth == 2 ? mkLoop4 : depth == 3 ? mkLoop6 : mkLoop8);
      else if (depth < 4)
        nextRow(r, x, depth);
      corners.pop_back();
    }
  }
  void nextRow(int r, int c, int depth)
  {
    for (int y = 1; y <= model.RowCount; ++y) {
      if (y == r || !occupied(y, c) || (depth > 1 && !fresh(y, c)))
        continue;
      corners.push_back({y, c});
      nextColumn(y, c, depth + 1);
      corners.pop_back();
    }
  }
  void rectangles()
  {
    int l = 1;
    while (l <= model.ColCount && !occupied(i, l))
      ++l;
    if (l > model.ColCount)
      return;
    for (int k = 1; k <= model.RowCount; ++k)
      if (occupied(k, j)) {
        corners = {{i, j}, {i, l}, {k, l}, {k, j}};
        evaluate(mkRectangle);
      }
  }
  void run()
  {
    corners = {{i, j}};
    for (int c2 = 1; c2 <= model.ColCount; ++c2)
      if (occupied(i, c2)) {
        corners.push_back({i, c2});
        nextRow(i, c2, 1);
        corners.pop_back();
      }
    if (!anyLoop)
      rectangles();
  }
};

int32_t apply(TModel& model, const TMove& move)
{
  int32_t theta = INT32_MAX;
  for (int t = 1; t < move.cornerCount; t += 2)
    theta = std::min(theta, model.Cells[move.corners[t].row][move.corners[t].col].Amount);
  for (int t = 0; t < move.cornerCount; ++t)
    model.Cells[move.corners[t].row][move.corners[t].col].Amount += t % 2 ? -theta : theta;
  return theta;
}

}  // namespace

std::vector<TMove> referenceBoundedPasses(TModel& model)
{
  std::vector<TMove> moves;
  for (int64_t pass = 1;; ++pass) {
    TMove best;
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j)
        if (model.Cells[i][j].Amount == 0)
          TSearch{model, i, j, {}, false, best}.run();
    if (best.value >= 0)
      return moves;
    best.pass = pass;
    best.theta = apply(model, best);
    moves.push_back(best);
  }
}
