// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The frame that a window manager draws around a top-level window (its border
// and caption bar) becomes known only some time after the window is shown,
// once the manager has taken the window in; until then Qt reports it as empty.

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

// Calls fit once, as soon as the frame of window is known: at once when it is
// known already, otherwise at the first show, move or resize of the window
// after the manager has reported it. Without a window manager the frame stays
// empty and fit is never called.
void whenFrameKnown(QWidget* window, std::function<void()> fit);

// Moves window so that its outer rectangle, its size with frame around it, is
// centred on the available area of its screen.
void centreOnScreen(QWidget* window, const QMargins& frame);

// Centres window on its screen when it is shown, taking the frame as estimate
// until the window's own frame is known, then centres it again by that.
void keepCentredOnScreen(QWidget* window, const QMargins& estimate);

// The outer rectangle that a window asking for outer takes on a screen whose
// available area is area: outer itself where it lies inside area; otherwise
// outer moved into area as little as may be, and cut down to the size of area
// where it is larger.
QRect fitIntoArea(const QRect& outer, const QRect& area);

// Places window so that its outer rectangle, its size with frame around it,
// is wanted fitted into the available area of its screen (fitIntoArea).
void placeOnScreen(QWidget* window, const QRect& wanted, const QMargins& frame);
