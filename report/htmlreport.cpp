// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/htmlreport.h"

#include "report/plantable.h"
#include "report/stylesheet.h"
#include "report/textbook.h"
#include "report/wording.h"
#include "solver/conversion.h"
#include "solver/passscan.h"

namespace {

// Every pass block takes its id from here, whether the pass moved or not, so the three writers of
// such blocks share one form: pass 12 becomes prolaz-12.
std::string passId(int64_t pass)
{
  return "prolaz-" + intToStr(pass);
}

// Both strings go into the page as they stand, with no escaping, so a caller passes text that is
// already valid HTML.
std::string fact(const std::string& term, const std::string& text)
{
  return "<dt>" + term + "</dt><dd>" + text + "</dd>\n";
}

// A fact of the textbook's, which a page leaves out beside a table too wide
// for more.
std::string textbookFact(const std::string& term, const std::string& text)
{
  // The class on both dt and dd lets the style sheet treat the pair as one; marking only one would
  // leave a term without its text or the reverse.
  return "<dt class=\"textbook\">" + term + "</dt><dd class=\"textbook\">" + text + "</dd>\n";
}

// The facts of an applied move: how the pass chose it (given its scan), the
// cell that enters the plan (none for a cycle of the plan's own cells), its
// corners, theta, its value written out as the sum of its corners' costs, the
// entering cell's reduced cost by the textbook's potentials and the cost
// after it, from the cost before it.
std::string moveFacts(const TModel& plan, const TTextbookPlan& textbook, const TPassScan* scan, const TMove& move,
                      bool entering)
{
  // Only the wording depends on this flag; the numbers come from the same fields of the move for
  // every kind.
  const bool exact = move.kind == mkExact;
  std::string text = "<dl class=\"facts\">\n";
  // The scan is null for an exact pass, and for a move that arrived without its own scan; the line
  // on how the pass chose is then left out.
  if (scan)
    text += textbookFact("Izbor", choiceText(*scan, move));
  // When nothing enters, corners[0] is a cell already in use, so naming it here would be wrong.
  text += fact("Ulazno polje", entering ? cornerText(move.corners[0]) : "nema (ciklus zauzetih polja)");
  text +=
      fact(exact ? "Ciklus" : "Uglovi", (exact ? cornerCountText(move.cornerCount) + ": " : "") + signedCorners(move));
  text += fact("θ", numberText(move.theta) + (exact ? ", najveća količina koju ciklus dopušta"
                                                    : ", najmanja količina u uglovima sa znakom −"));
  text += fact(exact ? "Vrijednost ciklusa" : "Vrijednost poteza", numberText(move.value) + " po jedinici");
  text += textbookFact("Zbir uglova", cornerSumHtml(textbook.table, move));
  // An empty string stands for no reduced cost to show, either because no cell enters or because
  // enteringText gave none, and the whole fact is dropped.
  if (const std::string reduced = entering ? enteringText(textbook, move) : ""; !reduced.empty())
    text += textbookFact("Relativna cijena", reduced);
  // The left side reads the cost from plan, so this must run before the move is applied. With a
  // cost of 500, θ = 10 and a value of −3 it reads 500 + 10 · (−3) = 470, where 470 is the move's
  // own costAfter and is not computed here.
  text += fact("Vrijednost funkcije cilja", numberText(PlanCost(plan)) + " + " + numberText(move.theta) + " · (" +
                                                numberText(move.value) + ") = " + numberText(move.costAfter));
  return text + "</dl>\n";
}

// Compares the two totals and words one of three cases. Capacity 120 against demand 100 gives an
// open problem with 20 left unshipped; the reverse gives 20 uncovered; equal totals give the
// closed problem and one number.
std::string balanceNote(const TModel& model)
{
  const int64_t capacity = totalCapacity(model);
  const int64_t demand = totalDemand(model);
  if (capacity > demand)
    return "Zadatak je otvoren: ukupni kapacitet (" + numberText(capacity) + ") veći je od ukupnih potreba (" +
           numberText(demand) + "): količina " + numberText(capacity - demand) +
           " ostaje neotpremljena. Kolona „Višak“ u planovima pokazuje koliko koje izvorište "
           "zadržava.";
  if (demand > capacity)
    return "Zadatak je otvoren: ukupne potrebe (" + numberText(demand) + ") veće su od ukupnog kapaciteta (" +
           numberText(capacity) + "): količina " + numberText(demand - capacity) +
           " ostaje nepokrivena. Red „Manjak“ u planovima pokazuje koliko kojem odredištu "
           "nedostaje.";
  return "Zadatak je zatvoren: ukupni kapacitet jednak je ukupnim potrebama (" + numberText(capacity) + ").";
}

int occupiedCount(const TModel& model)
{
  // A cell counts only when its amount is above zero, so a degenerate plan shows fewer cells than
  // m + n − 1. Rows and columns are numbered from 1.
  int count = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      count += model.Cells[i][j].Amount > 0;
  return count;
}

std::string legendHtml()
{
  // The loop lengths come from loopLengthsText instead of being typed into the sentence, so the
  // legend has no second copy of them to keep in step.
  return "<p class=\"legend\">U tabeli prolaza je u desnom gornjem uglu polja jedinični trošak, u zauzetom polju "
         "količina (podebljano), a u praznom polju vrijednost koju je prolaz izračunao (kurziv): najniža vrijednost "
         "petlji tog polja od " +
         loopLengthsText() +
         " uglova ili, kad polje nema petlju, najniža vrijednost njegovih pravougaonika "
         "(oznaka p). Crtica znači da polje nema ni petlju ni pravougaonik. Izabrani potez nacrtan je preko tabele "
         "kao zatvorena linija kroz središta njegovih uglova; ulazno polje je uokvireno isprekidanom linijom, a znak "
         "+ ili − u uglu polja kaže da li mu se količina θ dodaje ili oduzima.</p>\n";
}

std::string exactReasonHtml()
{
  return "<p class=\"why\">Nijedan ispitani potez (petlje od najviše " + longestLoopText() +
         " i pravougaonici) nije snizio vrijednost "
         "funkcije cilja, ali jeftiniji plan ipak postoji, pa tačan prolaz pomjera količinu po negativnom ciklusu "
         "bilo koje dužine.</p>\n";
}

// The summary of the fold and the note below it both use this title, so the words the note tells
// the reader to click are the words on the fold.
std::string foldTitle(int64_t firstPass)
{
  return "Prolazi od " + intToStr(firstPass) + ". dalje";
}

// What the fold holds, under it, where the screen and the paper show it
// whether the fold is open or not: the passes, how to open them and how to
// have them written open.
std::string foldNote(int64_t firstPass, int64_t lastPass)
{
  // Both ends are included: passes 51 to 120 make 70.
  const int64_t count = lastPass - firstPass + 1;
  // The noun is singular after a number ending in 1, except one ending in 11: 1, 21 and 101 take
  // "prolaz", while 11, 70 and 111 take "prolaza".
  const char* noun = count % 10 == 1 && count % 100 != 11 ? " prolaz" : " prolaza";
  return "<p class=\"fold-note\">Sklopljeno iznad: prolazi od " + intToStr(firstPass) + ". do " + intToStr(lastPass) +
         ". (" + intToStr(count) + noun + "). Klik na „" + foldTitle(firstPass) +
         "“ ih otvara, a štampaju se otvoreni. Izvještaj bez sklopljenih prolaza daje "
         "<code>transport-solve --html --all</code>.</p>\n";
}

}  // namespace

