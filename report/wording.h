// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The words in which a walk through the passes names its corners, its moves
// and its counts, Serbo-Croatian in Latin script with its diacritics, written
// once for transport-solve --steps and for the HTML report alike; and how
// such a walk reads a move against the plan it starts from.

#include <cstdint>
#include <string>

#include "solver/model.h"
#include "solver/optimise.h"

// The minus sign (U+2212) of the corners' signs and of the report's numbers.
inline constexpr char MinusSign[] = "\u2212";

// "(2, 3)"; a slack corner of an exact move is "(2, višak)" or "(manjak, 3)".
std::string cornerText(const TCorner& corner);

// "+(1, 3) −(1, 1) +(2, 1) ...": the corners in loop order with their signs.
std::string signedCorners(const TMove& move);

// "4 ugla", "6 uglova", "22 ugla".
std::string cornerCountText(int64_t count);
// The lengths of the loops the passes search: "4, 6 ili 8" (up to
// MaxLoopCorners).
std::string loopLengthsText();
// "8 uglova": the longest loop the passes search.
std::string longestLoopText();
// "1 put", "2 puta", "11 puta", "21 put".
std::string timesText(int64_t count);
// "1 prolaz", "2 prolaza", "21 prolaz".
std::string passCountText(int64_t count);
// "1 tačan prolaz", "2 tačna prolaza", "5 tačnih prolaza".
std::string exactPassCountText(int64_t count);

// "pravougaonik", "petlja od 6 uglova" or "tačan prolaz".
std::string moveKindText(const TMove& move);
// "negativni ciklus od 4 ugla": the cycle of an exact move.
std::string cycleText(const TMove& move);

// A number with the minus sign U+2212 where it is negative.
std::string numberText(int64_t value);

// The amount of a corner in the plan: a cell's amount, or for a slack corner
// the capacity its source keeps or the demand its destination misses.
int64_t cornerAmount(const TModel& plan, const TCorner& corner);

// The move as the plan before it reads it: its corners turned to begin with
// the corner that enters the plan, the first of its plus corners that ships
// nothing there (a slack corner too). A bounded move begins with it already;
// an exact move begins with the first cell that grows, which may ship
// something. Returns false, leaving the move as it is, when every plus corner
// ships something: a cycle of the plan's own cells.
bool enteringFirst(const TModel& plan, TMove& move);

// Shifts theta around the move's cells times times.
void applyMove(TModel& plan, const TMove& move, int64_t times);
