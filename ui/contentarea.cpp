// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/contentarea.h"

#include <QEvent>

// Events of tracked children trigger a refit, which measures all direct children that are not
// hidden, tracked or not.
TContentArea::TContentArea(QWidget* parent) : QWidget(parent) {}

void TContentArea::track(QWidget* child)
{
  child->installEventFilter(this);
}

bool TContentArea::eventFilter(QObject* watched, QEvent* event)
{
  switch (event->type()) {
  case QEvent::Show:
  case QEvent::Hide:
  case QEvent::ShowToParent:
  case QEvent::HideToParent:
  case QEvent::Move:
  case QEvent::Resize: fitToVisibleChildren(); break;
  default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void TContentArea::fitToVisibleChildren()
{
  QRect box;
  for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden())
      box |= child->geometry();
  // QRect::right() is x + width - 1: a child at x 10, 20 wide, gives 29 and a minimum of 30. With
  // none shown, the null box gives 0 by 0.
  setMinimumSize(box.right() + 1, box.bottom() + 1);
}
