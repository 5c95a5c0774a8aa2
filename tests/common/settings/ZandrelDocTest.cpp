// The settings document: its bytes, its first-run values, the two layouts
// and the version rule that chooses between them.
#include "common/archive/Archive.h"
#include "common/settings/ZandrelDoc.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale.h>

namespace {

// Checks that a settings document keeps its values through Store and Load, and that Load refuses
// bytes it cannot read without touching the document. The helpers build files byte by byte with
// CArchive, apart from the document's own code, so the order of the members is checked and not
// just the round trip. The older layout is made by cutting the e-mail area out of a current file
// and putting the same values back in the older order. Later tests damage single bytes or set
// values past their bounds and look for the member's name in the message.
std::string ReadGolden()
{
    // Binary mode, because the comparison is by byte. If the file cannot be opened the result is
    // an empty string, which then fails the size check or the load.
    std::ifstream in(ZANDREL_SOURCE_DIR "/tests/common/settings/data/Zandrel-first-run.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of a settings file after its version text.
std::string AfterVersion(const std::string& bytes)
{
    // Reading the version text moves the archive past it, whatever its length. The count of bytes
    // left then tells where the rest begins.
    CArchive ar = CArchive::ForReading(bytes.data(), bytes.size());
    ar.ReadString();
    return bytes.substr(bytes.size() - ar.GetBytesLeft());
}

// One integer as the archive writes it, four bytes.
std::string Int(int32_t n)
{
    CArchive ar = CArchive::ForWriting();
    ar.WriteInt(n);
    return ar.TakeBytes();
}

// One text as the archive writes it: its length, then its characters. An empty text is a single
// zero byte.
std::string Text(std::string_view str)
{
    CArchive ar = CArchive::ForWriting();
    ar.WriteString(str);
    return ar.TakeBytes();
}

// A document with values everywhere a layout could mix them up.
CZandrelDoc SampleDoc()
{
    // Neighbouring values are made unlike each other and unlike the first-run ones. Two of the
    // report flags are set to 0 among others that are 1, so that members read in the wrong order
    // show up as a difference.
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    doc.SetFirstRunValues();
    doc.m_strUsersScanPassword = "users-secret";
    doc.m_strDhcpPassword = "dhcp-secret";
    doc.m_strSnmpV3AuthPassword = "auth-secret";
    doc.m_nSnmpV3Level = 3;
    doc.m_dwReserved3 = 77;
    doc.m_bEmailAlerts = 1;
    doc.m_strSmtpServer = "smtp.lab.test";
    doc.m_strSmtpSender = "monitor@lab.test";
    doc.m_strSmtpUser = "mailer";
    doc.m_strSmtpPassword = "smtp-secret";
    doc.m_strSmtpSecurity = "TLS";
    doc.m_bWeeklyReport = 0;
    doc.m_bReportIp = 0;
    doc.m_strTrapCommunity = "traps";
    doc.m_nSyslogSeverity = 6;
    doc.m_bRunAlerts = 1;
    doc.m_arrNodeTypeNames = {"L3 Device", "L2 Device", "Router"};
    doc.m_arrSnmpCommunities = {"private;READ WRITE|10.0.0.0/255.0.0.0;"};
    doc.m_arrRunCommands = {"notify;/usr/bin/logger;$alert;;;;"};
    return doc;
}

// The e-mail area (positions 99 to 115) of a document in the current order.
std::string CurrentEmailArea(const CZandrelDoc& d)
{
    // The order of this sum is the order in the file. The security text stands between the
    // password and the body, and it is the one text here that the older area lacks.
    return Int(d.m_bEmailAlerts) + Text(d.m_strSmtpPort) + Text(d.m_strSmtpServer) + Text(d.m_strSmtpSender)
        + Text(d.m_strSmtpTimeout) + Text(d.m_strSmtpUser) + Text(d.m_strSmtpPassword) + Text(d.m_strSmtpSecurity)
        + Text(d.m_strEmailBody) + Text(d.m_strEmailSubject) + Int(d.m_bDailyReport) + Int(d.m_bWeeklyReport)
        + Int(d.m_bReportDate) + Int(d.m_bReportMac) + Int(d.m_bReportIp) + Int(d.m_bReportName)
        + Int(d.m_bReportDescription);
}

// The same area as files of version "2.8" hold it.
std::string OlderEmailArea(const CZandrelDoc& d, int32_t n1, int32_t n2, int32_t n3)
{
    // The report flags come before the e-mail flag here, and three integers are added that the
    // current area does not have: n3 at the very start, n1 and n2 after the e-mail flag. Reading
    // puts them into m_dwObsolete3, m_dwObsolete1 and m_dwObsolete2.
    return Int(n3) + Int(d.m_bDailyReport) + Int(d.m_bWeeklyReport) + Int(d.m_bReportDate) + Int(d.m_bReportMac)
        + Int(d.m_bReportIp) + Int(d.m_bReportName) + Int(d.m_bReportDescription) + Int(d.m_bEmailAlerts) + Int(n1)
        + Int(n2) + Text(d.m_strSmtpPort) + Text(d.m_strSmtpServer) + Text(d.m_strSmtpSender) + Text(d.m_strSmtpTimeout)
        + Text(d.m_strSmtpUser) + Text(d.m_strSmtpPassword) + Text(d.m_strEmailBody) + Text(d.m_strEmailSubject);
}

// The file of doc under another version text, in the current layout.
std::string WithVersion(const CZandrelDoc& doc, std::string_view strVersion)
{
    // Only the version text in front is exchanged. The length of the document's own version text,
    // with its length prefix, says how much to cut.
    const std::string bytes = doc.Store();
    return Text(strVersion) + bytes.substr(Text(doc.m_strVersion).size());
}

// The file of doc in the layout of version "2.8", built from its current
// bytes by reordering the e-mail area around the parts before and after it.
std::string OlderFile(const CZandrelDoc& doc, std::string_view strVersion, int32_t n1, int32_t n2, int32_t n3)
{
    const std::string bytes = doc.Store();
    const std::string email = CurrentEmailArea(doc);
    const size_t start = Text(doc.m_strVersion).size();
    // The area must be found exactly once, which the next two checks assert. If its bytes also
    // occurred elsewhere, the splice could land in the wrong place and the built file would prove
    // nothing.
    const size_t at = bytes.find(email);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.find(email, at + 1), std::string::npos);
    return Text(strVersion) + bytes.substr(start, at - start) + OlderEmailArea(doc, n1, n2, n3)
        + bytes.substr(at + email.size());
}

} // namespace

TEST(ZandrelDoc, FreshDocumentIsVersionThenZerosEmptiesAndEmptyLists)
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    const std::string bytes = doc.Store();
    // The version, then 99 integers, 33 texts of one byte, 49 counts of two
    // bytes.
    const std::string strVersion = Text(kZandrelVersion);
    // That makes 396 + 33 + 98 = 527 bytes after the version. A member added to the file or taken
    // out of it changes this sum.
    ASSERT_EQ(bytes.size(), strVersion.size() + 99 * 4 + 33 + 49 * 2);
    EXPECT_EQ(bytes.substr(0, strVersion.size()), strVersion);
    // Searches from the end of the version text, so a single byte other than zero in any value is
    // found.
    EXPECT_EQ(bytes.find_first_not_of('\0', strVersion.size()), std::string::npos);
}

