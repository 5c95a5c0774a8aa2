// The Access area without a service: the export defaults, the minutes
// boxes, the column pages worked as a user would, and the users list with
// its two sheets on the panel's working copy.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/access/AccessColumns.h"
#include "viewer/settings/access/AccessUsers.h"
#include "viewer/settings/access/ExportMinutesBox.h"
#include "viewer/settings/access/SettingsAccess.h"
#include "viewer/settings/access/SettingsAccessHtml.h"
#include "viewer/settings/access/SettingsAccessPages.h"
#include "viewer/settings/access/SettingsAccessPermissions.h"
#include "viewer/settings/access/SettingsAccessTables.h"
#include "viewer/settings/access/SettingsAccessUser.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/widgets/LinkLabel.h"

#include "common/records/ArchiveClasses.h"
#include "common/settings/ZandrelDoc.h"
#include "tests/support/WaitLimit.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Strings = std::vector<std::string>;

// Builds the list of column names that one export object offers, in the order of the offer.
// nObject goes straight into the index with no range check; the tests pass 1 for the ports and 3
// for the alerts.
Strings Columns(ExportKind kind, int nObject)
{
    Strings arr;
    for (const ExportColumn& column : ExportObjects(kind)[size_t(nObject)].arrColumns)
        arr.emplace_back(column.pszName);
    return arr;
}

// A document in which nothing is missing for either export: "My" names, full column lists and keep
// flags at 1. A test empties one field of it and can then tell a filled default ("Devices") from a
// value that was left alone ("MyDevices").
CZandrelDoc Exported()
{
    CZandrelDoc doc;
    for (const ExportKind kind : {ExportKind::Html, ExportKind::Sql}) {
        int i = 0;
        // ExportFieldsOf hands out pointers into doc, and i pairs them with ExportObjects by
        // position. The name line reads i before the columns line increments it, so swapping the
        // two would shift the names by one object.
        for (const ExportFields& fields : ExportFieldsOf(doc, kind)) {
            *fields.pName = std::string("My") + ExportObjects(kind)[size_t(i)].pszName;
            *fields.pColumns = Columns(kind, i++);
            // pKeep is null for an object that has no keep flag, so it is tested before the write.
            if (fields.pKeep)
                *fields.pKeep = 1;
        }
    }
    return doc;
}

// FillExportDefaults reports through its result whether it changed anything. The blocks each start
// from a document of their own, so no default filled in one can hide a gap in the next.
TEST(AccessExport, DefaultsFillOnlyWhatIsMissing)
{
    {
        SCOPED_TRACE("nodes page name empty: all four names reset");
        CZandrelDoc doc = Exported();
        // One empty name is enough to reset the whole group: the other three hold "My..." names at
        // this point and lose them.
        doc.m_strHtmlNodesPage.clear();
        EXPECT_TRUE(FillExportDefaults(doc, ExportKind::Html));
        EXPECT_EQ((Strings {doc.m_strHtmlDevicesPage, doc.m_strHtmlPortsPage, doc.m_strHtmlNodesPage,
                            doc.m_strHtmlAlertsPage}),
                  (Strings {"Devices", "Ports", "Nodes", "Alerts"}));
        EXPECT_EQ(doc.m_strSqlNodesTable, "MyNodes"); // the other export untouched
    }
    {
        SCOPED_TRACE("all set: nothing");
        CZandrelDoc doc = Exported();
        // With nothing missing the result is false for both kinds, and the custom names survive.
        EXPECT_FALSE(FillExportDefaults(doc, ExportKind::Html));
        EXPECT_FALSE(FillExportDefaults(doc, ExportKind::Sql));
        EXPECT_EQ(doc.m_strHtmlDevicesPage, "MyDevices");
    }
    {
        SCOPED_TRACE("only the SQL alerts list empty: filled, only its keep flag 0");
        CZandrelDoc doc = Exported();
        // Names and column lists are judged separately. Emptying this list refills it and drops
        // its own keep flag from 1 to 0, while the table name stays "MyAlerts" and the other three
        // flags still add up to 3.
        doc.m_arrSqlAlertsColumns.clear();
        EXPECT_TRUE(FillExportDefaults(doc, ExportKind::Sql));
        EXPECT_EQ(doc.m_arrSqlAlertsColumns, (Strings {"Occurrence", "Mac", "Ip", "Name", "Alert", "Description"}));
        EXPECT_EQ(doc.m_bSqlAlertsKeep, 0);
        EXPECT_EQ(doc.m_bSqlDevicesKeep + doc.m_bSqlPortsKeep + doc.m_bSqlNodesKeep, 3);
        EXPECT_EQ(doc.m_strSqlAlertsTable, "MyAlerts");
    }
    {
        SCOPED_TRACE("a new document gets every default");
        CZandrelDoc doc;
        EXPECT_TRUE(FillExportDefaults(doc, ExportKind::Html));
        EXPECT_EQ(doc.m_arrHtmlDevicesColumns.size(), 21u);
        EXPECT_EQ(doc.m_arrHtmlPortsColumns.size(), 21u);
        // The default ports list holds LastSeen as its 21st entry, although the column page offers
        // just 20 rows for ports. The page test further down relies on that difference.
        EXPECT_EQ(doc.m_arrHtmlPortsColumns[20], "LastSeen");
        EXPECT_EQ(doc.m_arrHtmlNodesColumns.size(), 10u);
        EXPECT_EQ(doc.m_arrHtmlAlertsColumns.front(), "Date");
    }
}

