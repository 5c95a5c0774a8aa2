// The summary page's server state line over the title, the service's state
// and the scanner switches.
#include "viewer/core/service/ServerStateText.h"
#include "viewer/resources/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerStateText, TitleStateAndScanners)
{
    const std::string strNotConnected = LoadString(IDS_NOT_CONNECTED);
    CZandrelDoc all;
    all.m_bScanPorts = all.m_bScanMac = all.m_bScanIp = all.m_bScanNames = 1; // VLAN, type, users off
    CZandrelDoc noNames = all;
    noNames.m_bScanNames = 0;
    CZandrelDoc noPorts = all;
    noPorts.m_bScanPorts = 0;
    const struct {
        const std::string strTitle;
        int nState;
        const CZandrelDoc* pDoc;
        unsigned nText;
    } kCases[] = {
        {strNotConnected, 1, &all, IDS_NOT_CONNECTED},
        {"Local", 1, &all, IDS_STATE_RUNNING_NORMALLY},
        {"Local", 1, &noNames, IDS_STATE_RUNNING_PARTIALLY},
        {"Local", 1, &noPorts, IDS_STATE_RUNNING_PARTIALLY},
        {"Local", 0, &all, IDS_STATE_STOPPED},
        // A state that cannot be read (a server mounted from another
        // machine, a service that does not let this user ask) counts as
        // running.
        {"Local", -1, &all, IDS_STATE_RUNNING_NORMALLY},
        {"Remote", -1, &noNames, IDS_STATE_RUNNING_PARTIALLY},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(LoadString(ServerStateText(c.strTitle, c.nState, *c.pDoc)), LoadString(c.nText))
            << c.strTitle << " " << c.nState;
    EXPECT_FALSE(ServerStateNeedsService(strNotConnected));
    EXPECT_TRUE(ServerStateNeedsService("Local"));
}

} // namespace
