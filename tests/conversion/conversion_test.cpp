// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "solver/conversion.h"

namespace {

// Checks the conversion of text to 32-bit integers and the texts shown when it fails. Accepted and
// refused texts go through both tryStrToInt, which returns an empty optional on refusal, and
// strToInt, which throws EConvertError with a message and a field number, so the two have to
// agree. A further table covers how the message makes unusual characters visible and cuts long
// texts. The remaining tests cover the view's length, the way back through intToStr, and the full
// stop added by errorBoxText.
struct Accepted {
  const char* name;
  const char* text;
  int32_t value;
};

// The quotes make leading blanks visible in a failure report.
void PrintTo(const Accepted& c, std::ostream* os)
{
  *os << '"' << c.text << '"';
}

// Both instantiations of AcceptedText share this. The return type turns the C string into the
// std::string that GoogleTest needs.
std::string caseName(const testing::TestParamInfo<Accepted>& info)
{
  return info.param.name;
}

class AcceptedText : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, GivesItsValue)
{
  // An empty optional compares unequal to any number, so a wrong refusal fails here without being
  // dereferenced.
  EXPECT_EQ(tryStrToInt(GetParam().text), GetParam().value);
  // A refusal here would throw, which GoogleTest reports as a failure of the case.
  EXPECT_EQ(strToInt(GetParam().text), GetParam().value);
}

// Blanks may come first, then one sign, then digits. Leading zeros do not count towards a limit on
// length. The smallest value needs care: its magnitude 2147483648 is one more than an int32_t can
// hold, so it cannot be read as a positive int32_t and then negated.
INSTANTIATE_TEST_SUITE_P(Decimal, AcceptedText,
                         testing::Values(Accepted{"Zero", "0", 0}, Accepted{"Plain", "42", 42},
                                         Accepted{"Plus", "+42", 42}, Accepted{"Minus", "-42", -42},
                                         Accepted{"LeadingBlanks", "   7", 7}, Accepted{"BlankMinus", " -7", -7},
                                         Accepted{"MinusZero", "-0", 0},
                                         Accepted{"LeadingZeros", "000000000000000000012", 12},
                                         Accepted{"Largest", "2147483647", 2147483647},
                                         Accepted{"Smallest", "-2147483648", std::numeric_limits<int32_t>::min()}),
                         caseName);

// Hexadecimal digits give a 32-bit pattern, not a magnitude: $FFFFFFFF is -1, where decimal
// 4294967295 would be out of range. A minus then negates modulo 2^32, so -$FFFFFFFF is 1 and
// -$80000000 comes back to itself. Zeros before the eight significant digits are ignored.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, AcceptedText,
    testing::Values(Accepted{"Dollar", "$A", 10}, Accepted{"SmallX", "xff", 255}, Accepted{"MixedCase", "XfF", 255},
                    Accepted{"ZeroX", "0x10", 16}, Accepted{"ZeroCapitalX", "0X10", 16}, Accepted{"Minus", "-$A", -10},
                    Accepted{"Plus", "+$a", 10}, Accepted{"LeadingBlanks", "  $0", 0},
                    Accepted{"Largest", "$7FFFFFFF", 2147483647}, Accepted{"AllOnesIsMinusOne", "$FFFFFFFF", -1},
                    Accepted{"HighBitIsSmallest", "$80000000", std::numeric_limits<int32_t>::min()},
                    Accepted{"MinusSmallestWraps", "-$80000000", std::numeric_limits<int32_t>::min()},
                    Accepted{"MinusAllOnes", "-$FFFFFFFF", 1}, Accepted{"LeadingZeros", "$00000000FFFFFFFF", -1},
                    Accepted{"ZeroXZeros", "0x0000000000", 0}),
    caseName);

struct Refused {
  const char* name;
  const char* text;
};

void PrintTo(const Refused& c, std::ostream* os)
{
  *os << '"' << c.text << '"';
}

class RefusedText : public testing::TestWithParam<Refused> {};

// Both functions get the same text; the second must also put it unchanged into its message,
// blanks, tabs and line feeds included.
TEST_P(RefusedText, IsRefusedWithTheTextAsTyped)
{
  const std::string text = GetParam().text;
  EXPECT_EQ(tryStrToInt(text), std::nullopt);
  try {
    // The 17 has no meaning of its own; it must come back in the exception's field, which shows
    // that the argument is carried along.
    strToInt(text, 17);
    // Reached only if strToInt returned; FAIL then leaves the test.
    FAIL() << "accepted '" << text << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.what(), "'" + text + "' is not a valid integer value");
    EXPECT_EQ(e.field, 17);
  }
}

