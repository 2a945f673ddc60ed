// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/conversion.h"

#include <algorithm>
#include <limits>
#include <utility>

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
  const int64_t limit =
      negative ? int64_t{std::numeric_limits<int32_t>::max()} + 1 : int64_t{std::numeric_limits<int32_t>::max()};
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

// The most characters of a refused text that its message quotes.
constexpr int quotedLength = 64;

// The code point of the well-formed UTF-8 sequence at the start of text and
// its length in bytes, or length 0 when the sequence is not well-formed.
std::pair<char32_t, size_t> decodeUtf8(std::string_view text)
{
  const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80)
    return {lead, 1};
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || text.size() < length)
    return {0, 0};
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80)
      return {0, 0};
    c = c << 6 | (byte(k) & 0x3F);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return {0, 0};
  return {c, length};
}

// Characters that show nothing or change how the text around them shows:
// the control characters other than tab and line feed (which show as
// space), and the line separators and the marks of writing direction.
bool isInvisible(char32_t c)
{
  return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E ||
         c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string hex(uint32_t value, int digits)
{
  std::string text(size_t(digits), '0');
  for (int k = digits - 1; k >= 0; --k, value >>= 4)
    text[size_t(k)] = "0123456789ABCDEF"[value & 0xF];
  return text;
}

// A text for a message: an invisible character written as \xNN (below 0x80)
// or \uNNNN, a byte that is not UTF-8 as \xNN, and a text of more than
// quotedLength characters cut after as many and ended by "…".
std::string quoted(std::string_view text)
{
  std::string shown;
  for (int count = 0; !text.empty(); ++count) {
    if (count == quotedLength)
      return shown + "\xE2\x80\xA6";  // "…"
    const auto [c, length] = decodeUtf8(text);
    if (length == 0)
      shown += "\\x" + hex(static_cast<unsigned char>(text[0]), 2);
    else if (isInvisible(c))
      shown += c < 0x80 ? "\\x" + hex(c, 2) : "\\u" + hex(c, 4);
    else
      shown += text.substr(0, length);
    text.remove_prefix(std::max<size_t>(length, 1));
  }
  return shown;
}

}  // namespace

std::optional<int32_t> tryStrToInt(std::string_view text)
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

int32_t strToInt(const std::string& text, int field)
{
  if (const auto value = tryStrToInt(text))
    return *value;
  throw EConvertError("'" + quoted(text) + "' is not a valid integer value", field);
}

std::string intToStr(int64_t value)
{
  return std::to_string(value);
}

std::string errorBoxText(const std::string& message)
{
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    return message + ".";
  return message;
}