// Keeps a reference to the stream, which must outlive the report, but copies the plan: the report
// replays the reported moves on its own copy, so it does not depend on when the solver changes its
// model. The name is used only while the opening is written and is not kept.
THtmlReport::THtmlReport(std::ostream& out, const TModel& initial, const TReportName& name, bool fold)
    : out(out), plan(initial), fold(fold)
{
  out << "<!DOCTYPE html>\n<html lang=\"sh\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"color-scheme\" content=\"light\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>"
      << reportTitleHtml(plan, name) << "</title>\n<style>" << ReportStyleSheet << pageFrameCss(plan, name)
      << "</style>\n</head>\n<body>\n<header>\n<h1>Transportni problem</h1>\n"
      << reportNameLineHtml(plan, name)
      << "<p class=\"lead\">Rješenje korak po korak: početni plan po pravilu sjeverozapadnog ugla, zatim prolazi "
         "metode skakanja s kamena na kamen do plana koji se ne može pojeftiniti.</p>\n</header>\n<main>\n";
  // Both calls read plan while it is still the initial plan, before any move has been reported.
  writeProblem();
  writeInitialPlan();
}

void THtmlReport::writeProblem()
{
  out << "<section class=\"block\" id=\"zadatak\">\n<h2>Zadatak</h2>\n<p>Izvorišta (redovi): " << plan.RowCount
      << ", odredišta (kolone): " << plan.ColCount << ". U poljima su jedinični troškovi prevoza.</p>\n"
      << planTable(plan, {.costsOnly = true, .label = "Troškovi, kapaciteti i potrebe"}) << "<p class=\"note\">"
      << balanceNote(plan) << "</p>\n</section>\n";
}

