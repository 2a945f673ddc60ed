// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/pageframe.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "report/utf8.h"
#include "solver/conversion.h"

const char StandardInputName[] = "standardni ulaz";

namespace {

constexpr char replacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The name as UTF-8 text that can be shown: a byte that is no part of a
// well-formed character, and a control character, become U+FFFD.
std::string shownText(std::string_view bytes)
{
  std::string text;
  for (size_t k = 0; k < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[k]);
    const size_t length = utf8Length(bytes.substr(k));
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      text += replacement;
      k += length == 0 ? 1 : length;
      continue;
    }
    text.append(bytes.substr(k, length));
    k += length;
  }
  return text;
}

std::string htmlText(std::string_view text)
{
  std::string html;
  for (const char c : text) {
    switch (c) {
    case '&': html += "&amp;"; break;
    case '<': html += "&lt;"; break;
    case '>': html += "&gt;"; break;
    case '"': html += "&quot;"; break;
    default: html += c;
    }
  }
  return html;
}

// A CSS string of the text, which stands inside a <style> element: quotes,
// backslashes and "<" (which could close the element) are escaped.
std::string cssString(std::string_view text)
{
  std::string css = "\"";
  for (const char c : text) {
    switch (c) {
    case '"': css += "\\22 "; break;
    case '\\': css += "\\5C "; break;
    case '<': css += "\\3C "; break;
    default: css += c;
    }
  }
  return css + '"';
}

// "3 × 4": sources by destinations, as the plan tables stand.
std::string sizeText(const TModel& model)
{
  return intToStr(model.RowCount) + " × " + intToStr(model.ColCount);
}

// "1 izvorište", "3 izvorišta"; the same for "odredište".
std::string countedText(int count, const char* stem)
{
  return intToStr(count) + " " + stem + (count == 1 ? "e" : "a");
}

std::string sourcesByDestinations(const TModel& model)
{
  return countedText(model.RowCount, "izvorišt") + " × " + countedText(model.ColCount, "odredišt");
}

// Seconds since 1970 in SOURCE_DATE_EPOCH: decimal digits alone, else none.
bool sourceDateEpoch(std::time_t& seconds)
{
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (!text || !*text)
    return false;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9')
      return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || value > uint64_t(INT64_MAX))
    return false;
  seconds = static_cast<std::time_t>(value);
  return true;
}

}  // namespace

std::string reportDate()
{
  std::time_t seconds = 0;
  std::tm day{};
  const bool fixed = sourceDateEpoch(seconds);
  if (!fixed)
    seconds = std::time(nullptr);
  if (!(fixed ? gmtime_r(&seconds, &day) : localtime_r(&seconds, &day)))
    return {};
  return intToStr(day.tm_mday) + ". " + intToStr(day.tm_mon + 1) + ". " + intToStr(int64_t{day.tm_year} + 1900) + ".";
}

std::string reportFileName(std::string_view argument)
{
  if (argument == "-")
    return StandardInputName;
  while (argument.size() > 1 && argument.back() == '/')
    argument.remove_suffix(1);
  const size_t slash = argument.rfind('/');
  return std::string(slash == std::string_view::npos || argument.size() == 1 ? argument : argument.substr(slash + 1));
}

// A name or a date left empty is left out.
std::string reportTitleHtml(const TModel& model, const TReportName& name)
{
  std::string title = "Transportni problem – ";
  if (!name.file.empty())
    title += htmlText(shownText(name.file)) + " ";
  title += "(" + sizeText(model) + ")";
  if (!name.date.empty())
    title += " – " + htmlText(name.date);
  return title;
}

std::string reportNameLineHtml(const TModel& model, const TReportName& name)
{
  std::string line = "<p class=\"name\">";
  if (!name.file.empty())
    line += "Datoteka zadatka: <strong>" + htmlText(shownText(name.file)) + "</strong>, ";
  line += sourcesByDestinations(model);
  if (!name.date.empty())
    line += ", " + htmlText(name.date);
  return line + "</p>\n";
}

std::string pageFrameCss(const TModel& model, const TReportName& name)
{
  const std::string file = name.file.empty() ? "" : " – " + shownText(name.file);
  const std::string date = name.date.empty() ? "" : " – " + name.date;
  return "@page {\n  @top-left { content: " + cssString("Transportni problem" + file) +
         "; }\n  @top-right { content: " + cssString(sizeText(model) + date) +
         "; }\n  @bottom-right { content: \"Strana \" counter(page) \" od \" counter(pages); }\n}\n";
}
