// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report document built from hand-made pass events and from small
// unbalanced problems, read as text; the worked examples are read as HTML by
// report_html_test.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <unistd.h>

#include "report/htmlreport.h"
#include "report/wording.h"
#include "solver/conversion.h"
#include "solver/northwest.h"
#include "solver/passscan.h"
#include "solver/potentials.h"

namespace {

// tidy's messages on the document; empty when it has neither error nor warning.
std::string tidyMessages(const std::string& html)
{
  std::string path = testing::TempDir() + "report_XXXXXX";
  const int file = mkstemp(path.data());
  if (file < 0 || write(file, html.data(), html.size()) != ssize_t(html.size()) || close(file) != 0)
    return "cannot write " + path;
  FILE* pipe = popen(("tidy -q -e " + path + " 2>&1").c_str(), "r");
  std::string messages;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe))
    messages += buffer;
  const int status = pipe ? pclose(pipe) : -1;
  std::remove(path.c_str());
  return status == 0 ? messages : "tidy status " + std::to_string(status) + "\n" + messages;
}

// The section of the block with the given id, up to its end.
std::string section(const std::string& html, const std::string& id)
{
  const size_t start = html.find("id=\"" + id + "\"");
  if (start == std::string::npos)
    return {};
  return html.substr(start, html.find("</section>", start) - start);
}

// The text of the first span of the given class in cell (i, j) of a block.
std::string cellSpan(const std::string& block, int i, int j, const std::string& cls)
{
  const size_t cell = block.find("data-cell=\"" + intToStr(i) + "," + intToStr(j) + "\"");
  if (cell == std::string::npos)
    return "no cell";
  const size_t end = block.find("</td>", cell);
  const size_t span = block.find("<span class=\"" + cls, cell);
  if (span == std::string::npos || span > end)
    return {};
  const size_t text = block.find('>', span) + 1;
  return block.substr(text, block.find('<', text) - text);
}

TModel problem(const std::vector<std::vector<int32_t>>& costs, const std::vector<int32_t>& capacities,
               const std::vector<int32_t>& demands)
{
  TModel model;
  model.RowCount = int32_t(capacities.size());
  model.ColCount = int32_t(demands.size());
  for (int i = 1; i <= model.RowCount; ++i) {
    model.Capacity[i] = capacities[i - 1];
    for (int j = 1; j <= model.ColCount; ++j)
      model.Cells[i][j].Cost = costs[i - 1][j - 1];
  }
  for (int j = 1; j <= model.ColCount; ++j)
    model.Demand[j] = demands[j - 1];
  NorthwestCornerPlan(model);
  return model;
}

void setPlan(TModel& model, const std::vector<std::vector<int32_t>>& amounts)
{
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      model.Cells[i][j].Amount = amounts[i - 1][j - 1];
}

TMove loopMove(int64_t pass, std::vector<TCorner> corners, int32_t theta, int64_t costAfter)
{
  TMove move;
  move.pass = pass;
  move.kind = corners.size() == 4 ? mkLoop4 : corners.size() == 6 ? mkLoop6 : mkLoop8;
  move.cornerCount = int(corners.size());
  std::copy(corners.begin(), corners.end(), move.corners);
  move.value = -1;
  move.theta = theta;
  move.costAfter = costAfter;
  return move;
}

// An exact move: a negative cycle of any length, corners in loop order.
TMove exactMove(int64_t pass, std::vector<TCorner> corners, int64_t value, int32_t theta, int64_t costAfter)
{
  TMove move = loopMove(pass, corners, theta, costAfter);
  move.kind = mkExact;
  move.value = value;
  return move;
}

void expectPlanShown(const std::string& block, const std::vector<std::vector<int32_t>>& amounts)
{
  for (size_t i = 0; i < amounts.size(); ++i)
    for (size_t j = 0; j < amounts[i].size(); ++j)
      EXPECT_EQ(cellSpan(block, int(i + 1), int(j + 1), "amt"), amounts[i][j] ? intToStr(amounts[i][j]) : "")
          << "cell (" << i + 1 << "," << j + 1 << ")";
}

