// The Devices, Nodes and scan options pages without a service: each page
// loaded from a document, worked as a user would, and written back as OK
// writes it; the connection editor and the panels on the small network.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/devices/ConnectionPropertiesDlg.h"
#include "viewer/settings/devices/SettingsDevices.h"
#include "viewer/settings/devices/SettingsDevicesConnections.h"
#include "viewer/settings/devices/SettingsDevicesPerformance.h"
#include "viewer/settings/devices/SettingsDevicesVendors.h"
#include "viewer/settings/kit/SettingsListMembers.h"
#include "viewer/settings/nodes/SettingsNodesDhcpServers.h"
#include "viewer/settings/nodes/SettingsNodesRouters.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/settings/SettingsTypesOptions.h"
#include "viewer/settings/SettingsVlansNames.h"
#include "viewer/widgets/IpAddressEdit.h"
#include "viewer/widgets/LinkLabel.h"

#include "common/records/ArchiveClasses.h"
#include "common/settings/ZandrelDoc.h"
#include "tests/support/WaitLimit.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace list_members;

// Keys of the three devices the tests work on. SetUp gives kActive and kDown the same name, so a
// test that tells them apart has to use these keys.
const std::string kActive = FixtureServer::kSmallActive;
const std::string kDown = FixtureServer::kSmallDown;
const std::string kLab = FixtureServer::kSmallUnmanaged;

// Clicks near the left edge, because a check box or radio button reacts on its indicator and label
// but not on the empty space to their right. A push button takes the click there as well.
void Click(QAbstractButton* pButton)
{
    QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(6, pButton->height() / 2));
}

// Selecting first makes the typed text replace the old one, and key events let the edit's own
// input rules drop characters, which several tests check.
void Type(QLineEdit* pEdit, const QString& strText)
{
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClicks(pEdit, strText);
}

// An address typed field by field, as a user types the numbers between the
// dots.
void Type(CIpAddressEdit* pEdit, const QString& strText)
{
    // Cleared first, so a short text leaves a half-typed address: "10.4.0" fills three fields, and
    // "10.0." splits into "10", "0" and an empty part and so fills two.
    pEdit->Clear();
    const QStringList arrParts = strText.split('.');
    for (int i = 0; i < arrParts.size() && i < 4; ++i)
        QTest::keyClicks(pEdit->Field(i), arrParts[i]);
}

// SetUp writes an altered small network into a temporary directory and loads it through an offline
// hub. The page tests then mostly go through Worked(), which gives back the document a page would
// save, and read the messages raised on the way from m_arrMessages.
class ListPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        m_fixture.BuildSmallNetwork();
        auto& devices = m_fixture.m_database.m_mapDevices;
        // Two devices share a name; the down one has a preferred address.
        devices.Lookup(kActive)->m_strIpList = "10.0.0.10";
        // Three devices but two different identifications, one being a prefix of the other:
        // 1.3.6.1.4.1.9 on kDown and kLab, and 1.3.6.1.4.1.9.1 on kActive. The vendor list must
        // show both, once each.
        devices.Lookup(kActive)->m_strSysObjectId = "1.3.6.1.4.1.9.1";
        devices.Lookup(kDown)->m_strName = "core";
        devices.Lookup(kDown)->m_strSysObjectId = "1.3.6.1.4.1.9";
        devices.Lookup(kLab)->m_strSysObjectId = "1.3.6.1.4.1.9";
        m_fixture.m_settings.m_arrPreferredAddresses = {kDown + "/10.0.0.9"};
        // The devices panel test reads these two: 5 must appear as a value, while 0 must appear as
        // an unticked box with a blank number.
        m_fixture.m_settings.m_nDevicesScanMinutes = 5;
        m_fixture.m_settings.m_nDevicesKeepDays = 0;
        // The description takes what follows the first slash of the port's key, so a key ending in
        // "/1" gives "<b>Port</b> 1". The markup is there to show that port lists print it as
        // plain text.
        for (const auto& [strKey, pPort] : m_fixture.m_database.m_mapPorts)
            pPort->m_strPortDescr = "<b>Port</b> " + std::string(strKey.substr(strKey.find('/') + 1));
        // Has to come after all changes to the fixture and before the hub loads, since the hub
        // reads the files and not the fixture object.
        m_fixture.WriteTo(m_dir.path().toStdString());
        m_hub.SetServer(FixtureServer::OfflineTarget(m_dir.path().toStdString()));
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        ASSERT_TRUE(m_hub.LoadDatabase().bLoaded);
    }

    // The page loaded from doc, worked by fnWork, written into a copy of
    // doc as OK writes it.
    template <class T>
    CZandrelDoc Worked(T& page, const CZandrelDoc& doc, const std::function<void(T&)>& fnWork)
    {
        // Loaded before it is shown, and applied to a copy, so fields the page does not write keep
        // the values from doc and the caller's document stays as it was. An ASSERT that fails
        // inside fnWork leaves just that lambda; Apply() still runs after it.
        page.Load(doc);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
        fnWork(page);
        CZandrelDoc out = doc;
        page.Apply(out);
        return out;
    }

    // Declared first and so destroyed last: the directory is removed only after the hub that was
    // loaded from it is gone.
    QTemporaryDir m_dir;
    FixtureServer m_fixture;
    CDataHub m_hub;
    // Text ids of the messages in the order they were raised. Tests that need an exact list clear
    // it between steps.
    std::vector<unsigned> m_arrMessages;
    SettingsContext m_context {
        m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }};
};

