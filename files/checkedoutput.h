// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Standard output whose every write is checked.

#include <array>
#include <ostream>
#include <streambuf>

// While alive, std::cout writes through a buffer of its own to standard
// output, so that every output of the program takes this one path. A write
// that fails raises EInOutError out of the output operation ("Disk full" on a
// full disk or a file size limit, "File not open" when standard output is
// closed, "I/O error <errno>" otherwise).
//
// A write that fails inside an output operation leaves std::cout with badbit
// set, and with badbit among its exceptions every later use of the stream,
// the flush before each output on a stream tied to it included, raises
// std::ios_base::failure. So std::cerr is untied from std::cout while this
// object lives: the message about the failed write goes out without touching
// std::cout again.
class TCheckedStandardOutput : private std::streambuf {
public:
  TCheckedStandardOutput();
  TCheckedStandardOutput(const TCheckedStandardOutput&) = delete;
  TCheckedStandardOutput& operator=(const TCheckedStandardOutput&) = delete;
  // Gives std::cout its own buffer back; what is not yet written is lost
  // unless close() came first.
  ~TCheckedStandardOutput() override;

  // Writes out what is buffered and closes standard output, raising
  // EInOutError when either fails.
  void close();

private:
  int_type overflow(int_type c) override;
  int sync() override;
  void writeBuffered();

  std::array<char, 65536> buffer;
  std::streambuf* previousBuffer;
  std::ios_base::iostate previousExceptions;
  std::ostream* previousTie;
};
