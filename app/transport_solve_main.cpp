// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// transport-solve: solves problem files without the window, by the same steps
// as the window: sizes, entries, the northwest-corner plan and its optimisation.
//
//   transport-solve [--json | --steps | --html] [--] FILE...   (FILE "-" reads standard input)
//   transport-solve --help | --version
//
// The command line is read as GNU programs read theirs (cmdline/commandline.h).
// Several files are solved in turn, each plain or --steps output headed by
// "==> FILE <==", each --json object on a line of its own with a "file" field.
//
// Exit codes: 0 solved, 1 problem refused, 2 usage or file error (a failed
// write of the output included) or a lack of memory; with several files the
// worst of them. Every message goes to standard error on one line, after
// "transport-solve: ": one about a file names it first, and the line of the
// file that holds a refused entry ("transport-solve: f.zd:3: ..."), followed
// by the text the error box would show. Standard input is named "-".

#include <QString>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "cmdline/commandline.h"
#include "files/checkedoutput.h"
#include "files/problemfile.h"
#include "report/htmlreport.h"
#include "report/jsonsolution.h"
#include "report/pageframe.h"
#include "report/passsummary.h"
#include "report/progressline.h"
#include "report/wording.h"
#include "solver/conversion.h"
#include "solver/entries.h"
#include "solver/model.h"
#include "solver/northwest.h"
#include "solver/optimise.h"