TEST_F(ListPages, NetworkMasksAndDuplicateAddresses)
{
    const struct {
        const char* pszCase;
        const NetworkListSpec& spec;
        const char* pszAddress;
        const char* pszMask;
        unsigned nMessage; // 0: added
    } kCases[] = {
        {"node networks, class B", kNodesNetworks, "10.1.0.0", "255.255.0.0", IDS_NETWORK_MASK_TOO_BIG},
        {"node networks, class C", kNodesNetworks, "10.1.0.0", "255.255.255.0", 0},
        {"node networks, no bits", kNodesNetworks, "10.1.0.0", "0.0.0.0", IDS_NETWORK_MASK_TOO_BIG},
        {"node networks, 24 bits apart", kNodesNetworks, "10.1.0.0", "255.0.255.255", 0},
        {"discovery, class A", kDevicesNetworks, "10.0.0.0", "255.0.0.0", IDS_NETWORK_MASK_TOO_BIG},
        {"discovery, class B", kDevicesNetworks, "10.0.0.0", "255.255.0.0", 0},
        {"discovery, no bits", kDevicesNetworks, "10.0.0.0", "0.0.0.0", IDS_NETWORK_MASK_TOO_BIG},
        {"discovery, one host", kDevicesNetworks, "10.0.0.7", "255.255.255.255", 0},
        {"exclude, no rule", kDevicesExclude, "10.0.0.0", "255.0.0.0", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        m_arrMessages.clear();
        // A fresh page for each case, so an entry added by one cannot count as a duplicate in the
        // next.
        CSettingsNetworkListPage page(m_context, c.spec);
        const CZandrelDoc out = Worked<CSettingsNetworkListPage>(page, CZandrelDoc(), [&](auto& p) {
            // The mask starts at 24 bits, so a user who types just an address gets 255.255.255.0.
            EXPECT_EQ(p.m_pMask->Text(), "255.255.255.0");
            Type(p.m_pAddress, c.pszAddress);
            Type(p.m_pMask, c.pszMask);
            ASSERT_TRUE(p.m_btnAdd->isEnabled());
            QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
            // A refused network must not mark the page as modified, or OK would have a change to
            // write.
            EXPECT_EQ(p.IsModified(), c.nMessage == 0);
        });
        // Exactly one message on refusal and none on success; a repeated message would fail here
        // too.
        EXPECT_EQ(m_arrMessages, c.nMessage ? std::vector<unsigned> {c.nMessage} : std::vector<unsigned> {});
        const std::vector<std::string> arrAfter = c.nMessage
            ? std::vector<std::string> {}
            : std::vector<std::string> {std::string(c.pszAddress) + "/" + c.pszMask};
        // The spec names the document field its page edits, so the same page class is checked
        // against three different lists.
        EXPECT_EQ(out.*c.spec.pField, arrAfter);
    }

    // The same address with another mask is a duplicate; removal keeps the
    // order of the others; a half-typed address cannot be added.
    m_arrMessages.clear();
    CZandrelDoc doc;
    doc.m_arrNodeExcludeNetworks = {"10.0.0.0/255.255.255.0", "10.2.0.0/255.255.0.0", "10.3.0.0/255.255.0.0"};
    CSettingsNetworkListPage page(m_context, kNodesExcludeNetworks);
    const CZandrelDoc out = Worked<CSettingsNetworkListPage>(page, doc, [&](auto& p) {
        Type(p.m_pAddress, "10.0.0.0");
        Type(p.m_pMask, "255.255.0.0");
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_NETWORK_EXISTS});
        // Three of the four fields are filled, which is not yet an address.
        Type(p.m_pAddress, "10.4.0");
        EXPECT_FALSE(p.m_btnAdd->isEnabled());
        Click(p.m_pRemove); // nothing selected
        EXPECT_FALSE(p.IsModified());
        p.m_pList->setCurrentItem(p.m_pList->topLevelItem(1));
        Click(p.m_pRemove);
    });
    EXPECT_EQ(out.m_arrNodeExcludeNetworks,
              (std::vector<std::string> {"10.0.0.0/255.255.255.0", "10.3.0.0/255.255.0.0"}));
}

