// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Save stopped before each of its system calls, in a child on real files:
// killed there, it leaves the file either as it was or as saved; a link
// swapped in there for the file leads it nowhere; the copies that killed
// saves leave behind go at a later save; and the folder is synced after the
// new name is in it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "childprocess.h"
#include "files/problemfile.h"
#include "support/testfiles.h"
#include "support/textprinter.h"
#include "syscallstops.h"

namespace {

using namespace Qt::Literals::StringLiterals;

TProblemTexts newTexts()
{
  TProblemTexts texts;
  for (int k = 0; k < ProblemLineCount; ++k)
    texts[k] = QString::number(k * 7);
  return texts;
}

const QByteArray newContents = encodeProblemFile(newTexts());

// Old contents of the given size that share no first byte with the new.
QByteArray oldOfSize(qsizetype size)
{
  QByteArray bytes = QByteArray("old text\r\n").repeated(int(size / 10 + 1));
  bytes.truncate(size);
  return bytes;
}

// The bytes a file has when the new contents were written over longer old
// ones and not yet cut to their size: Ctrl-Z up to the old length.
QByteArray withFiller(qsizetype oldSize)
{
  return newContents + QByteArray(oldSize - newContents.size(), char(26));
}

QByteArray encoded(const QString& path)
{
  return QFile::encodeName(path);
}

struct stat statusOf(const QString& path)
{
  struct stat info {};
  EXPECT_EQ(::lstat(encoded(path).constData(), &info), 0) << qPrintable(path);
  return info;
}

QStringList entriesOf(const QString& folder)
{
  return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

// ---- Killed at every step ------------------------------------------------------

// How the save writes the file: by a copy put in its place, or in place
// (the file has a second link, or its folder takes no new file from the
// saver), or as a file that did not exist.
enum class TWay { Copy, HardLinked, ClosedFolder, NewFile };

struct KillCase {
  const char* name;
  TWay way;
  qsizetype oldSize;  // of the old contents
};

void PrintTo(const KillCase& c, std::ostream* os)
{
  *os << c.name;
}

// A folder with old.zd as the case has it: alone, with the second link
// twin.zd, or in a folder the saver cannot add a file to; or without it.
class KillScene {
public:
  explicit KillScene(const KillCase& c) : killCase(c)
  {
    EXPECT_TRUE(dir.isValid());
    if (c.way == TWay::NewFile)
      return;
    writeBytes(target(), oldOfSize(c.oldSize));
    if (c.way == TWay::HardLinked) {
      EXPECT_EQ(::link(encoded(target()).constData(), encoded(dir.filePath(u"twin.zd"_s)).constData()), 0);
    }
    if (c.way == TWay::ClosedFolder) {
      // Root saves as nobody, who owns the file but not the folder.
      if (getuid() == 0) {
        EXPECT_EQ(::chown(encoded(target()).constData(), 65534, 65534), 0);
      }
      EXPECT_EQ(::chmod(encoded(dir.path()).constData(), getuid() == 0 ? 0755 : 0555), 0);
    }
  }
  ~KillScene() { ::chmod(encoded(dir.path()).constData(), 0700); }

  QString target() const { return dir.filePath(u"old.zd"_s); }

  // Entries beside the file and its twin.
  QStringList others() const
  {
    QStringList names = entriesOf(dir.path());
    names.removeAll(u"old.zd"_s);
    names.removeAll(u"twin.zd"_s);
    return names;
  }

  std::function<void()> prepare() const
  {
    if (killCase.way == TWay::ClosedFolder)
      return asUnprivilegedUser;
    return [] {};
  }

  QTemporaryDir dir;

private:
  KillCase killCase;
};

class SaveKilled : public testing::TestWithParam<KillCase> {};

// The save is killed before its first system call, then before its second,
// and so on, each time on a fresh folder, until it runs to its end. Every
// time the file must hold its old contents or its new ones, byte for byte.
// Written in place over longer old contents, one state more is allowed and
// counted: the new contents followed by Ctrl-Z bytes up to the old length,
// which reads as the new problem, Ctrl-Z ending a problem file.
TEST_P(SaveKilled, LeavesTheOldFileOrTheNewOneWhole)
{
  const KillCase& c = GetParam();
  const bool inPlace = c.way == TWay::HardLinked || c.way == TWay::ClosedFolder;
  const QByteArray old = c.way == TWay::NewFile ? QByteArray("<unreadable>") : oldOfSize(c.oldSize);
  int killPoints = 0, oldFiles = 0, newFiles = 0, filled = 0, leftBehind = 0;
  QStringList mixed;
  for (int stop = 1;; ++stop) {
    ASSERT_LT(stop, 2000) << "the save never ended";
    const KillScene scene(c);
    const TTracedEnd end = killedAt(stop, scene.prepare(), [&] { writeProblemFile(scene.target(), newTexts()); });
    const QByteArray now = readBytes(scene.target());
    if (!end.killed) {
      EXPECT_EQ(end.code, 0);
      EXPECT_EQ(now, newContents);
      EXPECT_EQ(scene.others(), QStringList());
      break;
    }
    ++killPoints;
    if (now == old)
      ++oldFiles;
    else if (now == newContents)
      ++newFiles;
    else if (inPlace && c.oldSize > newContents.size() && now == withFiller(c.oldSize)) {
      ++filled;
      EXPECT_EQ(readProblemFile(scene.target()), newTexts());
    } else
      mixed << u"killed at call %1: %2 bytes"_s.arg(stop).arg(now.size());
    if (!scene.others().isEmpty())
      ++leftBehind;
    if (inPlace) {
      EXPECT_EQ(scene.others(), QStringList()) << "killed at call " << stop;
    }
  }
  std::cout << "[          ] " << c.name << ": " << killPoints << " kill points, " << oldFiles << " old, " << newFiles
            << " new, " << filled << " new with Ctrl-Z filler, " << mixed.size() << " neither; " << leftBehind
            << " with a copy left beside\n";
  RecordProperty("KillPoints", killPoints);
  RecordProperty("Neither", int(mixed.size()));
  EXPECT_GT(killPoints, 5);
  EXPECT_GT(oldFiles, 0);
  EXPECT_EQ(mixed, QStringList());
  if (!inPlace || c.oldSize <= newContents.size()) {
    EXPECT_EQ(filled, 0);
  }
}

const qsizetype newSize = newContents.size();

INSTANTIATE_TEST_SUITE_P(All, SaveKilled,
                         testing::Values(KillCase{"CopyOverShorterOld", TWay::Copy, newSize / 2},
                                         KillCase{"CopyOverLongerOld", TWay::Copy, newSize * 2},
                                         KillCase{"HardLinkedShorterOld", TWay::HardLinked, newSize / 2},
                                         KillCase{"HardLinkedEqualOld", TWay::HardLinked, newSize},
                                         KillCase{"HardLinkedLongerOld", TWay::HardLinked, newSize * 2},
                                         KillCase{"HardLinkedEmptyOld", TWay::HardLinked, 0},
                                         KillCase{"ClosedFolderShorterOld", TWay::ClosedFolder, newSize / 2},
                                         KillCase{"ClosedFolderLongerOld", TWay::ClosedFolder, newSize * 2},
                                         KillCase{"NewFile", TWay::NewFile, 0}),
                         [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// ---- A link swapped in between two steps --------------------------------------

constexpr uid_t saver = 65534;
constexpr uid_t stranger = 65533;
const QByteArray profileContents = "export PATH=$HOME/bin:$PATH\n";

// home/profile is the saver's; shared/p.zd is the saver's too, in a folder
// a stranger may write, alone or with the second link shared/twin.zd.
struct SwapScene {
  explicit SwapScene(bool hardLinked)
  {
    EXPECT_TRUE(dir.isValid());
    EXPECT_TRUE(QDir(dir.path()).mkdir(u"home"_s) && QDir(dir.path()).mkdir(u"shared"_s));
    EXPECT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    EXPECT_EQ(::chown(encoded(dir.filePath(u"home"_s)).constData(), saver, saver), 0);
    EXPECT_EQ(::chmod(encoded(dir.filePath(u"shared"_s)).constData(), 0777), 0);
    writeBytes(profile(), profileContents);
    writeBytes(file(), "old text\r\n");
    for (const QString& name : {profile(), file()}) {
      EXPECT_EQ(::chown(encoded(name).constData(), saver, saver), 0);
    }
    if (hardLinked) {
      EXPECT_EQ(::link(encoded(file()).constData(), encoded(dir.filePath(u"shared/twin.zd"_s)).constData()), 0);
    }
    profileInode = statusOf(profile()).st_ino;
  }

  QString profile() const { return dir.filePath(u"home/profile"_s); }
  QString file() const { return dir.filePath(u"shared/p.zd"_s); }

  // What the stranger does: puts a link to the saver's profile in the place of
  // p.zd, in one rename.
  void swap() const
  {
    const QByteArray swapName = encoded(dir.filePath(u"shared/swap"_s));
    EXPECT_EQ(::symlink(encoded(profile()).constData(), swapName.constData()), 0);
    EXPECT_EQ(::lchown(swapName.constData(), stranger, stranger), 0);
    EXPECT_EQ(::rename(swapName.constData(), encoded(file()).constData()), 0);
  }

  QTemporaryDir dir;
  ino_t profileInode = 0;
};

class SaveRace : public testing::TestWithParam<bool> {};

// The swap comes before the save's first system call, then before its
// second, and so on. Whenever it comes, the profile stays as it was: the save
// either wrote the file it found, or refused with "File access denied".
TEST_P(SaveRace, ALinkSwappedInForTheFileNeverLeadsTheSave)
{
  if (getuid() != 0)
    GTEST_SKIP() << "needs root to act as two users";
  int saved = 0, refused = 0;
  for (int stop = 1;; ++stop) {
    ASSERT_LT(stop, 2000) << "the save never ended";
    const SwapScene scene(GetParam());
    int calls = 0;
    const TTracedEnd end = traced(
        asUnprivilegedUser, [&] { writeProblemFile(scene.file(), newTexts()); },
        [&](const TSystemCall&) {
          if (++calls == stop)
            scene.swap();
          return TAtCall::GoOn;
        });
    ASSERT_FALSE(end.killed);
    EXPECT_TRUE(end.code == 0 || end.code == int(TInOutCode::AccessDenied))
        << "swapped before call " << stop << ": " << end.code;
    (end.code == 0 ? saved : refused) += 1;
    EXPECT_EQ(readBytes(scene.profile()), profileContents) << "swapped before call " << stop;
    EXPECT_EQ(statusOf(scene.profile()).st_ino, scene.profileInode) << "swapped before call " << stop;
    EXPECT_EQ(entriesOf(scene.dir.filePath(u"home"_s)), QStringList{u"profile"_s});
    if (calls < stop)  // the save ended before the swap
      break;
  }
  std::cout << "[          ] " << saved << " saved, " << refused << " refused\n";
  EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(All, SaveRace, testing::Values(false, true), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "InPlace" : "ByCopy");
});

// ---- Copies left behind --------------------------------------------------------

// The name the save gives its copy of NAME: ".NAME.<ten base-36 digits>.saving".
const QRegularExpression copyName(u"^\\..+\\.[0-9a-z]{10}\\.saving$"_s);

// Sets the modification time of the named entry (not of what a link leads
// to) to the given number of seconds ago.
void age(const QString& path, int seconds)
{
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, encoded(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0) << qPrintable(path);
}

// Kills saves over the file until one leaves its copy behind, and returns the
// copy's name.
QString killedCopy(const QString& folder, const QString& file)
{
  const QStringList before = entriesOf(folder);
  for (int stop = 1; stop < 2000; ++stop) {
    const TTracedEnd end = killedAt(
        stop, [] {}, [&] { writeProblemFile(file, newTexts()); });
    if (!end.killed)
      break;
    QStringList now = entriesOf(folder);
    for (const QString& name : before)
      now.removeAll(name);
    if (!now.isEmpty())
      return now.first();
  }
  ADD_FAILURE() << "no killed save left a copy";
  return QString();
}

// A save removes the copies that killed saves left in its folder, of any
// file there, once they are a minute old; none of the entries that a save
// in progress may still be writing, that are another user's, or that are
// not its own copies, whatever their age.
TEST(SaveLeftovers, TheNextSaveRemovesOnlyStaleCopiesOfItsOwn)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old = dir.filePath(u"old.zd"_s);
  const QString other = dir.filePath(u"other.zd"_s);
  writeBytes(old, "old text\r\n");
  writeBytes(other, "other text\r\n");
  const QString copy = killedCopy(dir.path(), old);
  const QString otherCopy = killedCopy(dir.path(), other);
  ASSERT_TRUE(copyName.match(copy).hasMatch()) << qPrintable(copy);
  ASSERT_TRUE(copyName.match(otherCopy).hasMatch()) << qPrintable(otherCopy);

  // Entries that stay, each one minute and a half old unless said otherwise.
  const auto at = [&](const QString& name) { return dir.filePath(name); };
  writeBytes(at(u"keep.zd"_s), "kept\r\n");
  QStringList staying{u"keep.zd"_s};
  const auto file = [&](const QString& name) {
    writeBytes(at(name), "a file\r\n");
    staying << name;
  };
  file(u".old.zd.0000000001.saving"_s);  // recent: a save may be writing it
  file(u".old.zd.0000000002.saving"_s);  // locked: a save is writing it
  ASSERT_EQ(::link(encoded(at(u"keep.zd"_s)).constData(), encoded(at(u".old.zd.0000000003.saving"_s)).constData()), 0);
  staying << u".old.zd.0000000003.saving"_s;
  ASSERT_EQ(::symlink("keep.zd", encoded(at(u".old.zd.0000000004.saving"_s)).constData()), 0);
  staying << u".old.zd.0000000004.saving"_s;
  ASSERT_TRUE(QDir(dir.path()).mkdir(u".old.zd.0000000005.saving"_s));
  staying << u".old.zd.0000000005.saving"_s;
  if (getuid() == 0) {
    file(u".old.zd.0000000006.saving"_s);
    ASSERT_EQ(::chown(encoded(at(u".old.zd.0000000006.saving"_s)).constData(), 65534, 65534), 0);
  }
  for (const QString& name :
       {u".old.zd.000000007.saving"_s, u".old.zd.00000000008.saving"_s, u".old.zd.000000000A.saving"_s,
        u"old.zd.0000000009.saving"_s, u".old.zd.0000000010.saving~"_s, u".old.zd.0000000011"_s,
        u"..0000000012.saving"_s, u".old.zd.bak"_s, u".profile.swp"_s})
    file(name);
  for (const QString& name : staying)
    if (name != u".old.zd.0000000001.saving"_s)
      age(at(name), 90);
  age(at(copy), 90);
  age(at(otherCopy), 90);
  const int locked = ::open(encoded(at(u".old.zd.0000000002.saving"_s)).constData(), O_RDONLY);
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);
  QStringList expected = staying;
  expected << u"old.zd"_s << u"other.zd"_s;
  expected.sort();

  writeProblemFile(old, newTexts());
  ::close(locked);
  EXPECT_EQ(entriesOf(dir.path()), expected);
  EXPECT_EQ(readBytes(old), newContents);
  EXPECT_EQ(readBytes(at(u"keep.zd"_s)), "kept\r\n");
  EXPECT_EQ(readBytes(other), "other text\r\n");
}

// A copy left behind less than a minute ago stays: it may be the copy of a
// save still running.
TEST(SaveLeftovers, ARecentCopyStays)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old = dir.filePath(u"old.zd"_s);
  writeBytes(old, "old text\r\n");
  const QString copy = killedCopy(dir.path(), old);
  age(dir.filePath(copy), 30);
  writeProblemFile(old, newTexts());
  EXPECT_EQ(entriesOf(dir.path()), (QStringList{copy, u"old.zd"_s}));
}

