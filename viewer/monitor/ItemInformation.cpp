/*
 * Turns a stored device or node into a list of bold and regular text parts, then writes such a
 * list into a text box. DeviceInformation and NodeInformation start with a title from the shown
 * row and add label and value pairs through AddLine, or AddLineIfAny where an empty value should
 * leave no line. The parts carry their own line breaks, so WriteInformation inserts them one after
 * another and adds nothing between them.
 */
#include "viewer/monitor/ItemInformation.h"

#include "viewer/resources/StringTable.h"

#include <QDateTime>
#include <QLocale>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <cstdio>
#include <cstdlib>

namespace {

// The first non-empty text.
std::string Title(const std::vector<std::string>& arrRow)
{
    // The name comes first, then the address, then the MAC. The size check lets a shorter row
    // through: one with only a MAC gets that as its title.
    for (size_t c : {size_t(2), size_t(1), size_t(0)})
        if (c < arrRow.size() && !arrRow[c].empty())
            return arrRow[c];
    return {};
}

// Seconds since 1970 as local date and time in the user's locale.
std::string FormatSeen(const std::string& strSeconds)
{
    // An empty or unreadable text reads as 0 and shows as the start of 1970 UTC in local time.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(std::atoll(strSeconds.c_str()));
    return QLocale().toString(time, QLocale::ShortFormat).toStdString();
}

void AddLine(std::vector<InfoPart>& arrParts, const char* pszLabel, const std::string& strValue)
{
    // The breaks stand before the label, leaving a blank line after the previous part and none at
    // the end of the text.
    std::string strLabel = "\n\n";
    strLabel.append(pszLabel);
    std::string strText = " ";
    strText.append(strValue);
    arrParts.push_back({std::move(strLabel), true});
    arrParts.push_back({std::move(strText), false});
}

void AddLineIfAny(std::vector<InfoPart>& arrParts, const char* pszLabel, const std::string& strValue)
{
    if (!strValue.empty())
        AddLine(arrParts, pszLabel, strValue);
}

} // namespace

std::string FormatUptime(const std::string& strHundredths)
{
    // Negative values count as 0. For example, 9000000 hundredths are 90000 seconds, written as
    // "1:01:00:00"; the days are not wrapped, while hours, minutes and seconds are.
    const long long nSeconds = std::max(std::atoll(strHundredths.c_str()), 0LL) / 100;
    char sz[48];
    std::snprintf(sz, sizeof sz, "%lld:%02lld:%02lld:%02lld", nSeconds / 86400, nSeconds / 3600 % 24,
                  nSeconds / 60 % 60, nSeconds % 60);
    return sz;
}

std::vector<InfoPart> DeviceInformation(const CDbItem& device, const std::vector<std::string>& arrRow)
{
    // Stays 0 for a device that is neither switch nor router; its "Type:" line is still written,
    // with an empty value. The test for both flags must come first, or a device with both would be
    // taken for a plain switch.
    unsigned nType = 0;
    if (device.m_bSwitch && device.m_bRouter)
        nType = IDS_TYPE_L3_DEVICE;
    else if (device.m_bSwitch)
        nType = IDS_TYPE_L2_DEVICE;
    else if (device.m_bRouter)
        nType = IDS_TYPE_ROUTER;
    std::vector<InfoPart> arrParts {{Title(arrRow), true}};
    AddLine(arrParts, "Type:", nType ? LoadString(nType) : std::string());
    AddLine(arrParts, "First Seen:", FormatSeen(device.m_strFirstSeen.str()));
    AddLine(arrParts, "Last Seen:", FormatSeen(device.m_strLastSeen.str()));
    AddLine(arrParts, "Availability:", device.m_strAvailability.str() + "%");
    AddLine(arrParts, "Uptime:", FormatUptime(device.m_strSysUpTime.str()));
    AddLineIfAny(arrParts, "Contact:", device.m_strSysContact.str());
    AddLineIfAny(arrParts, "Location:", device.m_strSysLocation.str());
    AddLineIfAny(arrParts, "Description:", device.m_strSysDescr.str());
    return arrParts;
}

std::vector<InfoPart> NodeInformation(const CDbItem& node, const std::vector<std::string>& arrRow,
                                      const std::string& strPortVlans)
{
    std::vector<InfoPart> arrParts {{Title(arrRow), true}};
    const std::string strType = node.m_strNodeType.str();
    AddLine(arrParts, "Type:", strType.empty() ? LoadString(IDS_TYPE_UNKNOWN) : strType);
    AddLine(arrParts, "First Seen:", FormatSeen(node.m_strNodeFirstSeen.str()));
    AddLine(arrParts, "Last Seen:", FormatSeen(node.m_strNodeLastSeen.str()));
    // An empty or unreadable text gives 0, which leaves the line out; 1 is direct and anything
    // higher indirect.
    const int nConnection = std::atoi(node.m_strNodeConnection.str().c_str());
    AddLineIfAny(arrParts, "Connection Type:", nConnection == 1 ? "Direct" : nConnection > 1 ? "Indirect" : "");
    AddLineIfAny(arrParts, "Port Vlans:", strPortVlans);
    AddLineIfAny(arrParts, "Port Location:", arrRow.size() > 3 ? arrRow[3] : std::string());
    // One user a line: every "; " becomes a line break.
    const std::string strStored = node.m_strNodeUsers.str();
    std::string strUsers;
    for (size_t i = 0; i < strStored.size(); ++i) {
        // At the last character the comparison sees only one character, so a closing ";" is kept
        // as it is. "ann; bob" becomes two lines, and the extra step skips the space.
        if (strStored.compare(i, 2, "; ") == 0) {
            strUsers += '\n';
            ++i;
        } else {
            strUsers += strStored[i];
        }
    }
    if (!strUsers.empty()) {
        arrParts.push_back({"\n\nLogged users:", true});
        // Puts the first user below the label instead of beside it.
        strUsers.insert(strUsers.begin(), '\n');
        arrParts.push_back({std::move(strUsers), false});
    }
    return arrParts;
}

void WriteInformation(QTextEdit& box, const std::vector<InfoPart>& arrParts)
{
    box.clear();
    QTextCharFormat normal;
    normal.setFontFamilies({"Tahoma"});
    normal.setFontPointSize(8);
    normal.setFontWeight(QFont::Normal);
    QTextCharFormat bold = normal;
    bold.setFontWeight(QFont::Bold);
    QTextCursor cursor(box.document());
    for (const InfoPart& part : arrParts)
        cursor.insertText(QString::fromStdString(part.strText), part.bBold ? bold : normal);
    // Brings the title back into view however long the text is.
    box.moveCursor(QTextCursor::Start);
    box.verticalScrollBar()->setValue(0);
}