TEST_F(ListPages, TextListsRefuseDuplicatesInAnyCaseAndStoreMacPatternsUpperCase)
{
    CZandrelDoc doc;
    // Stored in upper case and typed below in lower case, so the duplicate is found only when case
    // is ignored.
    doc.m_arrNodeExcludeMacs = {"AABBCCDDEEFF"};
    CSettingsTextListPage page(m_context, kNodesExcludeAddresses);
    CZandrelDoc out = Worked<CSettingsTextListPage>(page, doc, [&](auto& p) {
        Type(p.m_pEdit, "aabbccddeeff");
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_ITEM_EXISTS});
        Type(p.m_pEdit, "00e0*******");
        EXPECT_FALSE(p.m_btnAdd->isEnabled()) << "11 characters";
        // The edit holds eleven characters at this point. The star makes it twelve, and the g is
        // dropped, being neither a hex digit nor a star.
        QTest::keyClicks(p.m_pEdit, "*g");
        EXPECT_EQ(p.m_pEdit->text(), "00e0********") << "twelve at most, hex digits and * only";
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        // A successful Add empties the edit, which in turn disables the button until a full
        // pattern is typed again.
        EXPECT_TRUE(p.m_pEdit->text().isEmpty());
        EXPECT_FALSE(p.m_btnAdd->isEnabled());
    });
    // The edit showed the pattern as typed, in lower case; the change to upper case happens on the
    // way into the document.
    EXPECT_EQ(out.m_arrNodeExcludeMacs, (std::vector<std::string> {"AABBCCDDEEFF", "00E0********"}));

    // Plain texts are stored as typed; an empty list writes an empty list.
    doc.m_arrUsersExclude = {"Admin*"};
    CSettingsTextListPage users(m_context, kUsernamesExclude);
    out = Worked<CSettingsTextListPage>(users, doc, [&](auto& p) {
        // The text is added with the Return key instead of the button. It goes behind "Admin*", so
        // row 0 is the old entry, and removing that leaves just the new one.
        Type(p.m_pEdit, " svc_<i>backup</i> ");
        QTest::keyClick(p.m_pEdit, Qt::Key_Return);
        p.m_pList->setCurrentItem(p.m_pList->topLevelItem(0));
        Click(p.m_pRemove);
    });
    // Markup stays plain text; the blanks around it are dropped.
    EXPECT_EQ(out.m_arrUsersExclude, std::vector<std::string> {"svc_<i>backup</i>"});
    // Nothing is typed or clicked here: a page loaded from an empty list must write an empty list
    // and not, say, one blank entry.
    CSettingsTextListPage empty(m_context, kNodesUnmanageAddresses);
    doc.m_arrNodeUnmanageMacs = {};
    EXPECT_TRUE(Worked<CSettingsTextListPage>(empty, doc, [](auto&) {}).m_arrNodeUnmanageMacs.empty());
}