TEST(AccessExport, MinutesNeverStartWithAZero)
{
    CDataHub hub;
    const SettingsContext context {hub, {}, {}};
    CSettingsAccessHtml page(context);
    CZandrelDoc loaded;
    // 0x10005 is 65536 + 5, so cutting it to 16 bits leaves the 5 that the box shows.
    loaded.m_nHtmlExportMinutes = 0x10005; // the low 16 bits count
    page.Load(loaded);
    EXPECT_EQ(page.m_pMinutes->text(), "5");
    page.show();
    // The correction works key by key. For "05" the 0 turns into 1 at once and the 5 is appended,
    // which gives 15. In "50" the zero is not the first digit and stays. The fifth digit of
    // "12345" finds the box full and is dropped.
    const struct {
        const char* pszTyped;
        const char* pszShown;
        int nStored;
    } kCases[] = {{"0", "1", 1}, {"50", "50", 50}, {"05", "15", 15}, {"12345", "1234", 1234}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszTyped);
        page.m_pMinutes->setFocus();
        // Selecting the old text lets the first key replace it. Without this the digits would be
        // added to the result of the case before.
        page.m_pMinutes->selectAll();
        QTest::keyClicks(page.m_pMinutes, c.pszTyped);
        EXPECT_EQ(page.m_pMinutes->text(), c.pszShown);
        // A new document per case, so the number compared can only have come from this Apply.
        CZandrelDoc doc;
        page.Apply(doc);
        EXPECT_EQ(doc.m_nHtmlExportMinutes, c.nStored);
    }
    // Apply has run four times by now, and the page still counts as modified: writing the values
    // out does not reset that state.
    EXPECT_TRUE(page.IsModified());
}

// A page on its own, shown, as the sheet loads it.
class ColumnPages : public ::testing::Test {
protected:
    // Loads the page before showing it and waits for the window, because the clicks and pointer
    // moves of the tests need a finished layout. The wait is checked with EXPECT because a gtest
    // ASSERT cannot be used in a function that returns a value.
    template <class T>
    std::unique_ptr<T> Shown(const CZandrelDoc& doc)
    {
        auto pPage = std::make_unique<T>(m_context);
        pPage->resize(400, 500);
        pPage->Load(doc);
        pPage->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pPage.get(), kWaitLimitMs));
        return pPage;
    }

    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list itself. Nothing is scrolled here, so the row has to be visible already.
    static void ClickBox(QListWidget* pList, int nRow)
    {
        const QRect rect = pList->visualItemRect(pList->item(nRow));
        // The check box sits at the item's left.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    }

    // Collects the texts of the ticked rows in list order, whatever order they were ticked in.
    static Strings Ticked(const QListWidget* pList)
    {
        Strings arr;
        for (int k = 0; k < pList->count(); ++k) {
            if (pList->item(k)->checkState() == Qt::Checked)
                arr.push_back(pList->item(k)->text().toStdString());
        }
        return arr;
    }

    // Declared ahead of m_context, which is initialised from it; members are initialised in the
    // order of their declaration.
    CDataHub m_hub;
    SettingsContext m_context {m_hub, {}, [](QMessageBox::Icon, unsigned) {}};
};

