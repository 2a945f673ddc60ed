// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the problem-file reader and every line it yields to
// the integer conversion. Aborts when reading is not stable under writing and
// reading again, when the conversion disagrees with a plain reference parser
// of its grammar, or when the message of a refused text is cut or too long.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "files/problemfile.h"
#include "solver/conversion.h"

namespace {

void check(bool condition)
{
  if (!condition)
    abort();
}

bool isDecimal(char c)
{
  return c >= '0' && c <= '9';
}
bool isHex(char c)
{
  return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
  return isDecimal(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The grammar of the conversion, written out directly: blanks, a sign, then
// decimal digits within range or a hex prefix with 1..8 significant digits.
std::optional<int32_t> reference(std::string_view text)
{
  size_t k = 0;
  while (k < text.size() && text[k] == ' ')
    ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == '+' || text[k] == '-'))
    negative = text[k++] == '-';
  std::string_view rest = text.substr(k);

  size_t prefix = 0;
  if (rest.starts_with("0x") || rest.starts_with("0X"))
    prefix = 2;
  else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X"))
    prefix = 1;
  if (prefix > 0) {
    std::string_view digits = rest.substr(prefix);
    if (digits.empty())
      return std::nullopt;
    for (char c : digits)
      if (!isHex(c))
        return std::nullopt;
    while (digits.size() > 1 && digits[0] == '0')
      digits.remove_prefix(1);
    if (digits.size() > 8)
      return std::nullopt;
    uint64_t value = 0;
    for (char c : digits)
      value = value * 16 + uint64_t(hexValue(c));
    const uint32_t pattern = uint32_t(negative ? (uint64_t{1} << 32) - value : value);
    return int32_t(pattern);
  }

  if (rest.empty())
    return std::nullopt;
  for (char c : rest)
    if (!isDecimal(c))
      return std::nullopt;
  while (rest.size() > 1 && rest[0] == '0')
    rest.remove_prefix(1);
  if (rest.size() > 10)
    return std::nullopt;
  int64_t value = 0;
  for (char c : rest)
    value = value * 10 + (c - '0');
  if (negative)
    value = -value;
  if (value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return int32_t(value);
}

// The message of a refused text reaches its end through what(), which stops
// at a NUL, and stays short: at most 64 characters quoted, each at most six
// bytes as shown, then "…".
void checkMessage(const std::string& text)
{
  const std::string_view end = "' is not a valid integer value";
  try {
    strToInt(text);
  } catch (const EConvertError& e) {
    const std::string_view message = e.what();
    check(message.starts_with('\'') && message.ends_with(end));
    check(message.size() <= 1 + 64 * 6 + 3 + end.size());
    return;
  }
  check(false);
}

void checkConversion(std::string_view text)
{
  const std::optional<int32_t> value = tryStrToInt(text);
  check(value == reference(text));
  if (value)
    check(tryStrToInt(intToStr(*value)) == value);
  else
    checkMessage(std::string(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const TProblemTexts texts = decodeProblemFile(bytes);
  const QByteArray written = encodeProblemFile(texts);
  check(decodeProblemFile(written) == texts);
  check(encodeProblemFile(decodeProblemFile(written)) == written);
  check(written.count("\r\n") == ProblemLineCount && written.endsWith("\r\n"));

  for (const QString& text : texts)
    checkConversion(text.toStdString());
  checkConversion(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
