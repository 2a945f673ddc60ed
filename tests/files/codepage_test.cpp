// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <iconv.h>

#include "files/codepage.h"

namespace {

// Every byte value reads as one character and writes back as the same byte.
TEST(Windows1250, EveryByteRoundTrips)
{
  QByteArray all;
  for (int b = 0; b < 256; ++b)
    all.append(char(b));
  const QString text = fromWindows1250(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(toWindows1250(text), all);
}

// The upper half agrees with the system's own converter wherever the code
// page assigns a character; the unassigned bytes read as C1 controls.
TEST(Windows1250, AgreesWithIconv)
{
  iconv_t cd = iconv_open("UTF-16LE", "CP1250");
  ASSERT_NE(cd, iconv_t(-1));
  for (int b = 0x80; b < 0x100; ++b) {
    const QChar ours = fromWindows1250(QByteArray(1, char(b))).at(0);
    char in = char(b);
    char16_t out = 0;
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(&out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
      EXPECT_EQ(ours.unicode(), b) << "unassigned byte " << b;
    else
      EXPECT_EQ(ours.unicode(), out) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Windows1250, WritesLetterOfTheCaptionsAndReplacesMissingCharacters)
{
  EXPECT_EQ(toWindows1250(u"rješenje"), QByteArray("rje\x9A"
                                                   "enje"));
  EXPECT_EQ(fromWindows1250("\x8A\x9A\xE8\xC8"), QStringView(u"ŠščČ"));
  // A character of another script, one outside the BMP and a lone surrogate.
  EXPECT_EQ(toWindows1250(u"a\u4E2Db\U0001F600c\xD800"), QByteArray("a?b?c?"));
}

}  // namespace