TEST_F(ColumnPages, NodesColumnsTickByPositionAndStoreTheirNames)
{
    CZandrelDoc doc;
    // The stored list is positional: entry k belongs to row k, and an empty entry means the row is
    // not ticked. Here rows 0, 2 and 8 come up ticked.
    doc.m_arrHtmlNodesColumns = {"Mac", "", "Name", "", "", "", "", "", "FirstSeen", ""};
    auto pPage = Shown<CSettingsAccessPages>(doc);
    // Index 2 is the nodes object. Changing the object shown is not an edit, so IsModified has to
    // stay false.
    pPage->m_pObject->setCurrentIndex(2);
    EXPECT_EQ(Ticked(pPage->m_pColumns), (Strings {"Mac", "Name", "FirstSeen"}));
    EXPECT_FALSE(pPage->IsModified());

    // Ticking row 1 puts that row's own name, "Ip", into entry 1. The entries around it keep their
    // places.
    ClickBox(pPage->m_pColumns, 1);
    EXPECT_TRUE(pPage->IsModified());
    CZandrelDoc out = doc;
    pPage->Apply(out);
    EXPECT_EQ(out.m_arrHtmlNodesColumns, (Strings {"Mac", "Ip", "Name", "", "", "", "", "", "FirstSeen", ""}));

    // A click below the last item changes nothing.
    QTest::mouseClick(pPage->m_pColumns->viewport(), Qt::LeftButton, {},
                      QPoint(10, pPage->m_pColumns->viewport()->height() - 3));
    pPage->m_pUncheckAll->click();
    pPage->Apply(out);
    // Unchecking everything leaves ten empty entries and not an empty list, so the positions
    // remain valid for later ticks.
    EXPECT_EQ(out.m_arrHtmlNodesColumns, Strings(10));

    // Hovering names the column under the pointer.
    for (const auto& [nRow, pszText] : {std::pair {8, "The first time that the node was seen."},
                                        std::pair {9, "The last time that the node was seen."}}) {
        const QRect rect = pPage->m_pColumns->visualItemRect(pPage->m_pColumns->item(nRow));
        // The description follows the pointer through events that may be handled later, hence the
        // comparison that retries until the time limit.
        QTest::mouseMove(pPage->m_pColumns->viewport(), rect.center());
        QTRY_COMPARE_WITH_TIMEOUT(pPage->m_pDescription->text(), QString(pszText), kWaitLimitMs);
    }
    // The list of objects describes the one highlighted.
    emit pPage->m_pObject->highlighted(3);
    // The signal was emitted by hand, which spares the test from opening the drop-down. Index 3 is
    // the alerts object.
    EXPECT_EQ(pPage->m_pDescription->text(), "Collection of currently discovered Zandrel alerts.");
}