namespace {

constexpr int exitSolved = 0;
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;

constexpr char program[] = "transport-solve";

const char usage[] = "Upotreba: transport-solve [--json | --steps | --html] [--all-passes] [--]\n"
                     "                         DATOTEKA...\n"
                     "  DATOTEKA  datoteka zadatka (.zd); \"-\" cita standardni ulaz\n"
                     "  --json    ispisuje rjesenje kao jedan JSON objekt u jednom redu\n"
                     "  --steps   prikazuje prolaze optimizacije (dugo rjesavanje sazeto)\n"
                     "  --html    ispisuje rjesenje po prolazima kao HTML dokument (jedna datoteka)\n"
                     "  --all-passes  uz --steps i --html ispisuje svaki prolaz, bez sazimanja\n"
                     "  --all     kratko za --all-passes; HTML tada nema sklopljenih prolaza\n"
                     "  --help    ispisuje ovu pomoc\n"
                     "  --version ispisuje ime i verziju programa\n";

// What --help prints after the usage: the method, the output formats, the
// messages and the exit codes.
const char help[] = "\n"
                    "Rjesava transportni problem iz datoteke zadatka istim koracima kao prozor\n"
                    "programa transport: pocetno rjesenje po pravilu sjeverozapadnog ugla, zatim\n"
                    "optimalno rjesenje. Vise datoteka rjesava redom. Opcije vrijede gdje god\n"
                    "stoje; iza \"--\" je svaki argument datoteka.\n"
                    "\n"
                    "Ispis: pocetno i optimalno rjesenje red po red, broj iteracija i vrijednost\n"
                    "funkcije cilja; s --json jedan objekt u redu, s poljima\n"
                    "rows, columns, initial, plan, iterations i cost, pa costs, capacities,\n"
                    "demands, initialCost, balanced i exactPasses, a za zatvoren zadatak i\n"
                    "potentials i alternative_optima (vidi transport-solve(1)); s --steps jos i\n"
                    "prolaze s uglovima njihovih poteza; s --html cijeli postupak kao HTML\n"
                    "dokument, s potencijalima i dokazom optimalnosti. Kod vise datoteka ispis\n"
                    "svake pocinje redom \"==> DATOTEKA <==\", a JSON objekt ima i polje file.\n"
                    "\n"
                    "Dugo rjesavanje --steps i --html sazimaju: najvise 200 prolaza u cjelini\n"
                    "(prolaz po prolaz i potezi perioda ponavljanja), zatim svaki niz\n"
                    "pojedinacnih prolaza i svako ponavljanje kao jedan red sa prvim i\n"
                    "posljednjim prolazom, brojem prolaza i vrijednoscu funkcije cilja prije i\n"
                    "poslije, najvise 1000 takvih redova, i sve ostalo kao jedan red: HTML\n"
                    "tako ima najvise oko 4 MB, tekst manje od 1 MB. --all-passes ispisuje svaki\n"
                    "prolaz.\n"
                    "\n"
                    "Kad je standardni izlaz za greske terminal, rjesavanje duze od sekunde\n"
                    "pokazuje tamo broj prolaza (\"Racunam ... N prolaza\"), u jednom redu koji\n"
                    "se na kraju brise.\n"
                    "\n"
                    "Poruke idu na standardni izlaz za greske, o datoteci kao\n"
                    "\"transport-solve: DATOTEKA:RED: poruka\", s redom datoteke koji drzi\n"
                    "odbijeni unos kad je poznat.\n"
                    "\n"
                    "Izlazni kodovi (kod vise datoteka najveci od njih):\n"
                    "  0  zadatak je rijesen\n"
                    "  1  zadatak je odbijen\n"
                    "  2  pogresna upotreba ili greska datoteke\n";

enum TOptionId { optJson, optSteps, optHtml, optAllPasses, optHelp, optVersion };

constexpr TLongOption longOptions[] = {{"json", optJson},      {"steps", optSteps},
                                       {"html", optHtml},      {"all-passes", optAllPasses},
                                       {"all", optAllPasses},  {"help", optHelp},
                                       {"version", optVersion}};

enum class TFormat { Text, Json, Steps, Html };

// The options of the formats, in the order of their ids.
constexpr std::pair<const char*, TFormat> formatOptions[] = {{"--json", TFormat::Json},
                                                             {"--steps", TFormat::Steps},
                                                             {"--html", TFormat::Html}};

struct TOptions {
  TFormat format = TFormat::Text;
  bool allPasses = false;
  std::vector<std::string> files;
};

// What the command line asks for: a text to print instead of a solution
// (--help, --version), the files to solve, or the message of a misuse.
struct TRequest {
  std::optional<std::string> information;
  TOptions options;
  std::string misuse;
};

TRequest readCommandLine(int argc, char** argv)
{
  const TCommandLine line = parseCommandLine(argumentsOf(argc, argv), longOptions);
  TRequest request;
  // --help and --version act where they stand, as getopt_long would return
  // them before a misuse further on.
  for (const int id : line.options) {
    if (id == optHelp) {
      request.information = std::string(usage) + help;
      return request;
    }
    if (id == optVersion) {
      request.information = versionText(program, TRANSPORT_VERSION);
      return request;
    }
  }
  if (!line.error.empty()) {
    request.misuse = line.error;
    return request;
  }
  // The first two formats asked for, when they differ, are named.
  const char* formatOption = nullptr;
  for (const int id : line.options) {
    if (id == optAllPasses)
      request.options.allPasses = true;
    if (id > optHtml)
      continue;
    const auto& [name, format] = formatOptions[id];
    if (formatOption && request.options.format != format) {
      request.misuse = std::string("options '") + formatOption + "' and '" + name + "' cannot be used together";
      return request;
    }
    formatOption = name;
    request.options.format = format;
  }
  request.options.files = line.operands;
  if (request.options.files.empty())
    request.misuse = "missing file operand";
  else if (request.options.format == TFormat::Html && request.options.files.size() > 1)
    request.misuse = "option '--html' cannot be used with more than one file";
  return request;
}

TProblemTexts readProblem(const std::string& file)
{
  if (file == "-")
    return readProblemStream(STDIN_FILENO);
  // The name's bytes as given, so that a name in any encoding opens.
  return readProblemFile(QByteArray::fromStdString(file), TReadable::AnyFile);
}

// The window's three steps on the texts of a problem file: the sizes, the
// entries, the initial plan. Raises EConvertError on a refused entry.
TModel enterProblem(const TProblemTexts& texts)
{
  const auto textOf = [&texts](int field) { return texts[field - 1].toStdString(); };
  const TSizes sizes = readSizes(textOf(ColumnsField), textOf(RowsField));
  const TEntries entries = readEntries(sizes, textOf);
  TModel model;
  model.ColCount = sizes.ColCount;
  model.RowCount = sizes.RowCount;
  enterProblem(model, entries);
  NorthwestCornerPlan(model);
  return model;
}

// The amounts of the problem area, one row a line, right-aligned.
std::string planText(const TModel& model)
{
  size_t width = 1;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      width = std::max(width, intToStr(model.Cells[i][j].Amount).size());
  std::string text;
  for (int i = 1; i <= model.RowCount; ++i) {
    for (int j = 1; j <= model.ColCount; ++j) {
      const std::string amount = intToStr(model.Cells[i][j].Amount);
      text += std::string(width + 1 - amount.size(), ' ') + amount;
    }
    text += '\n';
  }
  return text;
}

// How --steps names a move: its kind, and for an exact move its cycle.
std::string stepKindText(const TMove& move)
{
  return move.kind == mkExact ? moveKindText(move) + ", " + cycleText(move) : moveKindText(move);
}

// Walks through the optimisation as it happens: every applied move, the pass
// at which the loop and rectangle moves run out, and the exact passes after it
// (which continue the pass count). A stretch that TPassSummary summarises is
// one line: its passes, their number and the cost before and after. The walk
// follows the plan from the initial one, so that an exact move is given from
// the corner that enters the plan (report/wording.h).
class TStepPrinter : public TPassObserver, public TSummaryWriter {
public:
  explicit TStepPrinter(const TModel& initial) : plan(initial) {}

