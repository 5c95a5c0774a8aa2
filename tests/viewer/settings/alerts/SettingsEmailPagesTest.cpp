// The "Email Options" pages and the four alert destination pages without a
// service: each page loaded from a document, worked as a user would, and
// written back as OK writes it; the filters and command dialogs through
// the pages; the refusals of texts that would split a stored entry; and the
// test links' answers that need no service.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/alerts/AlertFiltersDlg.h"
#include "viewer/settings/alerts/CommandPropertiesDlg.h"
#include "viewer/settings/alerts/SettingsAlertsAccount.h"
#include "viewer/settings/alerts/SettingsAlertsDestinations.h"
#include "viewer/settings/alerts/SettingsAlertsEmail.h"
#include "viewer/settings/alerts/SettingsAlertsReports.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/kit/SettingsAreaPanel.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/widgets/IpAddressEdit.h"
#include "viewer/widgets/LinkLabel.h"

#include "common/records/ArchiveClasses.h"
#include "tests/support/WaitLimit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Pages = std::vector<std::string> CZandrelDoc::*;

// The helpers take a page's list as a pointer to a member of the document. One helper can thus
// load or read back the recipients, managers, listeners or commands, and a test names the list
// only once.
class EmailPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        // The fixture has to be on disk before the hub is pointed at that directory and loaded
        // from it.
        m_fixture.WriteTo(m_dir.path().toStdString());
        m_hub.SetServer(FixtureServer::OfflineTarget(m_dir.path().toStdString()));
        ASSERT_TRUE(ReloadHubSettings(m_hub));
    }

    // A destination page of the page table, loaded from a document holding
    // arrEntries in its list.
    std::unique_ptr<CSettingsAlertsDestinations> Destinations(const char* pszClass, Pages pList,
                                                              const std::vector<std::string>& arrEntries)
    {
        // The page is made by its class name, as the sheets make theirs, and is then narrowed to
        // the type whose fields the tests use.
        std::unique_ptr<CSettingsPage> pPage = MakeSettingsPage(pszClass, m_context);
        auto* pDestinations = dynamic_cast<CSettingsAlertsDestinations*>(pPage.get());
        EXPECT_NE(pDestinations, nullptr) << pszClass;
        if (!pDestinations)
            return nullptr;
        // Ownership moves only after the cast has succeeded. On failure pPage still owns the page
        // and deletes it; without the release, both pointers would delete it.
        pPage.release();
        std::unique_ptr<CSettingsAlertsDestinations> pOwned(pDestinations);
        CZandrelDoc doc;
        // Only the list under test is filled; the other fields of the document keep their
        // defaults.
        doc.*pList = arrEntries;
        pOwned->Load(doc);
        // The page has to be laid out and on screen before rows can be clicked, since a click aims
        // at the place where the row is drawn.
        pOwned->resize(500, 420);
        pOwned->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pOwned.get(), kWaitLimitMs));
        return pOwned;
    }

    static std::vector<std::string> Written(CSettingsAlertsDestinations& page, Pages pList)
    {
        // The document starts with an entry that the page never loaded. It must be gone from the
        // result, which shows that Apply replaces the list and does not add to it.
        CZandrelDoc doc;
        (doc.*pList).push_back("left over");
        page.Apply(doc);
        return doc.*pList;
    }

    static void Select(CSettingsAlertsDestinations& page, int nRow)
    {
        QTreeWidgetItem* pItem = page.m_pList->topLevelItem(nRow);
        ASSERT_NE(pItem, nullptr);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        const QRect rect = page.m_pList->visualItemRect(pItem);
        QTest::mouseClick(page.m_pList->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Sends every key to the one field given, whatever has the focus. Use TypeKeys where the focus
    // is expected to move while typing.
    static void Type(QWidget* pField, const QString& strText) { QTest::keyClicks(pField, strText); }

    // Keys as a user types them: each to the widget that has the focus.
    static void TypeKeys(const QString& strText)
    {
        // The focus is looked up again for each character because the address input moves it from
        // field to field. toLatin1 limits this to Latin-1 text.
        for (const QChar ch : strText)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }

    // Leaves out the icons, so that a test can compare plain lists of text numbers.
    std::vector<unsigned> Messages() const
    {
        std::vector<unsigned> arr;
        for (const auto& [icon, nText] : m_arrMessages)
            arr.push_back(nText);
        return arr;
    }

    QTemporaryDir m_dir;
    // Kept as a member so that a test can change its settings, write it out again and reload the
    // hub.
    FixtureServer m_fixture;
    CDataHub m_hub;
    std::vector<std::pair<QMessageBox::Icon, unsigned>> m_arrMessages;
    // Messages are recorded with their icons and no box opens, so a refusal never blocks the test.
    SettingsContext m_context {
        m_hub, {}, [this](QMessageBox::Icon icon, unsigned nText) { m_arrMessages.emplace_back(icon, nText); }};
};

// In a stored entry the text before "|" is the item itself, and what follows is its filters, each
// written as a type number, "/", a pattern and ";". "a@x|0/00A0C9*;3/Device State;" is thus shown
// as "a@x" with two filters behind it.
TEST_F(EmailPages, DestinationEntriesComeBackAsStoredThroughOk)
{
    const QString strEnabled = QString::fromStdString(LoadString(IDS_FILTERS_ENABLED));
    const struct {
        const char* pszCase;
        const char* pszClass;
        Pages pList;
        std::vector<std::string> arrStored;
        // arrRows is the expected first column and arrFilters the second. The second only tells
        // whether an entry has filters, and stays empty for one without.
        std::vector<QString> arrRows, arrFilters;
    } kCases[] = {
        {"filtered recipient and one without filters",
         "CSettingsAlertsRecipients",
         &CZandrelDoc::m_arrEmailRecipients,
         {"a@x|0/00A0C9*;3/Device State;", "b@y"},
         {"a@x", "b@y"},
         {strEnabled, ""}},
        {"manager",
         "CSettingsAlertsManagers",
         &CZandrelDoc::m_arrTrapManagers,
         {"10.0.0.9|1/10.*;"},
         {"10.0.0.9"},
         {strEnabled}},
        {"listener", "CSettingsAlertsListeners", &CZandrelDoc::m_arrSyslogListeners, {"10.0.0.8"}, {"10.0.0.8"}, {""}},
        {"command with a filter and one with none",
         "CSettingsAlertsRun",
         &CZandrelDoc::m_arrRunCommands,
         {"backup;/usr/local/bin/save.sh;$ip $alert;;;;|1/10.*;", "note;/bin/true;;;;;"},
         {"backup", "note"},
         {strEnabled, ""}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        auto pPage = Destinations(c.pszClass, c.pList, c.arrStored);
        ASSERT_TRUE(pPage);
        // Fatal, because the loop below reads one item for each expected row.
        ASSERT_EQ(pPage->m_pList->topLevelItemCount(), int(c.arrRows.size()));
        for (size_t i = 0; i < c.arrRows.size(); ++i) {
            EXPECT_EQ(pPage->m_pList->topLevelItem(int(i))->text(0), c.arrRows[i]);
            EXPECT_EQ(pPage->m_pList->topLevelItem(int(i))->text(1), c.arrFilters[i]);
        }
        // No row was touched, so the entries must come back letter for letter and in the same
        // order, filter parts included.
        EXPECT_EQ(Written(*pPage, c.pList), c.arrStored);
    }
}

TEST_F(EmailPages, FiltersDialogRemoveReaddAndDuplicates)
{
    Pages pList = &CZandrelDoc::m_arrEmailRecipients;
    auto pPage = Destinations("CSettingsAlertsRecipients", pList, {"a@x|0/00A0C9*;", "c@z|3/Device State;"});
    ASSERT_TRUE(pPage);
    // No row is selected yet, and the filters dialog needs one to work on.
    EXPECT_FALSE(pPage->m_pSetFilters->isEnabled());

    // The filters dialog shows the stored term; OK with no rows drops the
    // filter part.
    Select(*pPage, 0);
    ASSERT_TRUE(pPage->m_pSetFilters->isEnabled());
    EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(pPage->m_pSetFilters, Qt::LeftButton); },
                           [](QWidget& modal) {
                               auto& dlg = dynamic_cast<CAlertFiltersDlg&>(modal);
                               // "0/00A0C9*;" is one term: type 0 is shown as "Mac" and the rest,
                               // up to the ";", as the pattern.
                               ASSERT_EQ(dlg.m_pFilters->topLevelItemCount(), 1);
                               EXPECT_EQ(dlg.m_pFilters->topLevelItem(0)->text(0), "Mac");
                               EXPECT_EQ(dlg.m_pFilters->topLevelItem(0)->text(1), "00A0C9*");
                               // Remove acts on the current row, so one is made current first.
                               dlg.m_pFilters->setCurrentItem(dlg.m_pFilters->topLevelItem(0));
                               QTest::mouseClick(dlg.m_pRemove, Qt::LeftButton);
                               dlg.accept();
                           }));
    // An entry whose last filter is gone loses its mark in the second column.
    EXPECT_EQ(pPage->m_pList->topLevelItem(0)->text(1), "");
    EXPECT_TRUE(pPage->IsModified());

    // Adding two terms in the dialog: they are stored in row order; a
    // pattern with ";" or "|" is refused and not added.
    Select(*pPage, 0);
    EXPECT_TRUE(
        WhileModal([&] { QTest::mouseClick(pPage->m_pSetFilters, Qt::LeftButton); },
                   [this](QWidget& modal) {
                       auto& dlg = dynamic_cast<CAlertFiltersDlg&>(modal);
                       EXPECT_FALSE(dlg.m_pAdd->isEnabled());
                       // The number is the index in the type box and also the one stored: index 1
                       // with "10.*" becomes "1/10.*;". The two refused patterns stand between the
                       // good ones, which shows that a refusal does not keep later terms from
                       // being added.
                       for (const auto& [nType, pszValue] :
                            {std::pair {1, "10.*"}, std::pair {4, "a;b"}, std::pair {4, "a|b"}, std::pair {2, "sw*"}}) {
                           dlg.m_pType->setCurrentIndex(nType);
                           dlg.m_pValue->setText(pszValue);
                           // A refused pattern enables Add as well; it is checked only when Add is
                           // clicked.
                           ASSERT_TRUE(dlg.m_pAdd->isEnabled());
                           QTest::mouseClick(dlg.m_pAdd, Qt::LeftButton);
                       }
                       // Four terms were tried and two refused, with one message for each refusal.
                       EXPECT_EQ(dlg.m_pFilters->topLevelItemCount(), 2);
                       EXPECT_EQ(Messages(), (std::vector<unsigned> {IDS_ENTRY_SEPARATORS, IDS_ENTRY_SEPARATORS}));
                       dlg.accept();
                   }));
    m_arrMessages.clear();
    EXPECT_EQ(pPage->m_pList->topLevelItem(0)->text(1), QString::fromStdString(LoadString(IDS_FILTERS_ENABLED)));

    // Remove the filtered second row and add it again: no filters.
    Select(*pPage, 1);
    QTest::mouseClick(pPage->m_pRemove, Qt::LeftButton);
    // Removing the row leaves nothing selected, so the button goes back to disabled.
    EXPECT_FALSE(pPage->m_pSetFilters->isEnabled());
    Type(pPage->m_pEdit, "c@z");
    // "c@z" had a filter before it was removed. Added anew it must come without one, so the filter
    // has to go together with the row.
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    // A successful Add empties the field, which in turn disables Add until something is typed.
    EXPECT_TRUE(pPage->m_pEdit->text().isEmpty());
    EXPECT_FALSE(pPage->m_pAdd->isEnabled());

    // The same address in other letters, a "|", and unsafe recipients are
    // refused; the list stays as it was.
    const struct {
        QString strTyped;
        unsigned nMessage;
    } kRefused[] = {
        {"A@X", IDS_ITEM_EXISTS},    {"C@Z", IDS_ITEM_EXISTS},     {"d@w|1/x;", IDS_ENTRY_SEPARATORS},
        {"d @w", IDS_BAD_RECIPIENT}, {"<d@w>", IDS_BAD_RECIPIENT}, {"d@w\r\nRCPT", IDS_BAD_RECIPIENT},
    };
    // The messages are cleared for each text, so exactly one message is expected for each. setText
    // puts the text in whole; sent as keys, the line break in the last one would act as Enter.
    for (const auto& c : kRefused) {
        m_arrMessages.clear();
        pPage->m_pEdit->setText(c.strTyped);
        QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
        EXPECT_EQ(Messages(), std::vector<unsigned> {c.nMessage}) << c.strTyped.toStdString();
    }
    // The first row holds the two terms added in the dialog in place of its old one, and the
    // second has come back without filters. None of the six refused texts is in the list.
    EXPECT_EQ(Written(*pPage, pList), (std::vector<std::string> {"a@x|1/10.*;2/sw*;", "c@z"}));
}

