// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/jsonsolution.h"

#include <utility>
#include <vector>

#include "report/utf8.h"
#include "solver/conversion.h"
#include "solver/potentials.h"

namespace {

// Builds the JSON text of a solved problem by appending to strings, without a JSON library.
// jsonSolutionLine joins the fields in a fixed order, taking matrices, lists and cell lists from
// the helpers here and the file name from jsonString. For a balanced problem potentialFields works
// out potentials from the final plan and adds them. Helpers that add whole fields start with the
// comma, so a part that is left out leaves the object valid.
const char hexDigits[] = "0123456789abcdef";

std::string unicodeEscape(unsigned code)
{
  std::string escape = "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    escape += hexDigits[(code >> shift) & 0xF];
  return escape;
}

// A matrix of the problem area, row by row, one value of each cell.
template <typename ValueOf> std::string matrixOf(const TModel& model, ValueOf valueOf)
{
  std::string text = "[";
  // Rows and columns count from 1, and the comma goes before each item but the first, so no items
  // give [].
  for (int i = 1; i <= model.RowCount; ++i) {
    text += i > 1 ? ",[" : "[";
    for (int j = 1; j <= model.ColCount; ++j) {
      if (j > 1)
        text += ',';
      text += intToStr(valueOf(model.Cells[i][j]));
    }
    text += ']';
  }
  return text + ']';
}

std::string amounts(const TModel& model)
{
  return matrixOf(model, [](const TCell& cell) { return cell.Amount; });
}

// Reads values[1] to values[count]; element 0 is not used.
template <typename TNumber> std::string listOf(const TNumber* values, int count)
{
  std::string text = "[";
  for (int k = 1; k <= count; ++k) {
    if (k > 1)
      text += ',';
    text += intToStr(values[k]);
  }
  return text + ']';
}

// [[1,2],[3,1]]: cells as [row, column] from 1.
std::string cellList(const std::vector<TTableCell>& cells)
{
  std::string text = "[";
  for (size_t k = 0; k < cells.size(); ++k)
    text += (k > 0 ? ",[" : "[") + intToStr(cells[k].row) + ',' + intToStr(cells[k].col) + ']';
  return text + ']';
}

// The proof of a balanced problem's final plan: the potentials of a spanning
// tree of it, its ε cells, and the empty cells outside the tree whose reduced
// cost is 0; nothing when no such tree is found.
std::string potentialFields(const TModel& final)
{
  const TTransportTable table = transportTable(final);
  const TPotentials p = optimalPotentials(table);
  // An empty result drops both fields, potentials and alternative_optima, from the object.
  if (!p.defined)
    return {};
  std::vector<TTableCell> epsilon;
  std::vector<TTableCell> alternatives;
  for (int i = 1; i <= p.rows; ++i)
    for (int j = 1; j <= p.cols; ++j) {
      // The branches exclude each other, so no cell enters both lists, and a cell that ships
      // something can only be listed if it is marked epsilon.
      if (p.epsilon[i][j])
        epsilon.push_back({i, j});
      else if (!p.inTree[i][j] && table.amount[i][j] == 0 && p.reduced[i][j] == 0)
        alternatives.push_back({i, j});
    }
  return ",\"potentials\":{\"u\":" + listOf(p.u, p.rows) + ",\"v\":" + listOf(p.v, p.cols) +
         ",\"epsilon\":" + cellList(epsilon) + "},\"alternative_optima\":" + cellList(alternatives);
}

}  // namespace

std::string jsonString(std::string_view bytes)
{
  std::string text = "\"";
  for (size_t k = 0; k < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[k]);
    const size_t length = utf8Length(bytes.substr(k));
    if (length == 0) {
      // Only one byte is consumed, so the next one is tested afresh as a possible start of a
      // character.
      text += unicodeEscape(0xDC00 + byte);
      ++k;
      continue;
    }
    // These tests look at the first byte alone, which is enough: in UTF-8 the bytes of a longer
    // character are all 0x80 or above, so such a character reaches the last branch and is copied
    // whole.
    if (byte == '"' || byte == '\\') {
      text += '\\';
      text += char(byte);
    } else if (byte == '\n')
      text += "\\n";
    else if (byte == '\r')
      text += "\\r";
    else if (byte == '\t')
      text += "\\t";
    else if (byte < 0x20)
      text += unicodeEscape(byte);
    else
      text.append(bytes.substr(k, length));
    k += length;
  }
  return text + '"';
}

std::string jsonSolutionLine(const TJsonSolution& solution)
{
  const TModel& initial = solution.initial;
  const TModel& final = solution.optimal;
  const int64_t cost = PlanCost(final);
  const int64_t initialCost = PlanCost(initial);
  const bool balanced = totalCapacity(initial) == totalDemand(initial);
  std::string text = "{\"rows\":" + intToStr(final.RowCount) + ",\"columns\":" + intToStr(final.ColCount) +
                     ",\"initial\":" + amounts(initial) + ",\"plan\":" + amounts(final) +
                     ",\"iterations\":" + intToStr(solution.iterations) + ",\"cost\":" + intToStr(cost);
  text += ",\"costs\":" + matrixOf(initial, [](const TCell& cell) { return cell.Cost; }) +
          ",\"capacities\":" + listOf(initial.Capacity, initial.RowCount) +
          ",\"demands\":" + listOf(initial.Demand, initial.ColCount) + ",\"initialCost\":" + intToStr(initialCost) +
          ",\"balanced\":" + (balanced ? "true" : "false") + ",\"exactPasses\":" + intToStr(solution.exactPasses);
  // The 64-bit numbers, in the order of their fields above.
  const std::pair<const char*, int64_t> wide[] = {{"iterationsText", solution.iterations},
                                                  {"costText", cost},
                                                  {"initialCostText", initialCost},
                                                  {"exactPassesText", solution.exactPasses}};
  // The plain number is written in any case; the text field is added only past the limit, so
  // 9007199254740992 gets none and 9007199254740993 does.
  for (const auto& [name, value] : wide)
    if (value > ExactJsonInteger || value < -ExactJsonInteger)
      text += ",\"" + std::string(name) + "\":\"" + intToStr(value) + '"';
  if (balanced)
    text += potentialFields(final);
  // Tests whether a name was given, not whether it is empty: an empty name still writes the field.
  if (solution.file)
    text += ",\"file\":" + jsonString(*solution.file);
  // jsonString escapes line feeds, so this is the only one and the object stays on one line.
  return text + "}\n";
}
