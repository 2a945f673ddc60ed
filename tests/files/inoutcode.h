// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The codes of file errors in GoogleTest's messages: the number and its
// message, as "5 (File access denied)".

#include <ostream>

#include "files/ioerror.h"

inline void PrintTo(TInOutCode code, std::ostream* os)
{
  *os << int(code) << " (" << inOutErrorMessage(code) << ")";
}
