// SPDX-FileCopyrightText: 2026 The Transportni problem developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/progressline.h"

#include <algorithm>
#include <string>
#include <utility>

#include "solver/conversion.h"

TProgressLine::TProgressLine(std::ostream& out, TClock clock) : out(out), clock(std::move(clock))
{
  start = this->clock();
}

TProgressLine::~TProgressLine()
{
  finish();
}

bool TProgressLine::shouldContinue(int64_t passes)
{
  const std::chrono::milliseconds now = clock();
  if (now - start < Delay || (width > 0 && now - written < Interval))
    return true;
  const std::string line = "Racunam ... " + intToStr(passes) + " prolaza";
  // A shorter line than the one before it (there is none while the count
  // grows) would leave the end of the old one; spaces cover it.
  out << '\r' << line << std::string(width > line.size() ? width - line.size() : 0, ' ') << std::flush;
  width = std::max(width, line.size());
  written = now;
  return true;
}

void TProgressLine::finish()
{
  if (width == 0)
    return;
  out << '\r' << std::string(width, ' ') << '\r' << std::flush;
  width = 0;
}

std::chrono::milliseconds TProgressLine::steadyNow()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}