// A run of three periods of two moves: the block shows one period, each pass
// with its plan and the values a scan of that plan gives, and the plan after
// the run has moved by three periods.
TEST(HtmlReport, RepeatedRunShowsOnePeriodAndTheCount)
{
  TModel model = problem({{1, 2, 3}, {4, 5, 6}}, {10, 10}, {5, 8, 7});
  setPlan(model, {{5, 5, 0}, {0, 3, 7}});
  const TModel start = model;
  TRepeatedRun run;
  run.firstPass = 64;
  run.lastPass = 69;
  run.repetitions = 3;
  run.moves = {loopMove(64, {{1, 3}, {1, 2}, {2, 2}, {2, 3}}, 1, 90),
               loopMove(65, {{2, 1}, {2, 2}, {1, 2}, {1, 1}}, 1, 88)};
  run.costAfter = 80;
  std::ostringstream out;
  THtmlReport report(out, model);
  report.repeatedRun(run);
  setPlan(model, {{2, 5, 3}, {3, 3, 4}});
  report.passScanned(scanPass(model, 70));
  report.finish(model, 70);
  const std::string html = out.str();

  EXPECT_EQ(tidyMessages(html), "");
  const std::string head = section(html, "ponavljanje-64");
  EXPECT_NE(head.find("Prolazi 64–69: ponovljeni period od 2 prolaza"), std::string::npos) << head;
  EXPECT_NE(head.find("ponovio se 3 puta"), std::string::npos) << head;
  EXPECT_NE(head.find("<strong>80</strong>"), std::string::npos) << head;
  const size_t runStart = html.find("id=\"ponavljanje-64\"");
  const size_t runEnd = html.find("id=\"prolaz-70\"");
  EXPECT_LT(runStart, html.find("id=\"prolaz-64\""));
  EXPECT_LT(html.find("id=\"prolaz-64\""), html.find("id=\"prolaz-65\""));
  EXPECT_LT(html.find("id=\"prolaz-65\""), runEnd);
  EXPECT_EQ(html.find("id=\"prolaz-66\""), std::string::npos);

  const std::string first = section(html, "prolaz-64");
  expectPlanShown(first, {{5, 5, 0}, {0, 3, 7}});
  const TPassScan scan = scanPass(start, 64);
  for (const TCorner cell : {TCorner{1, 3}, TCorner{2, 1}})
    EXPECT_EQ(cellSpan(first, cell.row, cell.col, "val"), intToStr(scan.value[cell.row][cell.col]));
  EXPECT_NE(first.find("<path d=\"M"), std::string::npos);
  expectPlanShown(section(html, "prolaz-65"), {{5, 4, 1}, {0, 4, 6}});
  expectPlanShown(section(html, "prolaz-70"), {{2, 5, 3}, {3, 3, 4}});
}

// Passes after the fiftieth are folded under one <details>, closed before the
// final plan.
TEST(HtmlReport, FoldsThePassesAfterTheFiftieth)
{
  TModel model = problem({{1, 2}, {3, 4}}, {5, 5}, {5, 5});
  std::ostringstream out;
  THtmlReport report(out, model);
  for (int64_t pass = 1; pass <= 55; ++pass) {
    report.passScanned(scanPass(model, pass));
    // Shifts all five units around the one loop and back, pass by pass.
    const TMove move = pass % 2 ? loopMove(pass, {{1, 2}, {1, 1}, {2, 1}, {2, 2}}, 5, 0)
                                : loopMove(pass, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, 5, 0);
    for (int t = 0; t < 4; ++t)
      model.Cells[move.corners[t].row][move.corners[t].col].Amount += t % 2 ? -5 : 5;
    report.moveApplied(move);
  }
  report.passScanned(scanPass(model, 56));
  report.finish(model, 56);
  const std::string html = out.str();

  EXPECT_EQ(tidyMessages(html), "");
  const size_t details = html.find("<details>");
  EXPECT_EQ(html.find("<details>", details + 1), std::string::npos);
  EXPECT_LT(html.find("id=\"prolaz-50\""), details);
  EXPECT_LT(details, html.find("id=\"prolaz-51\""));
  EXPECT_LT(html.find("id=\"prolaz-56\""), html.find("</details>"));
  EXPECT_LT(html.find("</details>"), html.find("id=\"rjesenje\""));
  expectPlanShown(section(html, "prolaz-51"), {{5, 0}, {0, 5}});
  expectPlanShown(section(html, "prolaz-52"), {{0, 5}, {5, 0}});
}

