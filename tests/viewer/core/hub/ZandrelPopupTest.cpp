// Which alerts pop up: newer than the last shown by alert key order, never
// those of a server's first snapshot, none while the options are off.
#include "viewer/core/hub/ZandrelPopup.h"

#include <gtest/gtest.h>

namespace {

using KeyList = std::vector<std::string>;

// A snapshot as the hub holds it after adoption.
HubAlerts Snapshot(const KeyList& arrKeys, const std::string& strServer, const std::string& strBaseline)
{
    HubAlerts alerts;
    for (const std::string& strKey : arrKeys)
        alerts.m_map.SetAt(strKey, std::make_unique<CAlertItem>());
    alerts.m_strServerPath = strServer;
    alerts.m_strBaselineKey = strBaseline;
    return alerts;
}

TEST(ZandrelPopup, NewAlertsInKeyOrderNeverThoseOfTheFirstSnapshot)
{
    CZandrelPopup popup;
    // Nothing loaded yet.
    EXPECT_TRUE(popup.SelectNewAlerts(HubAlerts(), true, true).empty());
    // The first snapshot of a server shows nothing.
    EXPECT_TRUE(
        popup.SelectNewAlerts(Snapshot({"1700000000.0", "1700000000.1"}, "/a", "1700000000.1"), true, true).empty());
    // Three new ones, oldest first; ".9" before ".10".
    EXPECT_EQ(popup.SelectNewAlerts(
                  Snapshot({"1700000000.0", "1700000000.1", "1700000005.10", "1700000005.9", "1700000004.0"}, "/a",
                           "1700000000.1"),
                  true, true),
              (KeyList {"1700000004.0", "1700000005.9", "1700000005.10"}));
    EXPECT_EQ(popup.LastAlertKey(), "1700000005.10");
    // ".10" is already shown, ".11" is new.
    EXPECT_EQ(popup.SelectNewAlerts(Snapshot({"1700000005.10", "1700000005.11"}, "/a", "1700000000.1"), true, true),
              KeyList {"1700000005.11"});

    // Options off: nothing shown, nothing passed over.
    const HubAlerts later = Snapshot({"1700000005.11", "1700000009.0"}, "/a", "1700000000.1");
    EXPECT_TRUE(popup.SelectNewAlerts(later, false, true).empty());
    EXPECT_TRUE(popup.SelectNewAlerts(later, true, false).empty());
    EXPECT_EQ(popup.SelectNewAlerts(later, true, true), KeyList {"1700000009.0"});

    // Another server: its first snapshot's alerts are old; it had none, so
    // every later one is new, even with an older time.
    EXPECT_TRUE(popup.SelectNewAlerts(Snapshot({"1800000000.0"}, "/b", "1800000000.0"), true, true).empty());
    CZandrelPopup fresh;
    EXPECT_TRUE(fresh.SelectNewAlerts(Snapshot({}, "/c", ""), true, true).empty());
    EXPECT_EQ(fresh.SelectNewAlerts(Snapshot({"5.0"}, "/c", ""), true, true), KeyList {"5.0"});
}

} // namespace
