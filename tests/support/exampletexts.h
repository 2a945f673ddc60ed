// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The numbers of the worked examples as the window shows and takes them.

#include <QString>
#include <QStringList>

#include <vector>

#include "support/workedexamples.h"

inline std::vector<QString> textsOf(const std::vector<int32_t>& numbers)
{
  std::vector<QString> texts;
  for (int32_t number : numbers)
    texts.push_back(QString::number(number));
  return texts;
}

inline std::vector<std::vector<QString>> textsOf(const TMatrix& matrix)
{
  std::vector<std::vector<QString>> texts;
  for (const std::vector<int32_t>& row : matrix)
    texts.push_back(textsOf(row));
  return texts;
}

// The cells of a plan row by row, as TWindowDriver::solutionCells gives them.
inline QStringList cellTextsOf(const TMatrix& plan)
{
  QStringList texts;
  for (const std::vector<int32_t>& row : plan)
    for (int32_t amount : row)
      texts.append(QString::number(amount));
  return texts;
}