// ---- Synced -------------------------------------------------------------------

bool isRename(long number)
{
  return number == SYS_rename || number == SYS_renameat || number == SYS_renameat2;
}

bool isSync(long number)
{
  return number == SYS_fsync || number == SYS_fdatasync;
}

// The rename that puts the new file in its place is itself made to last: the
// folder is synced after it, so that a power failure cannot lose the new
// name; for a replaced file as for a new one.
TEST(SaveDurability, SyncsTheFolderAfterTheNewNameIsInIt)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = QFileInfo(dir.path()).canonicalFilePath().toStdString();
  writeBytes(dir.filePath(u"old.zd"_s), "old text\r\n");
  for (const QString& name : {u"old.zd"_s, u"new.zd"_s}) {
    SCOPED_TRACE(qPrintable(name));
    bool renamed = false, synced = false;
    const TTracedEnd end =
        traced([] {}, [&] { writeProblemFile(dir.filePath(name), newTexts()); },
               [&](const TSystemCall& call) {
                 if (isRename(call.number)) {
                   renamed = true;
                   synced = false;
                 } else if (renamed && isSync(call.number) && descriptorTarget(call.pid, call.arguments[0]) == folder)
                   synced = true;
                 return TAtCall::GoOn;
               });
    EXPECT_EQ(end.code, 0);
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(synced);
    EXPECT_EQ(readBytes(dir.filePath(name)), newContents);
  }
}

}  // namespace