TEST_F(EmailPages, CommandsPageWithItsPropertiesDialog)
{
    Pages pList = &CZandrelDoc::m_arrRunCommands;
    // Six parts, each closed by ";", with the last three empty, and then the filters after "|".
    const std::string strStored = "backup;/usr/local/bin/save.sh;$ip $alert;;;;|1/10.*;";
    auto pPage = Destinations("CSettingsAlertsRun", pList, {strStored});
    ASSERT_TRUE(pPage);

    // Its properties: the command, its parameters, three empty fields.
    const QRect rect = pPage->m_pList->visualItemRect(pPage->m_pList->topLevelItem(0));
    // The single click selects the row and the double click opens its properties. Both run inside
    // WhileModal because the dialog holds up the second one until it is closed.
    EXPECT_TRUE(WhileModal(
        [&] {
            QTest::mouseClick(pPage->m_pList->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(pPage->m_pList->viewport(), Qt::LeftButton, {}, rect.center());
        },
        [](QWidget& modal) {
            auto& dlg = dynamic_cast<CCommandPropertiesDlg&>(modal);
            EXPECT_EQ(dlg.m_pCommand->text(), "/usr/local/bin/save.sh");
            EXPECT_EQ(dlg.m_pParameters->text(), "$ip $alert");
            EXPECT_EQ(dlg.m_pUser->text(), "");
            EXPECT_EQ(dlg.m_pDomain->text(), "");
            EXPECT_EQ(dlg.m_pPassword->text(), "");
            // The password field must hide what it holds even while it is empty.
            EXPECT_EQ(dlg.m_pPassword->echoMode(), QLineEdit::Password);
            dlg.accept();
        }));
    // The dialog shows nothing of the filters, so OK in it must carry the "|1/10.*;" part over
    // from the old entry.
    EXPECT_EQ(Written(*pPage, pList), std::vector<std::string> {strStored});

    // A name with ";" or "|" is refused before the dialog; in the dialog
    // an empty command gives 20042 and a field with ";" or "|" is refused,
    // the dialog staying open; then a good one is added.
    for (const char* pszName : {"a;b", "a|b"}) {
        m_arrMessages.clear();
        pPage->m_pEdit->setText(pszName);
        // Clicked without WhileModal, as no dialog may open here: the name is checked first.
        QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
        EXPECT_EQ(Messages(), std::vector<unsigned> {IDS_ENTRY_SEPARATORS});
    }
    m_arrMessages.clear();
    // Names are compared without regard to case, so this one counts as the stored "backup".
    pPage->m_pEdit->setText("BACKUP");
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<unsigned> {IDS_ITEM_EXISTS});
    m_arrMessages.clear();
    pPage->m_pEdit->setText("notify");
    EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton); },
                           [this](QWidget& modal) {
                               auto& dlg = dynamic_cast<CCommandPropertiesDlg&>(modal);
                               // OK with the command still empty. Whether the dialog is still
                               // visible afterwards tells if accept() was refused.
                               dlg.accept();
                               EXPECT_TRUE(dlg.isVisible());
                               dlg.m_pCommand->setText("/bin/echo");
                               // A ";" inside a field would move all later parts of the entry by
                               // one place; the "|" tried next would start its filter part.
                               dlg.m_pParameters->setText("$ip;rm");
                               dlg.accept();
                               EXPECT_TRUE(dlg.isVisible());
                               dlg.m_pParameters->setText("$ip | x");
                               dlg.accept();
                               EXPECT_TRUE(dlg.isVisible());
                               // Nothing has to be opened again: the same dialog takes the
                               // corrected text after the refusals, and the command set earlier is
                               // still there.
                               dlg.m_pParameters->setText("$ip $name");
                               dlg.m_pPassword->setText("pw");
                               dlg.accept();
                               EXPECT_FALSE(dlg.isVisible());
                           }));
    // Three refused attempts give three messages in that order, and the good one adds none.
    EXPECT_EQ(Messages(), (std::vector<unsigned> {IDS_COMMAND_INVALID, IDS_ENTRY_SEPARATORS, IDS_ENTRY_SEPARATORS}));
    EXPECT_TRUE(pPage->m_pEdit->text().isEmpty());
    // The empty user and domain keep their places, so the password is still the sixth part. The
    // new command follows the stored one.
    EXPECT_EQ(Written(*pPage, pList), (std::vector<std::string> {strStored, "notify;/bin/echo;$ip $name;;;pw;"}));
}

