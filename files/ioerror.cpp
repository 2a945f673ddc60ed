// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/ioerror.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

static_assert(MaxInputSize == qsizetype(1) << 20, "the message of FileTooLargeCode names the limit");

// The run-time library's code of an operating-system error, by its kind.
int codeOfErrno(int err)
{
  switch (err) {
  case ENOENT: return 2;
  case ENOTDIR:
  case ENAMETOOLONG: return 3;
  case EMFILE:
  case ENFILE: return 4;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR: return 5;
  case ENOSPC:
  case EFBIG:
  case EDQUOT: return 101;
  case EBADF: return 103;
  case ELOOP: return LinkLoopCode;
  case EIO: return InputOutputErrorCode;
  default: return 0;
  }
}

}  // namespace

std::string InOutErrorMessage(int code)
{
  switch (code) {
  case 2: return "File not found";
  case 3: return "Invalid filename";
  case 4: return "Too many open files";
  case 5: return "File access denied";
  case 100: return "Read beyond end of file";
  case 101: return "Disk full";
  case 103: return "File not open";
  case 106: return "Invalid numeric input";
  case FileTooLargeCode: return "File too large: more than 1 MiB";
  case LinkLoopCode: return "Too many levels of symbolic links";
  case InputOutputErrorCode: return "Input/output error";
  default: return "I/O error " + std::to_string(code);
  }
}

EInOutError InOutError(int code)
{
  return EInOutError(code, InOutErrorMessage(code));
}

// A number that happens to equal one of the codes is not shown as that code.
EInOutError SystemError(int err)
{
  if (const int code = codeOfErrno(err))
    return InOutError(code);
  return EInOutError(err, "I/O error " + std::to_string(err));
}

EInOutError OpenError(const QByteArray& name, int err)
{
  if ((err == ENOENT || err == ENOTDIR) && !IsFolder(FolderOf(name)))
    return InOutError(3);
  return SystemError(err);
}

QByteArray FolderOf(const QByteArray& name)
{
  const qsizetype slash = name.lastIndexOf('/');
  if (slash < 0)
    return ".";
  return slash == 0 ? QByteArray("/") : name.left(slash);
}

bool IsFolder(const QByteArray& name)
{
  struct stat info {};
  return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}
