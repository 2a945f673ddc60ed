// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reading of command lines: GNU long options and their abbreviations,
// operands anywhere, "--", the messages of getopt_long, and Qt's options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline/commandline.h"
#include "cmdline/qtoptions.h"

namespace {

// Runs tables of command lines through parseCommandLine and compares the options, the operands and
// the error of the result with those written in each case. The first suite passes just the
// solver's option table; the second passes the window's table and qtOptionArguments as well, so
// that Qt's options and their values are skipped without being reported. Both suites share one
// case type and one comparison. Loops then try Qt's option names singly, and the last tests fix
// the usage error, the version text and the copying of argv.
enum { Json = 1, Steps, Html, AllPasses, Help, Version };

// The options of the command-line solver, whose abbreviations --h and --he
// tell apart; --all is the short form of --all-passes.
constexpr TLongOption solverOptions[] = {{"json", Json},      {"steps", Steps},
                                         {"html", Html},      {"all-passes", AllPasses},
                                         {"all", AllPasses},  {"help", Help},
                                         {"version", Version}};

// One command line and its expected reading. An empty error means there was no misuse; otherwise
// options and operands hold what came before the misuse. For example, --steps --bogus --help gives
// Steps alone, because reading stops at --bogus.
struct TParseCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<int> options;
  std::vector<std::string> operands;
  std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TParseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TParseCase& c, std::ostream* os)
{
  *os << c.name;
}

// The command line read is the case's: its options, its operands and its
// first misuse.
void expectRead(const TCommandLine& line, const TParseCase& c)
{
  // These are EXPECT and not ASSERT checks, so one failure still shows how the other two members
  // differ.
  EXPECT_EQ(line.options, c.options);
  EXPECT_EQ(line.operands, c.operands);
  EXPECT_EQ(line.error, c.error);
}

// Has no state of its own; it gives the solver's cases a suite name apart from the window's.
class Parse : public testing::TestWithParam<TParseCase> {};

// The case is both the input and the expectation: its arguments are parsed, and the result is
// compared with the rest of it.
TEST_P(Parse, GivesTheOptionsTheOperandsAndTheFirstMisuse)
{
  expectRead(parseCommandLine(GetParam().arguments, solverOptions), GetParam());
}

// The name before an equals sign is what gets matched, while the ambiguous and unrecognized
// messages quote the whole argument: --h=1 is looked up as h, which begins html and help. A value
// refused by a known option is reported under the full name, so --ver=2 names --version. --al
// begins both all-passes and all, but they carry the same number and so count as one option. The
// lambda supplies the test names, which must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Solver, Parse,
    testing::Values(
        TParseCase{"Nothing", {}, {}, {}, ""},
        TParseCase{"OptionsAndOperandsInAnyOrder", {"a.zd", "--json", "b.zd"}, {Json}, {"a.zd", "b.zd"}, ""},
        TParseCase{"RepeatedOption", {"--steps", "--steps"}, {Steps, Steps}, {}, ""},
        TParseCase{"DashAloneIsAnOperand", {"-", "--json"}, {Json}, {"-"}, ""},
        TParseCase{"DoubleDashEndsTheOptions",
                   {"--json", "--", "-x.zd", "--html", "-", "--"},
                   {Json},
                   {"-x.zd", "--html", "-", "--"},
                   ""},
        TParseCase{
            "UniqueAbbreviation", {"--j", "--st", "--ht", "--he", "--v"}, {Json, Steps, Html, Help, Version}, {}, ""},
        TParseCase{"AmbiguousAbbreviation",
                   {"--json", "--h", "--steps"},
                   {Json},
                   {},
                   "option '--h' is ambiguous; possibilities: '--html' '--help'"},
        // Names of one option are no ambiguity.
        TParseCase{"ShortFormOfAnOption", {"--all"}, {AllPasses}, {}, ""},
        TParseCase{"AbbreviationOfTwoNamesOfOneOption", {"--al", "--a"}, {AllPasses, AllPasses}, {}, ""},
        TParseCase{"AbbreviationOfTheLongerName", {"--all-"}, {AllPasses}, {}, ""},
        TParseCase{"AmbiguousAbbreviationWithAValue",
                   {"--h=1"},
                   {},
                   {},
                   "option '--h=1' is ambiguous; possibilities: '--html' '--help'"},
        TParseCase{"UnknownLongOption", {"--steps", "--bogus", "--help"}, {Steps}, {}, "unrecognized option '--bogus'"},
        TParseCase{"UnknownLongOptionWithAValue", {"--bogus=1"}, {}, {}, "unrecognized option '--bogus=1'"},
        TParseCase{"LongerThanTheOption", {"--jsonx"}, {}, {}, "unrecognized option '--jsonx'"},
        TParseCase{"EmptyName", {"--=json"}, {}, {}, "unrecognized option '--=json'"},
        TParseCase{"ValueOfAnOptionWithout", {"--json=yes"}, {}, {}, "option '--json' doesn't allow an argument"},
        TParseCase{"ValueOfAnAbbreviation", {"--ver=2"}, {}, {}, "option '--version' doesn't allow an argument"},
        TParseCase{"ShortOption", {"a.zd", "-x"}, {}, {"a.zd"}, "invalid option -- 'x'"},
        TParseCase{"ClusterOfShortOptions", {"-json"}, {}, {}, "invalid option -- 'j'"},
        TParseCase{"MisuseAfterTheEndOfOptionsIsAnOperand", {"--", "--bogus", "-x"}, {}, {"--bogus", "-x"}, ""}),
    [](const testing::TestParamInfo<TParseCase>& info) { return std::string(info.param.name); });

