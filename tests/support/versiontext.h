// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What --version writes, the same for both programs but for the name.

#include <string>

// The program's name and version, then its copyright and licence.
inline std::string versionText(const std::string& program, const std::string& version)
{
  return program + " " + version + "\n" +
         "Copyright (C) 2026 The Transportni problem developers.\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}
