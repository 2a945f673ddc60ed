// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What names a report: the day it was made, the file of its problem, and how
// both stand in its title, under its heading and in the margins of its pages.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "report/htmlreport.h"
#include "report/pageframe.h"
#include "solver/northwest.h"

namespace {

// Sets SOURCE_DATE_EPOCH (or unsets it) for the life of the object.
class TSourceDate {
public:
  explicit TSourceDate(const char* value)
  {
    if (const char* old = std::getenv("SOURCE_DATE_EPOCH"))
      saved = old;
    if (value)
      setenv("SOURCE_DATE_EPOCH", value, 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }
  ~TSourceDate()
  {
    if (saved)
      setenv("SOURCE_DATE_EPOCH", saved->c_str(), 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }

private:
  std::optional<std::string> saved;
};

struct DateCase {
  const char* name;
  const char* epoch;
  const char* date;  // nullptr: today's, whatever it is
};

class ReportDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(ReportDateTest, IsTheDayOfSourceDateEpochOrToday)
{
  const TSourceDate epoch(GetParam().epoch);
  const std::string date = reportDate();
  if (GetParam().date)
    EXPECT_EQ(date, GetParam().date);
  else
    EXPECT_TRUE(std::regex_match(date, std::regex("[1-9][0-9]?\\. [1-9][0-9]?\\. [0-9]{4}\\."))) << date;
}

INSTANTIATE_TEST_SUITE_P(
    All, ReportDateTest,
    testing::Values(DateCase{"NewYear2027", "1798761600", "1. 1. 2027."},
                    DateCase{"LastSecondOf2026", "1798761599", "31. 12. 2026."}, DateCase{"Epoch", "0", "1. 1. 1970."},
                    DateCase{"LeapDay", "1709164800", "29. 2. 2024."}, DateCase{"Unset", nullptr, nullptr},
                    DateCase{"Empty", "", nullptr}, DateCase{"NotANumber", "tomorrow", nullptr},
                    DateCase{"Negative", "-1", nullptr}, DateCase{"TooLarge", "99999999999999999999999", nullptr}),
    [](const testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST(ReportFileName, IsTheLastComponentOrStandardInput)
{
  EXPECT_EQ(reportFileName("-"), "standardni ulaz");
  EXPECT_EQ(reportFileName("zadatak.zd"), "zadatak.zd");
  EXPECT_EQ(reportFileName("../primjeri/zadatak.zd"), "zadatak.zd");
  EXPECT_EQ(reportFileName("/tmp/dir/"), "dir");
  EXPECT_EQ(reportFileName("./-"), "-");
}

TModel threeByFour()
{
  TModel model;
  model.RowCount = 3;
  model.ColCount = 4;
  return model;
}

TEST(ReportTitle, NamesTheFileTheSizeAndTheDay)
{
  const TReportName name{"zadatak.zd", "1. 1. 2027."};
  EXPECT_EQ(reportTitleHtml(threeByFour(), name), "Transportni problem – zadatak.zd (3 × 4) – 1. 1. 2027.");
  EXPECT_EQ(reportNameLineHtml(threeByFour(), name),
            "<p class=\"name\">Datoteka zadatka: <strong>zadatak.zd</strong>, 3 izvorišta × 4 odredišta, 1. 1. "
            "2027.</p>\n");
  TModel one;
  one.RowCount = 1;
  one.ColCount = 1;
  EXPECT_NE(reportNameLineHtml(one, name).find("1 izvorište × 1 odredište"), std::string::npos);
}

// A file name is shown as text wherever it stands: markup is escaped, bytes
// that are no UTF-8 and control characters become U+FFFD, and in the CSS of
// the page margins quotes, backslashes and "<" cannot end the string or the
// <style> element.
TEST(ReportTitle, ShowsAnyFileNameAsText)
{
  const TReportName name{"a<b>&\"c\\d\xFF\x01</style>.zd", "1. 1. 2027."};
  EXPECT_EQ(reportTitleHtml(threeByFour(), name),
            "Transportni problem – a&lt;b&gt;&amp;&quot;c\\d\xEF\xBF\xBD\xEF\xBF\xBD&lt;/style&gt;.zd (3 × 4) – 1. 1. "
            "2027.");
  const std::string css = pageFrameCss(threeByFour(), name);
  EXPECT_NE(css.find(
                "content: \"Transportni problem – a\\3C b>&\\22 c\\5C d\xEF\xBF\xBD\xEF\xBF\xBD\\3C /style>.zd\";"),
            std::string::npos)
      << css;
  EXPECT_EQ(css.find("</"), std::string::npos);
  // A well-formed UTF-8 name stays as it is.
  EXPECT_NE(reportTitleHtml(threeByFour(), {"rješenje.zd", ""}).find("rješenje.zd"), std::string::npos);
}

TEST(PageFrame, NumbersThePagesAndNamesTheReportInTheirMargins)
{
  const std::string css = pageFrameCss(threeByFour(), {"zadatak.zd", "1. 1. 2027."});
  EXPECT_NE(css.find("@top-left { content: \"Transportni problem – zadatak.zd\"; }"), std::string::npos) << css;
  EXPECT_NE(css.find("@top-right { content: \"3 × 4 – 1. 1. 2027.\"; }"), std::string::npos) << css;
  EXPECT_NE(css.find("@bottom-right { content: \"Strana \" counter(page) \" od \" counter(pages); }"),
            std::string::npos)
      << css;
}

// The document carries the name in its title, under its heading and in the
// margins of its pages.
TEST(PageFrame, StandsInTheReport)
{
  TModel model = threeByFour();
  for (int i = 1; i <= 3; ++i)
    model.Capacity[i] = 4;
  for (int j = 1; j <= 4; ++j)
    model.Demand[j] = 3;
  NorthwestCornerPlan(model);
  std::ostringstream out;
  writeHtmlReport(out, model, false, nullptr, {"zadatak.zd", "1. 1. 2027."});
  const std::string html = out.str();
  EXPECT_NE(html.find("<title>Transportni problem – zadatak.zd (3 × 4) – 1. 1. 2027.</title>"), std::string::npos);
  EXPECT_NE(html.find("<p class=\"name\">Datoteka zadatka: <strong>zadatak.zd</strong>"), std::string::npos);
  EXPECT_NE(html.find("@bottom-right { content: \"Strana \" counter(page)"), std::string::npos);
  EXPECT_NE(html.find("@media print"), std::string::npos);
}

}  // namespace