// Covers both mismatches between a stored list and the rows of the page: a list longer than the
// rows (ports, 21 against 20) and one shorter (devices, 2 against 21).
TEST_F(ColumnPages, PortsOfferTwentyAndShortListsGrowEmptyEntries)
{
    CZandrelDoc doc;
    doc.m_arrHtmlPortsColumns = Columns(ExportKind::Html, 1);
    // Marks the entry that has no row on the page. It must come through Check all, Uncheck all and
    // Apply unchanged.
    doc.m_arrHtmlPortsColumns[20] = "kept as it was";
    doc.m_arrHtmlDevicesColumns = {"Mac", "Ip"}; // shorter than the page
    auto pPage = Shown<CSettingsAccessPages>(doc);
    EXPECT_EQ(Ticked(pPage->m_pColumns), (Strings {"Mac", "Ip"}));
    EXPECT_EQ(pPage->m_pColumns->count(), 21);
    // Writing entry 20 of a list of two makes it grow to 21, with entries 2 to 19 left empty.
    ClickBox(pPage->m_pColumns, 20); // LastSeen, beyond the stored list
    pPage->m_pObject->setCurrentIndex(1);
    EXPECT_EQ(pPage->m_pColumns->count(), 20);
    // The two links work on the object now shown and on its 20 visible rows, so neither the marked
    // entry nor the devices list is touched.
    pPage->m_pCheckAll->click();
    pPage->m_pUncheckAll->click();
    // Switching away and back keeps the devices copy.
    pPage->m_pObject->setCurrentIndex(0);
    EXPECT_EQ(Ticked(pPage->m_pColumns), (Strings {"Mac", "Ip", "LastSeen"}));

    CZandrelDoc out = doc;
    // Apply writes the lists of the objects that were edited, not just of the one on display:
    // devices is shown, and the ports come out changed too.
    pPage->Apply(out);
    Strings arrDevices(21);
    arrDevices[0] = "Mac";
    arrDevices[1] = "Ip";
    arrDevices[20] = "LastSeen";
    EXPECT_EQ(out.m_arrHtmlDevicesColumns, arrDevices);
    Strings arrPorts(21);
    arrPorts[20] = "kept as it was";
    EXPECT_EQ(out.m_arrHtmlPortsColumns, arrPorts);
}

TEST_F(ColumnPages, KeepIsStoredPerTableWithoutMakingApplyAvailable)
{
    CZandrelDoc doc = Exported();
    // Makes one table differ from the others, so the box has to follow the chosen table to pass
    // the checks below.
    doc.m_bSqlNodesKeep = 0;
    auto pPage = Shown<CSettingsAccessTables>(doc);
    EXPECT_EQ(pPage->Caption(), "Tables");
    EXPECT_TRUE(pPage->m_pKeep->isChecked());
    pPage->m_pObject->setCurrentIndex(2);
    EXPECT_FALSE(pPage->m_pKeep->isChecked());
    // The click lands near the left edge, on the indicator. It takes the nodes flag from 0 to 1;
    // the same click on the alerts takes theirs from 1 to 0.
    QTest::mouseClick(pPage->m_pKeep, Qt::LeftButton, {}, QPoint(6, pPage->m_pKeep->height() / 2));
    pPage->m_pObject->setCurrentIndex(3);
    QTest::mouseClick(pPage->m_pKeep, Qt::LeftButton, {}, QPoint(6, pPage->m_pKeep->height() / 2));
    // Two keep flags have changed and the page still reports no modification. Apply stores the
    // flags all the same, as the checks on out show.
    EXPECT_FALSE(pPage->IsModified());
    EXPECT_EQ(pPage->m_pColumns->item(0)->text(), "Occurrence");
    CZandrelDoc out = doc;
    pPage->Apply(out);
    EXPECT_EQ(out.m_bSqlNodesKeep, 1);
    EXPECT_EQ(out.m_bSqlAlertsKeep, 0);
    EXPECT_EQ(out.m_bSqlDevicesKeep, 1);
    EXPECT_EQ(out.m_arrSqlAlertsColumns, Columns(ExportKind::Sql, 3));
}

