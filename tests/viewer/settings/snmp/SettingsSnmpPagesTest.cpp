// The Snmp area's pages without a service: each loaded from a document,
// worked as a user would, and written back as OK writes it: the SNMPv3
// level rule, communities with their address filters, and the SNMPv3
// networks.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/snmp/CommunityFiltersDlg.h"
#include "viewer/settings/snmp/SettingsSnmpCommunities.h"
#include "viewer/settings/snmp/SettingsSnmpNetworks.h"
#include "viewer/settings/snmp/SettingsSnmpVersion3.h"
#include "viewer/settings/kit/SettingsAreaPanel.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/widgets/IpAddressEdit.h"
#include "viewer/widgets/LinkLabel.h"

#include "common/records/ArchiveClasses.h"
#include "tests/support/WaitLimit.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Works the pages against a settings directory written by the fixture, with no service running. A
// test hands a CZandrelDoc to Shown(), drives the page's widgets, then calls Apply() on a document
// and compares the stored fields. Messages raised through m_context are collected in m_arrMessages
// instead of being shown, so a refused entry can be checked without a box to close.
class SnmpPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        // The files must be in the directory before the reload below, which reads the hub's
        // settings from there.
        m_fixture.WriteTo(m_dir.path().toStdString());
        m_hub.SetServer(FixtureServer::OfflineTarget(m_dir.path().toStdString()));
        ASSERT_TRUE(ReloadHubSettings(m_hub));
    }

    // Loads before showing, then waits until the window is exposed: the mouse clicks that follow
    // need a laid-out, visible page. The document is passed straight in, so the page's content
    // doesn't depend on what the hub read. The caller owns the page.
    template <class T>
    std::unique_ptr<T> Shown(const CZandrelDoc& doc)
    {
        auto pPage = std::make_unique<T>(m_context);
        pPage->Load(doc);
        pPage->resize(520, 440);
        pPage->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pPage.get(), kWaitLimitMs));
        return pPage;
    }

    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport, not to
    // the list. The row must exist and be scrolled into view, or there is no item or no valid
    // rectangle to click.
    static void SelectRow(QTreeWidget& list, int nRow)
    {
        const QRect rect = list.visualItemRect(list.topLevelItem(nRow));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }

    QTemporaryDir m_dir;
    FixtureServer m_fixture;
    CDataHub m_hub;
    // Grows over a whole test and is compared as a whole, so an expected single message also
    // proves that no earlier step raised one.
    std::vector<unsigned> m_arrMessages;
    // Declared after m_hub because its initialiser uses it; members are built in this order.
    SettingsContext m_context {
        m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }};
};