TEST_F(EmailPages, AddressInputOfManagersAndListeners)
{
    Pages pList = &CZandrelDoc::m_arrSyslogListeners;
    auto pPage = Destinations("CSettingsAlertsListeners", pList, {});
    ASSERT_TRUE(pPage);
    CIpAddressEdit& address = *pPage->m_pAddress;
    EXPECT_TRUE(address.IsBlank());
    EXPECT_FALSE(pPage->m_pAdd->isEnabled());
    // Typing moves on after three digits and at a dot; a partly filled
    // address enables Add but adds nothing.
    pPage->activateWindow();
    // Keys go to the widget with the focus, and a window has to be active before one of its fields
    // can have it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pPage.get(), kWaitLimitMs));
    address.Field(0)->setFocus();
    // The third digit of "127" already moves to the second field. The dot that follows then
    // arrives in an empty field and must not skip it, so the "0" lands in the second field.
    TypeKeys("127.0");
    EXPECT_TRUE(pPage->m_pAdd->isEnabled());
    // Text() stays empty until all four fields are filled, which is how Add comes to have nothing
    // to add.
    EXPECT_EQ(address.Text(), "");
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    EXPECT_EQ(pPage->m_pList->topLevelItemCount(), 0);
    // Typing goes on where it stopped, so a click on Add with a partly filled address must leave
    // the focus in that field.
    TypeKeys(".0.3");
    EXPECT_EQ(address.Text(), "127.0.0.3");
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    // The address was added, and the input is blank again for the next one.
    EXPECT_TRUE(address.IsBlank());
    // A number over 255 is not an address; typed, it becomes 255; "010"
    // reads as 10.
    address.SetText("10.0.0.300");
    // SetText turns down the whole address for one number out of range, where typing would correct
    // just that number.
    EXPECT_TRUE(address.IsBlank());
    address.Field(0)->setFocus();
    // "010" moves on after its third digit and reads as 10, and "300" becomes 255, so the address
    // is 10.1.2.255.
    TypeKeys("010.1.2.300");
    EXPECT_EQ(address.Field(3)->text(), "255");
    EXPECT_EQ(address.Text(), "10.1.2.255");
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    address.SetText("127.0.0.3");
    QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<unsigned> {IDS_ITEM_EXISTS});
    // Rows are written in the order they were added, not sorted by address.
    EXPECT_EQ(Written(*pPage, pList), (std::vector<std::string> {"127.0.0.3", "10.1.2.255"}));
}

