// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/plantable.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "solver/conversion.h"

namespace {

// Lengths are kept in hundredths of an em.
constexpr int RowHeight = 300;
constexpr int PrintableWidth = 5000;  // of an A4 page at the print font size, inside a block

std::string emText(int hundredths)
{
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

int64_t rowSum(const TModel& model, int i)
{
  int64_t sum = 0;
  for (int j = 1; j <= model.ColCount; ++j)
    sum += model.Cells[i][j].Amount;
  return sum;
}

int64_t colSum(const TModel& model, int j)
{
  int64_t sum = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    sum += model.Cells[i][j].Amount;
  return sum;
}

// The grid of a table: row 0 and column 0 hold the headers, rows 1..RowCount
// and columns 1..ColCount the cells, then an optional slack row or column,
// then the demands (last row) and the capacities (last column).
class TGrid {
public:
  TGrid(const TModel& model, bool costsOnly) : model(model)
  {
    const int64_t capacity = totalCapacity(model);
    const int64_t demand = totalDemand(model);
    SlackCol = !costsOnly && capacity > demand;
    SlackRow = !costsOnly && demand > capacity;
    Balanced = capacity == demand;
    Total = capacity;
  }

  int slackCol() const { return SlackCol ? model.ColCount + 1 : -1; }
  int slackRow() const { return SlackRow ? model.RowCount + 1 : -1; }
  int capacityCol() const { return model.ColCount + 1 + SlackCol; }
  int demandRow() const { return model.RowCount + 1 + SlackRow; }
  int colCount() const { return capacityCol() + 1; }
  int rowCount() const { return demandRow() + 1; }

  // Where a corner of a move lies in the grid.
  int rowOf(const TCorner& corner) const { return corner.row == 0 ? slackRow() : corner.row; }
  int colOf(const TCorner& corner) const { return corner.col == 0 ? slackCol() : corner.col; }

  const TModel& model;
  bool SlackCol = false;
  bool SlackRow = false;
  bool Balanced = false;
  int64_t Total = 0;
};

// The column widths of a grid, wide enough for the longest text of a cell.
std::vector<int> columnWidths(const TGrid& grid, size_t mainChars, size_t costChars)
{
  const int cell = std::max<int>({440, 66 * int(mainChars) + 140, 46 * int(costChars) + 180});
  std::vector<int> widths(grid.colCount(), cell);
  widths[0] = 660;                                   // "Izvoriste 10"
  widths[grid.capacityCol()] = std::max(cell, 560);  // "Kapaciteti"
  return widths;
}

class TTableWriter {
public:
  TTableWriter(const TModel& model, const TTableContent& content)
      : model(model), content(content), grid(model, content.CostsOnly)
  {
    if (content.Move)
      for (int t = 0; t < content.Move->cornerCount; ++t) {
        const TCorner& corner = content.Move->corners[t];
        sign[grid.rowOf(corner)][grid.colOf(corner)] = t % 2 == 0 ? "+" : "−";
      }
    widths = columnWidths(grid, longestMainText(), longestCostText());
    left.push_back(0);
    for (int w : widths)
      left.push_back(left.back() + w);
  }

  std::string html()
  {
    const int width = left.back();
    std::string text = "<div class=\"scroll\"><div class=\"grid\"";
    if (width > PrintableWidth)
      text += " style=\"--fit:" + emText(PrintableWidth * 100 / width) + "\"";
    text += ">\n<table class=\"plan\" aria-label=\"" + content.Label + "\">\n<colgroup>";
    for (int w : widths)
      text += "<col style=\"width:" + emText(w) + "em\">";
    text += "</colgroup>\n";
    for (int r = 0; r < grid.rowCount(); ++r) {
      text += "<tr>";
      for (int c = 0; c < grid.colCount(); ++c)
        text += cell(r, c);
      text += "</tr>\n";
    }
    text += "</table>\n";
    if (content.Move)
      text += moveDrawing();
    return text + "</div></div>\n";
  }

private:
  std::string cell(int r, int c) const
  {
    if (r == 0)
      return c == 0 ? "<td class=\"head\"></td>" : header("col", columnHeader(c));
    if (c == 0)
      return header("row", rowHeader(r));
    if (r == grid.demandRow() || c == grid.capacityCol())
      return totalCell(r, c);
    if (r == grid.slackRow())
      return slackCell(r, c, {0, c}, model.Demand[c] - colSum(model, c));
    if (c == grid.slackCol())
      return slackCell(r, c, {r, 0}, model.Capacity[r] - rowSum(model, r));
    return planCell(r, c);
  }

  // The demands and the capacities, and in their corner the total of both
  // when they agree.
  std::string totalCell(int r, int c) const
  {
    std::string text;
    if (r == grid.demandRow() && c == grid.capacityCol())
      text = grid.Balanced ? intToStr(grid.Total) : "";
    else if (r == grid.demandRow() && c != grid.slackCol())
      text = intToStr(model.Demand[c]);
    else if (c == grid.capacityCol() && r != grid.slackRow())
      text = intToStr(model.Capacity[r]);
    return "<td class=\"total\">" + text + "</td>";
  }

  static std::string header(const char* scope, const std::string& text)
  {
    return std::string("<th scope=\"") + scope + "\"><span class=\"head\">" + text + "</span></th>";
  }
  std::string columnHeader(int c) const
  {
    return c == grid.capacityCol() ? "Kapaciteti" : c == grid.slackCol() ? "Višak" : "Odr." + intToStr(c);
  }
  std::string rowHeader(int r) const
  {
    return r == grid.demandRow() ? "Potrebe" : r == grid.slackRow() ? "Manjak" : "Izvoriste " + intToStr(r);
  }

  std::string openCell(int r, int c, const TCorner& corner, const char* cls) const
  {
    std::string text = "<td data-cell=\"" + intToStr(corner.row) + "," + intToStr(corner.col) + "\"";
    if (*cls)
      text += std::string(" class=\"") + cls + "\"";
    text += ">";
    if (!sign[r][c].empty())
      text += "<span class=\"sign\">" + sign[r][c] + "</span>";
    return text;
  }

  std::string slackCell(int r, int c, const TCorner& corner, int64_t amount) const
  {
    return openCell(r, c, corner, "slack") + "<span class=\"amt\">" + intToStr(amount) + "</span></td>";
  }

  std::string planCell(int i, int j) const
  {
    const TCell& cell = model.Cells[i][j];
    if (content.CostsOnly)
      return openCell(i, j, {i, j}, "") + "<span class=\"amt\">" + intToStr(cell.Cost) + "</span></td>";
    std::string text = openCell(i, j, {i, j}, "") + "<span class=\"cost\">" + intToStr(cell.Cost) + "</span>";
    if (cell.Amount != 0)
      text += "<span class=\"amt\">" + intToStr(cell.Amount) + "</span>";
    else if (content.Scan && content.Scan->empty[i][j]) {
      if (!content.Scan->hasMove[i][j])
        text += "<span class=\"val none\">–</span>";
      else
        text += std::string("<span class=\"val") + (content.Scan->byLoop[i][j] ? "" : " rect") + "\">" +
                intToStr(content.Scan->value[i][j]) + "</span>";
    }
    return text + "</td>";
  }

  size_t longestMainText() const
  {
    size_t longest = 1;
    const auto fit = [&](int64_t value) { longest = std::max(longest, intToStr(value).size()); };
    for (int i = 1; i <= model.RowCount; ++i) {
      fit(model.Capacity[i]);
      for (int j = 1; j <= model.ColCount; ++j) {
        fit(content.CostsOnly ? model.Cells[i][j].Cost : model.Cells[i][j].Amount);
        if (content.Scan && content.Scan->hasMove[i][j])
          fit(content.Scan->value[i][j]);
      }
    }
    for (int j = 1; j <= model.ColCount; ++j)
      fit(model.Demand[j]);
    if (grid.Balanced)
      fit(grid.Total);
    return longest;
  }
  size_t longestCostText() const
  {
    size_t longest = 1;
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j)
        longest = std::max(longest, intToStr(model.Cells[i][j].Cost).size());
    return content.CostsOnly ? 1 : longest;
  }

  int centreX(int c) const { return left[c] + widths[c] / 2; }
  int centreY(int r) const { return r * RowHeight + RowHeight / 2; }

  // The move's closed path through the centres of its corners, in loop order,
  // and a frame around the entering cell.
  std::string moveDrawing() const
  {
    const TMove& move = *content.Move;
    std::string path;
    for (int t = 0; t < move.cornerCount; ++t) {
      const TCorner& corner = move.corners[t];
      path += (t == 0 ? "M" : " L") + emText(centreX(grid.colOf(corner))) + " " + emText(centreY(grid.rowOf(corner)));
    }
    const int r = grid.rowOf(move.corners[0]);
    const int c = grid.colOf(move.corners[0]);
    constexpr int inset = 10;
    return "<svg class=\"move\" viewBox=\"0 0 " + emText(left.back()) + " " + emText(grid.rowCount() * RowHeight) +
           "\" preserveAspectRatio=\"none\" aria-hidden=\"true\">"
           "<path d=\"" +
           path +
           " Z\" vector-effect=\"non-scaling-stroke\"/>"
           "<rect x=\"" +
           emText(left[c] + inset) + "\" y=\"" + emText(r * RowHeight + inset) + "\" width=\"" +
           emText(widths[c] - 2 * inset) + "\" height=\"" + emText(RowHeight - 2 * inset) +
           "\" vector-effect=\"non-scaling-stroke\"/></svg>\n";
  }

  const TModel& model;
  const TTableContent& content;
  const TGrid grid;
  std::string sign[MaxSize + 3][MaxSize + 3];  // "+" or a minus sign at the corners of the move
  std::vector<int> widths;                     // of every grid column
  std::vector<int> left;                       // left edge of every grid column, then the table's width
};

}  // namespace

std::string PlanTable(const TModel& model, const TTableContent& content)
{
  return TTableWriter(model, content).html();
}

std::string CornerText(const TCorner& corner)
{
  const std::string row = corner.row == 0 ? "manjak" : intToStr(corner.row);
  const std::string col = corner.col == 0 ? "višak" : intToStr(corner.col);
  return '(' + row + ", " + col + ')';
}
