// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/ioerror.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

// Turns the errno of a failed system call into an exception object with a code and a message. The
// errno is mapped by kind, with the bare number as fallback; a failed open first has the folder of
// its name checked. The functions return the error and leave the throw to the caller.
static_assert(MaxInputSize == qsizetype(1) << 20, "the message of TInOutCode::FileTooLarge names the limit");

// The code of an operating-system error by its kind, if a code names the kind.
std::optional<TInOutCode> codeOfErrno(int err)
{
  switch (err) {
  case ENOENT: return TInOutCode::FileNotFound;
  case ENOTDIR:
  case ENAMETOOLONG: return TInOutCode::InvalidFilename;
  case EMFILE:
  case ENFILE: return TInOutCode::TooManyOpenFiles;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR: return TInOutCode::AccessDenied;
  case ENOSPC:
  // checkSizeLimit in savefile.cpp passes EFBIG, so a save over the process's file size limit also
  // reads "Disk full".
  case EFBIG:
  case EDQUOT: return TInOutCode::DiskFull;
  case EBADF: return TInOutCode::FileNotOpen;
  case ELOOP: return TInOutCode::TooManySymbolicLinks;
  case EIO: return TInOutCode::InputOutputError;
  default: return std::nullopt;
  }
}

}  // namespace

std::string inOutErrorMessage(TInOutCode code)
{
  switch (code) {
  case TInOutCode::FileNotFound: return "File not found";
  case TInOutCode::InvalidFilename: return "Invalid filename";
  case TInOutCode::TooManyOpenFiles: return "Too many open files";
  case TInOutCode::AccessDenied: return "File access denied";
  case TInOutCode::DiskFull: return "Disk full";
  case TInOutCode::FileNotOpen: return "File not open";
  case TInOutCode::FileTooLarge: return "File too large: more than 1 MiB";
  case TInOutCode::TooManySymbolicLinks: return "Too many levels of symbolic links";
  case TInOutCode::InputOutputError: return "Input/output error";
  }
  // Reached by a value that is no enumerator, as an errno cast to TInOutCode can be.
  return "I/O error " + std::to_string(int(code));
}

EInOutError inOutError(TInOutCode code)
{
  return EInOutError(code, inOutErrorMessage(code));
}

// A number that happens to equal one of the codes is not shown as that code.
EInOutError systemError(int err)
{
  if (const std::optional<TInOutCode> code = codeOfErrno(err))
    return inOutError(*code);
  // Not worded by inOutErrorMessage: EINTR is 4 on Linux and would read "Too many open files".
  return EInOutError(TInOutCode(err), "I/O error " + std::to_string(err));
}

EInOutError openError(const QByteArray& name, int err)
{
  // The errno comes in as a parameter because the stat in isFolder may overwrite the global one.
  if ((err == ENOENT || err == ENOTDIR) && !isFolder(folderOf(name)))
    return inOutError(TInOutCode::InvalidFilename);
  return systemError(err);
}

QByteArray folderOf(const QByteArray& name)
{
  const qsizetype slash = name.lastIndexOf('/');
  if (slash < 0)
    return ".";
  // For "/x" the slash is at 0 and left(0) would be empty, so the root is named outright; "a/b"
  // gives "a".
  return slash == 0 ? QByteArray("/") : name.left(slash);
}

bool isFolder(const QByteArray& name)
{
  struct stat info {};
  // stat follows links, so a link to a folder counts; a stat that fails for whatever reason gives
  // false.
  return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}
