// The text form of the data files: content chosen by the file name.
#include <gtest/gtest.h>

#include <sstream>

#include "common/records/AlertItem.h"
#include "common/archive/Archive.h"
#include "common/archive/ArchiveException.h"
#include "common/datafiles/DataFileDump.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/archive/ObMap.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/datafiles/ReportAlertsFile.h"
#include "tests/common/archive/ArchiveBytes.h"

namespace {

// DumpDataFile is given the name only through the archive, so the same bytes can be dumped as
// different files by changing strName. pbSelected may be null; otherwise it receives whether the
// name chose any content. An exception from the dump passes through and the text gathered so far
// is lost with the stream.
std::string Dump(const std::string& strName, const std::string& strBytes, bool* pbSelected = nullptr)
{
    CArchive ar = CArchive::ForReading(strBytes.data(), strBytes.size(), strName);
    std::ostringstream out;
    bool bSelected = DumpDataFile(ar, out);
    if (pbSelected != nullptr)
        *pbSelected = bSelected;
    return out.str();
}

TEST(DataFileDump, NameWithSeveralTextsCarriesTheirContentsInOrder)
{
    // Each test in this file registers the classes for itself, so none of them depends on another
    // having run first.
    RegisterAllClasses();
    CDatabaseFile db;
    auto pDevice = std::make_unique<CDbItem>();
    pDevice->m_strMac = "001122334455";
    pDevice->m_bActive = 1;
    db.m_mapDevices.SetAt("001122334455", std::move(pDevice));
    CObMap<CAlertItem> mapAlerts;
    auto pAlert = std::make_unique<CAlertItem>();
    pAlert->m_strKind = "Test Alert";
    // The line break and the quotes are there for the escaping: the dump must keep a value on one
    // line, so the break comes out as \x0A and each quote with a backslash before it.
    pAlert->m_strName = "line\nbreak \"quoted\"";
    mapAlerts.SetAt("1700000000.0", std::move(pAlert));
    CArchive ar = CArchive::ForWriting();
    // The database goes first and the alerts after it, the order in which the dump reads them for
    // a name that carries both.
    db.Serialize(ar);
    mapAlerts.Serialize(ar);
    // Three bytes that belong to no value: the dump must count and report them, not fail on them.
    std::string strBytes = ar.TakeBytes() + "xyz";

    bool bSelected = false;
    std::string strText = Dump("Zandrel.db.log.tmp", strBytes, &bSelected);
    EXPECT_TRUE(bSelected);
    EXPECT_NE(strText.find("devices: 1 entries\n[\"001122334455\"] CDbItem\n  m_strMac = \"001122334455\"\n"),
              std::string::npos)
        << strText;
    EXPECT_NE(strText.find("  m_bActive = 1\n"), std::string::npos);
    // Looking for both headings in one piece shows that an empty map prints its count line alone
    // and that the alerts follow the last map of the database directly.
    EXPECT_NE(strText.find("routes: 0 entries\nalerts: 1 entries\n[\"1700000000.0\"] CAlertItem\n"), std::string::npos);
    EXPECT_NE(strText.find("  m_strName = \"line\\x0Abreak \\\"quoted\\\"\"\n"), std::string::npos);
    EXPECT_NE(strText.find("3 bytes after the last value (ignored)"), std::string::npos);

    // The database alone leaves the alerts unread.
    strText = Dump("Zandrel.db", strBytes);
    EXPECT_EQ(strText.find("alerts:"), std::string::npos);
}

TEST(DataFileDump, ScanStatusGroupsAndUnknownNames)
{
    RegisterAllClasses();
    CArchive ar = CArchive::ForWriting();
    // Each string is its own position in the file, so the expected text shows which position a
    // label was read from: the last group must print 28 to 31.
    for (int i = 0; i < 32; ++i)
        ar.WriteString(std::to_string(i));
    std::string strBytes = ar.TakeBytes();
    std::string strText = Dump("Zandrel.stf", strBytes);
    EXPECT_NE(strText.find("scanner IP:\n  state = \"0\"\n"), std::string::npos) << strText;
    EXPECT_NE(strText.find("scanner device discovery:\n  state = \"28\"\n  state since = \"29\"\n"
                           "  last pass start = \"30\"\n  last pass end = \"31\"\n"),
              std::string::npos);

    // Starts as true so that the check below proves Dump wrote the answer.
    bool bSelected = true;
    EXPECT_EQ(Dump("Zandrel.txt", strBytes, &bSelected), "");
    EXPECT_FALSE(bSelected);
}

// The report store prints its map, then the two report times; a file cut
// inside the times prints the map, read whole before the damage, and throws.
TEST(DataFileDump, ReportStoreAndPortHistory)
{
    RegisterAllClasses();
    CReportAlertsFile report;
    report.m_mapReportAlerts.SetAt("5.0", std::make_unique<CAlertItem>());
    // Only the daily time is set; the weekly one must still be printed, as an empty text.
    report.m_times.m_strNextDailyReport = "1765670400";
    CArchive ar = CArchive::ForWriting();
    report.Serialize(ar);
    const std::string strReport = ar.TakeBytes();
    std::string strText = Dump("Zandrel.eml", strReport);
    EXPECT_NE(strText.find("report alerts: 1 entries\n[\"5.0\"] CAlertItem\n"), std::string::npos) << strText;
    EXPECT_NE(strText.find("report times:\n  m_strNextDailyReport = \"1765670400\"\n"
                           "  m_strNextWeeklyReport = \"\"\n"),
              std::string::npos);

    // The times are stored after the map, so dropping the last three bytes damages them and leaves
    // the map whole.
    CArchive cut = CArchive::ForReading(strReport.data(), strReport.size() - 3, "Zandrel.eml");
    // The dump is called directly, not through Dump, because the text written before the exception
    // has to be looked at afterwards.
    std::ostringstream out;
    EXPECT_THROW(DumpDataFile(cut, out), CArchiveException);
    EXPECT_NE(out.str().find("report alerts: 1 entries\n"), std::string::npos) << out.str();
    // The heading must be missing too: nothing of the times is printed unless they were read.
    EXPECT_EQ(out.str().find("report times:"), std::string::npos);

    CPortHistoryFile history;
    // The elements of the history list are maps themselves, which is why the dump numbers them
    // from 0 and gives a class and an entry count for each.
    auto pSnapshot = std::make_unique<CMapStringToOb>();
    pSnapshot->SetAt("0000AA000001/1", std::make_unique<CPortStatItem>());
    history.m_listPortHistory.AddHead(std::move(pSnapshot));
    CArchive arHistory = CArchive::ForWriting();
    history.Serialize(arHistory);
    strText = Dump("Zandrel.hps", arHistory.TakeBytes());
    EXPECT_NE(strText.find("port history: 1 elements\nelement 0: CMapStringToOb, 1 entries\n"), std::string::npos)
        << strText;
}

} // namespace