TEST(ZandrelDoc, FirstRunDocumentWritesTheGoldenFile)
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    doc.SetFirstRunValues();
    // The golden file's own version text is not compared: raising the
    // version changes the file only when the layout changes.
    const std::string golden = ReadGolden();
    // Checked first, so that a missing or cut golden file is reported by its size and not as a
    // long difference of bytes.
    ASSERT_EQ(golden.size(), 648u);
    EXPECT_EQ(AfterVersion(doc.Store()), AfterVersion(golden));
}

TEST(ZandrelDoc, GoldenFileReadsBackEveryFirstRunValue)
{
    CZandrelDoc doc;
    // The document has no version of its own, and loading leaves it that way. The comparison with
    // an empty document at the end depends on this.
    doc.Load(ReadGolden());

    // A pointer to member lets one table serve twice: to compare the loaded value, and to clear
    // the same member in the copy.
    struct Named {
        int32_t CZandrelDoc::*pMember;
        int32_t nValue;
    };
    const Named kNamed[] = {
        {&CZandrelDoc::m_nAlertsKeepDays, 30},
        {&CZandrelDoc::m_bTypesServers, 1},
        {&CZandrelDoc::m_bTypesPrinters, 1},
        {&CZandrelDoc::m_bTypesWorkstations, 1},
        {&CZandrelDoc::m_bScanPorts, 1},
        {&CZandrelDoc::m_bScanMac, 1},
        {&CZandrelDoc::m_bScanIp, 1},
        {&CZandrelDoc::m_bScanNames, 1},
        {&CZandrelDoc::m_nHtmlExportMinutes, 5},
        {&CZandrelDoc::m_nSqlExportMinutes, 5},
        {&CZandrelDoc::m_bNodesFromArpTable, 1},
        {&CZandrelDoc::m_bNodesFromLocalSubnets, 1},
        {&CZandrelDoc::m_bNodesFromGateway, 1},
        {&CZandrelDoc::m_bNodesFromLocalNetworks, 1},
        {&CZandrelDoc::m_nNodesScanMinutes, 10},
        {&CZandrelDoc::m_nNodesKeepDays, 10},
        {&CZandrelDoc::m_bDevicesFromGateway, 1},
        {&CZandrelDoc::m_bDevicesFromLocalNetworks, 1},
        {&CZandrelDoc::m_bDevicesFromRouters, 1},
        {&CZandrelDoc::m_nDevicesScanMinutes, 10},
        {&CZandrelDoc::m_nDevicesKeepDays, 10},
        {&CZandrelDoc::m_nIpScanThreads, 1},
        {&CZandrelDoc::m_nMacScanThreads, 1},
        {&CZandrelDoc::m_nPortScanThreads, 1},
        {&CZandrelDoc::m_bSnmpPublic, 1},
        {&CZandrelDoc::m_nSnmpRetries, 1},
        {&CZandrelDoc::m_nSnmpTimeout, 1000},
        {&CZandrelDoc::m_bAlertsScan, 1},
        {&CZandrelDoc::m_bAlertDeviceUp, 1},
        {&CZandrelDoc::m_bAlertDeviceDown, 1},
        {&CZandrelDoc::m_nReceiveThreshold, 90},
        {&CZandrelDoc::m_nTransmitThreshold, 90},
        {&CZandrelDoc::m_nErrorsThreshold, 10},
        {&CZandrelDoc::m_nBroadcastsThreshold, 500},
        {&CZandrelDoc::m_bThresholdBackToNormal, 1},
        {&CZandrelDoc::m_bThresholdEthernetPorts, 1},
        {&CZandrelDoc::m_bThresholdWirelessPorts, 1},
        {&CZandrelDoc::m_bThresholdVirtualPorts, 1},
        {&CZandrelDoc::m_bThresholdOtherPorts, 1},
        {&CZandrelDoc::m_bDailyReport, 1},
        {&CZandrelDoc::m_bWeeklyReport, 1},
        {&CZandrelDoc::m_bReportDate, 1},
        {&CZandrelDoc::m_bReportMac, 1},
        {&CZandrelDoc::m_bReportIp, 1},
        {&CZandrelDoc::m_bReportName, 1},
        {&CZandrelDoc::m_bReportDescription, 1},
        {&CZandrelDoc::m_bTrapPublic, 1},
        {&CZandrelDoc::m_bSyslogStandard, 1},
        {&CZandrelDoc::m_bAlertBars, 1},
        {&CZandrelDoc::m_bBarsEthernetPorts, 1},
        {&CZandrelDoc::m_bBarsWirelessPorts, 1},
        {&CZandrelDoc::m_bBarsVirtualPorts, 1},
        {&CZandrelDoc::m_bBarsOtherPorts, 1},
    };
    const std::vector<std::string> levels {"0", "20", "40", "60", "80"};

    // Every member checked below is cleared in this copy. What remains must equal an empty
    // document, so a first-run value missing from the table makes the last comparison fail.
    CZandrelDoc rest = doc;
    for (const auto& named : kNamed) {
        EXPECT_EQ(doc.*named.pMember, named.nValue);
        rest.*named.pMember = 0;
    }
    EXPECT_EQ(doc.m_strSmtpPort, "25");
    EXPECT_EQ(doc.m_strSmtpTimeout, "1");
    EXPECT_EQ(doc.m_strEmailSubject, "$alert");
    EXPECT_EQ(doc.m_strEmailBody,
              "Mac: $mac\r\nIp: $ip\r\nName: $name\r\nOccurred on: $date\r\nDescription: $description\r\n");
    EXPECT_EQ(doc.m_arrUsageLevels, levels);
    EXPECT_EQ(doc.m_arrErrorsLevels, levels);

    // Everything else, the fifteen members without a first-run value among
    // them, is empty or 0.
    rest.m_strSmtpPort.clear();
    rest.m_strSmtpTimeout.clear();
    rest.m_strEmailSubject.clear();
    rest.m_strEmailBody.clear();
    rest.m_arrUsageLevels.clear();
    rest.m_arrErrorsLevels.clear();
    EXPECT_EQ(rest, CZandrelDoc());
}

