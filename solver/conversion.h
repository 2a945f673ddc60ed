// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The run-time conversions that every step shares: text to a signed 32-bit
// integer, number to text, and the text of the standard error box. Texts are
// UTF-8.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A refused number. Field is the number of the edit field (Edit<Field>) whose
// text was refused, or 0 when the text does not come from a field.
class EConvertError : public std::runtime_error {
public:
  explicit EConvertError(const std::string& message, int field = 0) : std::runtime_error(message), field(field) {}
  int field;
};

// Accepts leading spaces, at most one sign, then a decimal number within the
// signed 32-bit range or a hexadecimal one introduced by "$", "x", "X", "0x" or
// "0X" with one to eight significant digits, taken as a 32-bit pattern and
// negated after "-". Nothing may follow. Returns no value for anything else.
std::optional<int32_t> tryStrToInt(std::string_view text);

// tryStrToInt, raising EConvertError "'<text>' is not a valid integer value"
// (with Field) on a refused text. The message quotes the text whole up to 64
// characters, and the first 64 followed by "…" beyond; a character that would
// show nothing or cut the message (a NUL, a control character, a mark of
// writing direction) appears as \xNN or \uNNNN, and so does a byte that is
// not UTF-8.
int32_t strToInt(const std::string& text, int field = 0);

// Plain decimal, "-" before negative values.
std::string intToStr(int64_t value);

// The text the standard error box shows for an error message: the message
// with a full stop appended when its last character comes after "." in
// character order.
std::string errorBoxText(const std::string& message);
