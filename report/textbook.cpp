// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/textbook.h"

#include <algorithm>
#include <vector>

#include "report/plantable.h"
#include "report/wording.h"
#include "solver/conversion.h"

// Builds the text and HTML fragments that set a plan's potentials beside the values of a pass. A
// plan first becomes a TTextbookPlan, through textbookPlan for a pass or proofPlan for the final
// plan, and the notes then read its balanced table and potentials. Cells come in two forms: table
// cells, where the slack row or column has its own index, and corners, where it is 0; cornerOf and
// tableCellOf convert between them. Loops list the entering cell first, so even positions add cost
// and odd ones subtract it.
const char RuleHtml[] =
    "<p class=\"rule\"><strong>Pravilo izbora.</strong> Svaki prolaz po petljama i pravougaonicima primjenjuje "
    "jedan potez, onaj s najnegativnijom vrijednošću. Kad istu najnegativniju vrijednost ima više polja, ulazi "
    "prvo od njih po redu: redovi odozgo nadolje, u redu kolone slijeva nadesno, a u polju prva petlja koju "
    "pretraga nađe. Prolazi završavaju kad nijedna vrijednost nije negativna.</p>\n";

// The asterisk explained here also appears as "(*)" in the text of differencesNote, so the two
// must change together.
const char TextbookLegendHtml[] =
    "<p class=\"legend\">Uz vrijednosti prolaza tabele pokazuju i ono što računa udžbenik (metoda potencijala): "
    "potencijale u<sub>i</sub> redova i v<sub>j</sub> kolona (ispod njihovih oznaka), uz "
    "u<sub>1</sub> = 0 i u<sub>i</sub> + v<sub>j</sub> = c<sub>ij</sub> na poljima stabla plana, a u donjem "
    "desnom uglu praznog polja njegovu relativnu cijenu c<sub>ij</sub> − u<sub>i</sub> − v<sub>j</sub>, zbir "
    "troškova njegove petlje kroz stablo. Zvjezdica (*) označava relativnu cijenu koja se razlikuje od vrijednosti "
    "prolaza; ε označava prazno polje koje dopunjava stablo degenerisanog plana.</p>\n";

