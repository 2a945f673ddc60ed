#include "solver/conversion.h"

#include <limits>

namespace {

int hexDigitValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// One or more hex digits forming at most eight significant digits, as a
// 32-bit pattern.
std::optional<uint32_t> parseHex(std::string_view digits)
{
  if (digits.empty())
    return std::nullopt;
  uint32_t pattern = 0;
  int significant = 0;
  for (char c : digits) {
    const int value = hexDigitValue(c);
    if (value < 0)
      return std::nullopt;
    if (significant > 0 || value != 0)
      ++significant;
    if (significant > 8)
      return std::nullopt;
    pattern = pattern << 4 | uint32_t(value);
  }
  return pattern;
}

// One or more decimal digits whose value, negated when negative, fits the
// signed 32-bit range.
std::optional<int32_t> parseDecimal(std::string_view digits, bool negative)
{
  if (digits.empty())
    return std::nullopt;
  const int64_t limit = negative ? int64_t{std::numeric_limits<int32_t>::max()} + 1
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit)
      return std::nullopt;
  }
  return int32_t(negative ? -value : value);
}

// The hexadecimal digits after a "$", "x", "X", "0x" or "0X" prefix, or no
// value when the text does not start with a prefix.
std::optional<std::string_view> hexDigitsAfterPrefix(std::string_view text)
{
  if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X'))
    return text.substr(1);
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return text.substr(2);
  return std::nullopt;
}

} // namespace

std::optional<int32_t> TryStrToInt(std::string_view text)
{
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos)
    return std::nullopt;
  text.remove_prefix(start);

  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }

  if (const auto hexDigits = hexDigitsAfterPrefix(text)) {
    const auto pattern = parseHex(*hexDigits);
    if (!pattern)
      return std::nullopt;
    // Unsigned negation wraps, so "-$80000000" stays -2147483648.
    return int32_t(negative ? 0u - *pattern : *pattern);
  }
  return parseDecimal(text, negative);
}

int32_t StrToInt(const std::string& text, int field)
{
  if (const auto value = TryStrToInt(text))
    return *value;
  throw EConvertError("'" + text + "' is not a valid integer value", field);
}

std::string IntToStr(int64_t value)
{
  return std::to_string(value);
}

std::string ErrorBoxText(const std::string& message)
{
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    return message + ".";
  return message;
}
