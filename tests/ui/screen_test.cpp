// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's place on the screen it opens on. The suite runs once per
// screen (see CMakeLists.txt): where the opening rectangle fits, the window
// takes it exactly; elsewhere it lies wholly inside the available area.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <iostream>

#include "support/windowdriver.h"
#include "ui/windowframe.h"

namespace {

const QRect Opening(160, 135, 724, 455);

struct TFitCase {
  const char* name;
  QRect area;
  QRect expected;
};

TEST(FitIntoAreaTest, MovesThenCutsDownOnlyWhatDoesNotFit)
{
  const TFitCase cases[] = {
      {"FitsAsItIs", QRect(0, 0, 1024, 768), Opening},
      {"FitsExactly", QRect(160, 135, 724, 455), Opening},
      {"NarrowScreenMovesItLeft", QRect(0, 0, 800, 600), QRect(76, 135, 724, 455)},
      {"PanelOnTheLeft", QRect(300, 0, 724, 768), QRect(300, 135, 724, 455)},
      {"ShortScreenMovesItUp", QRect(0, 0, 1024, 500), QRect(160, 45, 724, 455)},
      {"ScaleTwoCutsItDown", QRect(0, 0, 512, 384), QRect(0, 0, 512, 384)},
      {"TallButNarrow", QRect(0, 20, 600, 1000), QRect(0, 135, 600, 455)},
  };
  for (const TFitCase& fit : cases)
    EXPECT_EQ(fitIntoArea(Opening, fit.area), fit.expected) << fit.name;
}

TEST(ScreenTest, WindowLiesInsideTheAvailableArea)
{
  TWindowDriver window;
  TForm1& form = window.form();
  // The frame is known once the platform has reported it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.windowHandle()->frameMargins().isNull(); }, 2000));
  window.settle();
  const QRect area = form.screen()->availableGeometry();
  const QRect outer = form.frameGeometry();
  std::cout << "screen area " << area.width() << "x" << area.height() << " at scale "
            << form.screen()->devicePixelRatio() << ": window " << outer.x() << "," << outer.y() << " " << outer.width()
            << "x" << outer.height() << "\n";
  EXPECT_TRUE(area.contains(outer)) << "the window reaches past the screen";
  if (area.contains(Opening)) {
    EXPECT_EQ(outer, Opening);
    return;
  }
  EXPECT_EQ(outer.size(), Opening.size().boundedTo(area.size()));
  // What the smaller window cannot show of the whole cost grid is reached
  // by scrolling.
  window.enterSizes("10", "10");
  window.settle();
  QScrollArea* scroll = window.scrollArea();
  const QSize content = scroll->widget()->minimumSize();
  const QSize view = scroll->viewport()->size();
  EXPECT_TRUE(content.width() <= view.width() || scroll->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(content.height() <= view.height() || scroll->verticalScrollBar()->isVisible());
}

}  // namespace
