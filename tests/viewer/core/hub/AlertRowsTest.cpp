// The alert rows of the alert pages, under TZ=UTC and LANG=C.UTF-8: the
// title and text of every template with "up" and "down", the types without
// one, the severity words, values that hold tokens, the date of a key, the
// three forms of the details and the help page of each kind.
#include "viewer/core/hub/AlertRows.h"

#include "common/text/AlertTokens.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Before any date is formatted: the formats are taken once per process.
const bool s_bZone = [] {
    ::setenv("TZ", "UTC", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_TIME");
    ::tzset();
    // The value is not what matters: initialising a namespace-scope variable runs the lambda
    // before the test bodies. LC_ALL and LC_TIME are removed because they take precedence over
    // LANG.
    return true;
}();

// The earlier value and the port are fixed so that expected texts can spell them out. Severity 3
// is the word "Elevated", which is why that word opens the threshold texts below.
CAlertItem Alert(const char* pszType, const char* pszCurrent, int nSeverity = 3, const char* pszKind = "State")
{
    CAlertItem alert;
    alert.m_strKind = pszKind;
    alert.m_strType = pszType;
    alert.m_strCurrent = pszCurrent;
    alert.m_strBefore = "b4";
    alert.m_strPort = "Gi1/0/1";
    alert.m_nSeverity = nSeverity;
    return alert;
}

} // namespace

TEST(AlertRows, EveryTemplateWithUpAndDown)
{
    struct Row {
        const char* pszType;
        const char* pszUp;
        const char* pszDown;
    };
    // For the device and port states the value picks the template, so title and text both change.
    // In the other templates that show the value it is put in as it stands, even where "up" makes
    // no sense, as in "using address up".
    const Row rows[] = {
        {"Device Discover", "New Device Discover (New device discovered.)",
         "New Device Discover (New device discovered.)"},
        {"Device State", "Device State Up (Device state changed to up.)",
         "Device State Down (Device state changed to down.)"},
        {"Port State", "Port State Up (Port Gi1/0/1 state changed to up.)",
         "Port State Down (Port Gi1/0/1 state changed to down.)"},
        {"Node Discover", "New Node Discover (New node discovered from b4 using address up.)",
         "New Node Discover (New node discovered from b4 using address down.)"},
        {"Node Ip", "Node Changed IP (Node changed its ip address from b4 to up.)",
         "Node Changed IP (Node changed its ip address from b4 to down.)"},
        {"Node Name", "Node Changed Name (Node changed its computer name from b4 to up.)",
         "Node Changed Name (Node changed its computer name from b4 to down.)"},
        {"Node Users", "Node Changed Usernames (Node changed its usernames from b4 to up.)",
         "Node Changed Usernames (Node changed its usernames from b4 to down.)"},
        {"Node Location", "Node Changed Location (Node changed its location from b4 to up.)",
         "Node Changed Location (Node changed its location from b4 to down.)"},
        {"Receive Threshold",
         "Elevated Receive Threshold (Elevated Receive Threshold changed from b4 to up on Gi1/0/1.)",
         "Elevated Receive Threshold (Elevated Receive Threshold changed from b4 to down on Gi1/0/1.)"},
        {"Transmit Threshold",
         "Elevated Transmit Threshold (Elevated Transmit Threshold changed from b4 to up on Gi1/0/1.)",
         "Elevated Transmit Threshold (Elevated Transmit Threshold changed from b4 to down on Gi1/0/1.)"},
        {"Errors Threshold", "Elevated Errors Threshold (Elevated Errors Threshold changed from b4 to up on Gi1/0/1.)",
         "Elevated Errors Threshold (Elevated Errors Threshold changed from b4 to down on Gi1/0/1.)"},
        {"Broadcasts Threshold",
         "Elevated Broadcasts Threshold (Elevated Broadcasts Threshold changed from b4 to up on Gi1/0/1.)",
         "Elevated Broadcasts Threshold (Elevated Broadcasts Threshold changed from b4 to down on Gi1/0/1.)"},
        // No template: a blank and the two parentheses.
        {"Test Message", " ()", " ()"},
        {"Something Else", " ()", " ()"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszType);
        EXPECT_EQ(AlertText(Alert(row.pszType, "up")), row.pszUp);
        EXPECT_EQ(AlertText(Alert(row.pszType, "down")), row.pszDown);
    }
    // The state types have templates for "up" and "down" alone. Another value finds none, and the
    // empty title and text leave just the blank and the parentheses.
    EXPECT_EQ(AlertText(Alert("Device State", "testing")), " ()");
    EXPECT_EQ(AlertText(Alert("Port State", "testing")), " ()");
}

