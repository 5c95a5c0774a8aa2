/*
 * Turns the text groups of the scanner status file into an HTML page with one small table for each
 * scanner. ReadScanStatusInto fills the groups, and BuildScanStatusPage walks them in page order,
 * writing the current state, the last start and the last end. Times are stored as texts of seconds
 * and pass through LeadingNumber before they are formatted. An empty start or end, or an unknown
 * state word, shows the "not available yet" text instead.
 */
#include "viewer/monitor/summary/ScanStatusPage.h"

#include "viewer/utils/PageBuilder.h"
#include "viewer/resources/StringTable.h"
#include "common/text/DateTimeText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <limits>

namespace {

// The groups in page order: the heading and the group's index in the file.
struct PageGroup {
    unsigned nHeading;
    size_t nFileIndex;
};
// Page order differs from file order, so the index picks the group: the devices come first here
// but are group 7 in the file. Each index from 0 to 7 appears once; a change in the file's order
// must be followed here.
constexpr std::array<PageGroup, 8> kPageGroups {{
    {IDS_DEVICES_SCAN, 7},
    {IDS_PORTS_SCAN, 3},
    {IDS_MAC_SCAN, 1},
    {IDS_IP_SCAN, 0},
    {IDS_NAMES_SCAN, 2},
    {IDS_TYPES_SCAN, 4},
    {IDS_VLANS_SCAN, 5},
    {IDS_USERS_SCAN, 6},
}};

constexpr std::string_view kTableOpen =
    "<table cellspacing=\"0\" width=\"400\" style=\"border:2px solid black;font:normal "
    "normal normal 8pt tahoma;\">";
// Row form A aligns the key cell to the top, form B the value cell.
constexpr std::string_view kRowAKey = "<tr><td style=\"width:100;border:1px solid black;vertical-align:top\">";
constexpr std::string_view kRowAValue = "</td><td style=\"border:1px solid black\">";
constexpr std::string_view kRowBKey = "<tr><td style=\"width:100;border:1px solid black\">";
constexpr std::string_view kRowBValue = "</td><td style=\"border:1px solid black;vertical-align:top\">";
constexpr std::string_view kRowEnd = "</td></tr>";

// The number at the start of a text, as atol reads it (held to 64 bits).
int64_t LeadingNumber(std::string_view str)
{
    size_t i = 0;
    // The cast matters: isspace is undefined for the negative values a plain char can have.
    while (i < str.size() && std::isspace(static_cast<unsigned char>(str[i])))
        ++i;
    bool bNegative = false;
    // One sign at most is taken. In "+-5" the minus is then no digit, the loop ends at once and
    // the result is 0.
    if (i < str.size() && (str[i] == '+' || str[i] == '-'))
        bNegative = str[i++] == '-';
    int64_t n = 0;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i) {
        const int nDigit = str[i] - '0';
        // Tested before multiplying, so n * 10 + nDigit cannot overflow. Once n is at the maximum,
        // each further digit keeps it there, and its negative still fits the type.
        n = n > (kMax - nDigit) / 10 ? kMax : n * 10 + nDigit;
    }
    return bNegative ? -n : n;
}

void AppendRow(std::string& strOut, bool bFormA, unsigned nKey, std::string_view strValue)
{
    strOut += bFormA ? kRowAKey : kRowBKey;
    strOut += LoadString(nKey);
    strOut += bFormA ? kRowAValue : kRowBValue;
    strOut += strValue;
    strOut += kRowEnd;
}

std::string CurrentStatusText(const std::array<std::string, 4>& group)
{
    static constexpr std::array<std::pair<std::string_view, unsigned>, 3> kStates {{
        {"Running", IDS_RUNNING_FROM},
        {"Waiting", IDS_WAITING_FROM},
        {"Stopped", IDS_STOPPED_FROM},
    }};
    // group[0] is the state word, compared exactly, and group[1] the time since when it holds, so
    // "Running" gives the running text followed by that time.
    for (const auto& [strWord, nText] : kStates)
        if (group[0] == strWord)
            return LoadString(nText) + " " + ScanStatusTimeText(group[1]);
    return LoadString(IDS_NOT_AVAILABLE_YET);
}

} // namespace

std::string ScanStatusTimeText(std::string_view strSeconds)
{
    const int64_t nSeconds = LeadingNumber(strSeconds);
    // "-1" gives an empty text, while a text without digits counts as 0 and is formatted as that
    // time.
    if (nSeconds < 0)
        return {};
    return FormatDateTimeText(nSeconds);
}

std::string BuildScanStatusPage(const ScanStatusGroups& groups)
{
    const std::string strNotAvailable = LoadString(IDS_NOT_AVAILABLE_YET);
    std::string strOut = BuildDetailPageHead("Zandrel - " + LoadString(IDS_SCAN_STATUS_REPORT));
    for (const PageGroup& page : kPageGroups) {
        const std::array<std::string, 4>& group = groups[page.nFileIndex];
        strOut += "<p><b>";
        strOut += LoadString(page.nHeading);
        strOut += "</b><br>\r\n";
        strOut += kTableOpen;
        AppendRow(strOut, true, IDS_CURRENT_STATUS, CurrentStatusText(group));
        AppendRow(strOut, true, IDS_LAST_START, group[2].empty() ? strNotAvailable : ScanStatusTimeText(group[2]));
        // Only a missing end uses row form B, which aligns the value cell to the top instead of
        // the key cell.
        if (group[3].empty())
            AppendRow(strOut, false, IDS_LAST_END, strNotAvailable);
        else
            AppendRow(strOut, true, IDS_LAST_END, ScanStatusTimeText(group[3]));
        strOut += "</table>";
    }
    return strOut;
}

bool ReadScanStatusInto(const std::string& strFolder, ScanStatusGroups& groups)
{
    // Read into a local first: a failed read touches only this copy, and the caller's groups are
    // replaced in one step.
    ScanStatusGroups fresh {};
    if (ReadScanStatusFile(strFolder, fresh) != FileRead::Read)
        return false;
    groups = std::move(fresh);
    return true;
}