// The panel over a server folder with no service behind it.
class AccessUsers : public ::testing::Test {
protected:
    // The order matters: the settings are written to the folder, the hub is pointed at it and
    // reloads them, and only then does Refresh take the panel's working copy from the hub.
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        // m_arrStored is empty by default, so a test begins with no stored users unless the list
        // is filled before SetUp runs.
        m_fixture.m_settings.m_arrAccessUsers = m_arrStored;
        m_fixture.WriteTo(m_dir.path().toStdString());
        m_hub.SetServer(FixtureServer::OfflineTarget(m_dir.path().toStdString()));
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        m_pPanel = std::make_unique<CSettingsAccess>(m_context);
        m_pPanel->resize(800, 560);
        m_pPanel->show();
        m_pPanel->Refresh();
    }

    // The names in the list, top to bottom.
    Strings Rows() const
    {
        Strings arr;
        for (int i = 0; i < m_pPanel->m_pUsers->topLevelItemCount(); ++i)
            arr.push_back(m_pPanel->m_pUsers->topLevelItem(i)->text(0).toStdString());
        return arr;
    }

    // Clicks the first row whose name matches, as a user would, so the panel's own selection
    // handling runs. With duplicate names the upper row is taken.
    void Select(const std::string& strName)
    {
        for (int i = 0; i < m_pPanel->m_pUsers->topLevelItemCount(); ++i) {
            QTreeWidgetItem* pItem = m_pPanel->m_pUsers->topLevelItem(i);
            if (pItem->text(0).toStdString() == strName) {
                const QRect rect = m_pPanel->m_pUsers->visualItemRect(pItem);
                QTest::mouseClick(m_pPanel->m_pUsers->viewport(), Qt::LeftButton, {}, rect.center());
                return;
            }
        }
        // This records a failure without ending the test, so the steps after it run with the old
        // selection.
        ADD_FAILURE() << strName << " not listed";
    }

    // Runs Add User with fnWork on its pages, then OK; whether it closed.
    bool AddUser(const std::function<void(CSettingsAccessUser&, CSettingsSheet&)>& fnWork)
    {
        // Stays false if the panel never opens a sheet, so the caller sees that as not closed.
        bool bClosed = false;
        // The panel runs its sheets through this function, which lets a test work one without a
        // blocking dialog loop. The lambda refers to locals of this call, so a test that opens
        // another sheet afterwards has to set m_fnRunSheet again first.
        m_pPanel->m_fnRunSheet = [&](CSettingsSheet& sheet) {
            sheet.show();
            // The cast relies on the page order of Add User: page 0 holds name and scope, page 1
            // the permissions.
            fnWork(*static_cast<CSettingsAccessUser*>(sheet.Page(0)), sheet);
            sheet.m_btnOk->click();
            // A refused OK leaves the result at something other than Accepted. The panel gets the
            // same answer and adds the user only on true.
            bClosed = sheet.result() == QDialog::Accepted;
            return bClosed;
        };
        m_pPanel->AddUser();
        return bClosed;
    }

    // Builds the tail of a stored user entry: the tokens in their fixed order, each closed by a
    // semicolon. A whole entry reads name[@scope]/description;token;token; and so on.
    std::string Tokens(std::string_view strExcept = {}) const
    {
        std::string s;
        for (const std::string& strToken : access_users::AllTokens()) {
            if (strToken != strExcept)
                s += strToken + ";";
        }
        return s;
    }

    Strings m_arrStored;
    QTemporaryDir m_dir;
    FixtureServer m_fixture;
    CDataHub m_hub;
    // The message ids passed to the context, in order of arrival. Tests clear it before a step
    // whose messages they compare.
    std::vector<unsigned> m_arrMessages;
    SettingsContext m_context {m_hub, {}, [this](QMessageBox::Icon, unsigned n) { m_arrMessages.push_back(n); }};
    // Declared last and therefore destroyed first, while the context and the hub that the panel
    // was built on still exist.
    std::unique_ptr<CSettingsAccess> m_pPanel;
};

TEST_F(AccessUsers, AnEmptyListShowsTheGuestWhoCannotBeDeleted)
{
    EXPECT_EQ(Rows(), Strings {"Guest"});
    EXPECT_EQ(m_pPanel->m_pUsers->topLevelItem(0)->text(1),
              "Built-in account for guest access to the selected Zandrel server");
    // Nothing is selected yet, and both user buttons depend on the selection.
    EXPECT_FALSE(m_pPanel->m_btnUserPermissions->isEnabled());
    Select("Guest");
    EXPECT_TRUE(m_pPanel->m_btnUserPermissions->isEnabled());
    EXPECT_FALSE(m_pPanel->m_btnDeleteUser->isEnabled());
    // Called directly, past the disabled button, to show that the function itself refuses to
    // remove the guest.
    m_pPanel->DeleteUser();
    EXPECT_EQ(Rows(), Strings {"Guest"});

    // Save writes the copy: the guest with its 19 tokens.
    CZandrelDoc doc;
    m_pPanel->WriteSaveRows(doc);
    ASSERT_EQ(doc.m_arrAccessUsers.size(), 1u);
    EXPECT_EQ(doc.m_arrAccessUsers[0],
              "Guest/Built-in account for guest access to the selected Zandrel server;" + Tokens());
    EXPECT_EQ(access_users::AllTokens().size(), 19u);
}