TEST_F(SnmpPages, Version3LevelFollowsTheProtocols)
{
    // The stored protocol is the chosen entry plus one: entry 2 is stored as 3. The level becomes
    // 1 with neither protocol, 2 with authentication alone and 3 with both. Privacy without
    // authentication fits none of these and leaves the level as loaded. In the cases where the
    // level is derived, nLevelBefore differs from nLevel, so a page that never wrote it would
    // fail.
    const struct {
        const char* pszCase;
        int nAuth, nPriv; // entries chosen
        int nLevelBefore;
        int nAuthStored, nPrivStored, nLevel;
    } kCases[] = {
        {"SHA with AES128", 2, 3, 1, 3, 4, 3},
        {"MD5 with None", 1, 0, 3, 2, 1, 2},
        {"None with None", 0, 0, 3, 1, 1, 1},
        {"None with DES keeps the level", 0, 1, 2, 1, 2, 2},
        {"None with 3DES keeps the level", 0, 2, 3, 1, 3, 3},
        {"SHA with 3DES", 2, 2, 1, 3, 3, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        CZandrelDoc doc;
        doc.m_nSnmpV3Level = c.nLevelBefore;
        // Starts at another value than the 3 expected below, which shows that Apply() writes the
        // model itself.
        doc.m_nSnmpV3Model = 0;
        auto pPage = Shown<CSettingsSnmpVersion3>(doc);
        EXPECT_EQ(pPage->m_pAuthProtocol->currentText(), "None");
        pPage->m_pAuthProtocol->setCurrentIndex(c.nAuth);
        pPage->m_pPrivProtocol->setCurrentIndex(c.nPriv);
        QTest::keyClicks(pPage->m_pUser, "shaaes");
        QTest::keyClicks(pPage->m_pAuthPassword, "auth-secret");
        pPage->Apply(doc);
        EXPECT_EQ(doc.m_nSnmpV3AuthProtocol, c.nAuthStored);
        EXPECT_EQ(doc.m_nSnmpV3PrivProtocol, c.nPrivStored);
        EXPECT_EQ(doc.m_nSnmpV3Model, 3);
        EXPECT_EQ(doc.m_nSnmpV3Level, c.nLevel);
        EXPECT_EQ(doc.m_strSnmpV3User, "shaaes");
        EXPECT_EQ(doc.m_strSnmpV3AuthPassword, "auth-secret");
        // Apply() only copies into the document; the page still counts as modified afterwards.
        EXPECT_TRUE(pPage->IsModified());
        // Reopened, the stored protocols are chosen again.
        auto pAgain = Shown<CSettingsSnmpVersion3>(doc);
        EXPECT_EQ(pAgain->m_pAuthProtocol->currentIndex(), c.nAuth);
        EXPECT_EQ(pAgain->m_pPrivProtocol->currentIndex(), c.nPriv);
        EXPECT_EQ(pAgain->m_pAuthPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(pAgain->m_pPrivPassword->echoMode(), QLineEdit::Password);
    }
}

TEST_F(SnmpPages, CommunitiesWithAddressFilters)
{
    CZandrelDoc doc;
    // An entry reads community;rights, then optionally "|" and address/mask pairs, each closed by
    // ";".
    doc.m_arrSnmpCommunities = {"abc", "private;READ ONLY|10.1.0.0/255.255.0.0;"};
    auto pPage = Shown<CSettingsSnmpCommunities>(doc);
    ASSERT_EQ(pPage->m_pList->topLevelItemCount(), 2);
    // A stored entry without ";": an empty community, the base as rights.
    EXPECT_EQ(pPage->m_pList->topLevelItem(0)->text(0), "");
    EXPECT_EQ(pPage->m_pList->topLevelItem(0)->text(1), "abc");
    EXPECT_EQ(pPage->m_pList->topLevelItem(1)->text(2),
              QString::fromStdString(LoadString(IDS_COMMUNITY_FILTERS_ENABLED)));

    // "public" with READ WRITE and two filters.
    QTest::keyClicks(pPage->m_pCommunity, "public");
    pPage->m_pRights->setCurrentIndex(1);
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    // A successful add resets the entry fields: the rights go back from READ WRITE to READ ONLY,
    // and with no community typed there is nothing to add.
    EXPECT_EQ(pPage->m_pRights->currentText(), "READ ONLY");
    EXPECT_FALSE(pPage->m_pAdd->isEnabled());
    SelectRow(*pPage->m_pList, 2);
    // The first function clicks the button that opens the dialog, the second works the dialog
    // while it is open. The row whose filters are meant has to be selected beforehand.
    const auto setFilters = [&](const std::vector<std::pair<QString, QString>>& arrRows) {
        return WhileModal([&] { QTest::mouseClick(pPage->m_pSetFilters, Qt::LeftButton); },
                          [&](QWidget& modal) {
                              auto& dlg = dynamic_cast<CCommunityFiltersDlg&>(modal);
                              for (const auto& [strAddress, strMask] : arrRows) {
                                  dlg.m_pAddress->SetText(strAddress);
                                  // An address alone is not enough. On the second pair this also
                                  // shows that the previous add emptied the mask, since a leftover
                                  // mask would enable the button.
                                  EXPECT_FALSE(dlg.m_pAdd->isEnabled());
                                  dlg.m_pMask->SetText(strMask);
                                  ASSERT_TRUE(dlg.m_pAdd->isEnabled());
                                  QTest::mouseClick(dlg.m_pAdd, Qt::LeftButton);
                                  EXPECT_TRUE(dlg.m_pAddress->IsBlank());
                              }
                              dlg.accept();
                          });
    };
    EXPECT_TRUE(setFilters({{"10.0.0.0", "255.0.0.0"}, {"192.168.1.0", "255.255.255.0"}}));
    EXPECT_EQ(pPage->m_pList->topLevelItem(2)->text(2),
              QString::fromStdString(LoadString(IDS_COMMUNITY_FILTERS_ENABLED)));
    // A fresh document, so whatever it holds afterwards came from the page. The entry loaded as
    // "abc" is written as ";abc", its empty community now explicit.
    CZandrelDoc out;
    pPage->Apply(out);
    EXPECT_EQ(out.m_arrSnmpCommunities,
              (std::vector<std::string> {";abc", "private;READ ONLY|10.1.0.0/255.255.0.0;",
                                         "public;READ WRITE|10.0.0.0/255.0.0.0;192.168.1.0/255.255.255.0;"}));

    // "PUBLIC" after "public": 20030, nothing added.
    QTest::keyClicks(pPage->m_pCommunity, "PUBLIC");
    // Communities are compared without regard to case, so the add is refused and the list stays at
    // three rows.
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_COMMUNITY_EXISTS});
    EXPECT_EQ(pPage->m_pList->topLevelItemCount(), 3);

    // Removed and added again with the same rights: no "|" part.
    pPage->m_pCommunity->clear();
    SelectRow(*pPage->m_pList, 2);
    QTest::mouseClick(pPage->m_pRemove, Qt::LeftButton);
    // The button follows the selection: with the selected row removed it is off until a row is
    // selected again.
    EXPECT_FALSE(pPage->m_pSetFilters->isEnabled());
    QTest::keyClicks(pPage->m_pCommunity, "public");
    pPage->m_pRights->setCurrentIndex(1);
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    // Filters OK with no rows takes the "|" part away.
    SelectRow(*pPage->m_pList, 1);
    EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(pPage->m_pSetFilters, Qt::LeftButton); },
                           [](QWidget& modal) {
                               auto& dlg = dynamic_cast<CCommunityFiltersDlg&>(modal);
                               // One row, not two: the ";" that closes the last pair does not
                               // start an empty filter.
                               ASSERT_EQ(dlg.m_pFilters->topLevelItemCount(), 1);
                               EXPECT_EQ(dlg.m_pFilters->topLevelItem(0)->text(0), "10.1.0.0");
                               // Remove acts on the current item, so one is set first.
                               dlg.m_pFilters->setCurrentItem(dlg.m_pFilters->topLevelItem(0));
                               QTest::mouseClick(dlg.m_pRemove, Qt::LeftButton);
                               dlg.accept();
                           }));
    // Written into the document that already holds three entries: Apply() replaces the list and
    // does not append to it.
    pPage->Apply(out);
    EXPECT_EQ(out.m_arrSnmpCommunities, (std::vector<std::string> {";abc", "private;READ ONLY", "public;READ WRITE"}));
}