namespace {

// A table without slack has slackRow or slackCol 0, which no cell matches because table indices
// start at 1, so its cells pass through unchanged. With slackRow 4, cell (4, 2) becomes corner (0,
// 2).
TCorner cornerOf(const TTransportTable& table, const TTableCell& cell)
{
  return {cell.row == table.slackRow ? 0 : cell.row, cell.col == table.slackCol ? 0 : cell.col};
}

// The inverse of cornerOf. A corner with a 0 is valid only when the table has that slack;
// otherwise the result would have index 0, outside the rows and columns counted from 1.
TTableCell tableCellOf(const TTransportTable& table, const TCorner& corner)
{
  return {corner.row == 0 ? table.slackRow : corner.row, corner.col == 0 ? table.slackCol : corner.col};
}

// The row and the column of a corner as indices: "1" and "3", "manjak" for
// the slack row, "višak" for the slack column.
std::string rowIndex(const TCorner& corner)
{
  return corner.row == 0 ? "manjak" : intToStr(corner.row);
}

std::string colIndex(const TCorner& corner)
{
  return corner.col == 0 ? "višak" : intToStr(corner.col);
}

// "c<sub>13</sub>", "c<sub>1,10</sub>", "c<sub>2,višak</sub>".
std::string costName(const TCorner& corner)
{
  const std::string row = rowIndex(corner);
  const std::string col = colIndex(corner);
  // The comma keeps indices of more than one character apart: 1 and 10 without it would read as
  // 110.
  return "c<sub>" + row + (row.size() > 1 || col.size() > 1 ? "," : "") + col + "</sub>";
}

// A term after the first of a sum: " + 8", " − 5", " − (−5)".
std::string term(bool plus, int64_t value)
{
  const std::string number = value < 0 ? "(" + numberText(value) + ")" : numberText(value);
  return std::string(plus ? " + " : " " + std::string(MinusSign) + " ") + number;
}

// "8 − 5 + 1 − 7 = −3": the costs of the corners with their signs, and their sum.
std::string signedSum(const TTransportTable& table, const std::vector<TTableCell>& corners)
{
  std::string text;
  int64_t sum = 0;
  for (size_t t = 0; t < corners.size(); ++t) {
    const int64_t cost = table.cost[corners[t].row][corners[t].col];
    sum += t % 2 == 0 ? cost : -cost;
    // The first cost is written bare even when negative, since no operator stands before it; later
    // ones go through term, which puts negative values in parentheses.
    text += t == 0 ? numberText(cost) : term(t % 2 == 0, cost);
  }
  return text + " = " + numberText(sum);
}

std::string cellList(const std::vector<TCorner>& cells)
{
  std::string text;
  for (size_t k = 0; k < cells.size(); ++k)
    text += (k > 0 ? ", " : "") + cornerText(cells[k]);
  return text;
}

// Keeps the order of the move's corners, on which the alternating signs depend, and reads just the
// first cornerCount entries.
std::vector<TTableCell> cornersOf(const TTransportTable& table, const TMove& move)
{
  std::vector<TTableCell> corners;
  for (int t = 0; t < move.cornerCount; ++t)
    corners.push_back(tableCellOf(table, move.corners[t]));
  return corners;
}

// Signs alternate from a plus on the entering cell, as in signedSum, but here they mark where the
// amount grows and shrinks.
std::string loopText(const TTransportTable& table, const std::vector<TTableCell>& loop)
{
  std::string text;
  for (size_t t = 0; t < loop.size(); ++t)
    text += std::string(t > 0 ? " " : "") + (t % 2 == 0 ? "+" : MinusSign) + cornerText(cornerOf(table, loop[t]));
  return text;
}

// The least amount of the loop's minus corners: what the loop can shift.
int64_t loopTheta(const TTransportTable& table, const std::vector<TTableCell>& loop)
{
  // Starts from the first minus corner, so the loop needs at least two corners. If the minus
  // corners hold 5, 0 and 7, theta is 0 and the loop moves nothing.
  int64_t theta = table.amount[loop[1].row][loop[1].col];
  for (size_t t = 1; t < loop.size(); t += 2)
    theta = std::min(theta, table.amount[loop[t].row][loop[t].col]);
  return theta;
}

// Collects in row order and covers the slack row and column too, so a result may hold corners with
// a 0.
std::vector<TCorner> epsilonCells(const TTransportTable& table, const TPotentials& p)
{
  std::vector<TCorner> cells;
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      if (p.epsilon[i][j])
        cells.push_back(cornerOf(table, {i, j}));
  return cells;
}

// "c13 − u1 − v3 = 8 − 0 − 17 = −9".
std::string reducedCostText(const TTransportTable& table, const TPotentials& p, const TTableCell& cell)
{
  const TCorner corner = cornerOf(table, cell);
  // The right side takes the stored reduced cost rather than subtracting again, so the text shows
  // the same number that the other notes test.
  return costName(corner) + " " + MinusSign + " u<sub>" + rowIndex(corner) + "</sub> " + MinusSign + " v<sub>" +
         colIndex(corner) + "</sub> = " + numberText(table.cost[cell.row][cell.col]) + term(false, p.u[cell.row]) +
         term(false, p.v[cell.col]) + " = " + numberText(p.reduced[cell.row][cell.col]);
}

// Call it only for a table with slack: without a slack column it names the row, whether or not
// there is one.
std::string slackName(const TTransportTable& table)
{
  return table.slackCol ? "kolona „Višak“" : "red „Manjak“";
}

// The tree of the plan where it is more than its occupied cells: its ε
// cells, which are the first in row order that join two parts of the tree
// unless chosen so that no reduced cost is negative, and the slack of an
// unbalanced problem.
std::string treeNote(const TTextbookPlan& plan, bool firstInRowOrder = true)
{
  const TTransportTable& table = plan.table;
  const std::vector<TCorner> epsilon = epsilonCells(table, plan.potentials);
  std::string text;
  if (!epsilon.empty())
    text += "Degenerisani plan do stabla od m + n − 1 polja dopunjuju ε-polja " + cellList(epsilon) +
            " (količina 0): " +
            (firstInRowOrder ? "prva prazna polja po redu koja spajaju dva dijela stabla."
                             : "prazna polja koja spajaju dva dijela stabla tako da nijedna relativna cijena nije "
                               "negativna.");
  if (table.slackRow || table.slackCol)
    text += std::string(text.empty() ? "" : " ") + "Zadatak je otvoren, pa je " + slackName(table) +
            " u tabeli fiktivno " + (table.slackCol ? "odredište" : "izvorište") + " s troškom 0.";
  // An empty result means that there is nothing to explain: the tree needs no ε cell and the table
  // has no slack.
  return text.empty() ? text : "<p class=\"textbook\">" + text + "</p>\n";
}

// The values index the arrays in differencesNote, so their order must match its texts and is also
// the order of its paragraphs. reasonCount is not a reason but the size of those arrays.
enum TReason { reasonSlack, reasonEpsilon, reasonLong, reasonOther, reasonCount };

// Why the pass's value of an empty cell is not its reduced cost.
TReason reasonOf(const TTextbookPlan& plan, const std::vector<TTableCell>& loop)
{
  const TTransportTable& table = plan.table;
  bool slack = false;
  bool epsilon = false;
  // Starts at 1 because the entering cell is not one of the tree cells that the loop passes
  // through.
  for (size_t t = 1; t < loop.size(); ++t) {
    slack = slack || loop[t].row == table.slackRow || loop[t].col == table.slackCol;
    epsilon = epsilon || plan.potentials.epsilon[loop[t].row][loop[t].col];
  }
  // The first matching reason wins. A loop that crosses both the slack and an ε cell is reported
  // under slack, and its length counts only when neither is on it.
  return slack ? reasonSlack : epsilon ? reasonEpsilon : loop.size() > MaxLoopCorners ? reasonLong : reasonOther;
}

// Groups the differing cells by reason and writes one paragraph for each group that is not empty;
// with no differences it says that all the values agree.
std::string differencesNote(const TTextbookPlan& plan, const TPassScan& scan)
{
  const TTransportTable& table = plan.table;
  const TPotentials& p = plan.potentials;
  std::vector<TCorner> cells[reasonCount];
  bool unvalued[reasonCount]{};
  int compared = 0;
  // The scan holds the problem area alone, and nothing outside it is empty.
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j) {
      // An ε cell is empty in the scan but belongs to the tree, so it has no loop of its own to
      // compare and is passed over.
      if (!scan.empty[i][j] || p.inTree[i][j])
        continue;
      ++compared;
      if (reducedCostDiffers(scan, p, i, j)) {
        const TReason reason = reasonOf(plan, treeLoop(p, i, j));
        // Scan indices can serve as corners directly, since the scan has no slack cells to
        // convert.
        cells[reason].push_back({i, j});
        // One cell without a move is enough to switch the whole group to the wording that allows
        // for cells the pass gave no value.
        unvalued[reason] = unvalued[reason] || !scan.hasMove[i][j];
      }
    }
  // The texts follow the order of TReason. %s and %n are markers replaced by hand below, not
  // printf formats; only the first of each in a text is filled in.
  static const char* const why[reasonCount] = {
      "njihove petlje kroz stablo prolaze kroz %s, a prolaz gradi petlje samo od zauzetih polja problema",
      "njihove petlje kroz stablo prolaze kroz ε-polje, a prolaz gradi petlje samo od zauzetih polja",
      "njihove petlje kroz stablo imale bi više od %n",
      "vrijednost prolaza nije zbir troškova njihove petlje kroz stablo"};
  std::string text;
  for (int reason = 0; reason < reasonCount; ++reason) {
    if (cells[reason].empty())
      continue;
    std::string because = why[reason];
    if (const size_t at = because.find("%s"); at != std::string::npos)
      because.replace(at, 2, slackName(table));
    if (const size_t at = because.find("%n"); at != std::string::npos)
      because.replace(at, 2, longestLoopText());
    // A long list is left to the marks in the table.
    const std::string which = cells[reason].size() <= 6 ? "polja " + cellList(cells[reason])
                                                        : intToStr(int64_t(cells[reason].size())) + " polja";
    text += "<p class=\"differs\">Relativne cijene (*) " + which + " razlikuju se od vrijednosti prolaza: " + because +
            ", pa ih je prolaz vrednovao " +
            (unvalued[reason] ? "pravougaonikom ili, gdje ga nema, nije vrednovao" : "pravougaonikom") + ".</p>\n";
  }
  // Without a compared cell there is nothing to call equal, so the text stays empty instead of
  // making a claim about no cells.
  if (text.empty() && compared > 0)
    text = "<p class=\"textbook\">Vrijednost svakog praznog polja jednaka je njegovoj relativnoj cijeni.</p>\n";
  return text;
}