TEST(AlertRows, SeverityWordsAndValuesThatHoldTokens)
{
    const char* const words[] = {"Normal", "Low", "Moderate", "Elevated", "High", "Severe"};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(AlertSeverityWord(n), words[n]);
    // Numbers on either side of the range 0 to 5 give an empty word rather than a neighbouring
    // one.
    EXPECT_EQ(AlertSeverityWord(7), "");
    EXPECT_EQ(AlertSeverityWord(-1), "");
    // The blank between severity and title belongs to the template, so it stays in front when the
    // word is empty.
    EXPECT_EQ(AlertTitle(Alert("Receive Threshold", "9%", 7)), " Receive Threshold");

    // A value is put in as it is and never searched again, for any token.
    CAlertItem alert = Alert("Receive Threshold", "87.5%", 5, "Threshold");
    // Port and earlier value now contain token names themselves. In the expected text they appear
    // unchanged, while the tokens of the template are replaced by "Severe", "87.5%" and these
    // values.
    alert.m_strPort = "Gi $current $severity $port";
    alert.m_strBefore = "$severity";
    EXPECT_EQ(AlertText(alert),
              "Severe Receive Threshold (Severe Receive Threshold changed from $severity to 87.5% "
              "on Gi $current $severity $port.)");
    // The channels' rule differs: a later token is searched in earlier values.
    EXPECT_EQ(ExpandAlertTokens("$port/$current", "$current", "", "up", ""), "up/up");
    // With port "$current" and current value "up", the single pass puts in "$current", goes on
    // behind it and replaces only the template's own $current. The repeated search above replaces
    // both and gives "up/up".
    EXPECT_EQ(ExpandAlertTokensOnce("$port/$current", "$current", "", "up", ""), "$current/up");
    // A lone dollar sign and an unknown name stay as they are. In "$$port" the first sign is plain
    // text and the second starts the token, which gives "$P".
    EXPECT_EQ(ExpandAlertTokensOnce("$ $x $$port", "P", "", "", ""), "$ $x $P");
}

TEST(AlertRows, RowOfAnAlertAndWhichPageListsIt)
{
    CAlertItem alert = Alert("Device State", "down");
    alert.m_strMac = "001122334455";
    alert.m_strIp = "10.0.0.9";
    // The part of the key before the dot is the time in seconds since 1970: 1700000100 is 22:15:00
    // UTC on 14 November 2023. The whole key is also the last column, so a row can be traced back
    // to its alert.
    EXPECT_EQ(BuildAlertRow("1700000100.1", alert),
              (std::vector<std::string> {"2023-11-14 22:15:00", "001122334455", "10.0.0.9",
                                         "Device State Down (Device state changed to down.)", "1700000100.1"}));
    // Midnight: the date alone.
    EXPECT_EQ(AlertDateText("1700006400.0"), "2023-11-15");

    EXPECT_TRUE(IsAlertOfPage(alert, ID_STATE_ALERTS));
    EXPECT_FALSE(IsAlertOfPage(alert, ID_THRESHOLD_ALERTS));
    alert.m_strKind = "Threshold";
    EXPECT_TRUE(IsAlertOfPage(alert, ID_THRESHOLD_ALERTS));
    // The kind must match exactly: another case or a trailing blank keeps the alert off the page.
    for (const char* pszKind : {"Test Alert", "state", "State "}) {
        alert.m_strKind = pszKind;
        EXPECT_FALSE(IsAlertOfPage(alert, ID_STATE_ALERTS)) << pszKind;
    }
    // The kind is put back first, so that the removed flag alone can be the reason for the refusal
    // below.
    alert.m_strKind = "State";
    alert.m_bRemoved = 1;
    EXPECT_FALSE(IsAlertOfPage(alert, ID_STATE_ALERTS));
}

