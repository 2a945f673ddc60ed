// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading UTF-8, for the texts the reports take from outside (file names).

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0
// where there is none (an overlong form, a surrogate, beyond U+10FFFF, cut
// short, or bytes empty).
size_t utf8Length(std::string_view bytes);