TEST_F(AccessUsers, AddUserChecksTheNameAndScopeInOrder)
{
    // The cases run in order on one panel and build on each other: the second is refused only
    // because the first added ann@corpxyz. pszEntryHead is read for accepted cases alone and may
    // be null otherwise.
    const struct {
        const char* pszCase;
        std::function<void(CSettingsAccessUser&)> fnFill;
        unsigned nRefusal; // 0: accepted
        const char* pszEntryHead;
    } kCases[] = {
        {"domain scope; description without ; and /",
         [](CSettingsAccessUser& p) {
             p.m_pUserName->setText("ann");
             QTest::mouseClick(p.m_pUseDomain, Qt::LeftButton, {}, QPoint(6, p.m_pUseDomain->height() / 2));
             // The characters ; / and @ separate the parts of an entry, so they are dropped:
             // "corp;x/y@z" is stored as "corpxyz". The description below loses its ; and /
             // likewise.
             p.m_pDomain->setText("corp;x/y@z");
             p.m_pDescription->setPlainText("Ann; the admin/owner");
         },
         0, "ann@corpxyz/Ann the adminowner"},
        {"the same key again",
         [](CSettingsAccessUser& p) {
             p.m_pUserName->setText("ann");
             p.m_pUseDomain->click();
             // Name and scope together form the key. Typing the cleaned domain gives ann@corpxyz
             // again, while plain "ann" in the next case is a different key.
             p.m_pDomain->setText("corpxyz");
         },
         IDS_USER_EXISTS, nullptr},
        {"the same name without scope", [](CSettingsAccessUser& p) { p.m_pUserName->setText("ann"); }, 0, "ann/"},
        {"periods only", [](CSettingsAccessUser& p) { p.m_pUserName->setText(". ."); }, IDS_USER_INVALID, nullptr},
        {"a forbidden character", [](CSettingsAccessUser& p) { p.m_pUserName->setText("a=b"); }, IDS_USER_INVALID,
         nullptr},
        {"empty", [](CSettingsAccessUser& p) { p.m_pUserName->clear(); }, IDS_USER_EMPTY, nullptr},
        {"a letter between periods", [](CSettingsAccessUser& p) { p.m_pUserName->setText("a.b"); }, 0, "a.b/"},
        {"twelve zeros",
         [](CSettingsAccessUser& p) {
             p.m_pUserName->setText("mac");
             p.m_pUseComputer->click();
             p.m_pUseMac->click();
             // The length is right here, so it is the value that is refused.
             p.m_pMac->setText("000000000000");
         },
         IDS_COMPUTER_INVALID, nullptr},
        {"a number short of twelve digits",
         [](CSettingsAccessUser& p) {
             p.m_pUserName->setText("mac");
             p.m_pUseComputer->click();
             p.m_pUseMac->click();
             p.m_pMac->setText("1");
         },
         IDS_COMPUTER_INVALID, nullptr},
        {"twelve hexadecimal digits",
         [](CSettingsAccessUser& p) {
             p.m_pUserName->setText("mac");
             p.m_pUseComputer->click();
             p.m_pUseMac->click();
             // The digits are stored with the letter case as typed, capital A and small c alike.
             p.m_pMac->setText("00A0c9000001");
         },
         0, "mac@00A0c9000001/"},
        {"the all-ones address",
         [](CSettingsAccessUser& p) {
             p.m_pUserName->setText("ip");
             p.m_pUseComputer->click();
             p.m_pUseIp->click();
             p.m_pIp->setText("255.255.255.255");
         },
         IDS_COMPUTER_INVALID, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        m_arrMessages.clear();
        const size_t nBefore = m_pPanel->Users().size();
        const bool bClosed = AddUser([&](CSettingsAccessUser& page, CSettingsSheet&) { c.fnFill(page); });
        if (c.nRefusal != 0) {
            EXPECT_FALSE(bClosed);
            // Comparing with a vector of one also proves that the checks stop at the first refusal
            // and do not report twice.
            EXPECT_EQ(m_arrMessages, std::vector<unsigned> {c.nRefusal});
            EXPECT_EQ(m_pPanel->Users().size(), nBefore);
        } else {
            EXPECT_TRUE(bClosed);
            EXPECT_TRUE(m_arrMessages.empty());
            ASSERT_EQ(m_pPanel->Users().size(), nBefore + 1);
            // A new user goes to the end of the working copy and holds every token, since the
            // permissions page was not touched.
            EXPECT_EQ(m_pPanel->Users().back(), std::string(c.pszEntryHead) + ";" + Tokens());
        }
    }
    // The list on screen is sorted by name, whereas Users() keeps the order of adding.
    EXPECT_EQ(Rows(), (Strings {"Guest", "a.b", "ann", "ann@corpxyz", "mac@00A0c9000001"}));
}

TEST_F(AccessUsers, PermissionsKeepOneAccessSettingsHolder)
{
    // The guest is the only holder: clearing its Access Settings is
    // refused.
    Select("Guest");
    // Unticks Access Settings for the selected user and presses OK. The permissions page is page 0
    // in this sheet but page 1 in Add User, so the index cannot be carried over.
    const auto fnClearAccess = [](CSettingsSheet& sheet) {
        sheet.show();
        auto& page = *static_cast<CSettingsAccessPermissions*>(sheet.Page(0));
        page.Token("Access Settings")->setCheckState(0, Qt::Unchecked);
        sheet.m_btnOk->click();
        return sheet.result() == QDialog::Accepted;
    };
    m_pPanel->m_fnRunSheet = fnClearAccess;
    m_pPanel->UserPermissions();
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_ACCESS_SETTINGS_NEEDED});

    // A user whose description says "Access Settings" holds no right.
    AddUser([](CSettingsAccessUser& page, CSettingsSheet& sheet) {
        page.m_pUserName->setText("bob");
        page.m_pDescription->setPlainText("Access Settings");
        sheet.m_pTabs->setCurrentIndex(1);
        auto& rights = *static_cast<CSettingsAccessPermissions*>(sheet.Page(1));
        // The permissions page knows the name typed on the first page, before anything has been
        // stored.
        EXPECT_EQ(rights.User(), "bob");
        rights.CheckAll(false);
        rights.Token("Network View")->setCheckState(0, Qt::Checked);
    });
    ASSERT_EQ(m_pPanel->Users().size(), 2u);
    // The text before the first semicolon is name and description; rights start after it. Bob
    // therefore holds Network View and nothing else, and the guest is still the sole holder in the
    // next step.
    EXPECT_EQ(m_pPanel->Users()[1], "bob/Access Settings;Network View;");
    m_arrMessages.clear();
    Select("Guest");
    m_pPanel->m_fnRunSheet = fnClearAccess;
    m_pPanel->UserPermissions();
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_ACCESS_SETTINGS_NEEDED});

    // With another holder the guest may lose it; a group's box sets its
    // tokens.
    Select("bob");
    m_pPanel->m_fnRunSheet = [&](CSettingsSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "bob");
        sheet.show();
        auto& page = *static_cast<CSettingsAccessPermissions*>(sheet.Page(0));
        EXPECT_EQ(page.Token("Network View")->checkState(0), Qt::Checked);
        EXPECT_EQ(page.Token("Access Settings")->checkState(0), Qt::Unchecked);
        // Ticking the group ticks its five tokens. Network View lies outside it and stays, so the
        // entry ends with six tokens; the first "Access Settings" in it is still the description.
        page.m_pSettingsGroup->setCheckState(0, Qt::Checked);
        sheet.m_btnOk->click();
        return sheet.result() == QDialog::Accepted;
    };
    m_pPanel->UserPermissions();
    EXPECT_EQ(m_pPanel->Users()[1],
              "bob/Access Settings;Network View;Access Settings;Snmp Settings;Devices Settings;Nodes Settings;"
              "Alerts Settings;");
    m_arrMessages.clear();
    Select("Guest");
    m_pPanel->m_fnRunSheet = fnClearAccess;
    m_pPanel->UserPermissions();
    EXPECT_TRUE(m_arrMessages.empty());
    // The semicolon in the search text makes it match a token, and the guest's description holds
    // no such text.
    EXPECT_EQ(m_pPanel->Users()[0].find("Access Settings;"), std::string::npos);
}