TEST_F(EmailPages, TestLinksWithoutService)
{
    // Empty lists give each page's message (Commands its own).
    const struct {
        const char* pszClass;
        Pages pList;
        unsigned nMessage;
    } kEmpty[] = {
        {"CSettingsAlertsRecipients", &CZandrelDoc::m_arrEmailRecipients, IDS_NO_RECIPIENTS},
        {"CSettingsAlertsManagers", &CZandrelDoc::m_arrTrapManagers, IDS_NO_MANAGERS},
        {"CSettingsAlertsListeners", &CZandrelDoc::m_arrSyslogListeners, IDS_NO_LISTENERS},
        {"CSettingsAlertsRun", &CZandrelDoc::m_arrRunCommands, IDS_NO_COMMANDS},
    };
    // These pages stand alone, outside a sheet, so no Apply can be pending and the link gets as
    // far as looking at its empty list.
    for (const auto& c : kEmpty) {
        m_arrMessages.clear();
        auto pPage = Destinations(c.pszClass, c.pList, {});
        ASSERT_TRUE(pPage);
        QTest::mouseClick(pPage->m_pTest, Qt::LeftButton);
        EXPECT_EQ(Messages(), std::vector<unsigned> {c.nMessage}) << c.pszClass;
    }

    // In a sheet with Apply enabled: 20050, even with rows.
    std::vector<std::unique_ptr<CSettingsPage>> arrPages;
    // The order of the pages here sets the indexes used below: the account page is 0 and the
    // recipients page 1.
    arrPages.push_back(MakeSettingsPage("CSettingsAlertsAccount", m_context));
    arrPages.push_back(MakeSettingsPage("CSettingsAlertsRecipients", m_context));
    CSettingsSheet sheet("Email Options", std::move(arrPages), CSettingsSheet::Target::Document, m_context);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, kWaitLimitMs));
    // The page must be the current tab before its widgets are clicked.
    sheet.m_pTabs->setCurrentIndex(1);
    auto& page = dynamic_cast<CSettingsAlertsDestinations&>(*sheet.Page(1));
    page.m_pEdit->setText("ops@example.com");
    QTest::mouseClick(page.m_pAdd, Qt::LeftButton);
    // Fatal, because the answer below depends on it: adding the recipient must have marked the
    // page and enabled Apply.
    ASSERT_TRUE(sheet.m_btnApply->isEnabled());
    m_arrMessages.clear();
    QTest::mouseClick(page.m_pTest, Qt::LeftButton);
    // The list has a row now, so the message about no recipients does not apply. The pending Apply
    // is what stops the link, before it needs a service.
    EXPECT_EQ(Messages(), std::vector<unsigned> {IDS_APPLY_FIRST});
}