  void moveApplied(const TMove& move) override
  {
    if (move.kind == mkExact && !exactSeen) {
      printNoMove(move.pass - 1);
      exactSeen = true;
    }
    printMove(move, "");
  }

  // A fast-forwarded run: the passes it covers, one period's moves and how
  // often the period repeated.
  void repeatedRun(const TRepeatedRun& run) override
  {
    std::cout << "Prolazi " << run.firstPass << " do " << run.lastPass << ": period od " << run.moves.size()
              << " prolaza ponovljen " << timesText(run.repetitions) << ", jedan period:\n";
    for (const TMove& move : run.moves)
      printMove(move, "  ");
    for (const TMove& move : run.moves)
      applyMove(plan, move, run.repetitions - 1);
    std::cout << "  nakon ponavljanja vrijednost funkcije cilja " << run.costAfter << '\n';
  }

  void stretchSummarised(const TPassStretch& stretch) override
  {
    if (stretch.exact && !exactSeen) {
      printNoMove(stretch.firstPass - 1);
      exactSeen = true;
    }
    std::cout << "Prolazi " << stretch.firstPass << " do " << stretch.lastPass << ": sažeto, "
              << (stretch.exact ? exactPassCountText(stretch.passes()) : passCountText(stretch.passes()));
    if (stretch.runs > 0)
      std::cout << ", od toga " << stretch.runPasses << " u ponovljenim periodima (nizova: " << stretch.runs << ')';
    std::cout << ", vrijednost funkcije cilja " << stretch.costBefore << " prije, " << stretch.costAfter
              << " poslije\n";
  }

  void runSummary(const TRepeatedRun& run, int64_t costBefore) override
  {
    std::cout << "Prolazi " << run.firstPass << " do " << run.lastPass << ": period od " << run.moves.size()
              << " prolaza ponovljen " << timesText(run.repetitions) << " (sažeto), vrijednost funkcije cilja "
              << costBefore << " prije, " << run.costAfter << " poslije\n";
    runSkipped(run);
  }

  void moveSkipped(const TMove& move) override { applyMove(plan, move, 1); }
  void runSkipped(const TRepeatedRun& run) override
  {
    for (const TMove& move : run.moves)
      applyMove(plan, move, run.repetitions);
  }

  // Closes the walk once OptimisePlan has returned its pass count.
  void finish(int64_t iterations)
  {
    if (exactSeen)
      std::cout << "Tačni prolazi: nema više negativnog ciklusa, plan je najjeftiniji\n\n";
    else {
      printNoMove(iterations);
      std::cout << '\n';
    }
  }

private:
  void printMove(const TMove& move, const char* indent)
  {
    TMove shown = move;
    const bool entering = enteringFirst(plan, shown);
    std::cout << indent << "Prolaz " << move.pass << ": " << stepKindText(move)
              << (entering ? ", ulazno polje " + cornerText(shown.corners[0]) : ", bez ulaznog polja") << '\n'
              << indent << "  uglovi: " << signedCorners(shown) << '\n'
              << indent << "  vrijednost " << move.value << ", pomjereno " << move.theta
              << ", vrijednost funkcije cilja " << move.costAfter << '\n';
    applyMove(plan, move, 1);
  }

  static void printNoMove(int64_t pass)
  {
    std::cout << "Prolaz " << pass << ": nijedan potez ne snižava vrijednost funkcije cilja\n";
  }