TEST(ZandrelDoc, SetFirstRunValuesClearsEverythingElseAndKeepsTheVersion)
{
    CZandrelDoc doc = SampleDoc();
    doc.m_strVersion = "2.9";
    // The current layout has no place for this member, so the comparison of stored bytes could not
    // show that it was left over. The comparison of the documents does.
    doc.m_dwObsolete2 = 5;
    doc.SetFirstRunValues();
    CZandrelDoc expected;
    expected.m_strVersion = "2.9";
    expected.SetFirstRunValues();
    EXPECT_EQ(doc, expected);
    EXPECT_EQ(doc.Store(), WithVersion(expected, "2.9"));
}

// The number at the start of the text decides. From 2.9 upwards the file has the current layout,
// exactly 2.8 means the older one, and everything else is refused.
TEST(ZandrelDoc, VersionTextChoosesTheLayout)
{
    enum Layout {
        Current,
        Older,
        Refused
    };
    // Text after the number is ignored, so "2.8.1" counts as 2.8 and "1e1" as 10. "10" would sort
    // before "2.9" as text, which shows that numbers are compared. "2.85" lies between the two
    // layouts and belongs to neither. "2,9" stops at the comma and reads as 2.
    const struct {
        const char* pszVersion;
        Layout nLayout;
    } kCases[] = {
        {"3.6", Current},      {"2.9", Current}, {"10", Current}, {" 3.6", Current}, {"+3.6", Current},
        {"3.6 beta", Current}, {"1e1", Current}, {"2.8", Older},  {"2.80", Older},   {"2.8.1", Older},
        {"2.85", Refused},     {"2.7", Refused}, {"", Refused},   {"abc", Refused},  {"-3.6", Refused},
        {"2,9", Refused},      {"+-3", Refused},
    };
    const CZandrelDoc sample = SampleDoc();
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("version \"") + c.pszVersion + "\"");
        CZandrelDoc doc;
        // Both values differ from those in the files, so it is visible afterwards whether the load
        // wrote to them.
        doc.m_strVersion = "mine";
        doc.m_strSmtpSecurity = "SSL";
        const CZandrelDoc before = doc;
        switch (c.nLayout) {
        case Current: {
            doc.Load(WithVersion(sample, c.pszVersion));
            CZandrelDoc expected = sample;
            expected.m_strVersion = "mine"; // reading never changes the version
            EXPECT_EQ(doc, expected);
            break;
        }
        case Older: {
            // Three different numbers, to show which of the added integers ends up in which
            // member.
            doc.Load(OlderFile(sample, c.pszVersion, 11, 22, 33));
            CZandrelDoc expected = sample;
            expected.m_strVersion = "mine";
            expected.m_strSmtpSecurity = "SSL"; // not in that layout: keeps its value
            expected.m_dwObsolete1 = 11;
            expected.m_dwObsolete2 = 22;
            expected.m_dwObsolete3 = 33;
            EXPECT_EQ(doc, expected);
            break;
        }
        case Refused:
            EXPECT_THROW(doc.Load(WithVersion(sample, c.pszVersion)), CArchiveException);
            // The refusal must come before any member is changed.
            EXPECT_EQ(doc, before);
            break;
        }
    }
}