TEST_F(AccessUsers, DeleteRemovesTheFirstEntryOfTheKeyAndShowingAgainDropsChanges)
{
    m_pPanel->m_fnRunSheet = {};
    CZandrelDoc doc;
    // Two entries share the key "carl" and differ in their description. No guest is added to the
    // rows this time, because the stored list is not empty.
    m_fixture.m_settings.m_arrAccessUsers = {"carl/one;Access Settings;", "dora/;", "carl/two;"};
    m_fixture.WriteTo(m_dir.path().toStdString());
    ASSERT_TRUE(ReloadHubSettings(m_hub));
    m_pPanel->Refresh();
    EXPECT_EQ(Rows(), (Strings {"carl", "carl", "dora"}));
    Select("dora");
    EXPECT_TRUE(m_pPanel->m_btnDeleteUser->isEnabled());
    QTest::mouseClick(m_pPanel->m_btnDeleteUser, Qt::LeftButton);
    // Deleting clears the selection, so a second click on the button cannot hit another user.
    EXPECT_FALSE(m_pPanel->m_btnDeleteUser->isEnabled());
    Select("carl");
    m_pPanel->DeleteUser();
    // Of the two entries with this key the earlier one goes, and the later one stays.
    EXPECT_EQ(m_pPanel->Users(), Strings {"carl/two;"});
    EXPECT_EQ(Rows(), Strings {"carl"});
    // The deletions changed the panel's working copy alone. Refresh takes the hub's settings
    // again, which brings all three entries back.
    m_pPanel->Refresh();
    EXPECT_EQ(m_pPanel->Users().size(), 3u);
}