TEST_F(ListPages, RoutersDhcpServersAndAccounts)
{
    // A router is listed once whatever its type.
    CSettingsNodesRouters routers(m_context);
    CZandrelDoc out = Worked<CSettingsNodesRouters>(routers, CZandrelDoc(), [&](auto& p) {
        EXPECT_EQ(p.m_pType->currentText(), "SEED ROOT");
        Type(p.m_pAddress, "10.0.0.1");
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        Type(p.m_pAddress, "10.0.0.1");
        p.m_pType->setCurrentIndex(1);
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        Type(p.m_pAddress, "10.0.0.2");
        p.m_pType->setCurrentIndex(1);
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        EXPECT_EQ(p.m_pType->currentIndex(), 0);
    });
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_ITEM_EXISTS});
    EXPECT_EQ(out.m_arrRouters, (std::vector<std::string> {"10.0.0.1/SEED ROOT", "10.0.0.2/STAND ALONE"}));

    // An address and a name stand side by side; switching to the name
    // clears a half-typed address.
    CSettingsNodesDhcpServers servers(m_context);
    out = Worked<CSettingsNodesDhcpServers>(servers, CZandrelDoc(), [&](auto& p) {
        // The page starts in address mode, so the name edit is disabled until the user switches.
        EXPECT_FALSE(p.m_pName->isEnabled());
        Type(p.m_pAddress, "10.0.0.5");
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        // Leaves the last two fields blank, which gives the switch to the name something
        // half-typed to clear.
        Type(p.m_pAddress, "10.0.");
        Click(p.m_pByName);
        EXPECT_TRUE(p.m_pAddress->IsBlank());
        EXPECT_FALSE(p.m_pAddress->isEnabled());
        Type(p.m_pName, "dhcp-1");
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
    });
    EXPECT_EQ(out.m_arrDhcpServers, (std::vector<std::string> {"10.0.0.5", "dhcp-1"}));

    // A named account needs all three fields; the local account saves three
    // empty fields whatever the edits hold.
    m_arrMessages.clear();
    CZandrelDoc doc;
    // Only the user is set, so the account is incomplete and the page must open on the local
    // account.
    doc.m_strDhcpUser = "old";
    CSettingsAccountPage account(m_context, kNodesDhcpAccount);
    out = Worked<CSettingsAccountPage>(account, doc, [&](auto& p) {
        EXPECT_TRUE(p.m_pLocal->isChecked()) << "not all three were set";
        EXPECT_EQ(p.m_pPassword->echoMode(), QLineEdit::Password);
        Click(p.m_pSpecific);
        Type(p.m_pUser, "scan");
        Type(p.m_pDomain, "CORP");
        // The password is still missing, so the page refuses to be left and says why once.
        // Switching to the local account lifts the refusal but keeps the typed user in the edit.
        EXPECT_FALSE(p.CanLeave());
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_ACCOUNT_INVALID});
        Click(p.m_pLocal);
        EXPECT_TRUE(p.CanLeave());
        EXPECT_EQ(p.m_pUser->text(), "scan");
    });
    // The joined text is empty only if all three fields are. The "old" user from the document must
    // be gone as well, although "scan" still stands in the edit.
    EXPECT_EQ(out.m_strDhcpUser + out.m_strDhcpDomain + out.m_strDhcpPassword, "");
    // With all three fields set the page opens on the named account, and changing the password
    // alone is enough to save.
    doc.m_strUsersScanUser = "u";
    doc.m_strUsersScanDomain = "d";
    doc.m_strUsersScanPassword = "p";
    CSettingsAccountPage logon(m_context, kUsernamesLogon);
    out = Worked<CSettingsAccountPage>(logon, doc, [&](auto& p) {
        EXPECT_TRUE(p.m_pSpecific->isChecked());
        Type(p.m_pPassword, "s3cret");
        EXPECT_TRUE(p.CanLeave());
    });
    EXPECT_EQ(out.m_strUsersScanPassword, "s3cret");
}

