// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The colours of the window's texts, chosen so that every text keeps a
// contrast of at least 4.5 : 1 to its background (WCAG 2.1, level AA), the
// disabled fields that show the frozen entries and the plans included.

#include <QColor>
#include <QPalette>

// The text of a disabled control: on white, on the sky blue of the capacity
// and demand fields and on the button face.
inline const QColor disabledText(77, 77, 77);
// The background of selected text and of the current menu item.
inline const QColor selectionColour(31, 95, 160);

// The style's palette with disabledText for the disabled texts and
// selectionColour behind white selected text in every colour group.
QPalette accessiblePalette(QPalette palette);

// The contrast ratio of two colours by their relative luminance, from 1 (the
// same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
