// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What names a report wherever it is read: the problem file, the size of the
// problem and the day the report was made, in the document's title, under its
// heading and in the margin of every printed page beside the page's number.
// The margins are CSS page-margin boxes; a browser that draws no such boxes
// prints its own header and footer instead, which show the title and the page
// number.

#include <string>
#include <string_view>

#include "solver/model.h"

// Either part may be empty, and is then left out.
struct TReportName {
  // The problem file's name without its folder, as bytes (UTF-8 where the
  // name is); "standardni ulaz" for a problem read from standard input.
  std::string file;
  std::string date;  // as reportDate gives it
};

// The name of standard input in a report.
extern const char StandardInputName[];

// The day a report is made, as "1. 1. 2027.": the day (UTC) of
// SOURCE_DATE_EPOCH when that holds a number of seconds, so that a report can
// be made again byte for byte, and today (local time) otherwise.
std::string reportDate();

// The report's name for a problem named on the command line: the name's last
// component, or StandardInputName for "-".
std::string reportFileName(std::string_view argument);

// The document's title as HTML text: "Transportni problem – zadatak.zd – 3 × 3
// (izvorišta × odredišta) – 1. 1. 2027.".
std::string reportTitleHtml(const TModel& model, const TReportName& name);

// The line under the report's heading that names its file, size and day, as
// an HTML paragraph.
std::string reportNameLineHtml(const TModel& model, const TReportName& name);

// The CSS of the printed pages' margins: file, size and day at the top, the
// page's number and the page count at the bottom.
std::string pageFrameCss(const TModel& model, const TReportName& name);
