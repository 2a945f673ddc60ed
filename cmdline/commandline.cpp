// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cmdline/commandline.h"

#include <algorithm>
#include <optional>

namespace {

std::string quoted(std::string_view text)
{
  return "'" + std::string(text) + "'";
}

// The message of a long option that is refused, or no value when it names
// one of the options alone; then id is its id.
std::optional<std::string> readLongOption(std::string_view argument, std::span<const TLongOption> options, int& id)
{
  const std::string_view body = argument.substr(2);
  const size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  const TLongOption* found = nullptr;
  std::vector<const TLongOption*> prefixed;
  if (!name.empty())
    for (const TLongOption& option : options) {
      if (option.name == name) {
        found = &option;
        break;
      }
      if (option.name.substr(0, name.size()) == name)
        prefixed.push_back(&option);
    }
  // Names that all stand for one option (a long one and its short form) are
  // no ambiguity, as getopt_long has it.
  const auto sameOption = [&](const TLongOption* option) { return option->id == prefixed.front()->id; };
  if (!found && !prefixed.empty() && std::all_of(prefixed.begin(), prefixed.end(), sameOption))
    found = prefixed.front();
  if (!found && prefixed.size() > 1) {
    std::string message = "option " + quoted(argument) + " is ambiguous; possibilities:";
    for (const TLongOption* option : prefixed)
      message += " '--" + std::string(option->name) + "'";
    return message;
  }
  if (!found)
    return "unrecognized option " + quoted(argument);
  if (equals != std::string_view::npos)
    return "option '--" + std::string(found->name) + "' doesn't allow an argument";
  id = found->id;
  return std::nullopt;
}

}  // namespace

TCommandLine parseCommandLine(const std::vector<std::string>& arguments, std::span<const TLongOption> options,
                              const TForeignOptions& foreign)
{
  TCommandLine line;
  bool optionsEnded = false;
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      line.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (foreign) {
      const int taken = foreign(arguments, k);
      if (taken < 0) {
        line.error = "option " + quoted(argument) + " requires an argument";
        return line;
      }
      if (taken > 0) {
        k += size_t(taken) - 1;
        continue;
      }
    }
    if (argument[1] != '-') {
      // No option of these programs is a short one: getopt names the first
      // letter of the cluster.
      line.error = "invalid option -- " + quoted(argument.substr(1, 1));
      return line;
    }
    int id = 0;
    if (const std::optional<std::string> refused = readLongOption(argument, options, id)) {
      line.error = *refused;
      return line;
    }
    line.options.push_back(id);
  }
  return line;
}

std::vector<std::string> argumentsOf(int argc, char** argv)
{
  std::vector<std::string> arguments;
  for (int k = 1; k < argc; ++k)
    arguments.emplace_back(argv[k]);
  return arguments;
}

std::string usageErrorText(std::string_view program, std::string_view message)
{
  const std::string name(program);
  return name + ": " + std::string(message) + "\nTry '" + name + " --help' for more information.\n";
}

std::string versionText(std::string_view program, std::string_view version)
{
  return std::string(program) + " " + std::string(version) +
         "\n"
         "Copyright (C) 2026 The Transportni problem developers.\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}