TEST(AlertRows, TheThreeFormsOfTheDetails)
{
    // The port name brings its own parentheses. The title must end at the first opening one and
    // the description at the last closing one, or "(uplink)" would be cut.
    const std::string strText = "Port State Up (Port Gi0/1 (uplink) state changed to up.)";
    // The title keeps the blank that stood before the parenthesis, hence the space ahead of the
    // line breaks.
    const std::string strHead = "Port State Up \n\nOccurred on: 2023-11-14 22:15:00\n\nSource mac: 0011";
    const std::string strTail = "\n\nDescription: Port Gi0/1 (uplink) state changed to up.";
    // The markup in the name comes through unchanged: the parts carry plain text, and whoever
    // shows them as rich text has to escape it.
    EXPECT_EQ(JoinDetails(AlertDetails(strText, "2023-11-14 22:15:00", "0011", "10.0.0.9", "<b>sw</b>")),
              strHead + "\n\nSource ip: 10.0.0.9\n\nSource name: <b>sw</b>" + strTail);
    EXPECT_EQ(JoinDetails(AlertDetails(strText, "2023-11-14 22:15:00", "0011", "10.0.0.9", "")),
              strHead + "\n\nSource ip: 10.0.0.9" + strTail);
    // An empty ip or name drops its label as well, so no label is left without a value.
    EXPECT_EQ(JoinDetails(AlertDetails(strText, "2023-11-14 22:15:00", "0011", "", "")), strHead + strTail);

    // The title and the labels bold, the values not.
    const std::vector<AlertDetailPart> arrParts = AlertDetails(strText, "d", "m", "i", "n");
    // Eleven parts are the title and five pairs of label and value: date, mac, ip, name and
    // description. Labels therefore have odd indexes, and values the even ones from 2 on.
    ASSERT_EQ(arrParts.size(), 11u);
    for (size_t n = 0; n < arrParts.size(); ++n)
        EXPECT_EQ(arrParts[n].bBold, n == 0 || n % 2 == 1) << arrParts[n].strText;
}

TEST(AlertRows, HelpPageOfEachKind)
{
    struct Row {
        const char* pszType;
        const char* pszKind;
        int nSeverity;
        unsigned nHelp;
    };
    // A threshold alert of severity 0 gets 10202 whatever its type; with a higher severity the
    // type decides, as "Receive Threshold" shows with 3 and 0. The four node changes share one
    // page, and 0 means that there is none.
    const Row rows[] = {
        {"Device Discover", "State", 0, 10193},
        {"Device State", "State", 0, 10194},
        {"Port State", "State", 0, 10195},
        {"Node Discover", "State", 0, 10196},
        {"Node Ip", "State", 0, 10197},
        {"Node Name", "State", 0, 10197},
        {"Node Users", "State", 0, 10197},
        {"Node Location", "State", 0, 10197},
        {"Receive Threshold", "Threshold", 3, 10198},
        {"Transmit Threshold", "Threshold", 1, 10199},
        {"Errors Threshold", "Threshold", 5, 10200},
        {"Broadcasts Threshold", "Threshold", 2, 10201},
        {"Receive Threshold", "Threshold", 0, 10202},
        {"Errors Threshold", "Threshold", 0, 10202},
        {"Test Message", "Test Alert", 0, 0},
        {"Unknown", "State", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszType);
        EXPECT_EQ(AlertHelpId(Alert(row.pszType, "up", row.nSeverity, row.pszKind)), row.nHelp);
    }
    // The help number is also the string table's key for the page, so the shared node page can be
    // checked by its heading.
    EXPECT_NE(LoadString(10197).find("<h1>Node Changed</h1>"), std::string::npos);
}
