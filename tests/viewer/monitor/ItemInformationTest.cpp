// The information box's texts about devices and nodes, and how the box
// shows them: bold title and labels, values as plain text.
#include "viewer/monitor/ItemInformation.h"

#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Checks the texts that DeviceInformation and NodeInformation build from an item and the texts of
// its row, and how WriteInformation puts them into a text box. The texts come as a list of parts;
// joining them and cutting out the value of one label makes most checks independent of how the
// text is split. The last test reads the box's document run by run to see what is bold.
std::string Joined(const std::vector<InfoPart>& arrParts)
{
    std::string str;
    for (const InfoPart& part : arrParts)
        str += part.strText;
    return str;
}

// The value written after a label, up to the next line break.
std::string ValueOf(const std::vector<InfoPart>& arrParts, const std::string& strLabel)
{
    const std::string str = Joined(arrParts);
    // The blank line before the label is part of the search, so "Type:" is not found inside
    // "Connection Type:".
    const size_t n = str.find("\n\n" + strLabel);
    if (n == std::string::npos)
        return "(none)";
    // In "sw\n\nType: L2 Device" the match is at 2, so the value starts at 2 + 2 + 5 = 9, with its
    // leading blank.
    const size_t nStart = n + 2 + strLabel.size();
    // A single line break stays in the value; a blank line ends it. For the last label find
    // returns npos, and substr cuts the oversized count at the end of the text.
    return str.substr(nStart, str.find("\n\n", nStart) - nStart);
}

TEST(ItemInformation, DeviceTexts)
{
    struct Case {
        int bSwitch, bRouter;
        const char* pszType;
    };
    // With neither flag set the label is still written, followed by a lone blank.
    for (const Case& c :
         {Case {1, 1, " L3 Device"}, Case {1, 0, " L2 Device"}, Case {0, 1, " Router"}, Case {0, 0, " "}}) {
        CDbItem device;
        device.m_bSwitch = c.bSwitch;
        device.m_bRouter = c.bRouter;
        EXPECT_EQ(ValueOf(DeviceInformation(device, {"00AA", "10.0.0.5", "sw"}), "Type:"), c.pszType);
    }
    CDbItem device;
    device.m_strAvailability = "99.5";
    device.m_strSysDescr = "<b>x</b>";
    const auto arrParts = DeviceInformation(device, {"00AA", "10.0.0.5", ""});
    EXPECT_EQ(arrParts.front().strText, "10.0.0.5"); // no name: the address
    EXPECT_EQ(ValueOf(arrParts, "Uptime:"), " 0:00:00:00");
    EXPECT_EQ(ValueOf(arrParts, "Availability:"), " 99.5%");
    EXPECT_EQ(ValueOf(arrParts, "Description:"), " <b>x</b>");
    EXPECT_EQ(ValueOf(arrParts, "Contact:"), "(none)"); // empty lines are left out
    // The title falls back from the name to the address and from there to the key.
    EXPECT_EQ(DeviceInformation(device, {"00AA", "", ""}).front().strText, "00AA");

    // The input counts hundredths of a second: 8640000 / 100 = 86400 s, one day. The next one,
    // 90001 s, is a day, an hour and a second. Text that is no number counts as zero.
    EXPECT_EQ(FormatUptime("8640000"), "1:00:00:00");
    EXPECT_EQ(FormatUptime("9000100"), "1:01:00:01");
    EXPECT_EQ(FormatUptime("junk"), "0:00:00:00");
}

TEST(ItemInformation, NodeTexts)
{
    // Connection "2" reads as Indirect, while "0" further down leaves the whole line out.
    CDbItem node;
    node.m_strNodeConnection = "2";
    node.m_strNodeUsers = "a@D; b@D";
    auto arrParts = NodeInformation(node, {"5254", "10.1.0.1", "pc", "sw - Gi0/1"}, "1;20;");
    EXPECT_EQ(ValueOf(arrParts, "Type:"), " Unknown");
    EXPECT_EQ(ValueOf(arrParts, "Connection Type:"), " Indirect");
    EXPECT_EQ(ValueOf(arrParts, "Port Vlans:"), " 1;20;");
    EXPECT_EQ(ValueOf(arrParts, "Port Location:"), " sw - Gi0/1");
    EXPECT_EQ(ValueOf(arrParts, "Logged users:"), "\na@D\nb@D"); // one user a line

    // The same node is used again, now with an empty name, so the address becomes the title.
    node.m_strNodeConnection = "0";
    node.m_strNodeUsers = "a@D;b@D"; // no "; ": as it stands
    arrParts = NodeInformation(node, {"5254", "10.1.0.1", "", ""}, "");
    EXPECT_EQ(arrParts.front().strText, "10.1.0.1");
    EXPECT_EQ(ValueOf(arrParts, "Logged users:"), "\na@D;b@D");
    EXPECT_EQ(ValueOf(arrParts, "Connection Type:"), "(none)");
    EXPECT_EQ(ValueOf(arrParts, "Port Vlans:"), "(none)");
}

TEST(ItemInformation, BoxShowsPlainTextBoldOnlyOnTitleAndLabels)
{
    CDbItem device;
    device.m_bSwitch = 1;
    device.m_strSysDescr = "<b>x</b>";
    QTextEdit box;
    // This setting concerns what a user pastes or types, not text inserted by code, so the tags
    // stay visible because of how WriteInformation inserts them.
    box.setAcceptRichText(false);
    WriteInformation(box, DeviceInformation(device, {"00AA", "10.0.0.5", "<i>sw</i>"}));
    const QString strText = box.toPlainText();
    EXPECT_TRUE(strText.startsWith("<i>sw</i>\n\nType: L2 Device"));
    EXPECT_TRUE(strText.endsWith("Description: <b>x</b>"));
    // Every run is bold exactly when it is the title or a label.
    QString strBold;
    // A fragment is a stretch of text with one format. The "|" after each bold one shows where it
    // ends, so a bold value would turn up in the joined string.
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() == QFont::Bold)
                strBold += it.fragment().text() + "|";
    EXPECT_EQ(strBold, "<i>sw</i>|Type:|First Seen:|Last Seen:|Availability:|Uptime:|Description:|");
}

} // namespace
