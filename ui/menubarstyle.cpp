// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/menubarstyle.h"

#include <QStyleOptionMenuItem>
#include <QWidget>

// Turns keyboard focus on the bar into the sunken state of the selected item, then leaves the
// painting to the proxied style.
void TMenuBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
    // The option arrives const, so the flag is added to a copy.
    QStyleOptionMenuItem marked(*item);
    marked.state |= State_Sunken;
    QProxyStyle::drawControl(element, &marked, painter, widget);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}
