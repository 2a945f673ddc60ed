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