TEST_F(EmailPages, AccountEmailAndReportsPages)
{
    const struct {
        const char* pszCase;
        std::string strStored;
        // An index into the security box, where 0 is "None". It stands for the user's choice
        // between loading and writing back.
        int nChoose; // security entry chosen, -1 none
        std::string strSecurityShown, strSecurityStored;
    } kSecurity[] = {
        {"empty shows None", "", -1, "None", ""},
        {"None chosen stores empty", "TLS", 0, "TLS", ""},
        {"ssl selects SSL", "ssl", -1, "SSL", "SSL"},
        {"unknown shows None", "STARTTLS", -1, "None", ""},
    };
    // Writing back puts the stored text into the form the page knows, even if the user chose
    // nothing: "ssl" becomes "SSL", and an unknown "STARTTLS" is shown as "None" and stored as
    // empty.
    for (const auto& c : kSecurity) {
        SCOPED_TRACE(c.pszCase);
        CZandrelDoc doc;
        doc.m_strSmtpSecurity = c.strStored;
        CSettingsAlertsAccount page(m_context);
        page.Load(doc);
        EXPECT_EQ(page.m_pSecurity->currentText().toStdString(), c.strSecurityShown);
        if (c.nChoose >= 0)
            page.m_pSecurity->setCurrentIndex(c.nChoose);
        page.Apply(doc);
        EXPECT_EQ(doc.m_strSmtpSecurity, c.strSecurityStored);
        // A second page reads what the first one wrote, to show that the stored form is understood
        // again.
        CSettingsAlertsAccount again(m_context);
        again.Load(doc);
        // Every case in the table ends up stored as empty or "SSL". A new case that stores another
        // value needs this line changed as well.
        EXPECT_EQ(again.m_pSecurity->currentText().toStdString(), c.strSecurityStored.empty() ? "None" : "SSL");
    }

    // The slider runs from 1 to 10, so "35" is shown as 10, and both "0" and an empty text as 1.
    for (const auto& [strStored, nShown] : {std::pair {std::string("35"), 10}, std::pair {std::string("0"), 1},
                                            std::pair {std::string(""), 1}, std::pair {std::string("4"), 4}}) {
        CZandrelDoc doc;
        doc.m_strSmtpTimeout = strStored;
        doc.m_strSmtpPassword = "s3cret";
        CSettingsAlertsAccount page(m_context);
        page.Load(doc);
        EXPECT_EQ(page.m_pTimeout->value(), nShown) << strStored;
        EXPECT_EQ(page.m_pMinutes->text(), QString::number(nShown));
        EXPECT_EQ(page.m_pPassword->echoMode(), QLineEdit::Password);
        page.Apply(doc);
        // The shown value is what gets written, so a stored "35" turns into "10" on OK even though
        // the slider was not moved.
        EXPECT_EQ(doc.m_strSmtpTimeout, std::to_string(nShown));
        // The password field hides its text but must hand it back unchanged.
        EXPECT_EQ(doc.m_strSmtpPassword, "s3cret");
    }
    {
        // The read-out follows the slider; the slider marks the page.
        CZandrelDoc doc;
        CSettingsAlertsAccount page(m_context);
        page.Load(doc);
        page.m_pTimeout->setFocus();
        // The slider starts at 1 for this document, and one press of the key moves it by one step
        // to 2.
        QTest::keyClick(page.m_pTimeout, Qt::Key_Right);
        EXPECT_EQ(page.m_pMinutes->text(), "2");
        EXPECT_TRUE(page.IsModified());
    }

    {
        CZandrelDoc doc;
        doc.m_strEmailSubject = "$alert on $name";
        doc.m_strEmailBody = "Ip: $ip\r\nName: $name\r\n";
        CSettingsAlertsEmail page(m_context);
        page.Load(doc);
        // The check box has no stored field of its own: a subject that is not empty means checked.
        EXPECT_TRUE(page.m_pSubjectBox->isChecked());
        page.show();
        // Clicks near the left edge, where the box itself is drawn. The middle of a wide check box
        // can lie beyond its label, where a click does nothing.
        QTest::mouseClick(page.m_pSubjectBox, Qt::LeftButton, {}, QPoint(6, page.m_pSubjectBox->height() / 2));
        EXPECT_FALSE(page.m_pSubject->isEnabled());
        // Unchecking disables the field but leaves its text there, while Apply below stores an
        // empty subject.
        EXPECT_FALSE(page.m_pSubject->text().isEmpty());
        page.Apply(doc);
        EXPECT_EQ(doc.m_strEmailSubject, "");
        // The line ends must still be "\r\n" after the trip through the text field.
        EXPECT_EQ(doc.m_strEmailBody, "Ip: $ip\r\nName: $name\r\n");
        QTest::mouseClick(page.m_pSetDefault, Qt::LeftButton);
        page.Apply(doc);
        // The default subject is stored although the box was unchecked just before, so Set Default
        // has to turn the subject back on as well.
        EXPECT_EQ(doc.m_strEmailSubject, "$alert");
        EXPECT_EQ(doc.m_strEmailBody,
                  "Mac: $mac\r\nIp: $ip\r\nName: $name\r\nOccurred on: $date\r\nDescription: $description\r\n");
    }

    {
        CZandrelDoc doc;
        CSettingsAlertsReports page(m_context);
        page.Load(doc);
        page.show();
        // findChildren gives the links in the order of the page's children. The test relies on the
        // one that checks everything coming before the one that clears everything.
        const auto links = page.findChildren<CLinkLabel*>();
        ASSERT_EQ(links.size(), 2);
        QTest::mouseClick(links[0], Qt::LeftButton);
        page.Apply(doc);
        // These three stand for all the boxes. They are spread over the page, from the first
        // report kind to the last column.
        EXPECT_EQ(doc.m_bDailyReport, 1);
        EXPECT_EQ(doc.m_bWeeklyReport, 1);
        EXPECT_EQ(doc.m_bReportDescription, 1);
        QTest::mouseClick(links[1], Qt::LeftButton);
        page.Apply(doc);
        // The seven flags are added up, so one check shows that none of them is still set.
        EXPECT_EQ(doc.m_bDailyReport + doc.m_bWeeklyReport + doc.m_bReportDate + doc.m_bReportMac + doc.m_bReportIp
                      + doc.m_bReportName + doc.m_bReportDescription,
                  0);
    }
}

