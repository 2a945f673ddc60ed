// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/columnkeys.h"

#include <QKeyEvent>

namespace {

// Each tracked field carries its row and column as dynamic properties, so one event filter can
// serve the whole grid: on a key press it reads them back, and the lookup callback turns candidate
// cells into widgets.
constexpr char LatticeRow[] = "latticeRow";
constexpr char LatticeColumn[] = "latticeColumn";

}  // namespace

TColumnKeys::TColumnKeys(int rows, TFieldAt fieldAt, QObject* parent)
    : QObject(parent), latticeRows(rows), fieldAtCell(std::move(fieldAt))
{
}

void TColumnKeys::track(QWidget* field, int r, int c)
{
  field->setProperty(LatticeRow, r);
  field->setProperty(LatticeColumn, c);
  field->installEventFilter(this);
}

QWidget* TColumnKeys::next(int r, int c, int step) const
{
  for (int row = r + step; row >= 1 && row <= latticeRows; row += step) {
    QWidget* field = fieldAtCell(row, c);
    // isHidden() tests the field's own state, so a field is not skipped merely because its window
    // is not shown yet.
    if (field && !field->isHidden() && field->isEnabled())
      return field;
  }
  return nullptr;
}

bool TColumnKeys::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::KeyPress)
    return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
  // Keypad arrows carry KeypadModifier, so it is masked out; arrows with Shift or Ctrl stay with
  // the field.
  if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier))
    return QObject::eventFilter(watched, event);
  const auto* field = static_cast<QWidget*>(watched);
  QWidget* target = next(field->property(LatticeRow).toInt(), field->property(LatticeColumn).toInt(), step);
  if (target)
    target->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  // The key is consumed even at the end of a column, where the focus stays put.
  return true;
}
