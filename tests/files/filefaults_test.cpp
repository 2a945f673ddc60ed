// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Failed file operations on real files, each with the error code and message
// the user gets, and the old file left as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "childprocess.h"
#include "files/checkedoutput.h"
#include "files/problemfile.h"
#include "support/testfiles.h"
#include "support/textprinter.h"

namespace {

using namespace Qt::Literals::StringLiterals;

const QByteArray oldContents = QByteArray("old contents\r\n").repeated(40);

TProblemTexts someTexts()
{
  TProblemTexts texts;
  for (int k = 0; k < ProblemLineCount; ++k)
    texts[k] = QString::number(k);
  return texts;
}

// A folder with the file "old.zd" and the subfolder "sub".
class Folder : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    writeBytes(path(u"old.zd"_s), oldContents);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_s));
  }

  QString path(const QString& name) const { return name.isEmpty() ? QString() : dir.filePath(name); }

  QStringList entries() const
  {
    return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir dir;
};

struct Fault {
  const char* name;
  QString file;  // inside the folder; empty for an empty name
  TInOutCode code;
};

void PrintTo(const Fault& f, std::ostream* os)
{
  *os << f.name;
}

template <typename Operation> void expectFault(Operation operation, TInOutCode code)
{
  try {
    operation();
    ADD_FAILURE() << "no error raised";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.code, code);
    EXPECT_EQ(e.what(), inOutErrorMessage(code));
  }
}

const QString tooLong = QString(300, u'n');

class ReadFault : public Folder, public testing::WithParamInterface<Fault> {};

