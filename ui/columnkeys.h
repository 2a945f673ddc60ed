// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Up and Down in a grid of edit fields: the focus moves to the nearest field
// above or below in the same column that is shown and enabled, skipping the
// hidden rows between the last source and the demand row.

#include <QObject>
#include <QWidget>
#include <functional>

class TColumnKeys : public QObject {
public:
  // fieldAt(r, c) is the field at lattice row r (1..rows) and column c, or
  // nullptr where the lattice has none.
  using TFieldAt = std::function<QWidget*(int r, int c)>;
  TColumnKeys(int rows, TFieldAt fieldAt, QObject* parent);

  // Lets Up and Down in field, which stands at lattice row r and column c,
  // move the focus along its column.
  void track(QWidget* field, int r, int c);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The field the focus moves to from row r, column c by step (-1 up, +1
  // down), or nullptr at the end of the column.
  QWidget* next(int r, int c, int step) const;

  int latticeRows;
  TFieldAt fieldAtCell;
};
