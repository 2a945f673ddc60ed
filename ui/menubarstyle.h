// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The menu bar's look while it is walked with Alt and the arrow keys.

#include <QProxyStyle>

// Fusion, Qt's own style, marks the current item of a menu bar only while its
// menu is open, so that keyboard navigation through the bar shows nothing.
// This style marks the current item whenever the bar has the keyboard focus
// as well; everything else is drawn by the application's style.
class TMenuBarStyle : public QProxyStyle {
public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};