struct UnbalancedCase {
  const char* name;
  TModel model;
  const char* note;       // what the note on the problem says is left over
  const char* slack;      // the header of the slack column or row
  const char* plusSlack;  // the exact move's slack corners, with their signs
  const char* minusSlack;
  int64_t cost;
};

const UnbalancedCase unbalancedCases[] = {
    {"Surplus", problem({{9}, {1}}, {5, 5}, {5}), "količina 5 ostaje neotpremljena", "Višak", "+(1, višak)",
     "−(2, višak)", 5},
    {"Shortfall", problem({{9, 1}}, {5}, {5, 5}), "količina 5 ostaje nepokrivena", "Manjak", "+(manjak, 1)",
     "−(manjak, 2)", 5},
};

void PrintTo(const UnbalancedCase& c, std::ostream* os)
{
  *os << c.name;
}

class UnbalancedReport : public testing::TestWithParam<UnbalancedCase> {};

// No bounded move exists; the exact pass moves the unshipped rest through the
// slack, whose corners lie in the slack column or row.
TEST_P(UnbalancedReport, ShowsWhatIsLeftOverAndTheSlackCorners)
{
  const UnbalancedCase& c = GetParam();
  TModel model = c.model;
  std::ostringstream out;
  EXPECT_EQ(writeHtmlReport(out, model), 2);
  const std::string html = out.str();
  EXPECT_EQ(tidyMessages(html), "");
  EXPECT_NE(section(html, "zadatak").find(c.note), std::string::npos);
  const std::string header = std::string("<span class=\"head\">") + c.slack + "</span>";
  EXPECT_EQ(section(html, "zadatak").find(header), std::string::npos) << "the cost table has no slack";
  EXPECT_NE(section(html, "pocetno").find(header), std::string::npos);
  EXPECT_NE(section(html, "prolaz-1").find("nema poteza"), std::string::npos);
  const std::string exact = section(html, "prolaz-2");
  EXPECT_NE(exact.find("tačan prolaz"), std::string::npos);
  EXPECT_NE(exact.find(c.plusSlack), std::string::npos) << exact;
  EXPECT_NE(exact.find(c.minusSlack), std::string::npos) << exact;
  EXPECT_NE(section(html, "rjesenje").find("Vrijednost funkcije cilja je: " + intToStr(c.cost)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Problems, UnbalancedReport, testing::ValuesIn(unbalancedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text of the definition of a term in a block's facts.
std::string factOf(const std::string& block, const std::string& term)
{
  const size_t at = block.find(">" + term + "</dt><dd");
  if (at == std::string::npos)
    return "no " + term;
  const size_t start = block.find('>', at + term.size() + 9) + 1;
  return block.substr(start, block.find("</dd>", start) - start);
}

// A 10 x 10 plan that is no degenerate tree: every value the pass computed by
// a loop is the textbook's reduced cost, unmarked; every value of a rectangle
// (a loop through the tree of more than eight corners) differs from it and is
// marked, and the block says why.
TEST(HtmlReport, TenByTenLoopValuesAreReducedCostsAndRectanglesAreMarked)
{
  std::vector<std::vector<int32_t>> costs(10, std::vector<int32_t>(10));
  uint32_t seed = 7;
  for (auto& row : costs)
    for (int32_t& cost : row)
      cost = int32_t((seed = seed * 1103515245 + 12345) >> 16) % 90 + 10;
  TModel model = problem(costs, {37, 52, 41, 60, 45, 39, 58, 44, 50, 47}, {43, 49, 55, 38, 51, 46, 40, 57, 42, 52});
  int occupied = 0;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j)
      occupied += model.Cells[i][j].Amount > 0;
  ASSERT_EQ(occupied, 19);
  const TPassScan scan = scanPass(model, 1);
  const TPotentials potentials = planPotentials(transportTable(model));
  std::ostringstream out;
  writeHtmlReport(out, model, true);
  const std::string html = out.str();
  EXPECT_EQ(tidyMessages(html), "");
  const std::string block = section(html, "prolaz-1");
  ASSERT_FALSE(block.empty());
  int loops = 0;
  int rectangles = 0;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j) {
      if (!scan.empty[i][j])
        continue;
      const std::string reduced = numberText(potentials.reduced[i][j]);
      EXPECT_EQ(cellSpan(block, i, j, "val"), numberText(scan.value[i][j])) << i << "," << j;
      if (scan.byLoop[i][j]) {
        ++loops;
        EXPECT_EQ(scan.value[i][j], potentials.reduced[i][j]) << i << "," << j;
        EXPECT_EQ(cellSpan(block, i, j, "rc\""), reduced) << i << "," << j;
      } else {
        ++rectangles;
        EXPECT_NE(scan.value[i][j], potentials.reduced[i][j]) << i << "," << j;
        EXPECT_EQ(cellSpan(block, i, j, "rc differs"), "*" + reduced) << i << "," << j;
      }
    }
  EXPECT_GT(loops, 0);
  EXPECT_GT(rectangles, 0);
  EXPECT_NE(block.find("imale bi više od 8 uglova"), std::string::npos);
}

// An exact cycle as the solver gives it, from the first cell that grows,
// which here already ships 3: the report begins it at the corner that enters
// the plan, the unmet demand of destination 1, and frames that corner.
TEST(HtmlReport, ExactPassEntersAtAnEmptyCorner)
{
  TModel model = problem({{7, 5, 3}, {5, 9, 9}}, {10, 15}, {22, 10, 15});
  setPlan(model, {{7, 3, 0}, {15, 0, 0}});
  const TMove move = exactMove(3, {{1, 2}, {0, 2}, {0, 1}, {1, 1}}, -2, 7, 125);
  std::ostringstream out;
  THtmlReport report(out, model);
  report.moveApplied(move);
  setPlan(model, {{0, 10, 0}, {15, 0, 0}});
  report.finish(model, 3);
  const std::string html = out.str();
  EXPECT_EQ(tidyMessages(html), "");
  const std::string block = section(html, "prolaz-3");
  EXPECT_EQ(factOf(block, "Ulazno polje"), "(manjak, 1)");
  EXPECT_EQ(factOf(block, "Ciklus"), "4 ugla: +(manjak, 1) −(1, 1) +(1, 2) −(manjak, 2)");
  EXPECT_EQ(factOf(block, "Zbir uglova"), "c<sub>manjak,1</sub> = 0 − 7 + 5 − 0 = −2");
  EXPECT_EQ(cellSpan(block, 0, 1, "sign"), "+");
  EXPECT_NE(block.find("<rect "), std::string::npos);
}

// A cycle of the plan's own cells (a plan that is no tree) has no cell that
// enters: none is named or framed.
TEST(HtmlReport, ExactCycleOfOccupiedCellsHasNoEnteringCell)
{
  TModel model = problem({{1, 2}, {3, 1}}, {4, 4}, {4, 4});
  setPlan(model, {{2, 2}, {2, 2}});
  const TMove move = exactMove(2, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, -3, 2, 8);
  std::ostringstream out;
  THtmlReport report(out, model);
  report.moveApplied(move);
  setPlan(model, {{4, 0}, {0, 4}});
  report.finish(model, 2);
  const std::string block = section(out.str(), "prolaz-2");
  EXPECT_EQ(factOf(block, "Ulazno polje"), "nema (ciklus zauzetih polja)");
  EXPECT_EQ(block.find("<rect "), std::string::npos);
  EXPECT_NE(block.find("plan nije stablo"), std::string::npos);
}

}  // namespace
