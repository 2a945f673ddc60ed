// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/checkedoutput.h"

#include <cerrno>
#include <iostream>
#include <unistd.h>

#include "files/ioerror.h"

TCheckedStandardOutput::TCheckedStandardOutput()
    : previousBuffer(std::cout.rdbuf(this)), previousExceptions(std::cout.exceptions()),
      previousTie(std::cerr.tie(nullptr))
{
  setp(buffer.data(), buffer.data() + buffer.size());
  // The stream passes on what its buffer raises only with badbit set here.
  std::cout.exceptions(std::ios_base::badbit);
}

TCheckedStandardOutput::~TCheckedStandardOutput()
{
  std::cout.rdbuf(previousBuffer);
  std::cout.clear();
  std::cout.exceptions(previousExceptions);
  std::cerr.tie(previousTie);
}

void TCheckedStandardOutput::close()
{
  writeBuffered();
  if (::close(STDOUT_FILENO) != 0)
    throw systemError(errno);
}

TCheckedStandardOutput::int_type TCheckedStandardOutput::overflow(int_type c)
{
  writeBuffered();
  if (!traits_type::eq_int_type(c, traits_type::eof()))
    sputc(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int TCheckedStandardOutput::sync()
{
  writeBuffered();
  return 0;
}

// Empties the buffer also when a write fails, so that a later flush does not
// write the same bytes again.
void TCheckedStandardOutput::writeBuffered()
{
  const char* next = pbase();
  const char* const end = pptr();
  setp(buffer.data(), buffer.data() + buffer.size());
  while (next < end) {
    const ssize_t n = ::write(STDOUT_FILENO, next, size_t(end - next));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw systemError(n < 0 ? errno : EIO);
    next += n;
  }
}
