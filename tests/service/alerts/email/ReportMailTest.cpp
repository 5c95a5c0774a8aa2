// The report mails' days in a zone that changes its clocks, and the report
// table: its span, its order and its escaping.
#include "service/alerts/email/ReportDays.h"
#include "service/alerts/email/ReportMail.h"

#include "TestZone.h"

#include "common/settings/ZandrelDoc.h"

namespace {

class ReportMail : public CetZoneTest { };

// Local midnights, CET/CEST.
constexpr int64_t kMailSat28Mar = 1774652400;
constexpr int64_t kMailSun29Mar = 1774738800; // the clocks go from 02:00 to 03:00
constexpr int64_t kMailMon30Mar = 1774821600;
constexpr int64_t kSun25Oct = 1792879200; // the clocks go from 03:00 back to 02:00
constexpr int64_t kMon26Oct = 1792969200;
constexpr int64_t kFri1Jan2027 = 1798758000;

TEST_F(ReportMail, LocalDaysAcrossClockChanges)
{
    struct Case {
        int64_t t;
        int nDaysBefore;
        int64_t tMidnight;
        bool bSunday;
    };
    const Case cases[] = {
        {kMailSun29Mar + 3 * 3600, 0, kMailSun29Mar, true}, // 04:00 CEST
        {kMailMon30Mar + 1, 1, kMailSun29Mar, false},       // a day of 23 hours
        {kMailMon30Mar + 1, 2, kMailSat28Mar, false},
        {kMailMon30Mar - 1, 0, kMailSun29Mar, true},       // 23:59:59 CEST
        {kMon26Oct + 5, 1, kSun25Oct, false},              // a day of 25 hours
        {kSun25Oct + 2 * 3600 + 1800, 0, kSun25Oct, true}, // the first 02:30
        {kSun25Oct + 3 * 3600 + 1800, 0, kSun25Oct, true}, // the second 02:30
        {1775340000 + 1, 7, kMailSun29Mar, true},          // Sun 5 Apr 00:00:01 CEST, a week back
        {kFri1Jan2027 + 60, 1, kFri1Jan2027 - 86400, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalMidnight(c.t, c.nDaysBefore), c.tMidnight) << c.t << " - " << c.nDaysBefore;
        EXPECT_EQ(IsLocalSunday(c.t), c.bSunday) << c.t;
    }
    EXPECT_EQ(kMailMon30Mar - kMailSun29Mar, 23 * 3600);
    EXPECT_EQ(kMon26Oct - kSun25Oct, 25 * 3600);

    // Dates compare as (year, month, day): New Year's Day is later than
    // New Year's Eve although its month and day are smaller.
    EXPECT_GT(LocalDateOf(kFri1Jan2027), LocalDateOf(kFri1Jan2027 - 1));
    EXPECT_EQ(LocalDateOf(kFri1Jan2027 - 1), (LocalDate {2026, 12, 31}));
    EXPECT_EQ(LocalDateOf(kMailMon30Mar - 1), (LocalDate {2026, 3, 29}));
    EXPECT_GT(LocalDateOf(kMailMon30Mar), LocalDateOf(kMailMon30Mar - 1));
    EXPECT_EQ(LocalDateOf(kMailSun29Mar), LocalDateOf(kMailMon30Mar - 1));
}

std::unique_ptr<CAlertItem> Alert(const std::string& strName)
{
    auto p = std::make_unique<CAlertItem>();
    p->m_strKind = "State";
    p->m_strType = "Device State";
    p->m_strName = strName;
    p->m_strMac = "0000AA000001";
    p->m_strIp = "10.0.0.1";
    return p;
}

// The span is [start, end): an alert at the end's midnight belongs to the
// next report. Rows come newest first by seconds, then number; every value
// and the heading are escaped.
TEST_F(ReportMail, TableOfTheSpan)
{
    CZandrelDoc doc;
    doc.m_bReportName = 1;
    doc.m_bReportDescription = 1;
    CAlertMap store;
    const std::string S = std::to_string(kMailSat28Mar + 3600);
    store.SetAt(std::to_string(kMailSat28Mar - 1) + ".0", Alert("before"));
    store.SetAt(std::to_string(kMailSat28Mar) + ".0", Alert("at-start"));
    store.SetAt(S + ".1", Alert("one"));
    store.SetAt(S + ".10", Alert("ten"));
    store.SetAt(S + ".2", Alert("two"));
    store.SetAt(std::to_string(kMailSun29Mar - 1) + ".0", Alert("<b>&last</b>"));
    store.SetAt(std::to_string(kMailSun29Mar) + ".0", Alert("at-end"));
    const ReportSpan span {"daily <report>", kMailSat28Mar, kMailSun29Mar};
    const std::string strHtml =
        BuildReportHtml(doc, store, span, [](const CAlertItem& a) { return "d:" + a.m_strName; });

    EXPECT_NE(strHtml.find("<b>daily &lt;report&gt; for 2026-03-29</b>"), std::string::npos) << strHtml;
    EXPECT_NE(
        strHtml.find("&nbsp;Name</font></td><td bgcolor=\"#DDDDDD\" style=\"border:1px solid "
                     "#C1C1C1\"><font size=\"2\" color=\"#535353\" face=\"arial\">&nbsp;Description</font></td></tr>"),
        std::string::npos);
    EXPECT_EQ(strHtml.find("before"), std::string::npos);
    EXPECT_EQ(strHtml.find("at-end"), std::string::npos);
    std::vector<size_t> arrAt;
    for (const char* psz : {"&lt;b&gt;&amp;last&lt;/b&gt;", "ten", "two", "one", "at-start"})
        arrAt.push_back(strHtml.find(std::string("&nbsp;") + psz + "</font>"));
    for (size_t i = 0; i < arrAt.size(); ++i) {
        ASSERT_NE(arrAt[i], std::string::npos) << i;
        if (i > 0) {
            EXPECT_LT(arrAt[i - 1], arrAt[i]) << i;
        }
    }
    EXPECT_NE(strHtml.find("<tr bgcolor=\"#FFFFFF\"><td><font size=\"2\" color=\"#535353\" face=\"arial\">&nbsp;"
                           "&lt;b&gt;&amp;last&lt;/b&gt;</font></td><td><font size=\"2\" color=\"#535353\" "
                           "face=\"arial\">&nbsp;d:&lt;b&gt;&amp;last&lt;/b&gt;</font></td></tr>\r\n"
                           "<tr bgcolor=\"#F1F1F1\">"),
              std::string::npos)
        << strHtml;

    // No columns and no alerts: an empty heading row and the no-alerts row.
    const std::string strEmpty = BuildReportHtml(CZandrelDoc(), store, {"weekly report", 0, 10}, {});
    EXPECT_NE(
        strEmpty.find("<tr></tr>\r\n<tr><td align=\"center\" colspan=\"0\"><font size=\"2\" color=\"#535353\" "
                      "face=\"arial\">No alerts found for the selected report.</font></td></tr></font></table>\r\n"),
        std::string::npos)
        << strEmpty;
}

} // namespace
