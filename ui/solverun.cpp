// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/solverun.h"

TSolveRun::TSolveRun(const TSolver& solver, const TModel& model) : m_model(model)
{
  std::packaged_task<int64_t()> task([this, solver] { return solver(m_model, &m_progress); });
  m_result = task.get_future();
  m_thread = std::thread(std::move(task));
}

TSolveRun::~TSolveRun()
{
  stop();
  if (m_thread.joinable())
    m_thread.join();
}

bool TSolveRun::waitFor(std::chrono::milliseconds timeout)
{
  return m_result.wait_for(timeout) == std::future_status::ready;
}

bool TSolveRun::finished()
{
  return waitFor(std::chrono::milliseconds(0));
}

int64_t TSolveRun::iterations()
{
  if (m_thread.joinable())
    m_thread.join();
  return m_result.get();
}