// A no-move pass that leaves a negative reduced cost: the cheaper plan lies
// beyond the loops the passes search.
std::string negativeNote(const TTextbookPlan& plan)
{
  const TTransportTable& table = plan.table;
  std::vector<TCorner> cells;
  // Runs over the whole balanced table, slack included, so a cell the scan does not hold can be
  // listed too. An ε cell has amount 0 but is in the tree, hence both tests.
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      if (!plan.potentials.inTree[i][j] && table.amount[i][j] == 0 && plan.potentials.reduced[i][j] < 0)
        cells.push_back(cornerOf(table, {i, j}));
  if (cells.empty())
    return {};
  return "<p class=\"textbook\">Po potencijalima je relativna cijena polja " + cellList(cells) +
         " negativna: jeftiniji plan postoji, ali ga prolazi po petljama od najviše " + longestLoopText() +
         " ne nalaze.</p>\n";
}

}  // namespace

std::string enteringText(const TTextbookPlan& plan, const TMove& move)
{
  const TTransportTable& table = plan.table;
  const TPotentials& p = plan.potentials;
  if (!p.defined)
    return {};
  const TTableCell cell = tableCellOf(table, move.corners[0]);
  // The entering cell is empty, so if it is in the tree it is there as an ε cell. There u + v
  // equals its cost, which makes its reduced cost 0, and it closes no loop to describe.
  if (p.inTree[cell.row][cell.col])
    return "0 (" + cornerText(move.corners[0]) + " je ε-polje stabla)";
  std::string text = reducedCostText(table, p, cell);
  const std::vector<TTableCell> loop = treeLoop(p, cell.row, cell.col);
  // Both lists are in table cells, so slack corners compare equal. The match needs the same
  // corners in the same order.
  if (loop == cornersOf(table, move))
    return text + "; petlja kroz stablo je petlja poteza";
  text += "; petlja kroz stablo je " + loopText(table, loop);
  // The tree loop can promise a lower cost and still shift nothing, when one of its minus corners
  // is an ε cell; the text then says that only the tree would change.
  if (loopTheta(table, loop) == 0)
    text += ", s θ = 0: pomjerila bi količinu 0, pa bi promijenila samo stablo, ne plan";
  return text;
}

