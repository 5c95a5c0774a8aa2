// The Alerts area's pages without a service: each page loaded from a
// document, worked as a user would, and written back as OK writes it; the
// ports dialog on the small network.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/settings/alerts/PortsPropertiesDlg.h"
#include "viewer/settings/alerts/SettingsAlertsBars.h"
#include "viewer/settings/alerts/SettingsAlertsCount.h"
#include "viewer/settings/alerts/SettingsAlertsSnmp.h"
#include "viewer/settings/alerts/SettingsAlertsState.h"
#include "viewer/settings/alerts/SettingsAlertsSyslog.h"
#include "viewer/settings/alerts/SettingsAlertsThreshold.h"
#include "viewer/settings/alerts/SettingsAlertsUsage.h"
#include "viewer/widgets/LinkLabel.h"

#include "common/records/ArchiveClasses.h"
#include "tests/support/WaitLimit.h"

#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

namespace {

// A click on a box or radio button where a user clicks: on its indicator
// (laid out wide, its middle may lie past its text).
void Click(QAbstractButton* pButton)
{
    QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(6, pButton->height() / 2));
}

// Shared ground for the page tests and the ports dialog: a small network written to a temporary
// folder and read back through the hub. Worked gives a test the whole path from loaded document to
// stored document in one call.
class AlertsPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        m_fixture.BuildSmallNetwork();
        int n = 0;
        // Descriptions carry markup on purpose, so the dialog test can see that it is shown as
        // plain text. substr(15) skips most of the device address: the key 00:00:00:00:00:01/2
        // would give "01/2".
        for (const auto& [strKey, pPort] : m_fixture.m_database.m_mapPorts)
            pPort->m_strPortDescr = "Port " + std::to_string(++n) + " <b>" + std::string(strKey.substr(15)) + "</b>";
        // Gives the second device a preferred address that differs from its own, for the check of
        // the IP list in the ports dialog.
        m_fixture.m_settings.m_arrPreferredAddresses = {std::string(FixtureServer::kSmallDown) + "/10.0.0.22"};
        m_fixture.WriteTo(m_dir.path().toStdString());
        m_hub.SetServer(FixtureServer::OfflineTarget(m_dir.path().toStdString()));
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        // The ports dialog lists devices, so the database is needed here as well as the settings.
        ASSERT_TRUE(m_hub.LoadDatabase().bLoaded);
    }

    // The page loaded from doc, worked by fnWork, written into a copy of
    // doc as OK writes it.
    template <class T>
    CZandrelDoc Worked(const CZandrelDoc& doc, const std::function<void(T&)>& fnWork)
    {
        // A new page per call, so no state passes from one step to the next except through the
        // document. The exposure check is an EXPECT because the function returns a value.
        T page(m_context);
        page.Load(doc);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
        fnWork(page);
        // Starting from a copy of doc means that a field the page does not write keeps its old
        // value, and the tests can check for that.
        CZandrelDoc out = doc;
        page.Apply(out);
        return out;
    }

    QTemporaryDir m_dir;
    FixtureServer m_fixture;
    CDataHub m_hub;
    SettingsContext m_context {m_hub, {}, [](QMessageBox::Icon, unsigned) {}};
};

std::vector<std::string> Levels(const CZandrelDoc& doc)
{
    return doc.m_arrUsageLevels;
}