TEST_F(ListPages, PerformanceTypesAndVendors)
{
    CZandrelDoc doc;
    doc.m_nPortScanThreads = 8;
    doc.m_nMacScanThreads = 4;
    doc.m_nIpScanThreads = 0; // as an older file may hold
    doc.m_nMacScanRate = 50;
    CSettingsDevicesPerformance performance(m_context);
    // In the thread and rate arrays index 0 is the port scan and index 1 the MAC scan. A rate of 0
    // shows as an unticked box with its number disabled, so the port rate starts disabled and the
    // MAC rate starts at 50.
    CZandrelDoc out = Worked<CSettingsDevicesPerformance>(performance, doc, [&](auto& p) {
        EXPECT_FALSE(p.m_arrRates[0]->isEnabled());
        EXPECT_EQ(p.m_arrRates[1]->value(), 50);
        p.m_arrThreads[0]->selectAll();
        QTest::keyClicks(p.m_arrThreads[0], "0");
        // Ticking the box makes the rate 1, the lowest that still means a limit is set. Unticking
        // the MAC box must store 0, whatever its number showed.
        Click(p.m_arrRateBoxes[0]);
        EXPECT_EQ(p.m_arrRates[0]->text(), "1");
        Click(p.m_arrRateBoxes[1]);
    });
    EXPECT_EQ(out.m_nPortScanThreads, 8) << "a typed 0 is refused";
    EXPECT_EQ(out.m_nIpScanThreads, 1) << "0 would stop the scanner";
    EXPECT_EQ(out.m_nPortScanRate, 1);
    EXPECT_EQ(out.m_nMacScanRate, 0);
    EXPECT_EQ(out.m_nMacScanThreads, 4);
    // The same page is loaded again from the original document, which also shows that Load() drops
    // the edits of the run before. The defaults are one thread and no rate limit for each scan.
    out = Worked<CSettingsDevicesPerformance>(performance, doc, [](auto& p) { p.SetDefault(); });
    EXPECT_EQ(std::vector<int32_t>({out.m_nPortScanThreads, out.m_nMacScanThreads, out.m_nIpScanThreads,
                                    out.m_nPortScanRate, out.m_nMacScanRate, out.m_nIpScanRate}),
              std::vector<int32_t>({1, 1, 1, 0, 0, 0}));

    doc.m_bTypesServers = doc.m_bTypesPrinters = 1;
    CSettingsTypesOptions types(m_context);
    out = Worked<CSettingsTypesOptions>(types, doc, [](auto& p) {
        EXPECT_TRUE(p.m_arrBoxes[0]->isChecked());
        // The link is found by its text, as it has no member of its own here. The template keyword
        // is needed because the type of p depends on the lambda's auto parameter.
        for (CLinkLabel* pLink : p.template findChildren<CLinkLabel*>()) {
            if (pLink->text() == "Uncheck all")
                QTest::mouseClick(pLink, Qt::LeftButton);
        }
        EXPECT_TRUE(p.IsModified());
    });
    // Two of the four flags were set before, so a sum of 0 shows they were cleared and the other
    // two left off.
    EXPECT_EQ(out.m_bTypesServers + out.m_bTypesWorkstations + out.m_bTypesPrinters + out.m_bTypesRouters, 0);

    // Every identification once, a prefix of another too, however often
    // the list opens.
    CSettingsDevicesVendors vendors(m_context);
    out = Worked<CSettingsDevicesVendors>(vendors, CZandrelDoc(), [](auto& p) {
        // Filled twice because the list is refilled when it opens: the second round fails if
        // FillVendors() appends without clearing or without dropping repeats.
        for (int n = 0; n < 2; ++n) {
            p.FillVendors();
            ASSERT_EQ(p.m_pVendor->count(), 2);
            EXPECT_EQ(p.m_pVendor->itemText(0), "1.3.6.1.4.1.9");
            EXPECT_EQ(p.m_pVendor->itemText(1), "1.3.6.1.4.1.9.1");
        }
        EXPECT_FALSE(p.m_btnAdd->isEnabled());
        p.m_pVendor->setCurrentIndex(1);
        EXPECT_TRUE(p.m_btnAdd->isEnabled());
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        // Add empties the drop-down list, so it has to be filled again on the next opening.
        EXPECT_EQ(p.m_pVendor->count(), 0);
        // An identification that no device of the network has can be typed in and added as well.
        p.m_pVendor->setEditText("1.3.6.1.4.1.311");
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
    });
    EXPECT_EQ(out.m_arrExcludedVendors, (std::vector<std::string> {"1.3.6.1.4.1.9.1", "1.3.6.1.4.1.311"}));
}

TEST_F(ListPages, VlanNamesImportWholeLinesAndTellAnUnreadableFile)
{
    const QString strPath = m_dir.filePath("vlans.txt");
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray longName(3000, 'x');
    // A blank, a semicolon, a comma and a tab each separate id from name. The second 10 is dropped
    // without a message, so the first name wins; "30" has no name and is stored as "30;"; the
    // empty line and the last line give nothing; the carriage return does not become part of the
    // name. The name of 3000 characters shows that a long line is neither cut nor split.
    file.write("10 Sales\n10;Accounting\n20,Lab\n30\n\n40\t" + longName + "\r\nnoseparator");
    // Closing writes out what QFile still buffers, so the page reads the complete file.
    file.close();
    CZandrelDoc doc;
    CSettingsVlansNames page(m_context);
    CZandrelDoc out = Worked<CSettingsVlansNames>(page, doc, [&](auto& p) {
        EXPECT_TRUE(p.m_pUseIds->isChecked());
        // An empty list means ids are in use, and Import is disabled until names are chosen.
        EXPECT_FALSE(p.m_btnImport->isEnabled());
        Click(p.m_pUseNames);
        // Stands in for the file dialog, which would otherwise wait for a user.
        p.m_fnChooseFile = [&] { return strPath; };
        QTest::mouseClick(p.m_btnImport, Qt::LeftButton);
        EXPECT_TRUE(m_arrMessages.empty());
        // Fails with one message and leaves the names imported before in place, as the final list
        // shows.
        EXPECT_FALSE(p.ImportFile(m_dir.filePath("missing.txt")));
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_FILE_OPEN_FAILED});
        // The letter is dropped, leaving 20, an id the import already brought in, so the Add that
        // follows must be refused even though the name differs.
        Type(p.m_pId, "2a0");
        EXPECT_EQ(p.m_pId->text(), "20") << "digits only";
        Type(p.m_pName, "Other");
        QTest::mouseClick(p.m_btnAdd, Qt::LeftButton);
        EXPECT_EQ(m_arrMessages.back(), IDS_ITEM_EXISTS);
    });
    EXPECT_EQ(out.m_arrVlanNames,
              (std::vector<std::string> {"10;Sales", "20;Lab", "30;", "40;" + longName.toStdString()}));

    // "Use Vlans ID" empties the list.
    out = Worked<CSettingsVlansNames>(page, out, [](auto& p) {
        EXPECT_TRUE(p.m_pUseNames->isChecked());
        Click(p.m_pUseIds);
    });
    EXPECT_TRUE(out.m_arrVlanNames.empty());
}

