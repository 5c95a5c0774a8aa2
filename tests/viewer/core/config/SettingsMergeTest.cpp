// A page's change applied to the settings as they are now: only what the
// page changed goes in, a setting someone else changed meanwhile keeps that
// change and counts as a conflict, and list entries go in one by one.
#include "viewer/core/config/SettingsMerge.h"

#include "common/settings/ZandrelDoc.h"

#include <gtest/gtest.h>

namespace {

using List = std::vector<std::string>;

TEST(SettingsMerge, OnlyWhatThePageChangedGoesInAndAThirdValueIsAConflict)
{
    // Base 10: the page's value, the value read now, what is saved, and
    // what the page's values stand against next.
    const struct {
        int nPage, nNow, nSaved, nNext, nConflicts;
    } kCases[] = {
        {10, 10, 10, 10, 0}, // neither changed it
        {10, 30, 30, 10, 0}, // someone else did: kept
        {20, 10, 20, 20, 0}, // the page did
        {20, 20, 20, 20, 0}, // both, to the same value
        {20, 30, 30, 30, 1}, // both, to different values
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nPage << " " << c.nNow);
        CZandrelDoc base, now, page;
        base.m_nSnmpTimeout = 10;
        base.m_strSmtpServer = "smtp.lan";
        now = base;
        now.m_nSnmpTimeout = c.nNow;
        now.m_strSmtpServer = "mail.lan"; // another setting someone else changed
        page = base;
        page.m_nSnmpTimeout = c.nPage;
        EXPECT_EQ(MergeSettingsChange(now, base, page), c.nConflicts);
        EXPECT_EQ(now.m_nSnmpTimeout, c.nSaved);
        EXPECT_EQ(now.m_strSmtpServer, "mail.lan");
        EXPECT_EQ(page.m_nSnmpTimeout, c.nNext);
    }
}