TEST(ZandrelDoc, OlderFileLeavesWhatItLacksAtTheInitialValueAndSavesInTheCurrentLayout)
{
    const CZandrelDoc sample = SampleDoc();
    CZandrelDoc doc;
    // The document is new, so the security text that this layout lacks stays empty. In the test
    // above it was preset and kept its value.
    doc.Load(OlderFile(sample, "2.8", 1, 2, 3));
    EXPECT_EQ(doc.m_strSmtpSecurity, "");
    EXPECT_EQ(doc.m_strSmtpPassword, "smtp-secret");
    EXPECT_EQ(doc.m_bEmailAlerts, 1);
    EXPECT_EQ(doc.m_bWeeklyReport, 0);

    // Written again, it is the current layout under the writer's version.
    doc.m_strVersion = kZandrelVersion;
    CZandrelDoc expected = sample;
    expected.m_strSmtpSecurity.clear();
    // Compared as bytes and not as documents: the loaded one still holds 1, 2 and 3 in the members
    // for the older integers, which Store does not write.
    EXPECT_EQ(doc.Store(), expected.Store());
}

TEST(ZandrelDoc, MalformedFileFailsAndLeavesTheDocumentUnchanged)
{
    const std::string bytes = SampleDoc().Store();
    CZandrelDoc doc;
    doc.m_strVersion = "mine";
    doc.m_nAlertsKeepDays = 4;
    const CZandrelDoc before = doc;
    // Every cut inside the file ends inside a value.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Tries each length from the empty file to one byte short of the whole. None may be taken
        // as a complete file.
        EXPECT_THROW(doc.Load(bytes.substr(0, n)), CArchiveException) << "length " << n;
        // An ASSERT, so that a broken load stops at the first length instead of reporting every
        // later one.
        ASSERT_EQ(doc, before) << "length " << n;
    }
    // Bytes after the last list make the file damaged too.
    for (const std::string& strAfter : {std::string("trailing"), std::string(1, '\0'), bytes}) {
        // Three tails: a text, a single zero byte, and a second whole file. Even the zero byte,
        // which could pass for an empty text, must be refused.
        EXPECT_THROW(doc.Load(bytes + strAfter), CArchiveException) << strAfter.size() << " bytes after";
        ASSERT_EQ(doc, before);
    }
    // The same document, after all the failed loads, still takes the intact file.
    doc.Load(bytes);
    CZandrelDoc expected = SampleDoc();
    expected.m_strVersion = "mine";
    EXPECT_EQ(doc, expected);
}

