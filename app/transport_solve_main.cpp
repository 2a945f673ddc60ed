// transport-solve: solves a problem file without the window, by the same steps
// as the window: sizes, entries, the northwest-corner plan and its optimisation.
//
//   transport-solve [--json | --steps | --html] FILE     (FILE "-" reads standard input)
//   transport-solve --help | --version
//
// Exit codes: 0 solved, 1 problem refused, 2 usage or file error (a failed
// write of the output included) or a lack of memory. Errors go to standard
// error as one line, as the error box would show them.

#include <QString>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "files/checkedoutput.h"
#include "files/problemfile.h"
#include "report/htmlreport.h"
#include "solver/conversion.h"
#include "solver/entries.h"
#include "solver/model.h"
#include "solver/northwest.h"
#include "solver/optimise.h"

namespace {

constexpr int exitRefused = 1;
constexpr int exitUsage = 2;

const char usage[] = "Upotreba: transport-solve [--json | --steps | --html] DATOTEKA\n"
                     "  DATOTEKA  datoteka zadatka (.zd); \"-\" cita standardni ulaz\n"
                     "  --json    ispisuje rjesenje kao jedan JSON objekt\n"
                     "  --steps   prikazuje svaki prolaz optimizacije\n"
                     "  --html    ispisuje rjesenje po prolazima kao HTML dokument\n"
                     "  --help    ispisuje ovu pomoc\n"
                     "  --version ispisuje ime i verziju programa\n";

// What --help prints after the usage: the method, the output formats and the
// exit codes.
const char help[] = "\n"
                    "Rjesava transportni problem iz datoteke zadatka istim koracima kao prozor\n"
                    "programa transport: pocetno rjesenje po pravilu sjeverozapadnog ugla, zatim\n"
                    "optimalno rjesenje.\n"
                    "\n"
                    "Ispis: pocetno i optimalno rjesenje red po red, broj iteracija i vrijednost\n"
                    "funkcije cilja; s --json jedan objekt s poljima rows, columns, initial, plan,\n"
                    "iterations i cost; s --steps jos i svaki prolaz s uglovima svog poteza; s\n"
                    "--html cijeli postupak kao HTML dokument.\n"
                    "\n"
                    "Izlazni kodovi:\n"
                    "  0  zadatak je rijesen\n"
                    "  1  zadatak je odbijen; poruka ide na standardni izlaz za greske\n"
                    "  2  pogresna upotreba ili greska datoteke\n";

struct TOptions {
  bool json = false;
  bool steps = false;
  bool html = false;
  std::string file;
};

// What --help or --version, wherever it stands, asks to print instead of a
// solution; no value without them.
std::optional<std::string> informationText(int argc, char** argv)
{
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help")
      return std::string(usage) + help;
    if (arg == "--version")
      return "transport-solve " TRANSPORT_VERSION "\n";
  }
  return std::nullopt;
}

// The options of the command line, or no value when they do not fit the usage.
std::optional<TOptions> parseOptions(int argc, char** argv)
{
  TOptions options;
  bool haveFile = false;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--json")
      options.json = true;
    else if (arg == "--steps")
      options.steps = true;
    else if (arg == "--html")
      options.html = true;
    else if ((arg.size() > 1 && arg[0] == '-') || haveFile)
      return std::nullopt;
    else {
      options.file = arg;
      haveFile = true;
    }
  }
  if (!haveFile || int{options.json} + options.steps + options.html > 1)
    return std::nullopt;
  return options;
}

TProblemTexts readProblem(const std::string& file)
{
  if (file == "-")
    return ReadProblemStream(STDIN_FILENO);
  // The name's bytes as given, so that a name in any encoding opens.
  return ReadProblemFile(QByteArray::fromStdString(file), TReadable::AnyFile);
}

// The window's three steps on the texts of a problem file: the sizes, the
// entries, the initial plan. Raises EConvertError on a refused entry.
TModel enterProblem(const TProblemTexts& texts)
{
  const auto textOf = [&texts](int field) { return texts[field - 1].toStdString(); };
  const TSizes sizes = ReadSizes(textOf(ColumnsField), textOf(RowsField));
  const TEntries entries = ReadEntries(sizes, textOf);
  TModel model;
  model.ColCount = sizes.ColCount;
  model.RowCount = sizes.RowCount;
  EnterProblem(model, entries);
  NorthwestCornerPlan(model);
  return model;
}

// The amounts of the problem area, one row a line, right-aligned.
std::string planText(const TModel& model)
{
  size_t width = 1;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      width = std::max(width, IntToStr(model.Cells[i][j].Amount).size());
  std::string text;
  for (int i = 1; i <= model.RowCount; ++i) {
    for (int j = 1; j <= model.ColCount; ++j) {
      const std::string amount = IntToStr(model.Cells[i][j].Amount);
      text += std::string(width + 1 - amount.size(), ' ') + amount;
    }
    text += '\n';
  }
  return text;
}

std::string jsonPlan(const TModel& model)
{
  std::string text = "[";
  for (int i = 1; i <= model.RowCount; ++i) {
    text += i > 1 ? ",[" : "[";
    for (int j = 1; j <= model.ColCount; ++j) {
      if (j > 1)
        text += ',';
      text += IntToStr(model.Cells[i][j].Amount);
    }
    text += "]";
  }
  return text + "]";
}

// "4 ugla", "6 uglova", "22 ugla": the noun after a count of corners.
std::string cornersText(int count)
{
  const bool few = count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 12 || count % 100 > 14);
  return IntToStr(count) + (few ? " ugla" : " uglova");
}

