#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "solver/conversion.h"

namespace {

struct Accepted {
  const char* text;
  int32_t value;
};

class AcceptedText : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, GivesItsValue)
{
  EXPECT_EQ(TryStrToInt(GetParam().text), GetParam().value);
  EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Decimal, AcceptedText, testing::Values(
    Accepted{"0", 0}, Accepted{"42", 42}, Accepted{"+42", 42}, Accepted{"-42", -42},
    Accepted{"   7", 7}, Accepted{" -7", -7}, Accepted{"-0", 0},
    Accepted{"000000000000000000012", 12},
    Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", std::numeric_limits<int32_t>::min()}));

INSTANTIATE_TEST_SUITE_P(Hexadecimal, AcceptedText, testing::Values(
    Accepted{"$A", 10}, Accepted{"xff", 255}, Accepted{"XfF", 255}, Accepted{"0x10", 16},
    Accepted{"0X10", 16}, Accepted{"-$A", -10}, Accepted{"+$a", 10}, Accepted{"  $0", 0},
    Accepted{"$7FFFFFFF", 2147483647}, Accepted{"$FFFFFFFF", -1}, Accepted{"$80000000", std::numeric_limits<int32_t>::min()},
    Accepted{"-$80000000", std::numeric_limits<int32_t>::min()}, Accepted{"-$FFFFFFFF", 1},
    Accepted{"$00000000FFFFFFFF", -1}, Accepted{"0x0000000000", 0}));

class RefusedText : public testing::TestWithParam<const char*> {};

TEST_P(RefusedText, IsRefusedWithTheTextAsTyped)
{
  const std::string text = GetParam();
  EXPECT_EQ(TryStrToInt(text), std::nullopt);
  try {
    StrToInt(text, 17);
    FAIL() << "accepted '" << text << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.what(), "'" + text + "' is not a valid integer value");
    EXPECT_EQ(e.Field, 17);
  }
}

INSTANTIATE_TEST_SUITE_P(All, RefusedText, testing::Values(
    "", " ", "   ", "+", "-", " -", "$", "x", "X", "0x", "0X", "-$", "+0x",
    "4 ", "4a", "a4", "- 4", "+-4", "--4", "++4", "$-4", "$ 4", "0x 4", "\t4", "4\n",
    "2147483648", "-2147483649", "99999999999999999999", "$100000000", "$123456789",
    "$G", "0xg", "$FFFFFFFF ", "1e3", "1.0", "00x5", "x0x5"));

TEST(TryStrToInt, StopsAtTheEndOfTheView)
{
  const char text[] = "12345";
  EXPECT_EQ(TryStrToInt(std::string_view(text, 2)), 12);
  EXPECT_EQ(TryStrToInt(std::string_view(text, 0)), std::nullopt);
}

// Every decimal text of an integer round-trips, and one beyond each end of
// the range is refused.
TEST(TryStrToInt, AgreesWithDecimalPrintingAcrossTheRange)
{
  for (int64_t v = std::numeric_limits<int32_t>::min(); v <= std::numeric_limits<int32_t>::max();
       v += 65521 * 7) {
    EXPECT_EQ(TryStrToInt(IntToStr(v)), int32_t(v)) << v;
  }
  EXPECT_EQ(TryStrToInt(IntToStr(int64_t{std::numeric_limits<int32_t>::max()} + 1)), std::nullopt);
  EXPECT_EQ(TryStrToInt(IntToStr(int64_t{std::numeric_limits<int32_t>::min()} - 1)), std::nullopt);
}

TEST(IntToStr, IsPlainDecimal)
{
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(36), "36");
  EXPECT_EQ(IntToStr(-5), "-5");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

struct BoxCase {
  std::string message;
  std::string shown;
};

class ErrorBox : public testing::TestWithParam<BoxCase> {};

TEST_P(ErrorBox, AppendsAFullStopAfterCharactersAboveIt)
{
  EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(All, ErrorBox, testing::Values(
    BoxCase{"'a' is not a valid integer value", "'a' is not a valid integer value."},
    BoxCase{"File not found", "File not found."},
    BoxCase{"I/O error 7", "I/O error 7."},       // '7' comes after '.'
    BoxCase{"Ends with '", "Ends with '"},        // apostrophe comes before '.'
    BoxCase{"Done.", "Done."},                    // '.' is not after itself
    BoxCase{"Ends with -", "Ends with -"},
    BoxCase{"Ends with /", "Ends with /."},
    BoxCase{"Ends with \xC5\xA1", "Ends with \xC5\xA1."},  // UTF-8 bytes are above '.'
    BoxCase{"", ""}));

} // namespace