// A user locale with a decimal comma must not change how versions read.
TEST(ZandrelDoc, VersionIsReadWithoutTheLocale)
{
    char szDir[] = "/tmp/zandrel-locale-XXXXXX";
    ASSERT_NE(mkdtemp(szDir), nullptr);
    const std::string strDir = szDir;
    // setlocale returns null when the system does not have the locale. In that case the test tries
    // to build one in its own folder.
    if (!setlocale(LC_ALL, "de_DE.UTF-8")) {
        // Build the locale privately when the system has none.
        const std::string cmd = "localedef -i de_DE -f UTF-8 " + strDir + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            // Has to be set before the next setlocale call, which looks for locales in this
            // folder.
            setenv("LOCPATH", strDir.c_str(), 1);
            setlocale(LC_ALL, "de_DE.UTF-8");
        }
    }
    // Asks the active locale itself, so it does not matter which of the two ways worked, or
    // whether either did.
    const bool bComma = std::string(localeconv()->decimal_point) == ",";
    if (bComma) {
        const CZandrelDoc sample = SampleDoc();
        CZandrelDoc doc;
        doc.Load(WithVersion(sample, "3.6"));
        EXPECT_EQ(doc.m_strSmtpSecurity, "TLS");
        // Read with the comma as decimal sign this would be 2.8, and the file would be taken for
        // the older layout. Read without the locale the number ends at 2 and is refused.
        EXPECT_THROW(doc.Load(WithVersion(sample, "2,8")), CArchiveException);
    }
    // The locale and the environment belong to the whole process, so they are put back before
    // later tests run.
    setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(strDir);
    // Stands last because GTEST_SKIP leaves the test, and the clean-up above would be passed over.
    if (!bComma)
        GTEST_SKIP() << "no locale with a decimal comma";
}

