// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The solution of a problem as one JSON object on one line, as
// transport-solve --json prints it (docs/json.md describes every field): the
// fields rows, columns, initial, plan, iterations and cost first, in that
// order, then the problem, the initial cost, whether it is balanced, the count
// of exact passes, the exact digits of any number beyond 2^53, for a balanced
// problem the potentials that prove the plan the cheapest and its alternative
// optima (solver/potentials.h) and, with several files, the file's name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "solver/model.h"

// The largest magnitude up to which every integer is a double: a number
// beyond it is read inexactly by tools that read JSON numbers as doubles, and
// is also given as a string of its digits.
constexpr int64_t ExactJsonInteger = int64_t(1) << 53;

struct TJsonSolution {
  const TModel& initial;  // the problem and its northwest-corner plan
  const TModel& optimal;  // the optimal plan
  int64_t iterations = 0;
  int64_t exactPasses = 0;
  std::optional<std::string> file;  // the name of the problem file, as bytes
};

// The object, ended by a line feed.
std::string jsonSolutionLine(const TJsonSolution& solution);

// Text as a JSON string, quotes included. Valid UTF-8 stays as it is but for
// the quote, the backslash and the control characters, which are escaped; a
// byte that is no part of valid UTF-8 becomes the escape of the lone
// surrogate U+DC00 + byte (\udcb9 for 0xB9), as Python's surrogateescape
// decodes it, so that the bytes of a file name are recoverable.
std::string jsonString(std::string_view bytes);