std::string kindText(const TMove& move)
{
  switch (move.Kind) {
  case mkRectangle: return "pravougaonik";
  case mkLoop4:
  case mkLoop6:
  case mkLoop8: return "petlja od " + cornersText(move.CornerCount);
  case mkExact: return "tacan prolaz, negativni ciklus od " + cornersText(move.CornerCount);
  }
  return "potez";
}

// A corner as (row,column); a corner in the slack of an unbalanced problem
// names the surplus of its source or the shortage of its destination.
std::string cornerText(const TCorner& corner)
{
  const std::string row = corner.Row == 0 ? "manjak" : IntToStr(corner.Row);
  const std::string col = corner.Col == 0 ? "visak" : IntToStr(corner.Col);
  return '(' + row + ',' + col + ')';
}

// Walks through the optimisation as it happens: every applied move, the pass
// at which the loop and rectangle moves run out, and the exact passes after it
// (which continue the pass count).
class TStepPrinter : public TPassObserver {
public:
  void MoveApplied(const TMove& move) override
  {
    if (move.Kind == mkExact && !exactSeen) {
      printNoMove(move.Pass - 1);
      exactSeen = true;
    }
    printMove(move, "");
  }

  // A fast-forwarded run: the passes it covers, one period's moves and how
  // often the period repeated.
  void RepeatedRun(const TRepeatedRun& run) override
  {
    std::cout << "Prolazi " << run.FirstPass << " do " << run.LastPass << ": period od " << run.Moves.size()
              << " prolaza ponovljen " << timesText(run.Repetitions) << ", jedan period:\n";
    for (const TMove& move : run.Moves)
      printMove(move, "  ");
    std::cout << "  nakon ponavljanja vrijednost funkcije cilja " << run.CostAfter << '\n';
  }

  // Closes the walk once OptimisePlan has returned its pass count.
  void finish(int64_t iterations)
  {
    if (exactSeen)
      std::cout << "Tacni prolazi: nema vise negativnog ciklusa, plan je najjeftiniji\n\n";
    else {
      printNoMove(iterations);
      std::cout << '\n';
    }
  }

private:
  static void printMove(const TMove& move, const char* indent)
  {
    std::cout << indent << "Prolaz " << move.Pass << ": " << kindText(move) << ", ulazno polje "
              << cornerText(move.Corners[0]) << '\n'
              << indent << "  uglovi:";
    for (int k = 0; k < move.CornerCount; ++k)
      std::cout << ' ' << (k % 2 == 0 ? '+' : '-') << cornerText(move.Corners[k]);
    std::cout << '\n'
              << indent << "  vrijednost " << move.Value << ", pomjereno " << move.Theta
              << ", vrijednost funkcije cilja " << move.CostAfter << '\n';
  }

  // "1 put", "21 put", "2 puta", "11 puta".
  static std::string timesText(int64_t count)
  {
    const bool once = count % 10 == 1 && count % 100 != 11;
    return IntToStr(count) + (once ? " put" : " puta");
  }

  static void printNoMove(int64_t pass)
  {
    std::cout << "Prolaz " << pass << ": nijedan potez ne snizava vrijednost funkcije cilja\n";
  }

  bool exactSeen = false;
};

int solve(const TOptions& options, const TProblemTexts& texts)
{
  TModel model = enterProblem(texts);
  const TModel initial = model;
  if (options.html) {
    WriteHtmlReport(std::cout, model);
    return 0;
  }
  if (options.json) {
    const int64_t iterations = OptimisePlan(model);
    std::cout << "{\"rows\":" << model.RowCount << ",\"columns\":" << model.ColCount
              << ",\"initial\":" << jsonPlan(initial) << ",\"plan\":" << jsonPlan(model)
              << ",\"iterations\":" << iterations << ",\"cost\":" << PlanCost(model) << "}\n";
    return 0;
  }

  std::cout << "Pocetno rjesenje\n" << planText(initial) << '\n';
  TStepPrinter printer;
  const int64_t iterations = OptimisePlan(model, options.steps ? &printer : nullptr);
  if (options.steps)
    printer.finish(iterations);
  std::cout << "Optimalno rjesenje\n"
            << planText(model) << '\n'
            << "Broj iteracija : " << iterations << '\n'
            << "Vrijednost funkcije cilja je: " << PlanCost(model) << '\n';
  return 0;
}

// The error box's text for an exhausted memory, written as it stands, since
// formatting a message could need the memory that ran out.
const char outOfMemory[] = "Out of memory.\n";

void reportError(const std::exception& error)
{
  try {
    std::cerr << ErrorBoxText(error.what()) << '\n';
  } catch (const std::bad_alloc&) {
    std::cerr << outOfMemory;
  }
}

int solveOrInform(const std::optional<std::string>& information, const std::optional<TOptions>& options)
{
  // A file size limit then fails the write, which is reported, instead of
  // ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Inside the try of main, so that std::cout has its own buffer back before
  // an error is reported.
  TCheckedStandardOutput output;
  if (information) {
    std::cout << *information;
    output.close();
    return 0;
  }
  const TProblemTexts texts = readProblem(options->file);
  const int code = solve(*options, texts);
  output.close();
  return code;
}

}  // namespace

int main(int argc, char** argv)
{
  try {
    const std::optional<std::string> information = informationText(argc, argv);
    const std::optional<TOptions> options = parseOptions(argc, argv);
    if (!information && !options) {
      std::cerr << usage;
      return exitUsage;
    }
    return solveOrInform(information, options);
  } catch (const EConvertError& error) {
    reportError(error);
    return exitRefused;
  } catch (const EInOutError& error) {
    reportError(error);
    return exitUsage;
  } catch (const std::bad_alloc&) {
    std::cerr << outOfMemory;
    return exitUsage;
  } catch (const std::exception& error) {
    // Any other error is shown as the window's error box would show it,
    // rather than ending the program in an abort.
    reportError(error);
    return exitUsage;
  }
}