TEST_F(ListPages, ConnectionEditorKeepsOneEntryPerDeviceAndRefusesLoops)
{
    // A child entry reads device/port;downlink device/port. A root entry is the device and a slash
    // with nothing after it.
    const std::string strChild = kActive + "/1;" + kDown + "/1";
    // The editor changes this list, and both runs below share it, so the second starts from what
    // the first committed. "GONE/" belongs to no device of the network and must survive both.
    std::vector<std::string> arrList = {strChild, "GONE/"};
    const std::vector<std::string>& arrPreferred = m_fixture.m_settings.m_arrPreferredAddresses;
    // The dialog is shown but not run modally, so the test can drive it and call Commit() itself.
    // An empty device key opens it for adding, a key for editing that device's entry.
    const auto run = [&](const std::string& strDevice, const std::function<void(CConnectionPropertiesDlg&)>& fnWork) {
        CConnectionPropertiesDlg dlg(m_context, arrList, DeviceDisplay::Name, arrPreferred, strDevice);
        dlg.show();
        fnWork(dlg);
    };

    // Editing shows the child entry with its ports; root replaces it.
    run(kActive, [&](CConnectionPropertiesDlg& dlg) {
        // The device is the key of the entry being edited, so it cannot be changed here.
        EXPECT_FALSE(dlg.m_pDevice->isEnabled());
        EXPECT_TRUE(dlg.m_pChild->isChecked());
        EXPECT_EQ(dlg.m_pUplinkPort->currentData().toString(), "1");
        EXPECT_EQ(dlg.m_pUplinkPort->count(), 3) << "the removed port is left out";
        EXPECT_EQ(dlg.m_pDownlink->currentData().toString(), QString::fromStdString(kDown));
        // The markup from SetUp must appear as it stands, not as bold text.
        EXPECT_EQ(dlg.m_pDownlinkPort->currentText(), "<b>Port</b> 1");
        // A root has no downlink, so those controls are disabled. Commit() puts the new entry in
        // the old one's place, ahead of "GONE/", and does not append it.
        Click(dlg.m_pRoot);
        EXPECT_FALSE(dlg.m_pDownlink->isEnabled());
        EXPECT_TRUE(dlg.Commit());
    });
    EXPECT_EQ(arrList, (std::vector<std::string> {kActive + "/", "GONE/"}));

    // Incomplete or looped children are refused; nothing changes.
    run({}, [&](CConnectionPropertiesDlg& dlg) {
        // Both devices named "core" are listed, each with its own key.
        EXPECT_EQ(dlg.m_pDevice->itemText(0), "core");
        EXPECT_EQ(dlg.m_pDevice->itemText(1), "core");
        // With equal names on show, the item data is what tells the two devices apart.
        EXPECT_NE(dlg.m_pDevice->itemData(0), dlg.m_pDevice->itemData(1));
        EXPECT_FALSE(dlg.Commit()) << "no device";
        // Choosing an item from code does not send the combo box's activated() signal, so the
        // handler that follows a user's choice has to be called by hand. The same holds for the
        // downlink device below.
        CConnectionPropertiesDlg::SelectData(*dlg.m_pDevice, QString::fromStdString(kDown));
        dlg.OnSelectDevice();
        Click(dlg.m_pChild);
        CConnectionPropertiesDlg::SelectData(*dlg.m_pDownlink, QString::fromStdString(kActive));
        dlg.OnSelectDownlinkDevice();
        dlg.m_pDownlinkPort->setCurrentIndex(0);
        EXPECT_FALSE(dlg.Commit()) << "no uplink port";
        // Gives the uplink the port it lacked, so the self-link is the one thing left to refuse.
        dlg.m_pUplinkPort->setCurrentIndex(0);
        CConnectionPropertiesDlg::SelectData(*dlg.m_pDownlink, QString::fromStdString(kDown));
        dlg.OnSelectDownlinkDevice();
        dlg.m_pDownlinkPort->setCurrentIndex(0);
        EXPECT_FALSE(dlg.Commit()) << "hung on itself";
        // One message for each of the three refused commits: no device, no uplink port, and a
        // device linked to itself.
        EXPECT_EQ(m_arrMessages, std::vector<unsigned>(3, IDS_CONNECTION_INVALID));
        // kActive became a root in the first run, so hanging kDown on it closes no ring. The
        // uplink stays on port 1 and the downlink takes port 2; kDown had no entry yet, so the new
        // one is appended.
        CConnectionPropertiesDlg::SelectData(*dlg.m_pDownlink, QString::fromStdString(kActive));
        dlg.OnSelectDownlinkDevice();
        CConnectionPropertiesDlg::SelectData(*dlg.m_pDownlinkPort, "2");
        EXPECT_TRUE(dlg.Commit());
    });
    EXPECT_EQ(arrList, (std::vector<std::string> {kActive + "/", "GONE/", kDown + "/1;" + kActive + "/2"}));
}

