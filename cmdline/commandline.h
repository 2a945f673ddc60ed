// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The command lines of the two programs, read as GNU programs read theirs:
// long options (--name, or any prefix of names that stand for one option
// alone), operands before, between and after them, "--" ending the options,
// and a misuse worded as getopt_long words it. No option of either program
// takes a value.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TLongOption {
  std::string_view name;  // without the leading "--"
  int id;
};

// How many arguments, from arguments[index] on, an option of another reader
// of the command line takes (Qt's, say): 0 when arguments[index] is none of
// its options, -1 when it is one that lacks its value.
using TForeignOptions = std::function<int(const std::vector<std::string>& arguments, size_t index)>;

struct TCommandLine {
  std::vector<int> options;           // the ids of the options given, in their order
  std::vector<std::string> operands;  // the other arguments, in their order
  // The first misuse, as getopt_long words it and without the program's
  // name ("unrecognized option '--bogus'"); empty when there is none. The
  // parse stops at it: options holds what came before.
  std::string error;
};

// Reads arguments (argv[1] on). A "-" alone is an operand; after "--" every
// argument is one. An argument of the foreign options is passed over with its
// values.
TCommandLine parseCommandLine(const std::vector<std::string>& arguments, std::span<const TLongOption> options,
                              const TForeignOptions& foreign = {});

// The arguments of main after argv[0], byte for byte.
std::vector<std::string> argumentsOf(int argc, char** argv);

// What a GNU program writes to standard error on a misuse of its command line:
// "PROGRAM: MESSAGE" and "Try 'PROGRAM --help' for more information.", each
// on a line.
std::string usageErrorText(std::string_view program, std::string_view message);

// What --version prints: "PROGRAM VERSION", then the copyright, the licence
// and the absence of a warranty, one line each.
std::string versionText(std::string_view program, std::string_view version);
