// SPDX-FileCopyrightText: 2026 The Transportni problem developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The count of passes on a terminal, on a clock that the cases set.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "report/progressline.h"

namespace {

using std::chrono::milliseconds;

// A call of shouldContinue: the time it comes at and the passes it reports.
struct Call {
  int64_t at;
  int64_t passes;
};

struct ProgressCase {
  const char* name;
  std::vector<Call> calls;
  std::string written;  // what the calls write, the clearing at the end included
};

void PrintTo(const ProgressCase& c, std::ostream* os)
{
  *os << c.name;
}

std::string line(int64_t passes, size_t pad = 0)
{
  return "\rRacunam ... " + std::to_string(passes) + " prolaza" + std::string(pad, ' ');
}

std::string cleared(size_t width)
{
  return '\r' + std::string(width, ' ') + '\r';
}

class ProgressLine : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressLine, ShowsTheCountOfALongSolveAndClearsIt)
{
  int64_t now = 5000;  // the solve starts at 5 s on this clock
  std::ostringstream out;
  {
    TProgressLine progress(out, [&now] { return milliseconds(now); });
    for (const Call& call : GetParam().calls) {
      now = 5000 + call.at;
      EXPECT_TRUE(progress.shouldContinue(call.passes));
    }
    progress.finish();
    progress.finish();
  }
  EXPECT_EQ(out.str(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressLine,
    testing::Values(ProgressCase{"NoCall", {}, ""},
                    ProgressCase{"UnderASecond", {{0, 4096}, {500, 8192}, {999, 12288}}, ""},
                    ProgressCase{"AtASecond", {{500, 4096}, {1000, 8192}}, line(8192) + cleared(24)},
                    ProgressCase{"RewrittenEveryTenthOfASecond",
                                 {{1000, 4096}, {1050, 8192}, {1099, 12288}, {1100, 16384}, {1250, 18375536}},
                                 line(4096) + line(16384) + line(18375536) + cleared(28)},
                    // A count shorter than the line before it covers the rest with spaces.
                    ProgressCase{"ShorterCount", {{2000, 123456}, {2100, 7}}, line(123456) + line(7, 5) + cleared(26)}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

// The destructor clears a line that finish has not: a solve left by an
// exception leaves no count behind.
TEST(ProgressLine, IsClearedWhenItEnds)
{
  std::ostringstream out;
  int64_t now = 0;
  {
    TProgressLine progress(out, [&now] { return milliseconds(now); });
    now = 3000;
    progress.shouldContinue(40960);
  }
  EXPECT_EQ(out.str(), line(40960) + cleared(25));
}

}  // namespace