TTextbookPlan textbookPlan(const TModel& plan)
{
  TTextbookPlan textbook{transportTable(plan), {}};
  // The table must be filled in first, since the potentials are computed from it.
  textbook.potentials = planPotentials(textbook.table);
  return textbook;
}

// Finds the tie again by comparing each valued empty cell of the scan with the move's value; the
// scan does not hand over a list of ties.
std::string choiceText(const TPassScan& scan, const TMove& move)
{
  std::vector<TCorner> tied;
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j)
      if (scan.empty[i][j] && scan.hasMove[i][j] && scan.value[i][j] == move.value)
        tied.push_back({i, j});
  const TCorner winner = move.corners[0];
  std::string text = "najnegativnija vrijednost, " + numberText(move.value) + ", ";
  if (tied.size() <= 1)
    return text + "ima samo " + cornerText(winner);
  // The words "prvo po redu" are used only if the winner really is the first tied cell in row
  // order; otherwise the text just names the cell that enters.
  const bool first = tied[0].row == winner.row && tied[0].col == winner.col;
  return text + "imaju " + cellList(tied) + "; " + (first ? "ulazi prvo po redu, " : "ulazi ") + cornerText(winner);
}

// The name belongs to the entering corner alone, while the sum runs over all the corners of the
// move.
std::string cornerSumHtml(const TTransportTable& table, const TMove& move)
{
  return costName(move.corners[0]) + " = " + signedSum(table, cornersOf(table, move));
}

std::string textbookHtml(const TTextbookPlan& plan, const TPassScan* scan, bool moved)
{
  // Returns before the other notes, which rely on a tree: without one there are no unique
  // potentials and no single loop for an empty cell.
  if (!plan.potentials.defined)
    return "<p class=\"textbook\">Zauzeta polja zatvaraju ciklus, pa plan nije stablo i potencijali nisu "
           "jednoznačni.</p>\n";
  std::string text = treeNote(plan);
  if (scan)
    text += differencesNote(plan, *scan);
  // A negative reduced cost after a pass that did move is ordinary, as later passes may still use
  // it; it deserves a note only where the passes stop.
  if (!moved)
    text += negativeNote(plan);
  return text;
}