  TModel plan;  // the plan as the printed moves leave it
  bool exactSeen = false;
};

// Writes the solution of the problem entered in model in the given format;
// with several files its name comes first (the head of a plain or --steps
// output, the "file" field of a --json object). An error of the output leaves
// by its exception.
void writeSolution(const TOptions& options, TModel& model, const std::string& name, bool several)
{
  const TFormat format = options.format;
  const TModel initial = model;
  // On a terminal a long solve shows its count of passes on standard error,
  // cleared before the rest of the output.
  std::optional<TProgressLine> progressLine;
  if (isatty(STDERR_FILENO))
    progressLine.emplace(std::cerr, TProgressLine::steadyNow);
  TSolveProgress* progress = progressLine ? &*progressLine : nullptr;
  if (format == TFormat::Html) {
    writeHtmlReport(std::cout, model, options.allPasses, progress, {reportFileName(name), reportDate()});
    return;
  }
  if (format == TFormat::Json) {
    int64_t exactPasses = 0;
    const int64_t iterations = OptimisePlan(model, nullptr, progress, &exactPasses);
    progressLine.reset();
    std::cout << jsonSolutionLine(
        {initial, model, iterations, exactPasses, several ? std::optional<std::string>(name) : std::nullopt});
    return;
  }

  if (several)
    std::cout << "==> " << name << " <==\n";
  std::cout << "Pocetno rjesenje\n" << planText(initial) << '\n';
  TStepPrinter printer(initial);
  TPassSummary summary(printer, printer, PlanCost(initial));
  TPassObserver* observer = nullptr;
  if (format == TFormat::Steps)
    observer = options.allPasses ? static_cast<TPassObserver*>(&printer) : &summary;
  const int64_t iterations = OptimisePlan(model, observer, progress);
  progressLine.reset();
  if (observer) {
    summary.finish();
    printer.finish(iterations);
  }
  std::cout << "Optimalno rjesenje\n"
            << planText(model) << '\n'
            << "Broj iteracija : " << iterations << '\n'
            << "Vrijednost funkcije cilja je: " << PlanCost(model) << '\n';
}

// The error box's text for an exhausted memory, written as it stands, since
// formatting a message could need the memory that ran out.
const char outOfMemory[] = "Out of memory.\n";

// "transport-solve: ", then where the error lies ("f.zd:3: ", "f.zd: ",
// "write error: " or nothing), then the error box's text. Written piece by
// piece, so that only the error box's text needs memory, and a lack of it
// shows as itself.
void reportError(std::string_view place, int line, const char* message)
{
  std::cerr << program << ": ";
  if (!place.empty()) {
    std::cerr << place;
    if (line > 0)
      std::cerr << ':' << line;
    std::cerr << ": ";
  }
  try {
    std::cerr << errorBoxText(message) << '\n';
  } catch (const std::bad_alloc&) {
    std::cerr << outOfMemory;
  }
}

// Reads, enters and solves one file: the exit code of the file. What refuses
// the file is reported with its name, and with the line of the refused entry,
// which is the field's number (the entry of Edit<k> is line k of the file).
// An error of the output is no error of the file and leaves by its exception.
int solveFile(const TOptions& options, const std::string& name, bool& headed)
{
  TModel model;
  try {
    model = enterProblem(readProblem(name));
  } catch (const EConvertError& error) {
    reportError(name, error.field, error.what());
    return exitRefused;
  } catch (const EInOutError& error) {
    reportError(name, 0, error.what());
    return exitUsage;
  } catch (const std::bad_alloc&) {
    std::cerr << program << ": " << name << ": " << outOfMemory;
    return exitUsage;
  }
  const bool several = options.files.size() > 1;
  // A blank line between the outputs of two files, as head and tail leave.
  if (several && headed && options.format != TFormat::Json)
    std::cout << '\n';
  headed = true;
  writeSolution(options, model, name, several);
  return exitSolved;
}

int solveOrInform(const TRequest& request)
{
  // A file size limit then fails the write, which is reported, instead of
  // ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Inside the try of main, so that std::cout has its own buffer back before
  // an error is reported.
  TCheckedStandardOutput output;
  if (request.information) {
    std::cout << *request.information;
    output.close();
    return exitSolved;
  }
  int worst = exitSolved;
  bool headed = false;
  for (const std::string& file : request.options.files) {
    worst = std::max(worst, solveFile(request.options, file, headed));
    // What a file gave is out before the messages about the next one.
    std::cout.flush();
  }
  output.close();
  return worst;
}

}  // namespace

int main(int argc, char** argv)
{
  choosePassRuleFromEnvironment();
  try {
    const TRequest request = readCommandLine(argc, argv);
    if (!request.misuse.empty()) {
      std::cerr << usageErrorText(program, request.misuse);
      return exitUsage;
    }
    return solveOrInform(request);
  } catch (const EInOutError& error) {
    // Only the output is left to fail here: every file reports its own errors.
    reportError("write error", 0, error.what());
    return exitUsage;
  } catch (const std::bad_alloc&) {
    std::cerr << program << ": " << outOfMemory;
    return exitUsage;
  } catch (const std::exception& error) {
    // Any other error is shown as the window's error box would show it,
    // rather than ending the program in an abort.
    reportError({}, 0, error.what());
    return exitUsage;
  }
}
