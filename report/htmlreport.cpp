// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/htmlreport.h"

#include "report/plantable.h"
#include "report/stylesheet.h"
#include "solver/conversion.h"
#include "solver/passscan.h"

namespace {

std::string passId(int64_t pass)
{
  return "prolaz-" + IntToStr(pass);
}

// "4 ugla", "6 uglova", "22 ugla": a count of corners with its noun.
std::string cornersText(int count)
{
  const bool few = count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 12 || count % 100 > 14);
  return IntToStr(count) + (few ? " ugla" : " uglova");
}

// "1 put", "250 puta".
std::string timesText(int64_t count)
{
  return IntToStr(count) + (count % 10 == 1 && count % 100 != 11 ? " put" : " puta");
}

std::string kindText(const TMove& move)
{
  if (move.Kind == mkRectangle)
    return "pravougaonik";
  if (move.Kind == mkExact)
    return "tačan prolaz";
  return "petlja od " + cornersText(move.CornerCount);
}

// "+(1, 3) −(1, 1) +(2, 1) ...": the corners in loop order with their signs.
std::string cornerList(const TMove& move)
{
  std::string text;
  for (int t = 0; t < move.CornerCount; ++t)
    text += std::string(t > 0 ? " " : "") + (t % 2 == 0 ? "+" : "−") + CornerText(move.Corners[t]);
  return text;
}

std::string fact(const std::string& term, const std::string& text)
{
  return "<dt>" + term + "</dt><dd>" + text + "</dd>\n";
}

// The facts of an applied move: its corners, theta, its value and the cost
// after it, from the cost before it.
std::string moveFacts(const TMove& move, int64_t costBefore)
{
  const bool exact = move.Kind == mkExact;
  std::string text = "<dl class=\"facts\">\n";
  text += fact("Ulazno polje", CornerText(move.Corners[0]));
  text += fact(exact ? "Ciklus" : "Uglovi", (exact ? cornersText(move.CornerCount) + ": " : "") + cornerList(move));
  text += fact("θ", IntToStr(move.Theta) + (exact ? ", najveća količina koju ciklus dopušta"
                                                  : ", najmanja količina u uglovima sa znakom −"));
  text += fact(exact ? "Vrijednost ciklusa" : "Vrijednost poteza", IntToStr(move.Value) + " po jedinici");
  text += fact("Vrijednost funkcije cilja", IntToStr(costBefore) + " + " + IntToStr(move.Theta) + " · (" +
                                                IntToStr(move.Value) + ") = " + IntToStr(move.CostAfter));
  return text + "</dl>\n";
}

std::string balanceNote(const TModel& model)
{
  const int64_t capacity = TotalCapacity(model);
  const int64_t demand = TotalDemand(model);
  if (capacity > demand)
    return "Zadatak je otvoren: ukupni kapacitet (" + IntToStr(capacity) + ") veći je od ukupnih potreba (" +
           IntToStr(demand) + "): količina " + IntToStr(capacity - demand) +
           " ostaje neotpremljena. Kolona „Višak“ u planovima pokazuje koliko koje izvorište "
           "zadržava.";
  if (demand > capacity)
    return "Zadatak je otvoren: ukupne potrebe (" + IntToStr(demand) + ") veće su od ukupnog kapaciteta (" +
           IntToStr(capacity) + "): količina " + IntToStr(demand - capacity) +
           " ostaje nepokrivena. Red „Manjak“ u planovima pokazuje koliko kojem odredištu "
           "nedostaje.";
  return "Zadatak je zatvoren: ukupni kapacitet jednak je ukupnim potrebama (" + IntToStr(capacity) + ").";
}

int occupiedCount(const TModel& model)
{
  int count = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      count += model.Cells[i][j].Amount > 0;
  return count;
}

const char legend[] =
    "<p class=\"legend\">U tabeli prolaza je u desnom gornjem uglu polja jedinični trošak, u zauzetom polju "
    "količina (podebljano), a u praznom polju vrijednost koju je prolaz izračunao (kurziv): najniža vrijednost "
    "petlji tog polja od 4, 6 ili 8 uglova ili, kad polje nema petlju, najniža vrijednost njegovih pravougaonika "
    "(oznaka p). Crtica znači da polje nema ni petlju ni pravougaonik. Izabrani potez nacrtan je preko tabele "
    "kao zatvorena linija kroz središta njegovih uglova; ulazno polje je uokvireno isprekidanom linijom, a znak "
    "+ ili − u uglu polja kaže da li mu se količina θ dodaje ili oduzima.</p>\n";

const char exactReason[] =
    "<p class=\"why\">Nijedan ispitani potez (petlje od najviše 8 uglova i pravougaonici) nije snizio vrijednost "
    "funkcije cilja, ali jeftiniji plan ipak postoji, pa tačan prolaz pomjera količinu po negativnom ciklusu "
    "bilo koje dužine.</p>\n";

}  // namespace

