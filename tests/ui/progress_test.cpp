// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The optimal-plan step while a solve runs: a quick one shows no box, a long
// one a progress box with the passes so far, and "Odustani" stops it and
// leaves the window as it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "support/windowdriver.h"

namespace {

// The progress box while it is on the screen, or nullptr.
QProgressDialog* shownProgressBox()
{
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QProgressDialog*>(top); box && box->isVisible())
      return box;
  return nullptr;
}

// Whether a progress box came up while the window was being driven.
class TProgressBoxWatch : public QObject {
public:
  TProgressBoxWatch() { qApp->installEventFilter(this); }
  ~TProgressBoxWatch() override { qApp->removeEventFilter(this); }
  bool seen = false;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched))
      seen = true;
    return QObject::eventFilter(watched, event);
  }
};

// A solver that counts passes without end until it is told to stop, or until
// release is set, when it solves the model for real.
struct TSlowSolver {
  std::atomic<bool>* release;
  int64_t operator()(TModel& model, TSolveProgress* progress) const
  {
    for (int64_t passes = 1;; passes += 1000) {
      if (!progress->shouldContinue(passes))
        throw ESolveStopped{};
      if (release->load())
        return OptimisePlan(model, nullptr, progress);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

void planBuilt(TWindowDriver& window)
{
  window.enterSizes("2", "2");
  window.typeProblem({{"4", "1"}, {"2", "3"}}, {"5", "5"}, {"5", "5"});
  window.click(2);
}

bool sameModel(const TModel& a, const TModel& b)
{
  return std::memcmp(&a, &b, sizeof(TModel)) == 0;
}

TEST(ProgressTest, QuickSolveShowsNoBox)
{
  TWindowDriver window;
  planBuilt(window);
  TProgressBoxWatch watch;
  window.click(3);
  EXPECT_FALSE(watch.seen);
  EXPECT_EQ(window.solutionCells(2, 2), QStringList({"0", "5", "5", "0"}));
  EXPECT_EQ(window.label(30)->text(), "15");
}

TEST(ProgressTest, LongSolveShowsThePassesAndEndsByItself)
{
  TWindowDriver window;
  planBuilt(window);
  std::atomic<bool> release = false;
  window.form().setSolver(TSlowSolver{&release});
  QString shown;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (QProgressDialog* box = shownProgressBox(); box && box->labelText().contains("Broj iteracija: 1")) {
      shown = box->labelText();
      release = true;
    }
  });
  look.start(20);
  window.click(3);
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Računam ...\nBroj iteracija: "))) << shown.toStdString();
  EXPECT_EQ(shownProgressBox(), nullptr);
  EXPECT_EQ(window.solutionCells(2, 2), QStringList({"0", "5", "5", "0"}));
  EXPECT_EQ(window.label(30)->text(), "15");
  EXPECT_TRUE(window.button(3)->isHidden());
}

TEST(ProgressTest, OdustaniStopsTheSolveAndLeavesTheWindowAsItWas)
{
  TWindowDriver window;
  planBuilt(window);
  window.button(3)->setFocus();
  const auto before = window.snapshot();
  const TModel model = window.form().model();
  std::atomic<bool> release = false;
  window.form().setSolver(TSlowSolver{&release});
  QStringList buttons;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QProgressDialog* box = shownProgressBox();
    if (!box || !buttons.isEmpty())
      return;
    for (const QPushButton* button : box->findChildren<QPushButton*>())
      buttons << button->text();
    QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
  });
  look.start(20);
  window.click(3);
  EXPECT_EQ(buttons, QStringList({"Odustani"}));
  EXPECT_EQ(shownProgressBox(), nullptr);
  EXPECT_EQ(window.snapshot(), before);
  EXPECT_TRUE(sameModel(window.form().model(), model));
  window.activate();
  EXPECT_EQ(window.focus(), "Button3");

  // The step can be taken again, and then runs to its end.
  window.form().setSolver([](TModel& m, TSolveProgress* p) { return OptimisePlan(m, nullptr, p); });
  window.click(3);
  EXPECT_EQ(window.label(30)->text(), "15");
}

}  // namespace