// These numbers start at 1 again, so WindowHelp equals Json. A case must use the constants of the
// table it is parsed with, as a mix-up would compile and could even pass.
enum { WindowHelp = 1, WindowVersion };
constexpr TLongOption windowOptions[] = {{"help", WindowHelp}, {"version", WindowVersion}};

class ParseWithQt : public testing::TestWithParam<TParseCase> {};

// The third argument is the one difference from the solver's suite: it tells the parser which
// foreign options to skip and whether they take a value.
TEST_P(ParseWithQt, PassesOverQtsOptionsAndTheirValues)
{
  expectRead(parseCommandLine(GetParam().arguments, windowOptions, qtOptionArguments), GetParam());
}

// A value is taken whatever it looks like: after -qwindowtitle the text --help is a title, so no
// WindowHelp is expected. Style, stylesheet and qmljsdebugger also take a value after an equals
// sign; platform does not, so -platform=offscreen is read as short options and fails at p.
// Abbreviations work for the window's own options, as --he shows, but not for Qt's, as --plat
// shows.
INSTANTIATE_TEST_SUITE_P(
    Window, ParseWithQt,
    testing::Values(
        TParseCase{"ValuesAreNoOperands",
                   {"-platform", "offscreen", "-plugin", "probe", "a.zd", "-style", "fusion"},
                   {},
                   {"a.zd"},
                   ""},
        TParseCase{"TwoDashes", {"--platform", "offscreen", "--reverse", "a.zd"}, {}, {"a.zd"}, ""},
        TParseCase{"ValueAfterEquals", {"-style=fusion", "--stylesheet=s.qss", "-qmljsdebugger=port:1"}, {}, {}, ""},
        TParseCase{"ValueThatLooksLikeAnOption", {"-qwindowtitle", "--help", "b.zd"}, {}, {"b.zd"}, ""},
        TParseCase{"OwnOptionsBeside", {"-platform", "xcb", "--he", "a.zd"}, {WindowHelp}, {"a.zd"}, ""},
        TParseCase{"MissingValue", {"a.zd", "-platform"}, {}, {"a.zd"}, "option '-platform' requires an argument"},
        TParseCase{"EqualsOnlyWhereQtTakesIt", {"-platform=offscreen"}, {}, {}, "invalid option -- 'p'"},
        TParseCase{"AbbreviationOfQtsOption", {"--plat", "offscreen"}, {}, {}, "unrecognized option '--plat'"},
        TParseCase{"UnknownOption", {"--bogus"}, {}, {}, "unrecognized option '--bogus'"},
        TParseCase{"UnknownSingleDashOption", {"-bogus"}, {}, {}, "invalid option -- 'b'"},
        TParseCase{"AfterTheEndOfOptions", {"--", "-reverse"}, {}, {"-reverse"}, ""}),
    [](const testing::TestParamInfo<TParseCase>& info) { return std::string(info.param.name); });

