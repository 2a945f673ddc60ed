// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An operation run in a child process that stops before each of its system
// calls, so that the test can kill it there, as a crash or a kill by the user
// would, or change the files under it there, as another program could,
// between two of its steps.
//
// The child is traced by ptrace: the kill falls on the stop before the call,
// and a call is never half done (a kill at the stop means the call is never
// made), so the files are exactly as the calls before it left them.

#include <functional>
#include <signal.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "childprocess.h"
#include "files/problemfile.h"

// A system call about to be made: its number and arguments, by the child pid.
struct TSystemCall {
  pid_t pid;
  long number;
  unsigned long long arguments[6];
};

enum class TAtCall { GoOn, Kill };

// The end of a traced operation.
struct TTracedEnd {
  bool killed = false;  // by a Kill at a call
  int code = -1;        // when not killed: as codeInChild gives it
  int calls = 0;        // the system calls stopped at, the one killed at among them
};

// Runs operation in a child after prepare (neither traced) and calls atCall in
// the parent before each system call the operation makes, while the child
// waits; the child is killed there when atCall says so.
inline TTracedEnd traced(const std::function<void()>& prepare, const std::function<void()>& operation,
                         const std::function<TAtCall(const TSystemCall&)>& atCall)
{
  const pid_t pid = fork();
  if (pid == 0) {
    exitWithOutcome([&] {
      prepare();
      if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
        _exit(253);
      raise(SIGSTOP);
      operation();
    });
  }
  TTracedEnd end;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
    return end;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int signal = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
    signal = 0;
    if (waitpid(pid, &status, 0) != pid)
      return end;
    if (WIFEXITED(status)) {
      end.code = WEXITSTATUS(status);
      return end;
    }
    if (WIFSIGNALED(status))
      return end;
    if (!WIFSTOPPED(status))
      continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);  // the child's own signal, passed on
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0 || info.op != PTRACE_SYSCALL_INFO_ENTRY)
      continue;
    ++end.calls;
    TSystemCall call{pid, long(info.entry.nr), {}};
    for (int k = 0; k < 6; ++k)
      call.arguments[k] = info.entry.args[k];
    if (atCall(call) == TAtCall::Kill) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      end.killed = true;
      return end;
    }
  }
}

// Runs operation in a child, killed before its system call numbered stop
// (from 1).
inline TTracedEnd killedAt(int stop, const std::function<void()>& prepare, const std::function<void()>& operation)
{
  int calls = 0;
  return traced(prepare, operation,
                [&](const TSystemCall&) { return ++calls == stop ? TAtCall::Kill : TAtCall::GoOn; });
}

// The name a descriptor of the stopped child leads to.
inline std::string descriptorTarget(pid_t pid, unsigned long long fd)
{
  char target[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  const ssize_t size = readlink(link.c_str(), target, sizeof target);
  return size < 0 ? std::string() : std::string(target, size_t(size));
}