TEST_F(SnmpPages, Version3Networks)
{
    CZandrelDoc doc;
    auto pPage = Shown<CSettingsSnmpNetworks>(doc);
    // A document without networks is shown as "all devices"; the choice is derived from the list
    // being empty.
    EXPECT_TRUE(pPage->m_pAll->isChecked());
    // Clicks near the left edge, on the button's indicator. A radio button reacts only on its
    // indicator and label, and the middle of a wide one may lie outside both.
    QTest::mouseClick(pPage->m_pSpecific, Qt::LeftButton, {}, QPoint(6, pPage->m_pSpecific->height() / 2));
    for (const char* pszNetwork : {"10.0.0.0", "10.0.0.0", "192.168.7.0"}) {
        pPage->m_pAddress->SetText(pszNetwork);
        pPage->m_pMask->SetText("255.255.255.0");
        QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    }
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_NETWORK_EXISTS});
    pPage->Apply(doc);
    EXPECT_EQ(doc.m_arrSnmpV3Networks,
              (std::vector<std::string> {"10.0.0.0/255.255.255.0", "192.168.7.0/255.255.255.0"}));

    auto pAgain = Shown<CSettingsSnmpNetworks>(doc);
    // The stored list is not empty, so the page opens on the specific choice.
    EXPECT_TRUE(pAgain->m_pSpecific->isChecked());
    ASSERT_EQ(pAgain->m_pList->topLevelItemCount(), 2);
    SelectRow(*pAgain->m_pList, 0);
    QTest::mouseClick(pAgain->m_pRemove, Qt::LeftButton);
    CZandrelDoc out;
    pAgain->Apply(out);
    EXPECT_EQ(out.m_arrSnmpV3Networks, std::vector<std::string> {"192.168.7.0/255.255.255.0"});
    // "Use SNMPv3 for all devices": an empty list.
    QTest::mouseClick(pAgain->m_pAll, Qt::LeftButton, {}, QPoint(6, pAgain->m_pAll->height() / 2));
    EXPECT_TRUE(pAgain->IsModified());
    pAgain->Apply(out);
    EXPECT_TRUE(out.m_arrSnmpV3Networks.empty());
}