// A prefix or a sign needs at least one digit after it, and blanks are accepted at the front only,
// where a tab is no blank. The range cases lie one step outside: 2147483648, -2147483649, and
// $100000000, whose ninth digit would be lost in 32 bits and leave 0. A single zero may stand
// before x, so 00x5 is refused.
INSTANTIATE_TEST_SUITE_P(
    All, RefusedText,
    testing::Values(Refused{"Empty", ""}, Refused{"Blank", " "}, Refused{"Blanks", "   "}, Refused{"LonePlus", "+"},
                    Refused{"LoneMinus", "-"}, Refused{"BlankMinus", " -"}, Refused{"LoneDollar", "$"},
                    Refused{"LoneX", "x"}, Refused{"LoneCapitalX", "X"}, Refused{"LoneZeroX", "0x"},
                    Refused{"LoneZeroCapitalX", "0X"}, Refused{"MinusDollar", "-$"}, Refused{"PlusZeroX", "+0x"},
                    Refused{"TrailingBlank", "4 "}, Refused{"TrailingLetter", "4a"}, Refused{"LeadingLetter", "a4"},
                    Refused{"BlankAfterSign", "- 4"}, Refused{"PlusMinus", "+-4"}, Refused{"TwoMinus", "--4"},
                    Refused{"TwoPlus", "++4"}, Refused{"SignAfterDollar", "$-4"}, Refused{"BlankAfterDollar", "$ 4"},
                    Refused{"BlankAfterZeroX", "0x 4"}, Refused{"LeadingTab", "\t4"}, Refused{"TrailingNewline", "4\n"},
                    Refused{"AboveLargest", "2147483648"}, Refused{"BelowSmallest", "-2147483649"},
                    Refused{"TwentyDigits", "99999999999999999999"}, Refused{"NineHexDigits", "$100000000"},
                    Refused{"NineSignificantHexDigits", "$123456789"}, Refused{"HexLetterG", "$G"},
                    Refused{"ZeroXLetterG", "0xg"}, Refused{"HexTrailingBlank", "$FFFFFFFF "},
                    Refused{"Exponent", "1e3"}, Refused{"Fraction", "1.0"}, Refused{"ZeroBeforeZeroX", "00x5"},
                    Refused{"TwoPrefixes", "x0x5"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// The texts are std::string and not C strings because some contain a NUL, at which a C string
// would end.
struct Quoted {
  const char* name;
  std::string text;
  std::string quoted;  // as the message shows it between the quotes
};

void PrintTo(const Quoted& q, std::ostream* os)
{
  *os << q.name;
}

class RefusedMessage : public testing::TestWithParam<Quoted> {};

// All these texts are refused, so just the quoting varies from case to case.
TEST_P(RefusedMessage, QuotesTheTextVisiblyAndShortensALongOne)
{
  try {
    strToInt(GetParam().text);
    FAIL() << "accepted";
  } catch (const EConvertError& e) {
    // what() ends at the first NUL: the whole message must come before one.
    EXPECT_EQ(std::string(e.what()), "'" + GetParam().quoted + "' is not a valid integer value");
  }
}

// The UTF-8 form of the character U+2026: three bytes, counted as one character.
const std::string ellipsis = "\xE2\x80\xA6";
const std::string sh = "\xC5\xA1";  // "š", two bytes, one character

// Repeats a piece of several bytes, which the count constructor of std::string cannot do. A count
// of 0 gives an empty text.
std::string repeated(const std::string& piece, int count)
{
  std::string text;
  for (int k = 0; k < count; ++k)
    text += piece;
  return text;
}

// The limit is 64 characters of the original text, not of its escaped form: 63 sevens and a NUL
// fill it, so the z after them gives way to the ellipsis although \x00 takes four places. Texts
// with a NUL are built with an explicit length, or they would end there. Some literals are split
// because an escape would otherwise absorb the digits after it: \0 followed by 5 would be read as
// the single octal escape \05.
INSTANTIATE_TEST_SUITE_P(
    All, RefusedMessage,
    testing::Values(Quoted{"Nul",
                           std::string("2.\0"
                                       "5",
                                       4),
                           "2.\\x005"},
                    Quoted{"NulFirst", std::string("\0", 1), "\\x00"},
                    Quoted{"ControlCharacters", "1\r\x1B[2J\x7F", "1\\x0D\\x1B[2J\\x7F"},
                    Quoted{"TabAndLineFeedAsTyped", "\t4\n", "\t4\n"}, Quoted{"C1Control", "7\xC2\x85", "7\\u0085"},
                    Quoted{"WritingDirection",
                           "1\xE2\x80\xAE"
                           "21",
                           "1\\u202E21"},
                    Quoted{"NotUtf8", "4\xB9\xE2\x80", "4\\xB9\\xE2\\x80"},
                    Quoted{"BackslashAsTyped", "a\\x00", "a\\x00"},
                    Quoted{"SixtyFourWhole", std::string(63, '7') + "x", std::string(63, '7') + "x"},
                    Quoted{"SixtyFiveShortened", std::string(64, '7') + "x", std::string(64, '7') + ellipsis},
                    Quoted{"MegabyteShortened", std::string(1 << 20, '7') + "x", std::string(64, '7') + ellipsis},
                    Quoted{"CountsCharactersNotBytes", repeated(sh, 64), repeated(sh, 64)},
                    Quoted{"CutsBetweenCharacters", repeated(sh, 65), repeated(sh, 64) + ellipsis},
                    Quoted{"EscapeCountsAsOneCharacter", std::string(63, '7') + std::string("\0z", 2),
                           std::string(63, '7') + "\\x00" + ellipsis}),
    [](const testing::TestParamInfo<Quoted>& info) { return info.param.name; });

// A view has no terminator, so reading has to stop at its length: two characters of 12345 give 12,
// and none give a refusal even though digits follow in memory.
TEST(tryStrToInt, StopsAtTheEndOfTheView)
{
  const char text[] = "12345";
  EXPECT_EQ(tryStrToInt(std::string_view(text, 2)), 12);
  EXPECT_EQ(tryStrToInt(std::string_view(text, 0)), std::nullopt);
}

// Every decimal text of an integer round-trips, and one beyond each end of
// the range is refused.
TEST(tryStrToInt, AgreesWithDecimalPrintingAcrossTheRange)
{
  // The step of 458647 samples the range at some 9,400 values, starting at the smallest. The
  // counter is 64 bits wide because the last addition goes beyond the largest int32_t.
  for (int64_t v = std::numeric_limits<int32_t>::min(); v <= std::numeric_limits<int32_t>::max(); v += 65521 * 7) {
    EXPECT_EQ(tryStrToInt(intToStr(v)), int32_t(v)) << v;
  }
  // The sum is formed in 64 bits, as adding 1 to the largest int32_t would overflow before the
  // conversion was even called.
  EXPECT_EQ(tryStrToInt(intToStr(int64_t{std::numeric_limits<int32_t>::max()} + 1)), std::nullopt);
  EXPECT_EQ(tryStrToInt(intToStr(int64_t{std::numeric_limits<int32_t>::min()} - 1)), std::nullopt);
}

TEST(intToStr, IsPlainDecimal)
{
  EXPECT_EQ(intToStr(0), "0");
  EXPECT_EQ(intToStr(36), "36");
  EXPECT_EQ(intToStr(-5), "-5");
  // The magnitude of this value does not fit an int64_t, so an implementation that negates first
  // and prints the digits afterwards would overflow.
  EXPECT_EQ(intToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

struct BoxCase {
  const char* name;
  std::string message;
  std::string shown;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
  *os << '"' << c.message << '"';
}

class ErrorBox : public testing::TestWithParam<BoxCase> {};

// The result depends on the last character alone: a full stop is added if its code is greater than
// that of the full stop, 46.
TEST_P(ErrorBox, AppendsAFullStopAfterCharactersAboveIt)
{
  EXPECT_EQ(errorBoxText(GetParam().message), GetParam().shown);
}

// Hyphen, 45, and slash, 47, are the direct neighbours of the full stop and pin the comparison
// from both sides. The last byte of the UTF-8 letter is A1, which is negative where char is
// signed, so it must be compared as unsigned to count as above. An empty message has no last
// character and stays empty.
INSTANTIATE_TEST_SUITE_P(
    All, ErrorBox,
    testing::Values(BoxCase{"ConversionMessage", "'a' is not a valid integer value",
                            "'a' is not a valid integer value."},
                    BoxCase{"FileMessage", "File not found", "File not found."},
                    BoxCase{"Digit", "I/O error 7", "I/O error 7."},      // '7' comes after '.'
                    BoxCase{"Apostrophe", "Ends with '", "Ends with '"},  // apostrophe comes before '.'
                    BoxCase{"FullStop", "Done.", "Done."},                // '.' is not after itself
                    BoxCase{"Hyphen", "Ends with -", "Ends with -"}, BoxCase{"Slash", "Ends with /", "Ends with /."},
                    BoxCase{"Utf8Letter", "Ends with \xC5\xA1", "Ends with \xC5\xA1."},  // UTF-8 bytes are above '.'
                    BoxCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
