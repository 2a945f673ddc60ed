// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The inline stylesheet of a report: screen and A4 print, readable in black
// and white.

extern const char ReportStyleSheet[];