void THtmlReport::writeInitialPlan()
{
  // For 3 rows and 4 columns this is 6; a plan with 5 occupied cells is then called degenerate,
  // and one with 6 is not.
  const int basis = plan.RowCount + plan.ColCount - 1;
  const int occupied = occupiedCount(plan);
  out << "<section class=\"block\" id=\"pocetno\">\n<h2>Početno rješenje</h2>\n"
         "<p>Pravilo sjeverozapadnog ugla puni polja od gornjeg lijevog ugla: svako polje dobija koliko dopuštaju "
         "preostali kapacitet njegovog reda i preostale potrebe njegove kolone.</p>\n"
      << planTable(plan, {.label = "Početni plan"}) << "<p>Vrijednost funkcije cilja: <strong>"
      << numberText(PlanCost(plan)) << "</strong>. Broj zauzetih polja: " << occupied
      << (occupied < basis ? ", manje od" : ", koliko i") << " m + n − 1 = " << basis
      << (occupied < basis ? " (plan je degenerisan)." : ".") << "</p>\n</section>\n"
      << "<h2 id=\"prolazi\">Prolazi</h2>\n"
      << legendHtml() << TextbookLegendHtml << RuleHtml;
}

void THtmlReport::passScanned(const TPassScan& scan)
{
  // A scan still pending here had no move follow it, so it is written as a pass without a move
  // before the new one takes its place.
  writePendingScan();
  pending = scan;
}

void THtmlReport::moveApplied(const TMove& move)
{
  // An exact move never takes the pending scan as its own. That scan belongs to a bounded pass
  // that found nothing, and its block has to come before this one.
  if (move.kind == mkExact) {
    writePendingScan();
    writeExactPass(move);
  } else if (pending && pending->pass == move.pass) {
    // Copied out and cleared first: left in pending, the scan would be written a second time
    // later, as a pass without a move.
    const TPassScan scan = *pending;
    pending.reset();
    writeMovePass(move, &scan);
  } else {
    // A pending scan of another pass is written on its own, and this move is shown without the
    // values of a scan.
    writePendingScan();
    writeMovePass(move, nullptr);
  }
}

void THtmlReport::repeatedRun(const TRepeatedRun& run)
{
  writePendingScan();
  // Leaves before run.moves.back() below, which needs at least one move.
  if (run.moves.empty())
    return;
  enterPass(run.firstPass);
  const int64_t period = int64_t(run.moves.size());
  // Must be taken while plan is still the plan before the run. If the cost is 1000 and the
  // period's last move leaves 940, each period saves 60.
  const int64_t periodSaving = PlanCost(plan) - run.moves.back().costAfter;
  out << "<section class=\"run\" id=\"ponavljanje-" << run.firstPass << "\">\n<div class=\"block\">\n<h3>Prolazi "
      << run.firstPass << "–" << run.lastPass << ": ponovljeni period od " << period << " prolaza</h3>\n<p>Od prolaza "
      << run.firstPass << " do prolaza " << run.lastPass << " isti niz od " << period << " prolaza ponovio se "
      << timesText(run.repetitions)
      << ": isti potezi, iste količine θ, a vrijednost funkcije cilja u svakom periodu padne za "
      << numberText(periodSaving)
      << ". Period je ispod prikazan jednom, u cjelini.</p>\n<p>Poslije svih ponavljanja vrijednost funkcije cilja "
         "je <strong>"
      << numberText(run.costAfter) << "</strong>.</p>\n</div>\n";
  // Each scan has to come before its writeMovePass, which applies the move and so prepares the
  // plan that the next scan reads.
  for (const TMove& move : run.moves) {
    const TPassScan scan = scanPass(plan, move.pass);
    writeMovePass(move, &scan);
  }
  out << "</section>\n";
  // The loop above has applied each move once, so a run of 5 repetitions has 4 left. Nothing is
  // written between these calls, so only the plan after the last of them matters.
  for (const TMove& move : run.moves)
    apply(move, run.repetitions - 1);
}

