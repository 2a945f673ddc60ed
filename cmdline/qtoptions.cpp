// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cmdline/qtoptions.h"

#include <algorithm>
#include <string_view>

namespace {

// The options followed by a value in the next argument.
constexpr std::string_view withValue[] = {
    // QCoreApplication
    "qmljsdebugger",
    // QGuiApplication; -geometry, -title and -icon on X11, which is the
    // default platform here
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle", "title",
    "qwindowicon", "icon", "session", "style",
    // QApplication
    "stylesheet",
    // the X11 platform plugin
    "display", "name", "visual"};

// The options that stand alone.
constexpr std::string_view flags[] = {"reverse", "testability", "widgetcount", "qdevel", "qdebug", "nograb", "dograb"};

// The options that also take their value after "=".
constexpr std::string_view withEquals[] = {"qmljsdebugger", "style", "stylesheet"};

template <size_t N> bool among(const std::string_view (&names)[N], std::string_view name)
{
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

int qtOptionArguments(const std::vector<std::string>& arguments, size_t index)
{
  std::string_view argument = arguments[index];
  if (argument.size() < 2 || argument[0] != '-')
    return 0;
  argument.remove_prefix(argument[1] == '-' ? 2 : 1);
  const size_t equals = argument.find('=');
  if (equals != std::string_view::npos)
    return among(withEquals, argument.substr(0, equals)) ? 1 : 0;
  if (among(flags, argument))
    return 1;
  if (among(withValue, argument))
    return index + 1 < arguments.size() ? 2 : -1;
  return 0;
}