// Differs from textbookPlan in how the ε cells are chosen: here they are to leave no reduced cost
// negative, so the tree may not be the one shown for a pass over the same plan.
TTextbookPlan proofPlan(const TModel& final)
{
  TTextbookPlan proof{transportTable(final), {}};
  proof.potentials = optimalPotentials(proof.table);
  return proof;
}

// Expects the result of proofPlan. The sentence that reduced costs are ≥ 0 rests on
// optimalPotentials, since the least value is printed here and not tested.
std::string proofHtml(const TTextbookPlan& plan)
{
  const TTransportTable& table = plan.table;
  const TPotentials& p = plan.potentials;
  // Computed only for comparison: if the row-order choice gives the same ε cells, treeNote may
  // describe them as the first in order. One differing cell, or no row-order potentials, selects
  // the other wording.
  const TPotentials inRowOrder = planPotentials(table);
  bool firstInRowOrder = inRowOrder.defined;
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      firstInRowOrder = firstInRowOrder && inRowOrder.epsilon[i][j] == p.epsilon[i][j];
  std::string text = "<section class=\"block\" id=\"dokaz\">\n<h2>Dokaz optimalnosti</h2>\n";
  if (!p.defined)
    return text + "<p>Potencijali koji bi dokazali da je plan optimalan ne postoje.</p>\n</section>\n";
  text += treeNote(plan, firstInRowOrder);
  // The empty cells outside the tree; those of reduced cost 0 could enter
  // without changing the cost.
  std::vector<TTableCell> empty;
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.cols; ++j)
      if (!p.inTree[i][j] && table.amount[i][j] == 0)
        empty.push_back({i, j});
  // This return also guards the code below, which reads empty[0] to start the minimum. Like each
  // early return after the heading, it must close the section itself.
  if (empty.empty())
    return text + "<p class=\"proof\">Plan nema praznih polja izvan stabla, pa nema ni ciklusa koji bi snizio "
                  "vrijednost funkcije cilja: plan je optimalan.</p>\n</section>\n";
  int64_t least = p.reduced[empty[0].row][empty[0].col];
  for (const TTableCell& cell : empty)
    least = std::min(least, p.reduced[cell.row][cell.col]);
  text += "<p class=\"proof\">Relativne cijene svih praznih polja su ≥ 0 (najmanja je " + numberText(least) +
          "), pa nijedan ciklus ne snižava vrijednost funkcije cilja: plan je optimalan.";
  // Cells of reduced cost 0 are split by what their loop shifts: with θ above 0 they lead to
  // another plan of equal cost, with θ 0 only to another tree. loops is filled in step with
  // shifting, so both name the cells in the same order.
  std::vector<TCorner> shifting;
  std::string loops;
  std::vector<TCorner> still;
  for (const TTableCell& cell : empty) {
    if (p.reduced[cell.row][cell.col] != 0)
      continue;
    const std::vector<TTableCell> loop = treeLoop(p, cell.row, cell.col);
    const int64_t theta = loopTheta(table, loop);
    if (theta > 0) {
      shifting.push_back(cornerOf(table, cell));
      loops += (loops.empty() ? "" : "; ") + loopText(table, loop) + ", θ = " + numberText(theta);
    } else
      still.push_back(cornerOf(table, cell));
  }
  // Uniqueness may be claimed only when both lists are empty, that is, when every empty cell
  // outside the tree has a nonzero reduced cost.
  if (shifting.empty() && still.empty())
    text += " Nijedno prazno polje nema relativnu cijenu 0, pa je ovo jedini optimalni plan.";
  text += "</p>\n";
  // The word pieces join to "ima prazno polje" for one cell and "imaju prazna polja" for several.
  if (!shifting.empty())
    text += "<p class=\"alternative\">Relativnu cijenu 0 " + std::string(shifting.size() > 1 ? "imaju" : "ima") +
            " prazn" + (shifting.size() > 1 ? "a polja " : "o polje ") + cellList(shifting) +
            ": postoji i drugi plan iste vrijednosti funkcije cilja (alternativni optimum), koji daje pomjeranje "
            "θ po petlji takvog polja: " +
            loops + ".</p>\n";
  if (!still.empty())
    text += "<p class=\"proof\">Relativnu cijenu 0 " + std::string(still.size() > 1 ? "imaju" : "ima") + " i " +
            cellList(still) +
            ", ali petlja kroz stablo prolazi kroz ε-polje i pomjera količinu 0 (θ = 0), pa ne daje drugi "
            "plan.</p>\n";
  return text + "</section>\n";
}