// The five levels have to ascend. A changed level wins, and its neighbours follow: lower ones are
// pulled down to it, higher ones are pushed up.
TEST_F(AlertsPages, SeverityLevelsStayInOrder)
{
    CZandrelDoc doc;
    doc.m_arrUsageLevels = {"0", "20", "40", "60", "80"};
    using Page = CSettingsAlertsUsage;
    // With 0, 20, 40, 60, 80 stored, Low at 50 lifts 20 and 40 to 50 and leaves 60 and 80 alone.
    // Severe at 10 pulls 20, 40 and 60 down to 10 and leaves the 0.
    const struct {
        const char* pszCase;
        std::vector<std::string> arrBefore;
        std::function<void(Page&)> fnWork;
        std::vector<std::string> arrAfter;
    } kCases[] = {
        {"Low set to 50",
         {"0", "20", "40", "60", "80"},
         [](Page& p) { p.m_arrLevels[0]->setValue(50); },
         {"50", "50", "50", "60", "80"}},
        {"Severe set to 10",
         {"0", "20", "40", "60", "80"},
         [](Page& p) { p.m_arrLevels[4]->setValue(10); },
         {"0", "10", "10", "10", "10"}},
        {"1 then 10 typed into Severe",
         {"0", "20", "40", "60", "80"},
         [](Page& p) {
             // The keys arrive one by one. After the "1" Severe is 1 and pulls 20, 40 and 60 down
             // to 1; the "0" then makes it 10, which is no reason to raise the others again.
             QSpinBox* pSevere = p.m_arrLevels[4];
             pSevere->setFocus();
             pSevere->selectAll();
             QTest::keyClicks(pSevere, "10");
         },
         {"0", "1", "1", "1", "10"}},
        {"Set default", {"90", "90", "90", "90", "90"}, [](Page& p) { p.SetDefault(); }, {"0", "20", "40", "60", "80"}},
        {"four digits typed at most",
         {"0", "20", "40", "60", "80"},
         [](Page& p) {
             // The box takes four digits, so 5 and 6 are dropped and 1234 remains.
             QSpinBox* pSevere = p.m_arrLevels[4];
             pSevere->selectAll();
             QTest::keyClicks(pSevere, "123456");
         },
         {"0", "1", "1", "1", "1234"}}, // "1" came first
        {"a short list reads as zeros", {"5"}, [](Page&) {}, {"5", "0", "0", "0", "0"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        // The short list in the last case also shows that loading alone does not put levels in
        // order: 5 stays in front of four zeros.
        doc.m_arrUsageLevels = c.arrBefore;
        EXPECT_EQ(Levels(Worked<Page>(doc, c.fnWork)), c.arrAfter);
    }
}

TEST_F(AlertsPages, ThresholdsKeepDaysAndBars)
{
    CZandrelDoc doc;
    doc.m_nReceiveThreshold = 80;
    // A threshold of -1 means that it is switched off; the page then shows its box unticked and
    // its number disabled.
    doc.m_nTransmitThreshold = -1;
    doc.m_nErrorsThreshold = 5;
    doc.m_nBroadcastsThreshold = -1;
    using T = CSettingsAlertsThreshold;
    // The two helpers fix an order for comparing: receive, transmit, errors, broadcasts, the same
    // as the indexes of the page's threshold boxes.
    auto Thresholds = [](const CZandrelDoc& d) {
        return std::array<int32_t, 4> {d.m_nReceiveThreshold, d.m_nTransmitThreshold, d.m_nErrorsThreshold,
                                       d.m_nBroadcastsThreshold};
    };
    auto Filters = [](const CZandrelDoc& d) {
        return std::array<int32_t, 5> {d.m_bThresholdBackToNormal, d.m_bThresholdEthernetPorts,
                                       d.m_bThresholdWirelessPorts, d.m_bThresholdVirtualPorts,
                                       d.m_bThresholdOtherPorts};
    };
    // A box turned off stores -1; a box ticked shows and stores 0.
    CZandrelDoc out = Worked<T>(doc, [](T& p) {
        EXPECT_FALSE(p.m_arrThresholds[1]->isEnabled());
        // The first click turns receive off (80 becomes -1), the second turns transmit on (-1
        // becomes 0). Errors at 5 and broadcasts at -1 are left as they were.
        Click(p.m_arrThresholdBoxes[0]);
        Click(p.m_arrThresholdBoxes[1]);
        EXPECT_EQ(p.m_arrThresholds[1]->text(), "0");
        EXPECT_TRUE(p.IsModified());
    });
    EXPECT_EQ(Thresholds(out), (std::array<int32_t, 4> {-1, 0, 5, -1}));
    // doc itself is still unchanged, because Worked writes into a copy. The step thus starts from
    // 80, -1, 5, -1 and not from the result above.
    out = Worked<T>(doc, [](T& p) { p.SetDefault(); });
    EXPECT_EQ(Thresholds(out), (std::array<int32_t, 4> {90, 90, 10, 500}));
    EXPECT_EQ(Filters(out), (std::array<int32_t, 5> {1, 1, 1, 1, 1}));
    // The errors rate takes four digits at most.
    out = Worked<T>(doc, [](T& p) {
        p.m_arrThresholds[2]->selectAll();
        // Digits after the fourth are refused, so 987654 ends as 9876.
        QTest::keyClicks(p.m_arrThresholds[2], "987654");
    });
    EXPECT_EQ(out.m_nErrorsThreshold, 9876);

    // Keep days: off stores 0; ticking shows 30.
    doc.m_nAlertsKeepDays = 12;
    doc.m_strAlertsArchiveFolder = "/srv/alerts";
    using C = CSettingsAlertsCount;
    out = Worked<C>(doc, [](C& p) {
        EXPECT_EQ(p.m_pKeepDays->value(), 12);
        // Unticking stores 0 days in place of 12, while the archive folder, which has a box of its
        // own, is kept.
        Click(p.m_pKeep);
        EXPECT_FALSE(p.m_pKeepDays->isEnabled());
    });
    EXPECT_EQ(out.m_nAlertsKeepDays, 0);
    EXPECT_EQ(out.m_strAlertsArchiveFolder, "/srv/alerts");
    doc.m_nAlertsKeepDays = 0;
    out = Worked<C>(doc, [](C& p) {
        Click(p.m_pKeep);
        // The stored 0 stands for off and is not offered as a number: the box starts at 30 when it
        // is ticked.
        EXPECT_EQ(p.m_pKeepDays->text(), "30");
        // Replaces the folder dialog, so Browse returns at once with a known path.
        p.m_fnPickFolder = [] { return QString("/var/archive"); };
        QTest::mouseClick(p.m_pBrowse, Qt::LeftButton);
    });
    EXPECT_EQ(out.m_nAlertsKeepDays, 30);
    EXPECT_EQ(out.m_strAlertsArchiveFolder, "/var/archive");
    // doc holds a folder, so the archive box starts ticked and this click turns it off, which
    // stores an empty path.
    out = Worked<C>(doc, [](C& p) { Click(p.m_pArchive); });
    EXPECT_EQ(out.m_strAlertsArchiveFolder, "");

    // Bars: Uncheck all stores four zeros.
    doc.m_bBarsEthernetPorts = doc.m_bBarsOtherPorts = 1;
    using B = CSettingsAlertsBars;
    out = Worked<B>(doc, [](B& p) {
        EXPECT_TRUE(p.m_arrBoxes[0]->isChecked());
        // The link is found by its text. If no link had that text, nothing would be clicked and
        // the two flags set above would fail the sum below.
        for (CLinkLabel* pLink : p.findChildren<CLinkLabel*>()) {
            if (pLink->text() == "Uncheck all")
                QTest::mouseClick(pLink, Qt::LeftButton);
        }
    });
    EXPECT_EQ(out.m_bBarsEthernetPorts + out.m_bBarsWirelessPorts + out.m_bBarsVirtualPorts + out.m_bBarsOtherPorts, 0);
}

TEST_F(AlertsPages, TrapAndSyslogForms)
{
    CZandrelDoc doc;
    doc.m_bTrapEnterprise = 1;
    doc.m_bTrapV1 = 1;
    doc.m_strTrapCommunity = "secret-community";
    doc.m_strTrapEnterpriseOid = "1.3.6.1.4.1.9999";
    using S = CSettingsAlertsSnmp;
    // Public empties community and enterprise id; the version flags stay.
    CZandrelDoc out = Worked<S>(doc, [](S& p) { Click(p.m_pPublic); });
    EXPECT_EQ(out.m_bTrapPublic, 1);
    EXPECT_EQ(out.m_bTrapEnterprise, 0);
    EXPECT_EQ(out.m_strTrapCommunity, "");
    EXPECT_EQ(out.m_strTrapEnterpriseOid, "");
    EXPECT_EQ(out.m_bTrapV1, 1);
    // Enterprise later shows both fields empty; SNMPv1 stores the community.
    out = Worked<S>(out, [](S& p) {
        // The community belongs to the Enterprise choice and is disabled under Public. The click
        // enables it, and only then can the keys reach it.
        EXPECT_FALSE(p.m_pCommunity->isEnabled());
        Click(p.m_pEnterprise);
        EXPECT_TRUE(p.m_pV1->isChecked());
        EXPECT_EQ(p.m_pCommunity->text(), "");
        QTest::keyClicks(p.m_pCommunity, "traps");
        QTest::keyClicks(p.m_pEnterpriseId, "1.3.6.1.4.1.42");
    });
    EXPECT_EQ(out.m_bTrapEnterprise, 1);
    EXPECT_EQ(out.m_bTrapV1, 1);
    EXPECT_EQ(out.m_bTrapV3, 0);
    EXPECT_EQ(out.m_strTrapCommunity, "traps");
    EXPECT_EQ(out.m_strTrapEnterpriseOid, "1.3.6.1.4.1.42");
    // Switching to V3 drops the community "traps" that was typed for V1.
    out = Worked<S>(out, [](S& p) { Click(p.m_pV3); });
    EXPECT_EQ(out.m_bTrapV3, 1);
    EXPECT_EQ(out.m_strTrapCommunity, "");

    using Y = CSettingsAlertsSyslog;
    // Facility and severity count only while the specific form is chosen. Changing to either form
    // sets the pair to 0, 0; with neither flag set the stored pair, 5 and 6, passes through
    // unchanged.
    const struct {
        const char* pszCase;
        int32_t bStandard, bSpecific, nFacility, nSeverity;
        std::function<void(Y&)> fnWork;
        std::array<int32_t, 4> arrAfter; // standard, specific, facility, severity
    } kSyslog[] = {
        {"neither flag: nothing changes",
         0,
         0,
         5,
         6,
         [](Y& p) { EXPECT_FALSE(p.m_pFacility->isEnabled()); },
         {0, 0, 5, 6}},
        {"specific untouched", 1, 0, 0, 0, [](Y& p) { Click(p.m_pSpecific); }, {0, 1, 0, 0}},
        {"stored facility 9 never becomes -1",
         0,
         1,
         9,
         3,
         [](Y& p) { EXPECT_EQ(p.m_pFacility->currentIndex(), -1); },
         {0, 1, 0, 3}},
        {"specific kept as chosen", 0, 1, 2, 7, [](Y&) {}, {0, 1, 2, 7}},
        {"standard resets the pair", 0, 1, 2, 7, [](Y& p) { Click(p.m_pStandard); }, {1, 0, 0, 0}},
    };
    for (const auto& c : kSyslog) {
        SCOPED_TRACE(c.pszCase);
        // A new document per case, so a pair stored by one case cannot show up in the next.
        CZandrelDoc s;
        s.m_bSyslogStandard = c.bStandard;
        s.m_bSyslogSpecific = c.bSpecific;
        s.m_nSyslogFacility = c.nFacility;
        s.m_nSyslogSeverity = c.nSeverity;
        const CZandrelDoc o = Worked<Y>(s, c.fnWork);
        // For the stored facility 9 the list has no entry and its index is -1. Apply writes 0 in
        // that case and keeps the severity 3, so -1 does not reach the document.
        EXPECT_EQ((std::array<int32_t, 4> {o.m_bSyslogStandard, o.m_bSyslogSpecific, o.m_nSyslogFacility,
                                           o.m_nSyslogSeverity}),
                  c.arrAfter);
    }
}

// The ports dialog over the small network: "core" (kSmallActive) with its
// ports 1 to 3, "edge" (kSmallDown) with port 1.
class PortsDialog : public AlertsPages {
protected:
    // Chooses a device in the name list.
    static void ChooseByName(CPortsPropertiesDlg& dlg, const QString& strName)
    {
        QComboBox* pNames = dlg.m_arrDevices[0];
        const int nItem = pNames->findText(strName);
        ASSERT_GE(nItem, 0) << strName.toStdString();
        pNames->setCurrentIndex(nItem);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // it is emitted by hand. The ASSERT above leaves just this helper; the test itself goes
        // on.
        emit pNames->activated(nItem);
    }
    // Finds a row by the interface index kept in its user data, since the row number need not
    // match it. Returns null if the port is not listed, which ClickBox does not check.
    static QListWidgetItem* PortItem(CPortsPropertiesDlg& dlg, int nIfIndex)
    {
        for (int i = 0; i < dlg.m_pPorts->count(); ++i) {
            if (dlg.m_pPorts->item(i)->data(Qt::UserRole).toInt() == nIfIndex)
                return dlg.m_pPorts->item(i);
        }
        return nullptr;
    }
    static void ClickBox(CPortsPropertiesDlg& dlg, QListWidgetItem* pItem)
    {
        const QRect rc = dlg.m_pPorts->visualItemRect(pItem);
        QTest::mouseClick(dlg.m_pPorts->viewport(), Qt::LeftButton, {}, QPoint(rc.left() + 12, rc.center().y()));
    }
};

TEST_F(PortsDialog, ChosenPortsSpanDevicesAndKeepVanishedOnes)
{
    const std::string a = FixtureServer::kSmallActive;
    const std::string b = FixtureServer::kSmallDown;
    // The dialog takes this list by reference but edits its own m_arrPorts. The caller's list
    // changes on accept and not before.
    std::vector<std::string> arrPorts {"AA:BB:CC:DD:EE:FF/7"}; // a device no longer held
    CPortsPropertiesDlg dlg(m_hub, arrPorts);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
    // A list with entries opens the dialog on specific ports, with the choice by name active and
    // the IP list disabled.
    EXPECT_TRUE(dlg.m_pSpecificPorts->isChecked());
    EXPECT_TRUE(dlg.m_arrBy[0]->isChecked());
    EXPECT_FALSE(dlg.m_arrDevices[1]->isEnabled());
    // The preferred address stands in the IP list; names are plain text.
    EXPECT_GE(dlg.m_arrDevices[1]->findText("10.0.0.22"), 0);
    EXPECT_LT(dlg.m_arrDevices[1]->findText("10.0.0.2"), 0);

    ChooseByName(dlg, "core");
    // An ASSERT, because the lines below use the rows without a null check.
    ASSERT_EQ(dlg.m_pPorts->count(), 3);
    EXPECT_TRUE(dlg.m_pPorts->item(0)->text().contains("<b>")); // shown as it stands
    ClickBox(dlg, PortItem(dlg, 2));
    ChooseByName(dlg, "edge");
    ASSERT_EQ(dlg.m_pPorts->count(), 1);
    // The keyboard toggles too.
    dlg.m_pPorts->setFocus();
    dlg.m_pPorts->setCurrentItem(PortItem(dlg, 1));
    QTest::keyClick(dlg.m_pPorts, Qt::Key_Space);
    EXPECT_EQ(PortItem(dlg, 1)->checkState(), Qt::Checked);
    // The entries stand in the order of choosing and cover both devices. The first one has no
    // device in the hub and is kept all the same.
    EXPECT_EQ(dlg.m_arrPorts, (std::vector<std::string> {"AA:BB:CC:DD:EE:FF/7", a + "/2", b + "/1"}));

    // Back on "core": its chosen port shows ticked; unticking takes it out.
    ChooseByName(dlg, "core");
    ASSERT_EQ(PortItem(dlg, 2)->checkState(), Qt::Checked);
    ClickBox(dlg, PortItem(dlg, 2));
    // Runs on X11 alone and must leave the list as it found it: port 2 is ticked again for the
    // picture and unticked afterwards, so the check after accept holds on every platform.
    if (QGuiApplication::platformName() == "xcb") {
        ClickBox(dlg, PortItem(dlg, 2));
        ChooseByName(dlg, "edge");
        ChooseByName(dlg, "core");
        QTest::qWait(300); // painted before the screen is read
        KeepScreenShot(dlg, "ports-properties-xcb");
        ClickBox(dlg, PortItem(dlg, 2));
    }
    dlg.accept();
    EXPECT_EQ(arrPorts, (std::vector<std::string> {"AA:BB:CC:DD:EE:FF/7", b + "/1"}));

    // All ports: an empty list; Cancel leaves the caller's list alone.
    CPortsPropertiesDlg all(m_hub, arrPorts);
    // Choosing all ports empties the dialog's own list at once, as an empty list means every port.
    Click(all.m_pAllPorts);
    EXPECT_TRUE(all.m_arrPorts.empty());
    EXPECT_FALSE(all.m_arrDevices[0]->isEnabled());
    all.reject();
    EXPECT_EQ(arrPorts.size(), 2u);
    // The same dialog is accepted after being rejected: the first call left the caller's two
    // entries in place, and this one replaces them with the empty list.
    all.accept();
    EXPECT_TRUE(arrPorts.empty());
}

TEST_F(PortsDialog, StateOptionsStoreThePortListsOnlyWhileTheirKindIsOn)
{
    CZandrelDoc doc;
    doc.m_bAlertPortUp = 1;
    doc.m_bAlertPortDown = 1;
    doc.m_arrPortUpPorts = {"00:00:00:00:00:01/1"};
    doc.m_arrPortDownPorts = {"00:00:00:00:00:01/2"};
    using P = CSettingsAlertsState;
    CZandrelDoc out = Worked<P>(doc, [](P& p) {
        EXPECT_TRUE(p.m_pUpPortsLink->isEnabled());
        // Takes the place of the ports dialog. It gets the page's list by reference, and returning
        // true tells the page that the choice was confirmed, which marks it modified.
        p.m_fnChoosePorts = [](std::vector<std::string>& arr) {
            arr.push_back("00:00:00:00:00:02/1");
            return true;
        };
        QTest::mouseClick(p.m_pDownPortsLink, Qt::LeftButton);
        EXPECT_TRUE(p.IsModified());
        Click(p.m_arrBoxes[3]); // port up off
        EXPECT_FALSE(p.m_pUpPortsLink->isEnabled());
    });
    EXPECT_EQ(out.m_bAlertPortUp, 0);
    // Turning the kind off drops its ports from the document, although the list held an entry when
    // it was loaded. The list for port down, still on, keeps its old entry and gains the new one.
    EXPECT_TRUE(out.m_arrPortUpPorts.empty());
    EXPECT_EQ(out.m_arrPortDownPorts, (std::vector<std::string> {"00:00:00:00:00:01/2", "00:00:00:00:00:02/1"}));
}

// The two port links are their boxes' labels: right beside the indicator
// where the other boxes draw their texts, on the box's line, whole.
TEST_F(AlertsPages, StateOptionsPortLinksStandBesideTheirBoxes)
{
    CZandrelDoc doc;
    doc.m_bAlertPortUp = 1;
    CSettingsAlertsState page(m_context);
    page.Load(doc);
    // A fixed size, so the positions compared below do not depend on the size the page would
    // choose.
    page.resize(460, 360);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
    // Converts a widget's rectangle to page coordinates, so widgets with different parents can be
    // compared.
    const auto InPage = [&page](const QWidget* pWidget) {
        return QRect(pWidget->mapTo(&page, QPoint(0, 0)), pWidget->size());
    };
    // Where a box with a text starts it.
    QCheckBox* pDevice = page.m_arrBoxes[0];
    QStyleOptionButton option;
    option.initFrom(pDevice);
    option.text = pDevice->text();
    // The style reports the text area relative to the box, so the box's own left edge is added to
    // get a page position. The links are measured against this value.
    const int nTextLeft =
        InPage(pDevice).left() + pDevice->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, pDevice).left();
    for (const auto& [pBox, pLink] :
         {std::pair {page.m_arrBoxes[3], page.m_pUpPortsLink}, std::pair {page.m_arrBoxes[4], page.m_pDownPortsLink}}) {
        SCOPED_TRACE(pLink->text().toStdString());
        const QRect rcBox = InPage(pBox);
        const QRect rcLink = InPage(pLink);
        EXPECT_EQ(rcBox.left(), InPage(pDevice).left());
        // The link may begin up to two pixels before the box's right edge. The checks on text
        // start and line below allow three pixels either way.
        EXPECT_GE(rcLink.left(), rcBox.right() - 2);
        EXPECT_LE(std::abs(rcLink.left() - nTextLeft), 3);
        EXPECT_LE(std::abs(rcLink.center().y() - rcBox.center().y()), 3);
        // The link must be at least as wide as its text, or the end of it would be cut off.
        EXPECT_GE(rcLink.width(), pLink->fontMetrics().horizontalAdvance(pLink->text()));
        EXPECT_LE(rcLink.right(), page.width());
    }
    EXPECT_FALSE(KeepShot(page, "state-options-" + QGuiApplication::platformName()).isEmpty());
}

TEST_F(AlertsPages, ShotOfUsageOptions)
{
    CZandrelDoc doc;
    // Ascending values that differ from the defaults 0, 20, 40, 60, 80, so the picture shows that
    // the levels came from the document.
    doc.m_arrUsageLevels = {"10", "30", "50", "70", "90"};
    CSettingsAlertsUsage page(m_context);
    page.Load(doc);
    page.resize(460, 360);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
    EXPECT_FALSE(KeepShot(page, "usage-options-" + QGuiApplication::platformName()).isEmpty());
}

} // namespace
