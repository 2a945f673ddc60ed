// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Lets GoogleTest print the Qt texts of failed expectations readably.

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
  *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
  *os << '"' << bytes.toPercentEncoding(" '/.:-_$+").toStdString() << '"';
}