// Pictures for people to look at: "SNMPv3 Options" opened from the Snmp
// area's link as a user opens it, filled on its first page.
TEST_F(SnmpPages, ShotOfSnmpv3Options)
{
    m_fixture.m_settings.m_bSnmpV3 = 1;
    m_fixture.m_settings.m_strSnmpV3User = "shaaes";
    // Stored numbers, one above the entry: 3 and 4 are SHA with AES128, as in the first case of
    // the level test.
    m_fixture.m_settings.m_nSnmpV3AuthProtocol = 3;
    m_fixture.m_settings.m_nSnmpV3PrivProtocol = 4;
    m_fixture.m_settings.m_strSnmpV3AuthPassword = "auth-secret";
    m_fixture.m_settings.m_arrSnmpV3Networks = {"10.0.0.0/255.0.0.0"};
    // SetUp() has already written and loaded the unchanged fixture, so the new values reach the
    // window only after a second write and reload.
    m_fixture.WriteTo(m_dir.path().toStdString());
    ASSERT_TRUE(ReloadHubSettings(m_hub));
    CSettingsWnd wnd(m_context);
    wnd.resize(1000, 650);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd, kWaitLimitMs));
    QTest::mouseClick(wnd.m_arrAreaButtons[2], Qt::LeftButton);
    QTest::qWait(50);
    // The platform name in the file name keeps pictures taken on different Qt platforms apart.
    EXPECT_FALSE(KeepShot(wnd, "snmp-area-" + QGuiApplication::platformName()).isEmpty());
    CLinkLabel* pLink = wnd.ShownPanel()->Link(1243);
    ASSERT_NE(pLink, nullptr);
    EXPECT_TRUE(WhileModal(
        [&] { QTest::mouseClick(pLink, Qt::LeftButton); },
        [&](QWidget& modal) {
            auto& sheet = dynamic_cast<CSettingsSheet&>(modal);
            EXPECT_EQ(sheet.m_pTabs->tabText(0), "Paramerts");
            // Gives the sheet time to finish painting before the picture is taken.
            QTest::qWait(100);
            EXPECT_FALSE(KeepScreenShot(sheet, "snmpv3-options-" + QGuiApplication::platformName()).isEmpty());
        }));
}

} // namespace
