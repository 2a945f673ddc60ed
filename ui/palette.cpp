// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/palette.h"

#include <algorithm>
#include <cmath>

// Overrides a few colour roles of a given palette, and measures contrast by turning sRGB channels
// into linear light and weighting them into one luminance per colour.
QPalette accessiblePalette(QPalette palette)
{
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabledText);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Highlight, selectionColour);
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  return palette;
}

namespace {

// The relative luminance of an sRGB colour.
double luminance(const QColor& colour)
{
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so white gives 1 and black 0.
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
  const double la = luminance(a);
  const double lb = luminance(b);
  // The lighter colour goes on top, so the order of a and b does not matter: black and white give
  // (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