THtmlReport::THtmlReport(std::ostream& out, const TModel& initial) : out(out), plan(initial)
{
  out << "<!DOCTYPE html>\n<html lang=\"hbs-Latn\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Transportni problem – rješenje po prolazima</title>\n<style>"
      << ReportStyleSheet
      << "</style>\n</head>\n<body>\n<header>\n<h1>Transportni problem</h1>\n"
         "<p class=\"lead\">Rješenje korak po korak: početni plan po pravilu sjeverozapadnog ugla, zatim prolazi "
         "metode skakanja s kamena na kamen do plana koji se ne može pojeftiniti.</p>\n</header>\n<main>\n";
  writeProblem();
  writeInitialPlan();
}

void THtmlReport::writeProblem()
{
  out << "<section class=\"block\" id=\"zadatak\">\n<h2>Zadatak</h2>\n<p>Izvorišta (redovi): " << plan.RowCount
      << ", odredišta (kolone): " << plan.ColCount << ". U poljima su jedinični troškovi prevoza.</p>\n"
      << PlanTable(plan, {.CostsOnly = true, .Label = "Troškovi, kapaciteti i potrebe"}) << "<p class=\"note\">"
      << balanceNote(plan) << "</p>\n</section>\n";
}

void THtmlReport::writeInitialPlan()
{
  const int basis = plan.RowCount + plan.ColCount - 1;
  const int occupied = occupiedCount(plan);
  out << "<section class=\"block\" id=\"pocetno\">\n<h2>Početno rješenje</h2>\n"
         "<p>Pravilo sjeverozapadnog ugla puni polja od gornjeg lijevog ugla: svako polje dobija koliko dopuštaju "
         "preostali kapacitet njegovog reda i preostale potrebe njegove kolone.</p>\n"
      << PlanTable(plan, {.Label = "Početni plan"}) << "<p>Vrijednost funkcije cilja: <strong>" << PlanCost(plan)
      << "</strong>. Broj zauzetih polja: " << occupied << (occupied < basis ? ", manje od" : ", koliko i")
      << " m + n − 1 = " << basis << (occupied < basis ? " (plan je degenerisan)." : ".") << "</p>\n</section>\n"
      << "<h2 id=\"prolazi\">Prolazi</h2>\n"
      << legend;
}

void THtmlReport::PassScanned(const TPassScan& scan)
{
  writePendingScan();
  pending = scan;
}

void THtmlReport::MoveApplied(const TMove& move)
{
  if (move.Kind == mkExact) {
    writePendingScan();
    writeExactPass(move);
  } else if (pending && pending->Pass == move.Pass) {
    const TPassScan scan = *pending;
    pending.reset();
    writeMovePass(move, &scan);
  } else {
    writePendingScan();
    writeMovePass(move, nullptr);
  }
}

void THtmlReport::RepeatedRun(const TRepeatedRun& run)
{
  writePendingScan();
  if (run.Moves.empty())
    return;
  enterPass(run.FirstPass);
  const int64_t period = int64_t(run.Moves.size());
  const int64_t periodSaving = PlanCost(plan) - run.Moves.back().CostAfter;
  out << "<section class=\"run\" id=\"ponavljanje-" << run.FirstPass << "\">\n<div class=\"block\">\n<h3>Prolazi "
      << run.FirstPass << "–" << run.LastPass << ": ponovljeni period od " << period << " prolaza</h3>\n<p>Od prolaza "
      << run.FirstPass << " do prolaza " << run.LastPass << " isti niz od " << period << " prolaza ponovio se "
      << timesText(run.Repetitions)
      << ": isti potezi, iste količine θ, a vrijednost funkcije cilja u svakom periodu padne za " << periodSaving
      << ". Period je ispod prikazan jednom, u cjelini.</p>\n<p>Poslije svih ponavljanja vrijednost funkcije cilja "
         "je <strong>"
      << run.CostAfter << "</strong>.</p>\n</div>\n";
  for (const TMove& move : run.Moves) {
    const TPassScan scan = ScanPass(plan, move.Pass);
    writeMovePass(move, &scan);
  }
  out << "</section>\n";
  for (const TMove& move : run.Moves)
    apply(move, run.Repetitions - 1);
}

void THtmlReport::Stretch(const TPassStretch& stretch)
{
  writePendingScan();
  enterPass(stretch.FirstPass);
  out << "<section class=\"block summary\" id=\"sazetak-" << stretch.FirstPass << "\">\n<h3>Prolazi "
      << stretch.FirstPass << "–" << stretch.LastPass << ": sažetak</h3>\n<p>"
      << (stretch.Exact ? "Tačni prolazi" : "Prolazi") << " od " << stretch.FirstPass << ". do " << stretch.LastPass
      << ". (ukupno " << stretch.passes() << ") ovdje su sažeti";
  if (stretch.Runs > 0)
    out << "; od toga u ponovljenim periodima " << stretch.RunPasses << " (nizova ponovljenih perioda: " << stretch.Runs
        << ")";
  out << ". Vrijednost funkcije cilja prije njih je " << stretch.CostBefore << ", poslije njih <strong>"
      << stretch.CostAfter << "</strong>.</p>\n</section>\n";
}