TEST_F(AccessUsers, ShotsOfTheGuestSqlTablesAndAddUser)
{
    // The platform name becomes part of the picture names, so runs on different platforms do not
    // overwrite each other's pictures.
    const QString strPlatform = QGuiApplication::platformName();
    EXPECT_FALSE(KeepShot(*m_pPanel, "access-guest-" + strPlatform).isEmpty());

    // "Add User" as the panel's button opens it.
    QString strShot;
    m_pPanel->m_fnRunSheet = [&](CSettingsSheet& sheet) {
        sheet.resize(460, 480);
        sheet.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet, kWaitLimitMs));
        strShot = KeepShot(sheet, "access-add-user-" + strPlatform);
        // Answers as Cancel would, so no user is added by taking the picture.
        return false;
    };
    QTest::mouseClick(m_pPanel->m_btnAddUser, Qt::LeftButton);
    // strShot is filled inside the sheet function. If the button opened no sheet, it would still
    // be empty and fail here.
    EXPECT_FALSE(strShot.isEmpty());

    // "SQL Options" on its Tables tab, over a document with the defaults.
    FillExportDefaults(m_fixture.m_settings, ExportKind::Sql);
    m_fixture.m_settings.m_strSqlConnection = "DRIVER={SQLite3};Database=/var/lib/zandrel/export.db;";
    m_fixture.WriteTo(m_dir.path().toStdString());
    // The sheet below works on the document in the hub, so the changed settings have to be written
    // and reloaded first.
    ASSERT_TRUE(ReloadHubSettings(m_hub));
    std::vector<std::unique_ptr<CSettingsPage>> arrPages;
    arrPages.push_back(MakeSettingsPage("CSettingsAccessSql", m_context));
    arrPages.push_back(MakeSettingsPage("CSettingsAccessTables", m_context));
    // The sheet takes over the pages; arrPages must not be used after the move. Their order gives
    // the tab numbers, so tab 1 is the Tables page.
    CSettingsSheet sheet("SQL Options", std::move(arrPages), CSettingsSheet::Target::Document, m_context);
    sheet.resize(460, 520);
    sheet.show();
    sheet.m_pTabs->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, kWaitLimitMs));
    EXPECT_FALSE(KeepShot(sheet, "access-sql-tables-" + strPlatform).isEmpty());
}

} // namespace
