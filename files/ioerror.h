// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The errors of file operations: the run-time library's error codes and
// messages, and the mapping of the operating system's errors onto them.

#include <QByteArray>
#include <stdexcept>
#include <string>

// The largest input read, from a file or from standard input. A problem file
// is 122 short lines; this leaves room for long texts in the fields.
constexpr qsizetype MaxInputSize = qsizetype(1) << 20;  // 1 MiB

// The code of input longer than MaxInputSize.
constexpr int FileTooLargeCode = 223;

// The codes of errors that a user can meet and that the run-time library has
// no code for: a name whose symbolic links lead in a circle (ELOOP), and an
// error of the device or the kernel under a file (EIO, as reading
// /proc/self/mem gives), which must not read as "File access denied" for
// having errno 5.
constexpr int LinkLoopCode = 224;
constexpr int InputOutputErrorCode = 225;

// A failed file operation, with the run-time library's error code and message
// ("File not found", "File access denied", "Disk full", "I/O error <code>", ...).
class EInOutError : public std::runtime_error {
public:
  EInOutError(int code, const std::string& message) : std::runtime_error(message), Code(code) {}
  int Code;
};

// The message of an I/O error code, as the error box shows it.
std::string InOutErrorMessage(int code);

// The error of the given code with its message.
EInOutError InOutError(int code);

// The error of a failed system call by its errno: the run-time library's code
// of the same kind, LinkLoopCode or InputOutputErrorCode, or for a kind none
// of them names the errno itself, shown as "I/O error <errno>".
EInOutError SystemError(int err);

// The error of a failed open of the named file: a missing or unusable folder
// is a bad name (code 3), not a missing file.
EInOutError OpenError(const QByteArray& name, int err);

// The folder that holds the named file: "." for a bare name.
QByteArray FolderOf(const QByteArray& name);

// Whether the name leads to a folder.
bool IsFolder(const QByteArray& name);