void THtmlReport::RunSummary(const TRepeatedRun& run, int64_t costBefore)
{
  writePendingScan();
  enterPass(run.FirstPass);
  out << "<section class=\"block summary\" id=\"ponavljanje-" << run.FirstPass << "\">\n<h3>Prolazi " << run.FirstPass
      << "–" << run.LastPass << ": ponovljeni period od " << run.Moves.size() << " prolaza</h3>\n<p>Od prolaza "
      << run.FirstPass << " do prolaza " << run.LastPass << " isti niz od " << run.Moves.size()
      << " prolaza ponovio se " << timesText(run.Repetitions)
      << "; period ovdje nije prikazan. Vrijednost funkcije cilja prije ponavljanja je " << costBefore
      << ", poslije njih <strong>" << run.CostAfter << "</strong>.</p>\n</section>\n";
  SkippedRun(run);
}

void THtmlReport::NoMovePass(int64_t pass)
{
  writePendingScan();
  pending = ScanPass(plan, pass);
}

void THtmlReport::Skipped(const TMove& move)
{
  apply(move, 1);
}

void THtmlReport::SkippedRun(const TRepeatedRun& run)
{
  for (const TMove& move : run.Moves)
    apply(move, run.Repetitions);
}

void THtmlReport::writePendingScan()
{
  if (!pending)
    return;
  const TPassScan scan = *pending;
  pending.reset();
  enterPass(scan.Pass);
  out << "<section class=\"block pass\" id=\"" << passId(scan.Pass) << "\">\n<h3>Prolaz " << scan.Pass
      << ": nema poteza</h3>\n"
      << PlanTable(plan, {.Scan = &scan, .Label = "Plan prolaza " + IntToStr(scan.Pass)})
      << "<p>Nijedno prazno polje nema negativnu vrijednost, pa nijedan ispitani potez ne snižava vrijednost "
         "funkcije cilja ("
      << PlanCost(plan) << "). Prolazi po petljama i pravougaonicima ovdje završavaju.</p>\n</section>\n";
}

void THtmlReport::writeMovePass(const TMove& move, const TPassScan* scan)
{
  enterPass(move.Pass);
  out << "<section class=\"block pass\" id=\"" << passId(move.Pass) << "\">\n<h3>Prolaz " << move.Pass << ": "
      << kindText(move) << "</h3>\n"
      << PlanTable(plan, {.Scan = scan, .Move = &move, .Label = "Plan prolaza " + IntToStr(move.Pass)});
  if (move.Kind == mkRectangle)
    out << "<p>Polje " << CornerText(move.Corners[0])
        << " nema petlju, pa ga prolaz vrednuje pravougaonikom kroz najnižu zauzetu kolonu njegovog reda.</p>\n";
  out << moveFacts(move, PlanCost(plan)) << "</section>\n";
  apply(move, 1);
}

void THtmlReport::writeExactPass(const TMove& move)
{
  enterPass(move.Pass);
  out << "<section class=\"block pass exact\" id=\"" << passId(move.Pass) << "\">\n<h3>Prolaz " << move.Pass
      << ": tačan prolaz</h3>\n"
      << exactReason << PlanTable(plan, {.Move = &move, .Label = "Plan prolaza " + IntToStr(move.Pass)})
      << moveFacts(move, PlanCost(plan)) << "</section>\n";
  apply(move, 1);
}

void THtmlReport::enterPass(int64_t pass)
{
  if (folded || pass <= UnfoldedPasses)
    return;
  out << "<details>\n<summary>Prolazi od " << UnfoldedPasses + 1 << ". dalje</summary>\n";
  folded = true;
}

void THtmlReport::apply(const TMove& move, int64_t times)
{
  for (int t = 0; t < move.CornerCount; ++t) {
    const TCorner& corner = move.Corners[t];
    if (corner.Row > 0 && corner.Col > 0) {
      int32_t& amount = plan.Cells[corner.Row][corner.Col].Amount;
      amount = static_cast<int32_t>(amount + (t % 2 == 0 ? 1 : -1) * times * int64_t{move.Theta});
    }
  }
}

void THtmlReport::finish(const TModel& final, int64_t iterations)
{
  writePendingScan();
  if (folded)
    out << "</details>\n";
  out << "<section class=\"block\" id=\"rjesenje\">\n<h2>Optimalno rješenje</h2>\n"
      << PlanTable(final, {.Label = "Optimalni plan"}) << "<p class=\"result\">Broj iteracija : " << iterations
      << "</p>\n<p class=\"result\">Vrijednost funkcije cilja je: " << PlanCost(final)
      << "</p>\n</section>\n</main>\n</body>\n</html>\n";
}

int64_t WriteHtmlReport(std::ostream& out, TModel& model, bool allPasses, TSolveProgress* progress)
{
  THtmlReport report(out, model);
  TPassSummary summary(report, report, PlanCost(model));
  const int64_t iterations = OptimisePlan(model, allPasses ? static_cast<TPassObserver*>(&report) : &summary, progress);
  summary.finish();
  report.finish(model, iterations);
  return iterations;
}
