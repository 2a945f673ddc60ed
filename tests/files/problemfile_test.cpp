// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>

#include "files/problemfile.h"
#include "inoutcode.h"
#include "support/textprinter.h"

namespace {

// The texts of a file: the given first lines, then empty texts.
TProblemTexts textsOf(std::initializer_list<const char*> lines)
{
  // The list may hold at most ProblemLineCount lines, since k is not checked against the size of
  // texts. Entries past the list keep their default, an empty text.
  TProblemTexts texts;
  int k = 0;
  for (const char* line : lines)
    texts[k++] = QString::fromUtf8(line);
  return texts;
}

// A file of 122 numbered lines "1" .. "122" with the given line end.
QByteArray numberedFile(const QByteArray& lineEnd, int lines = ProblemLineCount)
{
  QByteArray bytes;
  // Counts from 1, so that a line's text is its number. A count above ProblemLineCount is fine
  // here and gives a file with lines to spare.
  for (int k = 1; k <= lines; ++k)
    bytes += QByteArray::number(k) + lineEnd;
  return bytes;
}

// The texts that numberedFile's bytes must decode to: texts[0] is "1" and texts[121] is "122".
// Unlike there, lines must not exceed ProblemLineCount, since each number is stored in texts.
TProblemTexts numberedTexts(int lines = ProblemLineCount)
{
  TProblemTexts texts;
  for (int k = 1; k <= lines; ++k)
    texts[k - 1] = QString::number(k);
  return texts;
}

struct DecodeCase {
  const char* name;
  QByteArray bytes;
  // Expected result; {} stands for a file whose lines are all empty. A null QString equals an
  // empty one, so entries left unset match lines read as empty.
  TProblemTexts texts;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of the
// bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
  *os << c.name;
}

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesAllLinesOfTheFile)
{
  const TProblemTexts texts = decodeProblemFile(GetParam().bytes);
  // Goes through all 122 texts, not just those the file has, so a short file must also leave the
  // rest empty.
  for (int k = 0; k < ProblemLineCount; ++k)
    EXPECT_EQ(texts[k], GetParam().texts[k]) << "line " << k + 1;
}

using namespace Qt::Literals::StringLiterals;

INSTANTIATE_TEST_SUITE_P(
    All, Decoding,
    testing::Values(DecodeCase{"Empty", "", {}}, DecodeCase{"CrLf", numberedFile("\r\n"), numberedTexts()},
                    DecodeCase{"LfAlone", numberedFile("\n"), numberedTexts()},
                    DecodeCase{"MixedLineEnds", "3\n2\r\n5", textsOf({"3", "2", "5"})},
                    DecodeCase{"LoneCrLeftOut", "1\r2\r\n\r\r\n\r", textsOf({"12", "", ""})},
                    DecodeCase{"CtrlZEndsTheFile", "3\r\n2\x1A\r\n5\r\n", textsOf({"3", "2"})},
                    DecodeCase{"CtrlZAtTheStart",
                               "\x1A"
                               "3\r\n",
                               {}},
                    DecodeCase{"ShortFile", "3\r\n\r\n 7 \r\n", textsOf({"3", "", " 7 "})},
                    DecodeCase{"LastLineWithoutEnd", "3\r\n2", textsOf({"3", "2"})},
                    DecodeCase{"LinesAfterTheLastIgnored", numberedFile("\r\n", 130), numberedTexts()}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// Can share the name Decoding with the parameterized tests, as those are registered under
// "All/Decoding".
TEST(Decoding, KeepsALongLineWhole)
{
  // The short second line shows that reading goes on at the right place after the long one.
  const TProblemTexts texts = decodeProblemFile(QByteArray(100000, '7') + "\r\n-");
  EXPECT_EQ(texts[0], QString(100000, u'7'));
  EXPECT_EQ(texts[1], u"-"_s);
}

TEST(Encoding, Writes122LinesEndedByCrLf)
{
  TProblemTexts texts = textsOf({"3", "2", "", " 5", "rje\u0161enje"});
  // Sets the last text, so that the empty ones before it must be written out too, not cut off.
  texts[121] = u"10"_s;
  QByteArray expected = "3\r\n2\r\n\r\n 5\r\nrje\x9A"
                        "enje\r\n";
  for (int k = 6; k <= 121; ++k)
    expected += "\r\n";
  expected += "10\r\n";
  EXPECT_EQ(encodeProblemFile(texts), expected);
}

// Every byte value that is not part of the file's structure survives reading
// and writing unchanged.
TEST(Encoding, RoundTripsEveryTextByte)
{
  QByteArray line;
  // Leaves out the bytes decoding treats as structure: LF, CR and Ctrl-Z (26). The other 253, zero
  // included, go into one line.
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\r' && b != 26)
      line.append(char(b));
  QByteArray file = line + "\r\n" + line.right(5) + "\r\n";
  // Fills the file up to exactly 122 lines, each ended by CR LF. Encoding writes that form, so a
  // file of fewer lines would come back longer.
  for (int k = 3; k <= ProblemLineCount; ++k)
    file += "0\r\n";
  EXPECT_EQ(encodeProblemFile(decodeProblemFile(file)), file);
}

TEST(ProblemFile, WritesAndReadsBackOverAnOldFile)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"problem.zd"_s);
  // This first file has 502 bytes and the one saved over it 247, so a tail left from the old
  // contents would show.
  writeProblemFile(path, numberedTexts());
  TProblemTexts texts = textsOf({"3", "2", "\u0161"});
  writeProblemFile(path, texts);

  EXPECT_EQ(readProblemFile(path), texts);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), encodeProblemFile(texts));
  // Hidden entries are listed too, so a temporary file left by either save fails the test.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{u"problem.zd"_s});
}

