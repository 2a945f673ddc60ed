// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/plantable.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "report/wording.h"
#include "solver/conversion.h"

namespace {

// Lengths are kept in hundredths of an em.
constexpr int RowHeight = 300;
constexpr int PrintableWidth = 5000;  // of an A4 page at the print font size, inside a block

// Integer formatting keeps the decimal point whatever the locale, as CSS and SVG require: 1234
// gives "12.34" and 305, by the zero padding, "3.05". The value must not be negative.
std::string emText(int hundredths)
{
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

// The layout of a table: row 0 and column 0 hold the headers, rows 1..RowCount
// and columns 1..ColCount the cells, then an optional slack row or column,
// then the demands (last row) and the capacities (last column).
class TTableLayout {
public:
  TTableLayout(const TModel& model, bool costsOnly) : model(model)
  {
    const int64_t capacity = totalCapacity(model);
    const int64_t demand = totalDemand(model);
    hasSlackCol = !costsOnly && capacity > demand;
    hasSlackRow = !costsOnly && demand > capacity;
    balanced = capacity == demand;
    total = capacity;
  }

  int slackCol() const { return hasSlackCol ? model.ColCount + 1 : -1; }
  int slackRow() const { return hasSlackRow ? model.RowCount + 1 : -1; }
  int capacityCol() const { return model.ColCount + 1 + hasSlackCol; }
  int demandRow() const { return model.RowCount + 1 + hasSlackRow; }
  int colCount() const { return capacityCol() + 1; }
  int rowCount() const { return demandRow() + 1; }

  // Where a corner of a move lies in the grid.
  int rowOf(const TCorner& corner) const { return corner.row == 0 ? slackRow() : corner.row; }
  int colOf(const TCorner& corner) const { return corner.col == 0 ? slackCol() : corner.col; }

  const TModel& model;
  bool hasSlackCol = false;
  bool hasSlackRow = false;
  bool balanced = false;
  int64_t total = 0;
};

// The column widths of a grid, wide enough for the longest text of a cell.
std::vector<int> columnWidths(const TTableLayout& grid, size_t mainChars, size_t costChars, size_t potentialChars)
{
  const int cell =
      std::max<int>({440, 66 * int(mainChars) + 140, 46 * int(costChars) + 180, 48 * int(potentialChars) + 60});
  std::vector<int> widths(grid.colCount(), cell);
  widths[0] = 660;                                   // "Izvoriste 10"
  widths[grid.capacityCol()] = std::max(cell, 560);  // "Kapaciteti"
  return widths;
}

class TTableWriter {
public:
  TTableWriter(const TModel& model, const TTableContent& content)
      : model(model), content(content), grid(model, content.costsOnly)
  {
    if (content.move)
      for (int t = 0; t < content.move->cornerCount; ++t) {
        const TCorner& corner = content.move->corners[t];
        sign[grid.rowOf(corner)][grid.colOf(corner)] = t % 2 == 0 ? "+" : "−";
      }
    widths = columnWidths(grid, longestMainText(), longestCostText(), longestPotentialText());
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
    text += ">\n<table class=\"plan\" aria-label=\"" + content.label + "\">\n<colgroup>";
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
    if (content.move)
      text += moveDrawing();
    return text + "</div></div>\n";
  }

private:
  std::string cell(int r, int c) const
  {
    if (r == 0)
      return c == 0 ? "<td class=\"head\"></td>" : header("col", columnHeader(c), potential('v', c));
    if (c == 0)
      return header("row", rowHeader(r), potential('u', r));
    if (r == grid.demandRow() || c == grid.capacityCol())
      return totalCell(r, c);
    if (r == grid.slackRow())
      return slackCell(r, c, {0, c}, cornerAmount(model, {0, c}));
    if (c == grid.slackCol())
      return slackCell(r, c, {r, 0}, cornerAmount(model, {r, 0}));
    return planCell(r, c);
  }

  // The demands and the capacities, and in their corner the total of both
  // when they agree.
  std::string totalCell(int r, int c) const
  {
    std::string text;
    if (r == grid.demandRow() && c == grid.capacityCol())
      text = grid.balanced ? numberText(grid.total) : "";
    else if (r == grid.demandRow() && c != grid.slackCol())
      text = numberText(model.Demand[c]);
    else if (c == grid.capacityCol() && r != grid.slackRow())
      text = numberText(model.Capacity[r]);
    return "<td class=\"total\">" + text + "</td>";
  }

  // "u = −4" under the header of row 2, "v = 17" under that of column 3
  // (the slack row's and column's too); nothing for the totals.
  std::string potential(char name, int k) const
  {
    if (!content.potentials)
      return {};
    const TPotentials& p = *content.potentials;
    const bool row = name == 'u';
    if (k > (row ? p.rows : p.cols))
      return {};
    return std::string("<span class=\"pot\">") + name + " = " + numberText(row ? p.u[k] : p.v[k]) + "</span>";
  }

  // What the textbook writes into cell (i, j) of the tree's table when it
  // ships nothing: ε for a cell of the tree, the reduced cost of a cell
  // outside it, marked where the pass computed something else.
  std::string textbookMarks(int i, int j, int64_t amount) const
  {
    if (!content.potentials || amount != 0)
      return {};
    const TPotentials& p = *content.potentials;
    if (p.epsilon[i][j])
      return "<span class=\"eps\">ε</span>";
    if (p.inTree[i][j])
      return {};
    const bool differs = content.scan && i <= model.RowCount && j <= model.ColCount && content.scan->empty[i][j] &&
                         reducedCostDiffers(*content.scan, p, i, j);
    return std::string("<span class=\"rc") + (differs ? " differs\">*" : "\">") + numberText(p.reduced[i][j]) +
           "</span>";
  }

  static std::string header(const char* scope, const std::string& text, const std::string& potential = {})
  {
    return std::string("<th scope=\"") + scope + "\"><span class=\"head\">" + text + "</span>" + potential + "</th>";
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
    return openCell(r, c, corner, "slack") + "<span class=\"amt\">" + numberText(amount) + "</span>" +
           textbookMarks(r, c, amount) + "</td>";
  }

  std::string planCell(int i, int j) const
  {
    const TCell& cell = model.Cells[i][j];
    if (content.costsOnly)
      return openCell(i, j, {i, j}, "") + "<span class=\"amt\">" + numberText(cell.Cost) + "</span></td>";
    std::string text = openCell(i, j, {i, j}, "") + "<span class=\"cost\">" + numberText(cell.Cost) + "</span>";
    if (cell.Amount != 0)
      text += "<span class=\"amt\">" + numberText(cell.Amount) + "</span>";
    else if (content.scan && content.scan->empty[i][j]) {
      if (!content.scan->hasMove[i][j])
        text += "<span class=\"val none\">–</span>";
      else
        text += std::string("<span class=\"val") + (content.scan->byLoop[i][j] ? "" : " rect") + "\">" +
                numberText(content.scan->value[i][j]) + "</span>";
    }
    return text + textbookMarks(i, j, cell.Amount) + "</td>";
  }

  size_t longestMainText() const
  {
    size_t longest = 1;
    const auto fit = [&](int64_t value) { longest = std::max(longest, intToStr(value).size()); };
    for (int i = 1; i <= model.RowCount; ++i) {
      fit(model.Capacity[i]);
      for (int j = 1; j <= model.ColCount; ++j) {
        fit(content.costsOnly ? model.Cells[i][j].Cost : model.Cells[i][j].Amount);
        if (content.scan && content.scan->hasMove[i][j])
          fit(content.scan->value[i][j]);
      }
    }
    for (int j = 1; j <= model.ColCount; ++j)
      fit(model.Demand[j]);
    if (grid.balanced)
      fit(grid.total);
    return longest;
  }
  // "v = −17", in the smaller font of a header.
  size_t longestPotentialText() const
  {
    size_t longest = 0;
    if (content.potentials)
      for (int j = 1; j <= content.potentials->cols; ++j)
        longest = std::max(longest, intToStr(content.potentials->v[j]).size() + 4);
    return longest;
  }
  size_t longestCostText() const
  {
    size_t longest = 1;
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j)
        longest = std::max(longest, intToStr(model.Cells[i][j].Cost).size());
    if (content.potentials)  // a reduced cost and its mark
      for (int i = 1; i <= content.potentials->rows; ++i)
        for (int j = 1; j <= content.potentials->cols; ++j)
          longest = std::max(longest, intToStr(content.potentials->reduced[i][j]).size() + 1);
    return content.costsOnly ? 1 : longest;
  }

  // A column starting at 660 and 440 wide has its centre at 880, written as 8.80 in the drawing.
  int centreX(int c) const { return left[c] + widths[c] / 2; }
  int centreY(int r) const { return r * RowHeight + RowHeight / 2; }

  // The move's closed path through the centres of its corners, in loop order,
  // and a frame around the entering cell.
  std::string moveDrawing() const
  {
    const TMove& move = *content.move;
    std::string path;
    for (int t = 0; t < move.cornerCount; ++t) {
      const TCorner& corner = move.corners[t];
      path += (t == 0 ? "M" : " L") + emText(centreX(grid.colOf(corner))) + " " + emText(centreY(grid.rowOf(corner)));
    }
    const int r = grid.rowOf(move.corners[0]);
    const int c = grid.colOf(move.corners[0]);
    constexpr int inset = 10;
    // The colours are the drawing's own, so that a forced dark mode cannot
    // turn the line as dark as its background.
    std::string svg = "<svg class=\"move\" viewBox=\"0 0 " + emText(left.back()) + " " +
                      emText(grid.rowCount() * RowHeight) +
                      "\" preserveAspectRatio=\"none\" aria-hidden=\"true\">"
                      "<path d=\"" +
                      path + " Z\" fill=\"none\" stroke=\"#000\" vector-effect=\"non-scaling-stroke\"/>";
    if (content.frameEntering)
      svg += "<rect x=\"" + emText(left[c] + inset) + "\" y=\"" + emText(r * RowHeight + inset) + "\" width=\"" +
             emText(widths[c] - 2 * inset) + "\" height=\"" + emText(RowHeight - 2 * inset) +
             "\" fill=\"none\" stroke=\"#000\" vector-effect=\"non-scaling-stroke\"/>";
    return svg + "</svg>\n";
  }

  const TModel& model;
  const TTableContent& content;
  const TTableLayout grid;
  // The header, up to MaxSize rows or columns, one slack line and the totals make at most MaxSize
  // + 3 positions each way.
  std::string sign[MaxSize + 3][MaxSize + 3];  // "+" or a minus sign at the corners of the move
  std::vector<int> widths;                     // of every grid column
  std::vector<int> left;                       // left edge of every grid column, then the table's width
};

}  // namespace

std::string planTable(const TModel& model, const TTableContent& content)
{
  return TTableWriter(model, content).html();
}

bool reducedCostDiffers(const TPassScan& scan, const TPotentials& potentials, int i, int j)
{
  return !scan.hasMove[i][j] || scan.value[i][j] != potentials.reduced[i][j];
}