TEST(SettingsMerge, ListEntriesGoInOneByOneAndPositionalListsWhole)
{
    const List kBase {"lan;READ ONLY", "wan;READ WRITE"};
    const struct {
        const char* pszWhat;
        List arrPage, arrNow, arrSaved, arrNext;
        int nConflicts;
    } kCases[] = {
        {"added on both sides",
         {"lan;READ ONLY", "wan;READ WRITE", "mine;READ ONLY"},
         {"lan;READ ONLY", "wan;READ WRITE", "theirs;READ ONLY"},
         {"lan;READ ONLY", "wan;READ WRITE", "theirs;READ ONLY", "mine;READ ONLY"},
         {"lan;READ ONLY", "wan;READ WRITE", "mine;READ ONLY"},
         0},
        {"removed here, added there",
         {"wan;READ WRITE"},
         {"lan;READ ONLY", "wan;READ WRITE", "theirs;READ ONLY"},
         {"wan;READ WRITE", "theirs;READ ONLY"},
         {"wan;READ WRITE"},
         0},
        {"edited here in place, added there",
         {"lan;READ WRITE", "wan;READ WRITE"},
         {"theirs;READ ONLY", "lan;READ ONLY", "wan;READ WRITE"},
         {"theirs;READ ONLY", "lan;READ WRITE", "wan;READ WRITE"},
         {"lan;READ WRITE", "wan;READ WRITE"},
         0},
        {"edited on both sides",
         {"lan;READ WRITE", "wan;READ WRITE"},
         {"lan;NO ACCESS", "wan;READ WRITE"},
         {"lan;NO ACCESS", "wan;READ WRITE"},
         {"wan;READ WRITE"},
         1},
        {"removed on both sides", {"lan;READ ONLY"}, {"lan;READ ONLY"}, {"lan;READ ONLY"}, {"lan;READ ONLY"}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        CZandrelDoc base;
        base.m_arrSnmpCommunities = kBase;
        CZandrelDoc now = base, page = base;
        now.m_arrSnmpCommunities = c.arrNow;
        page.m_arrSnmpCommunities = c.arrPage;
        EXPECT_EQ(MergeSettingsChange(now, base, page), c.nConflicts);
        EXPECT_EQ(now.m_arrSnmpCommunities, c.arrSaved);
        EXPECT_EQ(page.m_arrSnmpCommunities, c.arrNext);
    }

    // Levels stand by their position: a list changed on both sides is a
    // conflict, not a mix.
    CZandrelDoc base;
    base.m_arrUsageLevels = {"0", "20", "40", "60", "80"};
    CZandrelDoc now = base, page = base;
    now.m_arrUsageLevels = {"0", "10", "40", "60", "80"};
    page.m_arrUsageLevels = {"0", "20", "30", "60", "80"};
    EXPECT_EQ(MergeSettingsChange(now, base, page), 1);
    EXPECT_EQ(now.m_arrUsageLevels, (List {"0", "10", "40", "60", "80"}));
}

TEST(SettingsMerge, EverySettingTakesPartOnce)
{
    // Every member of the stored layout is one of the merged ones: a page
    // that changes all of them against settings nobody else changed saves
    // exactly the page's document, byte for byte.
    CZandrelDoc base;
    base.SetFirstRunValues();
    CZandrelDoc page = base;
    int nMembers = 0;
    page.ForEachSettingRef(
        [&](std::string_view, const CZandrelDoc::SettingRef& ref, const CZandrelDoc::SettingTraits&) {
            ++nMembers;
            if (auto* pNumber = std::get_if<int32_t*>(&ref))
                **pNumber += 7;
            else if (auto* pText = std::get_if<std::string*>(&ref))
                **pText += "x";
            else
                std::get<std::vector<std::string>*>(ref)->push_back("x");
        });
    EXPECT_GT(nMembers, 100);
    CZandrelDoc now = base;
    EXPECT_EQ(MergeSettingsChange(now, base, page), 0);
    EXPECT_EQ(now.Store(), page.Store());
}

TEST(SettingsMerge, AListListedAsKeptByPositionMergesWhole)
{
    // A list made up beside the document's own members: listed as kept by
    // position it is taken whole (a conflict when both sides changed it),
    // listed without traits entry by entry, with nothing else told.
    for (const bool bByPosition : {true, false}) {
        SCOPED_TRACE(bByPosition ? "by position" : "by entry");
        CZandrelDoc now, base, page;
        List madeUpNow = {"a", "b", "c"}, madeUpBase = madeUpNow, madeUpPage = madeUpNow;
        madeUpNow[0] = "A";  // someone else changed the first entry
        madeUpPage[2] = "C"; // the page the last one
        auto slotsOf = [&](CZandrelDoc& doc, List& madeUp) {
            std::vector<SettingSlot> arrSlots = SettingSlotsOf(doc);
            arrSlots.push_back({"m_arrMadeUpColumns", CZandrelDoc::SettingRef(&madeUp), {{}, bByPosition}});
            return arrSlots;
        };
        EXPECT_EQ(MergeSettingSlots(slotsOf(now, madeUpNow), slotsOf(base, madeUpBase), slotsOf(page, madeUpPage)),
                  bByPosition ? 1 : 0);
        EXPECT_EQ(madeUpNow, bByPosition ? (List {"A", "b", "c"}) : (List {"A", "b", "C"}));
    }
}

TEST(SettingsMerge, TheDocumentListsItsPositionalLists)
{
    CZandrelDoc doc;
    std::vector<std::string> arrWhole;
    for (const SettingSlot& slot : SettingSlotsOf(doc))
        if (slot.traits.bByPosition)
            arrWhole.emplace_back(slot.strName);
    EXPECT_EQ(arrWhole,
              (std::vector<std::string> {"m_arrNodeTypeNames", "m_arrHtmlDevicesColumns", "m_arrHtmlPortsColumns",
                                         "m_arrHtmlNodesColumns", "m_arrHtmlAlertsColumns", "m_arrSqlDevicesColumns",
                                         "m_arrSqlPortsColumns", "m_arrSqlNodesColumns", "m_arrSqlAlertsColumns",
                                         "m_arrAlertTitles", "m_arrSeverityNames", "m_arrAlertDescriptions",
                                         "m_arrUsageLevels", "m_arrErrorsLevels"}));
}

} // namespace
