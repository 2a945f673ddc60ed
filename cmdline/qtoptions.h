// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The options that Qt takes from the command line of a widgets program as
// QApplication starts (Qt 6): those of QCoreApplication, QGuiApplication and
// QApplication, and those of the X11 platform plugin. Knowing them lets the
// window program check its own arguments before Qt starts, which without a
// display it cannot do.

#include <string>
#include <vector>

// As TForeignOptions: how many arguments from arguments[index] on are an
// option of Qt's and its value (1 or 2), 0 when arguments[index] is no option
// of Qt's, -1 when it is one whose value is missing. Qt reads its options with
// one dash or two ("-style" or "--style"); -style, -stylesheet and
// -qmljsdebugger also take their value after "=".
int qtOptionArguments(const std::vector<std::string>& arguments, size_t index);
