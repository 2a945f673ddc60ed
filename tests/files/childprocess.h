// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File operations run in a child process, for faults that need limits or a
// user of their own, or that could block.

#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/problemfile.h"
#include "inoutcode.h"

// Runs steps in a child process (called there, after fork) and ends the child
// with the outcome as its exit code: the code of the EInOutError raised (when
// its message matches the code), 0 when none was raised, 255 on any other
// outcome.
[[noreturn]] inline void exitWithOutcome(const std::function<void()>& steps)
{
  int code = 255;
  try {
    steps();
    code = 0;
  } catch (const EInOutError& e) {
    if (e.what() == inOutErrorMessage(e.code) && int(e.code) > 0 && int(e.code) < 255)
      code = int(e.code);
  } catch (...) {
  }
  _exit(code);
}

// Runs operation in a child process after prepare and returns the child's
// exit code, as exitWithOutcome gives it; -1 when the child was ended by a
// signal.
inline int codeInChild(const std::function<void()>& prepare, const std::function<void()>& operation)
{
  const pid_t pid = fork();
  if (pid == 0) {
    exitWithOutcome([&] {
      prepare();
      operation();
    });
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sets a limit of the child; a child that cannot ends with 254.
inline void limit(int resource, rlim_t value)
{
  const rlimit limit{value, value};
  if (setrlimit(resource, &limit) != 0)
    _exit(254);
}

// Makes the child an unprivileged user (nobody) when it runs as root.
inline void asUnprivilegedUser()
{
  if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
    _exit(254);
}