// Pictures for people to look at: "Email Options" opened from the Alerts
// area's e-mail link as a user opens it, on its Recipients page with a
// filtered recipient, and "Set Filters" for that recipient.
TEST_F(EmailPages, ShotsOfEmailOptionsAndSetFilters)
{
    m_fixture.m_settings.m_bEmailAlerts = 1;
    m_fixture.m_settings.m_arrEmailRecipients = {"ops@example.com|0/00A0C9*;3/Device State;", "noc@example.com"};
    // SetUp has already written the fixture and loaded the hub, so the changed settings must be
    // written and loaded again before the window is opened.
    m_fixture.WriteTo(m_dir.path().toStdString());
    ASSERT_TRUE(ReloadHubSettings(m_hub));
    CSettingsWnd wnd(m_context);
    wnd.resize(1000, 650);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd, kWaitLimitMs));
    // The Alerts area is the last button in the row, so an area added after it would break this
    // step.
    QTest::mouseClick(wnd.m_arrAreaButtons.back(), Qt::LeftButton);
    CLinkLabel* pLink = wnd.ShownPanel()->Link(1045);
    ASSERT_NE(pLink, nullptr);
    const QString strPlatform = QGuiApplication::platformName();
    // Set only from inside the outer dialog's function. It stays false if that function stops
    // early, and the check at the end then fails.
    bool bFilters = false;
    // Two modal windows are nested here: the sheet opened by the link, and the filters dialog
    // opened from the sheet. Each is handled while the click that opened it is still waiting.
    EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(pLink, Qt::LeftButton); },
                           [&](QWidget& modal) {
                               auto& sheet = dynamic_cast<CSettingsSheet&>(modal);
                               QTabBar* pTabs = sheet.m_pTabs->tabBar();
                               // The tab itself is clicked, as a user would, instead of setting
                               // the index; the index is then checked before the page is used.
                               QTest::mouseClick(pTabs, Qt::LeftButton, {}, pTabs->tabRect(1).center());
                               auto& page = dynamic_cast<CSettingsAlertsDestinations&>(*sheet.Page(1));
                               ASSERT_EQ(sheet.m_pTabs->currentIndex(), 1);
                               // Selecting the filtered recipient enables Set Filters and also
                               // shows the row as selected in the picture.
                               Select(page, 0);
                               // A short pause lets the repainting finish before the picture is
                               // taken.
                               QTest::qWait(100);
                               // The platform name is part of the picture's name, so runs on
                               // different Qt platforms do not overwrite each other's pictures.
                               EXPECT_FALSE(KeepScreenShot(sheet, "email-options-" + strPlatform).isEmpty());
                               bFilters = WhileModal(
                                   [&] { QTest::mouseClick(page.m_pSetFilters, Qt::LeftButton); },
                                   [&](QWidget& filters) {
                                       EXPECT_TRUE(QTest::qWaitForWindowExposed(&filters, kWaitLimitMs));
                                       QTest::qWait(100);
                                       EXPECT_FALSE(KeepScreenShot(filters, "set-filters-" + strPlatform).isEmpty());
                                   });
                           }));
    EXPECT_TRUE(bFilters);
}

} // namespace
