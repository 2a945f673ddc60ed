// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/wording.h"

#include <algorithm>

#include "solver/conversion.h"

namespace {

// Serbo-Croatian counts take the singular after 1 (21, 31, ... but not 11)
// and the paucal after 2 to 4 (22, ... but not 12 to 14).
bool singular(int64_t count)
{
  return count % 10 == 1 && count % 100 != 11;
}

bool paucal(int64_t count)
{
  // The last two digits settle the teens: 22 leaves 22 and takes the paucal, while 112 leaves 12
  // and does not.
  return count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 12 || count % 100 > 14);
}

}  // namespace

std::string cornerText(const TCorner& corner)
{
  const std::string row = corner.row == 0 ? "manjak" : intToStr(corner.row);
  const std::string col = corner.col == 0 ? "višak" : intToStr(corner.col);
  return '(' + row + ", " + col + ')';
}

std::string signedCorners(const TMove& move)
{
  std::string text;
  // Corners at even positions gain and those at odd positions lose, the same parity by which
  // applyMove shifts amounts.
  for (int t = 0; t < move.cornerCount; ++t)
    text += std::string(t > 0 ? " " : "") + (t % 2 == 0 ? "+" : MinusSign) + cornerText(move.corners[t]);
  return text;
}

std::string cornerCountText(int64_t count)
{
  return intToStr(count) + (paucal(count) ? " ugla" : " uglova");
}

std::string loopLengthsText()
{
  // The last length is joined by "ili" and the ones before it by a comma; with a maximum of 8, 6
  // adds ", 6" and 8 adds " ili 8".
  std::string text = "4";
  for (int corners = 6; corners <= MaxLoopCorners; corners += 2)
    text += (corners == MaxLoopCorners ? " ili " : ", ") + intToStr(corners);
  return text;
}

std::string longestLoopText()
{
  return cornerCountText(MaxLoopCorners);
}

std::string timesText(int64_t count)
{
  return intToStr(count) + (singular(count) ? " put" : " puta");
}

std::string passCountText(int64_t count)
{
  return intToStr(count) + (singular(count) ? " prolaz" : " prolaza");
}

std::string exactPassCountText(int64_t count)
{
  // Three forms are needed here because the adjective changes too: 21 takes the first, 22 the
  // second, and 11 or 25 the last.
  return intToStr(count) + (singular(count) ? " tačan prolaz" : paucal(count) ? " tačna prolaza" : " tačnih prolaza");
}

std::string moveKindText(const TMove& move)
{
  if (move.kind == mkRectangle)
    return "pravougaonik";
  if (move.kind == mkExact)
    return "tačan prolaz";
  return "petlja od " + cornerCountText(move.cornerCount);
}

std::string cycleText(const TMove& move)
{
  return "negativni ciklus od " + cornerCountText(move.cornerCount);
}

std::string numberText(int64_t value)
{
  const std::string digits = intToStr(value);
  // Dropping the ASCII hyphen from the digits avoids negating value, which would overflow for the
  // least 64-bit number.
  return value < 0 ? MinusSign + digits.substr(1) : digits;
}

int64_t cornerAmount(const TModel& plan, const TCorner& corner)
{
  if (corner.row > 0 && corner.col > 0)
    return plan.Cells[corner.row][corner.col].Amount;
  // A slack corner has no cell, so its amount is what the row or column leaves over: a capacity of
  // 30 with 10 and 15 shipped gives 5.
  int64_t amount = 0;
  if (corner.col == 0) {
    amount = plan.Capacity[corner.row];
    for (int j = 1; j <= plan.ColCount; ++j)
      amount -= plan.Cells[corner.row][j].Amount;
  } else {
    amount = plan.Demand[corner.col];
    for (int i = 1; i <= plan.RowCount; ++i)
      amount -= plan.Cells[i][corner.col].Amount;
  }
  return amount;
}

bool enteringFirst(const TModel& plan, TMove& move)
{
  for (int t = 0; t < move.cornerCount; t += 2)
    if (cornerAmount(plan, move.corners[t]) == 0) {
      // Since t is even, the turn keeps each corner's parity and so its sign: with t = 2, corners
      // 0 1 2 3 become 2 3 0 1.
      std::rotate(move.corners, move.corners + t, move.corners + move.cornerCount);
      return true;
    }
  return false;
}

void applyMove(TModel& plan, const TMove& move, int64_t times)
{
  for (int t = 0; t < move.cornerCount; ++t) {
    const TCorner& corner = move.corners[t];
    // Slack corners are skipped because nothing is stored for them; cornerAmount derives their new
    // amounts from the changed cells.
    if (corner.row > 0 && corner.col > 0) {
      int32_t& amount = plan.Cells[corner.row][corner.col].Amount;
      // The product is formed in 64 bits before it is narrowed to the cell's type. With theta 5
      // and times 3, even corners gain 15 and odd ones lose 15.
      amount = static_cast<int32_t>(amount + (t % 2 == 0 ? 1 : -1) * times * int64_t{move.theta});
    }
  }
}
