// SPDX-FileCopyrightText: 2026 The Transportni problem developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The count of passes of a long solve as one line on a terminal: after the
// solve has run for a while, "Racunam ... 18375536 prolaza" is written and
// rewritten in place (after a carriage return) as the solver reports its
// progress, and cleared once the solve is over, so that what follows starts
// on a clean line.

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>

#include "solver/optimise.h"

class TProgressLine : public TSolveProgress {
public:
  using TClock = std::function<std::chrono::milliseconds()>;
  // How long a solve runs before its count is shown, and how often the
  // shown count is rewritten at most.
  static constexpr std::chrono::milliseconds Delay{1000};
  static constexpr std::chrono::milliseconds Interval{100};

  // Writes to out, reading the time from clock; the solve starts now.
  TProgressLine(std::ostream& out, TClock clock);
  ~TProgressLine() override;

  // Always goes on: the line only follows the solve.
  bool shouldContinue(int64_t passes) override;
  // Clears the line, if one was written; the destructor does it too.
  void finish();

  // The time of a steady clock, for a real solve.
  static std::chrono::milliseconds steadyNow();

private:
  std::ostream& out;
  TClock clock;
  std::chrono::milliseconds start;
  std::chrono::milliseconds written{};
  size_t width = 0;  // the length of the line written, 0 while none is
};