// Takes its costs from the stretch and leaves plan alone. The moves it stands for must also be
// given to moveSkipped or runSkipped, or the later tables would show an outdated plan.
void THtmlReport::stretchSummarised(const TPassStretch& stretch)
{
  writePendingScan();
  enterPass(stretch.firstPass);
  out << "<section class=\"block summary\" id=\"sazetak-" << stretch.firstPass << "\">\n<h3>Prolazi "
      << stretch.firstPass << "–" << stretch.lastPass << ": sažetak</h3>\n<p>"
      << (stretch.exact ? "Tačni prolazi" : "Prolazi") << " od " << stretch.firstPass << ". do " << stretch.lastPass
      << ". (ukupno " << stretch.passes() << ") ovdje su sažeti";
  // The sentence is left open above, so this clause can be added when there were runs; the full
  // stop is written below in either case.
  if (stretch.runs > 0)
    out << "; od toga u ponovljenim periodima " << stretch.runPasses << " (nizova ponovljenih perioda: " << stretch.runs
        << ")";
  out << ". Vrijednost funkcije cilja prije njih je " << numberText(stretch.costBefore) << ", poslije njih <strong>"
      << numberText(stretch.costAfter) << "</strong>.</p>\n</section>\n";
}

void THtmlReport::runSummary(const TRepeatedRun& run, int64_t costBefore)
{
  writePendingScan();
  enterPass(run.firstPass);
  out << "<section class=\"block summary\" id=\"ponavljanje-" << run.firstPass << "\">\n<h3>Prolazi " << run.firstPass
      << "–" << run.lastPass << ": ponovljeni period od " << run.moves.size() << " prolaza</h3>\n<p>Od prolaza "
      << run.firstPass << " do prolaza " << run.lastPass << " isti niz od " << run.moves.size()
      << " prolaza ponovio se " << timesText(run.repetitions)
      << "; period ovdje nije prikazan. Vrijednost funkcije cilja prije ponavljanja je " << numberText(costBefore)
      << ", poslije njih <strong>" << numberText(run.costAfter) << "</strong>.</p>\n</section>\n";
  // Unlike repeatedRun, no move of the period has been applied yet, so all the repetitions are
  // applied here, after the block is written.
  runSkipped(run);
}

void THtmlReport::noMovePass(int64_t pass)
{
  writePendingScan();
  // Scans the plan as the moves so far have left it and keeps the result pending; the block is
  // written by whichever call next flushes it.
  pending = scanPass(plan, pass);
}

void THtmlReport::moveSkipped(const TMove& move)
{
  apply(move, 1);
}

void THtmlReport::runSkipped(const TRepeatedRun& run)
{
  for (const TMove& move : run.moves)
    apply(move, run.repetitions);
}

// Writes the pending scan, if there is one, as a pass without a move. The table and potentials are
// drawn from plan as it stands, so this has to happen before a later move is applied.
void THtmlReport::writePendingScan()
{
  if (!pending)
    return;
  const TPassScan scan = *pending;
  pending.reset();
  // Comes before the section tag, so that a fold opening at this pass holds the whole block.
  enterPass(scan.pass);
  const TTextbookPlan textbook = textbookPlan(plan);
  out << "<section class=\"block pass\" id=\"" << passId(scan.pass) << "\">\n<h3>Prolaz " << scan.pass
      << ": nema poteza</h3>\n"
      << planTable(plan, {.scan = &scan,
                          .potentials = shownPotentials(textbook),
                          .label = "Plan prolaza " + intToStr(scan.pass)})
      << "<p>Nijedno prazno polje nema negativnu vrijednost, pa nijedan ispitani potez ne snižava vrijednost "
         "funkcije cilja ("
      << numberText(PlanCost(plan)) << "). Prolazi po petljama i pravougaonicima ovdje završavaju.</p>\n"
      << textbookHtml(textbook, &scan, false) << "</section>\n";
}