TEST_F(ListPages, ConnectionPageSortsItsRowsAndKeepsVanishedDevices)
{
    CZandrelDoc doc = m_fixture.m_settings;
    // Four entries but three rows: "GONE/" names no known device, so it gets no row and yet has to
    // be written back.
    doc.m_arrPermanentConnections = {kLab + "/", kActive + "/", "GONE/", kDown + "/1;" + kActive + "/1"};
    CSettingsDevicesConnections page(m_context);
    const CZandrelDoc out = Worked<CSettingsDevicesConnections>(page, doc, [&](auto& p) {
        EXPECT_EQ(p.Rows(), (QStringList {"core", "core", "lab"}));
        Click(p.m_pByAddress);
        EXPECT_EQ(p.Rows(), (QStringList {"10.0.0.3", "10.0.0.9", "10.0.0.10"}));
        Click(p.m_pByKey);
        EXPECT_EQ(p.Rows(),
                  (QStringList {QString::fromStdString(kActive), QString::fromStdString(kDown),
                                QString::fromStdString(kLab)}));
        // Removing the second row takes out its own device's entry.
        Click(p.m_pByName);
        // Two rows read "core", so the page must remove by the key held in the row's user data.
        // Removing by name could take out the wrong device's entry.
        p.m_pList->setCurrentItem(p.m_pList->topLevelItem(1));
        EXPECT_TRUE(p.m_btnModify->isEnabled());
        const QString strKey = p.m_pList->topLevelItem(1)->data(0, Qt::UserRole).toString();
        Click(p.m_pRemove);
        EXPECT_EQ(p.Rows(), (QStringList {"core", "lab"}));
        // The "core" that remains must be the other device.
        EXPECT_NE(p.m_pList->topLevelItem(0)->data(0, Qt::UserRole).toString(), strKey);
        // "Add..." runs the editor on the working list.
        p.m_fnRunEditor = [](CConnectionPropertiesDlg& dlg) {
            // Takes the place of running the dialog and returns the same result codes. A vanished
            // device is not offered for choice, so selecting it must fail.
            EXPECT_FALSE(CConnectionPropertiesDlg::SelectData(*dlg.m_pDevice, "GONE"));
            CConnectionPropertiesDlg::SelectData(*dlg.m_pDevice, QString::fromStdString(kDown));
            return dlg.Commit() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        p.OnAdd();
        EXPECT_TRUE(p.IsModified());
    });
    // kDown's old child entry was removed from the end of the list and its new one, a root because
    // no downlink was chosen, was appended. The other three keep the order of the document, not
    // that of the sorted rows.
    EXPECT_EQ(out.m_arrPermanentConnections,
              (std::vector<std::string> {kLab + "/", kActive + "/", "GONE/", kDown + "/"}))
        << "a vanished device's entry is kept";
}

TEST_F(ListPages, DevicesPanelNumbers)
{
    CSettingsDevices panel(m_context);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, kWaitLimitMs));
    panel.Refresh();
    // Copied before any click, so that WriteSaveRows() can be checked against the settings as they
    // were loaded.
    const CZandrelDoc held = *m_hub.CopySettings();
    QCheckBox* pKeep = panel.Box(1002);
    QSpinBox* pDays = panel.Number(1036);
    // Box 1002 goes with number 1036. The stored 0 days shows as an unticked box with a blank,
    // disabled number rather than as "0".
    EXPECT_FALSE(pKeep->isChecked());
    EXPECT_TRUE(pDays->text().trimmed().isEmpty());
    EXPECT_FALSE(pDays->isEnabled());
    // Ticking the box puts in 10 days, and that is saved without the user typing a number.
    Click(pKeep);
    EXPECT_EQ(pDays->text(), "10");
    QCheckBox* pScan = panel.Box(1001);
    EXPECT_EQ(panel.Number(1035)->value(), 5);
    // Box 1001 goes with number 1035. Unticking it has to save 0, although the number held 5 until
    // then.
    Click(pScan);
    CZandrelDoc out = held;
    panel.WriteSaveRows(out);
    EXPECT_EQ(out.m_nDevicesScanMinutes, 0);
    EXPECT_EQ(out.m_nDevicesKeepDays, 10);
    // Ticking it again starts from 1; the earlier 5 is not brought back.
    Click(pScan);
    EXPECT_EQ(panel.Number(1035)->text(), "1");
}