TEST(InOutErrorMessage, NamesTheKnownCodes)
{
  // The last three codes have no words of their own and give "I/O error" with the number, a
  // negative one with its sign.
  const std::pair<TInOutCode, const char*> messages[] = {{TInOutCode::FileNotFound, "File not found"},
                                                         {TInOutCode::InvalidFilename, "Invalid filename"},
                                                         {TInOutCode::TooManyOpenFiles, "Too many open files"},
                                                         {TInOutCode::AccessDenied, "File access denied"},
                                                         {TInOutCode::DiskFull, "Disk full"},
                                                         {TInOutCode::FileNotOpen, "File not open"},
                                                         {TInOutCode::FileTooLarge, "File too large: more than 1 MiB"},
                                                         {TInOutCode::TooManySymbolicLinks,
                                                          "Too many levels of symbolic links"},
                                                         {TInOutCode::InputOutputError, "Input/output error"},
                                                         {TInOutCode(1), "I/O error 1"},
                                                         {TInOutCode(102), "I/O error 102"},
                                                         {TInOutCode(-7), "I/O error -7"}};
  for (const auto& [code, message] : messages)
    EXPECT_EQ(inOutErrorMessage(code), message) << int(code);
}

// The errors a user can meet are named in words, by codes of their own: a
// device's error is not taken for "File access denied" for having errno 5.
// An errno of no kind named keeps its number.
TEST(InOutErrorMessage, SystemErrorsAUserCanMeetAreNamedInWords)
{
  const std::pair<int, TInOutCode> codes[] = {{ELOOP, TInOutCode::TooManySymbolicLinks},
                                              {EIO, TInOutCode::InputOutputError},
                                              {EACCES, TInOutCode::AccessDenied},
                                              {ENOSPC, TInOutCode::DiskFull},
                                              {ENOENT, TInOutCode::FileNotFound}};
  for (const auto& [err, code] : codes) {
    // systemError returns the error and does not throw it, so its code and message can be checked
    // directly.
    const EInOutError error = systemError(err);
    EXPECT_EQ(error.code, code) << err;
    EXPECT_EQ(error.what(), inOutErrorMessage(code)) << err;
  }
  // EXDEV is 18 on Linux: the errno itself becomes the code, and the message shows that number.
  EXPECT_EQ(systemError(EXDEV).code, TInOutCode(EXDEV));
  EXPECT_STREQ(systemError(EXDEV).what(), "I/O error 18");
}

}  // namespace