void THtmlReport::writeMovePass(const TMove& move, const TPassScan* scan)
{
  // The table, the potentials and the facts below all describe the plan before the move, which is
  // why the move is applied only at the end.
  enterPass(move.pass);
  const TTextbookPlan textbook = textbookPlan(plan);
  out << "<section class=\"block pass\" id=\"" << passId(move.pass) << "\">\n<h3>Prolaz " << move.pass << ": "
      << moveKindText(move) << "</h3>\n"
      << planTable(plan, {.scan = scan,
                          .move = &move,
                          .potentials = shownPotentials(textbook),
                          .label = "Plan prolaza " + intToStr(move.pass)});
  if (move.kind == mkRectangle)
    out << "<p>Polje " << cornerText(move.corners[0])
        << " nema petlju, pa ga prolaz vrednuje pravougaonikom kroz najnižu zauzetu kolonu njegovog reda.</p>\n";
  out << moveFacts(plan, textbook, scan, move, true) << textbookHtml(textbook, scan, true) << "</section>\n";
  apply(move, 1);
}

// The solver gives an exact cycle from the first cell that grows, which can
// be one the plan already uses; the report begins it, and frames, at the
// corner that enters the plan.
void THtmlReport::writeExactPass(const TMove& move)
{
  enterPass(move.pass);
  // The corners are rearranged on a copy for display; the solver's own move is the one applied at
  // the end.
  TMove shown = move;
  const bool entering = enteringFirst(plan, shown);
  const TTextbookPlan textbook = textbookPlan(plan);
  out << "<section class=\"block pass exact\" id=\"" << passId(move.pass) << "\">\n<h3>Prolaz " << move.pass
      << ": tačan prolaz</h3>\n"
      << exactReasonHtml()
      << planTable(plan, {.move = &shown,
                          .frameEntering = entering,
                          .potentials = shownPotentials(textbook),
                          .label = "Plan prolaza " + intToStr(move.pass)})
      << moveFacts(plan, textbook, nullptr, shown, entering) << textbookHtml(textbook, nullptr, true) << "</section>\n";
  apply(move, 1);
}

// The fold opens at the first block past UnfoldedPasses, and is named by
// that block's first pass (a run can take it past UnfoldedPasses + 1).
void THtmlReport::enterPass(int64_t pass)
{
  // A firstFolded above zero also means that the fold is open, so it opens once at most. Pass 50
  // stays outside; pass 51 opens it.
  if (!fold || firstFolded > 0 || pass <= UnfoldedPasses)
    return;
  out << "<details>\n<summary>" << foldTitle(pass)
      << "<span class=\"fold-hint\"> (sklopljeno: kliknite za prikaz)</span></summary>\n";
  firstFolded = pass;
}

void THtmlReport::apply(const TMove& move, int64_t times)
{
  // The one place where plan changes after construction.
  applyMove(plan, move, times);
}

void THtmlReport::finish(const TModel& final, int64_t iterations)
{
  // Goes first, because this last block belongs inside the fold and may even be the one that opens
  // it; firstFolded is tested only afterwards.
  writePendingScan();
  if (firstFolded > 0)
    out << "</details>\n" << foldNote(firstFolded, iterations);
  // One set of potentials serves both the final table and the proof, so the two agree. The final
  // plan is the solver's, not the replayed copy.
  const TTextbookPlan proof = proofPlan(final);
  out << "<section class=\"block\" id=\"rjesenje\">\n<h2>Optimalno rješenje</h2>\n"
      << planTable(final, {.potentials = shownPotentials(proof), .label = "Optimalni plan"})
      << "<p class=\"result\">Broj iteracija : " << iterations
      << "</p>\n<p class=\"result\">Vrijednost funkcije cilja je: " << numberText(PlanCost(final))
      << "</p>\n</section>\n"
      << proofHtml(proof) << "</main>\n</body>\n</html>\n";
}

int64_t writeHtmlReport(std::ostream& out, TModel& model, bool allPasses, TSolveProgress* progress,
                        const TReportName& name)
{
  // Built before the solve, since its constructor writes the initial plan and OptimisePlan changes
  // model in place.
  THtmlReport report(out, model, name, !allPasses);
  TPassSummary summary(report, report, PlanCost(model));
  // The cast gives both branches a common base pointer; the two classes are otherwise unrelated as
  // operands of the conditional.
  const int64_t iterations = OptimisePlan(model, allPasses ? static_cast<TPassObserver*>(&report) : &summary, progress);
  // Must precede report.finish, which closes the document. When every pass is written in full, the
  // summary has observed none.
  summary.finish();
  report.finish(model, iterations);
  return iterations;
}