// Every option of Qt's with a value, with one dash or two: its value is no
// operand, and without one it is a misuse.
TEST(QtOptionArguments, TakeTheValueOfEachOptionThatHasOne)
{
  // Two file-like words follow the option, so both mistakes would show: a value left untaken would
  // leave v.zd among the operands, and one taken too many would lose c.zd.
  for (const char* name :
       {"qmljsdebugger", "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
        "qwindowtitle", "title", "qwindowicon", "icon", "session", "style", "stylesheet", "display", "name", "visual"})
    for (const std::string dashes : {"-", "--"}) {
      // The dashes are a std::string, so the plus joins text and does not add to a pointer.
      const std::string option = dashes + name;
      const TCommandLine line = parseCommandLine({option, "v.zd", "c.zd"}, windowOptions, qtOptionArguments);
      EXPECT_EQ(line.operands, std::vector<std::string>{"c.zd"}) << option;
      EXPECT_EQ(line.error, "") << option;
      // With the option last on the line nothing is left to be its value. The message quotes it
      // with the dashes as typed, one or two.
      EXPECT_EQ(parseCommandLine({"c.zd", option}, windowOptions, qtOptionArguments).error,
                "option '" + option + "' requires an argument");
    }
}

TEST(QtOptionArguments, TakeEachFlagAlone)
{
  // A flag wrongly treated as taking a value would swallow c.zd and leave no operands.
  for (const char* name : {"reverse", "testability", "widgetcount", "qdevel", "qdebug", "nograb", "dograb"})
    for (const std::string dashes : {"-", "--"}) {
      const std::string option = dashes + name;
      const TCommandLine line = parseCommandLine({option, "c.zd"}, windowOptions, qtOptionArguments);
      EXPECT_EQ(line.operands, std::vector<std::string>{"c.zd"}) << option;
      EXPECT_EQ(line.error, "") << option;
    }
}

TEST(UsageErrorText, NamesTheProgramAndPointsToItsHelp)
{
  // The program's name appears in both lines, and the text ends with a line feed, so the caller
  // need not add one.
  EXPECT_EQ(usageErrorText("transport-solve", "missing file operand"),
            "transport-solve: missing file operand\n"
            "Try 'transport-solve --help' for more information.\n");
}

TEST(VersionText, GivesTheCopyrightTheLicenceAndNoWarranty)
{
  // The name and version passed in make up the first line; the rest is fixed text and also ends
  // with a line feed.
  EXPECT_EQ(versionText("transport", "1.0"),
            "transport 1.0\n"
            "Copyright (C) 2026 The Transportni problem developers.\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

TEST(ArgumentsOf, TakesTheBytesAfterTheProgramsName)
{
  // Arrays are used because argv holds pointers to writable characters, to which string literals
  // do not convert.
  char program[] = "transport-solve";
  char first[] = "--json";
  // The byte B9 alone is not valid UTF-8. It must come through unchanged, since a file name may
  // hold such bytes.
  char second[] = "\xB9.zd";
  // The layout is that of main: the count of 3 includes the program's name, and a null pointer
  // closes the array.
  char* argv[] = {program, first, second, nullptr};
  EXPECT_EQ(argumentsOf(3, argv), (std::vector<std::string>{"--json", "\xB9.zd"}));
}

}  // namespace