namespace {

// Where a member's bytes start in a document's file: the first byte that
// changes when only that member does.
size_t OffsetOf(const CZandrelDoc& doc, const std::function<void(CZandrelDoc&)>& fnChange)
{
    // The change is made to a copy, so both files differ in that one member.
    CZandrelDoc changed = doc;
    fnChange(changed);
    const std::string a = doc.Store(), b = changed.Store();
    size_t i = 0;
    // The bounds are checked because a changed text can make one file longer. The result is the
    // start of the member only if its first byte changes. That is why callers set numbers to
    // 0x7F7F7F7F: with the low byte stored first, a new value with the same low byte would give a
    // later offset.
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

// One byte of the first-run file changed inside a flag, a number and a text
// length: the read fails, and its message names a member; a value out of
// its range names the member and its value.
TEST(ZandrelDoc, ADamagedValueIsToldByItsMember)
{
    CZandrelDoc first;
    first.m_strVersion = kZandrelVersion;
    first.SetFirstRunValues();
    const std::string golden = first.Store();
    // The undamaged values must be in range, or a message below could come from something other
    // than the damaged byte.
    ASSERT_TRUE(first.ValuesOutOfRange().empty()) << first.ValuesOutOfRange();
    struct Case {
        const char* pszName;
        // The start of the member plus the byte within it, lowest byte first. Byte 2 set to 0x40
        // adds 4194304, so 10 minutes become 4194314 and a time-out of 1000 becomes 4195304. Byte
        // 3 set to 0x80 sets the sign, and 90 becomes -2147483558.
        size_t nAt;
        char chNew;
        // For the text length only "m_" is expected. The length 2 becomes 64, the text swallows
        // the bytes after it, and the member at which the read then fails need not be the damaged
        // one.
        const char* pszTold; // in the message
    } cases[] = {
        // A flag's high byte 0x00 -> 0x40: 1073741824.
        {"flag", OffsetOf(first, [](CZandrelDoc& d) { d.m_bAlertPortUp = 1; }) + 3, 0x40,
         "m_bAlertPortUp is 1073741824, out of its range 0 to 1"},
        {"minutes", OffsetOf(first, [](CZandrelDoc& d) { d.m_nNodesScanMinutes = 0x7F7F7F7F; }) + 2, 0x40,
         "m_nNodesScanMinutes is 4194314"},
        {"time-out", OffsetOf(first, [](CZandrelDoc& d) { d.m_nSnmpTimeout = 0x7F7F7F7F; }) + 2, 0x40,
         "m_nSnmpTimeout is 4195304"},
        {"negative number", OffsetOf(first, [](CZandrelDoc& d) { d.m_nReceiveThreshold = 0x7F7F7F7F; }) + 3, char(0x80),
         "m_nReceiveThreshold is -2147483558"},
        {"port text", OffsetOf(first, [](CZandrelDoc& d) { d.m_strSmtpPort = "x5"; }), 'x',
         "m_strSmtpPort is not a port number"},
        // The text's length byte: the members after it are read from the
        // wrong place.
        {"text length", OffsetOf(first, [](CZandrelDoc& d) { d.m_strSmtpPort = "255"; }), 0x40, "m_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::string bytes = golden;
        ASSERT_LT(c.nAt, bytes.size());
        // Writing the value that is already there would damage nothing, and the load would rightly
        // succeed.
        ASSERT_NE(bytes[c.nAt], c.chNew);
        bytes[c.nAt] = c.chNew;
        CZandrelDoc doc = first;
        // The file holds 30 here, so a load that failed halfway through would show.
        doc.m_nAlertsKeepDays = 5;
        try {
            doc.Load(bytes);
            // Reached only when Load returns normally. A try block is used because the text of the
            // exception is checked as well.
            ADD_FAILURE() << "taken silently";
        } catch (const CArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find(c.pszTold), std::string::npos) << e.what();
        }
        EXPECT_EQ(doc.m_nAlertsKeepDays, 5); // unchanged
    }
}

// The bounds: each kind at its ends, in and out.
TEST(ZandrelDoc, RangesHoldTheirEndsAndNothingPast)
{
    // Each row changes one member of an otherwise empty document, mostly in pairs at a bound:
    // 65535 is a port and 65536 is not, six severity names fit and seven do not. The first row
    // also shows that empty port and time-out texts are in range, since the document holds both.
    struct Case {
        std::function<void(CZandrelDoc&)> fnSet;
        const char* pszTold; // "" when in range
    } cases[] = {
        {[](CZandrelDoc& d) { d.m_bScanPorts = 1; }, ""},
        {[](CZandrelDoc& d) { d.m_bScanPorts = 2; }, "m_bScanPorts is 2"},
        {[](CZandrelDoc& d) { d.m_bScanPorts = -1; }, "m_bScanPorts is -1"},
        {[](CZandrelDoc& d) { d.m_nSyslogFacility = 7; }, ""},
        {[](CZandrelDoc& d) { d.m_nSyslogFacility = 8; }, "m_nSyslogFacility is 8"},
        {[](CZandrelDoc& d) { d.m_nErrorsThreshold = -1; }, ""},
        {[](CZandrelDoc& d) { d.m_nErrorsThreshold = -2; }, "m_nErrorsThreshold is -2"},
        {[](CZandrelDoc& d) { d.m_nSnmpV3PrivProtocol = 5; }, "m_nSnmpV3PrivProtocol is 5"},
        {[](CZandrelDoc& d) { d.m_dwReserved3 = -123456; }, ""}, // kept as any program wrote it
        {[](CZandrelDoc& d) { d.m_strSmtpPort = "65535"; }, ""},
        {[](CZandrelDoc& d) { d.m_strSmtpPort = "65536"; }, "m_strSmtpPort"},
        {[](CZandrelDoc& d) { d.m_strSmtpTimeout = "-1"; }, "m_strSmtpTimeout"},
        {[](CZandrelDoc& d) { d.m_arrSeverityNames.assign(6, "s"); }, ""},
        {[](CZandrelDoc& d) { d.m_arrSeverityNames.assign(7, "s"); }, "m_arrSeverityNames has 7 entries"},
    };
    for (const auto& c : cases) {
        CZandrelDoc doc;
        doc.m_strVersion = kZandrelVersion;
        c.fnSet(doc);
        // Returns the complaint as text, empty when every value is in range.
        const std::string strTold = doc.ValuesOutOfRange();
        if (*c.pszTold == '\0')
            EXPECT_EQ(strTold, "");
        else
            EXPECT_NE(strTold.find(c.pszTold), std::string::npos) << strTold;
        CZandrelDoc loaded;
        // The same value is now sent through a file. Load must refuse exactly the rows for which
        // ValuesOutOfRange had something to say, so the two cannot drift apart.
        bool bTaken = true;
        try {
            loaded.Load(doc.Store());
        } catch (const CArchiveException&) {
            bTaken = false;
        }
        EXPECT_EQ(bTaken, *c.pszTold == '\0') << c.pszTold;
    }
}
