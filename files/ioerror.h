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

// The codes of the errors of file operations. Those up to 103 are the
// run-time library's codes, named by their messages; the codes above them
// are of errors that a user can meet and that the run-time library has no
// code for. An error of a system call of no kind named here carries its
// errno as its code (shown as "I/O error <errno>").
enum class TInOutCode : int {
  FileNotFound = 2,
  InvalidFilename = 3,  // also a name whose folder is missing or no folder
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  DiskFull = 101,
  FileNotOpen = 103,
  FileTooLarge = 223,  // input longer than MaxInputSize
  // A name whose symbolic links lead in a circle (ELOOP).
  TooManySymbolicLinks = 224,
  // An error of the device or the kernel under a file (EIO, as reading
  // /proc/self/mem gives), which must not read as "File access denied" for
  // having errno 5.
  InputOutputError = 225,
};

// A failed file operation, with its code and the message of the code
// ("File not found", "File access denied", "Disk full", "I/O error <code>", ...).
class EInOutError : public std::runtime_error {
public:
  EInOutError(TInOutCode code, const std::string& message) : std::runtime_error(message), code(code) {}
  TInOutCode code;
};

// The message of an I/O error code, as the error box shows it.
std::string inOutErrorMessage(TInOutCode code);

// The error of the given code with its message.
EInOutError inOutError(TInOutCode code);

// The error of a failed system call by its errno: the code of the same kind,
// or for a kind none of them names the errno itself, shown as
// "I/O error <errno>".
EInOutError systemError(int err);

// The error of a failed open of the named file: a missing or unusable folder
// is an invalid filename, not a missing file.
EInOutError openError(const QByteArray& name, int err);

// The folder that holds the named file: "." for a bare name.
QByteArray folderOf(const QByteArray& name);

// Whether the name leads to a folder.
bool isFolder(const QByteArray& name);