TEST_P(ReadFault, RaisesItsCode)
{
  expectFault([&] { readProblemFile(path(GetParam().file)); }, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(All, ReadFault,
                         testing::Values(Fault{"MissingFile", u"none.zd"_s, TInOutCode::FileNotFound},
                                         Fault{"MissingFolder", u"none/x.zd"_s, TInOutCode::InvalidFilename},
                                         Fault{"FileAsFolder", u"old.zd/x.zd"_s, TInOutCode::InvalidFilename},
                                         Fault{"NameTooLong", tooLong, TInOutCode::InvalidFilename},
                                         Fault{"EmptyName", QString(), TInOutCode::InvalidFilename},
                                         Fault{"Directory", u"sub"_s, TInOutCode::AccessDenied}),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

class WriteFault : public Folder, public testing::WithParamInterface<Fault> {};

TEST_P(WriteFault, RaisesItsCodeAndWritesNothing)
{
  expectFault([&] { writeProblemFile(path(GetParam().file), someTexts()); }, GetParam().code);
  EXPECT_EQ(entries(), (QStringList{u"old.zd"_s, u"sub"_s}));
  EXPECT_TRUE(QDir(path(u"sub"_s)).isEmpty());
  EXPECT_EQ(readBytes(path(u"old.zd"_s)), oldContents);
}

INSTANTIATE_TEST_SUITE_P(All, WriteFault,
                         testing::Values(Fault{"MissingFolder", u"none/x.zd"_s, TInOutCode::InvalidFilename},
                                         Fault{"FileAsFolder", u"old.zd/x.zd"_s, TInOutCode::InvalidFilename},
                                         Fault{"NameTooLong", tooLong, TInOutCode::InvalidFilename},
                                         Fault{"EmptyName", QString(), TInOutCode::InvalidFilename},
                                         Fault{"Directory", u"sub"_s, TInOutCode::AccessDenied}),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

// Files that not even root may write.
TEST(WriteFault, KernelFilesAreAccessDenied)
{
  const QString version = u"/proc/version"_s;
  const QByteArray before = readBytes(version);
  expectFault([&] { writeProblemFile(version, someTexts()); }, TInOutCode::AccessDenied);
  EXPECT_EQ(readBytes(version), before);

  expectFault([&] { writeProblemFile(u"/proc/problem.zd"_s, someTexts()); }, TInOutCode::AccessDenied);
  EXPECT_FALSE(QFile::exists(u"/proc/problem.zd"_s));
}

// A link that leads back to itself, read, saved over or taken as a folder, and
// a file whose read fails in the device: the user gets the error in words.
TEST_F(Folder, LinkLoopsAndDeviceErrorsAreNamedInWords)
{
  ASSERT_EQ(::symlink("loop.zd", QFile::encodeName(path(u"loop.zd"_s)).constData()), 0);
  ASSERT_EQ(::symlink("ping.zd", QFile::encodeName(path(u"pong.zd"_s)).constData()), 0);
  ASSERT_EQ(::symlink("pong.zd", QFile::encodeName(path(u"ping.zd"_s)).constData()), 0);
  const QStringList before = entries();
  const struct {
    const char* name;
    std::function<void()> operation;
    TInOutCode code;
  } cases[] = {
      {"ReadLoop", [&] { readProblemFile(path(u"loop.zd"_s)); }, TInOutCode::TooManySymbolicLinks},
      {"SaveOverLoop", [&] { writeProblemFile(path(u"loop.zd"_s), someTexts()); }, TInOutCode::TooManySymbolicLinks},
      {"SaveOverTwoLinkLoop", [&] { writeProblemFile(path(u"ping.zd"_s), someTexts()); },
       TInOutCode::TooManySymbolicLinks},
      {"SaveInLoopAsFolder", [&] { writeProblemFile(path(u"loop.zd/new.zd"_s), someTexts()); },
       TInOutCode::TooManySymbolicLinks},
      {"ReadProcessMemory", [] { readProblemFile(u"/proc/self/mem"_s); }, TInOutCode::InputOutputError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectFault(c.operation, c.code);
  }
  EXPECT_EQ(inOutErrorMessage(TInOutCode::TooManySymbolicLinks), "Too many levels of symbolic links");
  EXPECT_EQ(inOutErrorMessage(TInOutCode::InputOutputError), "Input/output error");
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(readBytes(path(u"old.zd"_s)), oldContents);
}

// A file size limit makes every write beyond it fail as on a full disk.
TEST_F(Folder, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile)
{
  const QString old = path(u"old.zd"_s);
  const int code = codeInChild(
      [] {
        signal(SIGXFSZ, SIG_IGN);
        limit(RLIMIT_FSIZE, 64);
      },
      [&] { writeProblemFile(old, someTexts()); });
  EXPECT_EQ(code, int(TInOutCode::DiskFull));
  EXPECT_EQ(readBytes(old), oldContents);
  EXPECT_EQ(entries(), (QStringList{u"old.zd"_s, u"sub"_s}));
}

TEST_F(Folder, NoFreeFileHandleIsTooManyOpenFiles)
{
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' run time itself needs free file handles";
#endif
  const QString old = path(u"old.zd"_s);
  const auto noFiles = [] { limit(RLIMIT_NOFILE, 3); };
  EXPECT_EQ(codeInChild(noFiles, [&] { readProblemFile(old); }), int(TInOutCode::TooManyOpenFiles));
  EXPECT_EQ(codeInChild(noFiles, [&] { writeProblemFile(old, someTexts()); }), int(TInOutCode::TooManyOpenFiles));
  EXPECT_EQ(readBytes(old), oldContents);
}

// Permissions bind only a user without root's override, so the child gives up
// root first when it has it.
TEST_F(Folder, PermissionsRefuseAccess)
{
  const QString old = path(u"old.zd"_s);
  const QString secret = path(u"secret.zd"_s);
  writeBytes(secret, "3\r\n");
  ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(old).constData(), 0444), 0);
  ASSERT_EQ(chmod(QFile::encodeName(secret).constData(), 0), 0);
  const auto asUser = asUnprivilegedUser;
  EXPECT_EQ(codeInChild(asUser, [&] { writeProblemFile(old, someTexts()); }), int(TInOutCode::AccessDenied));
  EXPECT_EQ(codeInChild(asUser, [&] { writeProblemFile(path(u"new.zd"_s), someTexts()); }),
            int(TInOutCode::AccessDenied));
  EXPECT_EQ(codeInChild(asUser, [&] { readProblemFile(secret); }), int(TInOutCode::AccessDenied));
  EXPECT_EQ(codeInChild(asUser, [&] { readProblemFile(old); }), 0);
  EXPECT_EQ(readBytes(old), oldContents);
  EXPECT_EQ(entries(), (QStringList{u"old.zd"_s, u"secret.zd"_s, u"sub"_s}));
}

// Each read in a child that an alarm ends, so that a read that blocks fails
// the test instead of holding it, and that a memory limit stops, so that one
// without end cannot take the machine's memory.
int readCodeInChild(const std::function<void()>& read)
{
  return codeInChild(
      [] {
        alarm(20);
#ifndef __SANITIZE_ADDRESS__
        limit(RLIMIT_AS, rlim_t(4) << 30);
#endif
      },
      read);
}

TEST_F(Folder, ReadsStopAtTheLimit)
{
  const QString limit = path(u"limit.zd"_s);
  const QString big = path(u"big.zd"_s);
  writeBytes(limit, QByteArray(MaxInputSize, '7'));
  writeBytes(big, QByteArray(MaxInputSize + 1, '7'));
  EXPECT_EQ(readCodeInChild([&] { readProblemFile(limit); }), 0);
  EXPECT_EQ(readCodeInChild([&] { readProblemFile(big); }), int(TInOutCode::FileTooLarge));
  EXPECT_EQ(readCodeInChild([] { readProblemFile(QByteArray("/dev/zero"), TReadable::AnyFile); }),
            int(TInOutCode::FileTooLarge));
  EXPECT_EQ(readCodeInChild([] { readProblemStream(::open("/dev/zero", O_RDONLY)); }), int(TInOutCode::FileTooLarge));
  EXPECT_EQ(inOutErrorMessage(TInOutCode::FileTooLarge), "File too large: more than 1 MiB");
}

// A FIFO without a writer would block the open; a device may be endless.
TEST_F(Folder, OpenTakesRegularFilesOnly)
{
  const QByteArray fifo = QFile::encodeName(path(u"fifo"_s));
  ASSERT_EQ(mkfifo(fifo.constData(), 0644), 0);
  const QByteArray socketName = QFile::encodeName(path(u"socket"_s));
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  for (const QByteArray& name : {fifo, socketName, QByteArray("/dev/zero"), QByteArray("/dev/null")})
    EXPECT_EQ(readCodeInChild([&] { readProblemFile(QFile::decodeName(name)); }), int(TInOutCode::AccessDenied))
        << name.constData();
  ::close(listening);
}

// A failed write raises at once, not only at the close, so that a long
// output stops at its first failure.
TEST(CheckedOutput, AFailedWriteRaisesAtOnce)
{
  const auto onFullDisk = [] {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0)
      _exit(254);
  };
  const auto closed = [] { ::close(STDOUT_FILENO); };
  const auto writeMuch = [] {
    TCheckedStandardOutput output;
    for (int k = 0; k < 100000; ++k)
      std::cout << "Prolaz " << k << '\n';
  };
  EXPECT_EQ(codeInChild(onFullDisk, writeMuch), int(TInOutCode::DiskFull));
  EXPECT_EQ(codeInChild(closed, writeMuch), int(TInOutCode::FileNotOpen));
  EXPECT_EQ(inOutErrorMessage(TInOutCode::FileNotOpen), "File not open");
}

}  // namespace