// Pictures for a person to look at: "Connection Options" with two entries,
// one added through its editor as a user would, and VLAN names after an
// import.
TEST_F(ListPages, ShotsOfConnectionOptionsAndVlanNames)
{
    // The sheet opens on the settings file as it is now.
    m_fixture.m_settings.m_arrPermanentConnections = {kDown + "/1;" + kActive + "/2"};
    // SetUp has already loaded the hub, so the changed settings must be written and loaded again
    // for the page to see them.
    m_fixture.WriteTo(m_dir.path().toStdString());
    ASSERT_TRUE(ReloadHubSettings(m_hub));
    std::vector<std::unique_ptr<CSettingsPage>> arrPages;
    arrPages.push_back(MakeSettingsPage("CSettingsDevicesConnections", m_context));
    // Taken before the pages move into the sheet. The pointer stays valid because only the
    // ownership moves, not the page itself.
    auto* pPage = dynamic_cast<CSettingsDevicesConnections*>(arrPages[0].get());
    ASSERT_NE(pPage, nullptr);
    CSettingsSheet sheet(QString::fromStdString(LoadString(IDS_CONNECTION_OPTIONS)), std::move(arrPages),
                         CSettingsSheet::Target::Document, m_context);
    sheet.resize(460, 420);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, kWaitLimitMs));
    // Shows the dialog without a modal loop, so a picture can be taken between the choice and the
    // commit. The result code tells the page whether to take the new entry.
    pPage->m_fnRunEditor = [](CConnectionPropertiesDlg& dlg) {
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
        dlg.m_pDevice->setCurrentIndex(dlg.m_pDevice->findText("lab"));
        // setCurrentIndex() does not send activated(), so it is sent here to make the dialog react
        // as it does to a user's choice.
        emit dlg.m_pDevice->activated(dlg.m_pDevice->currentIndex());
        // The platform name is part of the file name, which keeps the pictures of different Qt
        // platforms apart.
        EXPECT_FALSE(KeepShot(dlg, "connection-properties-" + QGuiApplication::platformName()).isEmpty());
        return dlg.Commit() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    QTest::mouseClick(pPage->m_btnAdd, Qt::LeftButton);
    EXPECT_EQ(pPage->Rows(), (QStringList {"core", "lab"}));
    // Lets pending events run, so the new row is painted before the picture is taken.
    QTest::qWait(50);
    EXPECT_FALSE(KeepShot(sheet, "connection-options-" + QGuiApplication::platformName()).isEmpty());

    const QString strPath = m_dir.filePath("vlans.txt");
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One line for each separator the import knows, and each must give a row.
    file.write("10 Sales\n20;Accounting\n30,Lab\n40\tVoice over IP\n");
    file.close();
    CSettingsVlansNames vlans(m_context);
    // This page is not run through Worked(), so it has to be loaded by hand before it is shown.
    vlans.Load(CZandrelDoc());
    vlans.resize(460, 420);
    vlans.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vlans, kWaitLimitMs));
    // Import stays disabled until names are in use.
    Click(vlans.m_pUseNames);
    vlans.m_fnChooseFile = [&] { return strPath; };
    QTest::mouseClick(vlans.m_btnImport, Qt::LeftButton);
    EXPECT_EQ(vlans.m_pList->topLevelItemCount(), 4);
    QTest::qWait(50);
    EXPECT_FALSE(KeepShot(vlans, "vlan-names-" + QGuiApplication::platformName()).isEmpty());
}

} // namespace
