// The texts every list page takes, tried on the real pages offscreen: a
// ";", a "|", a line break, blanks around the text and 300 characters.
// Each page either refuses the text and says why, or stores it so that it
// reads back as typed (the blanks around it dropped).
#include "tests/viewer/support/FixtureServer.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/SettingsVlansNames.h"
#include "viewer/settings/access/SettingsAccessUser.h"
#include "viewer/settings/devices/SettingsDevicesVendors.h"
#include "viewer/settings/kit/SettingsAccountPage.h"
#include "viewer/settings/local/AddonCommandDlg.h"
#include "viewer/settings/local/SettingsLocal.h"
#include "viewer/settings/nodes/SettingsNodesDhcpServers.h"
#include "viewer/settings/snmp/SettingsSnmpCommunities.h"

#include "common/records/ArchiveClasses.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "tests/support/WaitLimit.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// What a page did with a text: the message it showed (empty: none) and
// the entry it stored (empty: none).
struct Outcome {
    std::string strMessage;
    std::string strStored;
    // EXPECT_EQ needs this: message and stored entry must both match, so an entry stored along
    // with a warning fails even when the entry is right.
    bool operator==(const Outcome&) const = default;
};

// gtest finds this by its name and the argument's namespace, so it has to stay beside Outcome. A
// mismatch then prints both texts instead of raw bytes.
void PrintTo(const Outcome& o, std::ostream* pOut)
{
    *pOut << "{message \"" << o.strMessage << "\", stored \"" << o.strStored << "\"}";
}

const QString kLong(300, 'a');
// The position matters: arrExpected is read with the same index, so a text added or moved here
// needs the same change in kPlain and in each row that lists its own outcomes.
const std::array<QString, 5> kTexts = {"a;b", "a|b", "a\r\nb", "  a  ", kLong};

class ListTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        // The store's file lies in m_dir, so the folder is checked first. It holds the one server,
        // "Alpha", that the rename row below starts from.
        m_pStore = std::make_unique<CViewerSettingsStore>(m_dir.path() + "/Zandrel.conf", "/var/lib/zandrel");
        m_pStore->Edit().m_arrServers = {{"Alpha", "/srv/alpha", true}};
        ASSERT_TRUE(m_pStore->SaveLocalSettings());
        // The context gets a bare pointer while m_pStore keeps ownership, so the store must stay
        // in place as long as a page uses the context.
        m_context.pViewerSettings = m_pStore.get();
    }

    // Makes the page by its class name, loads the document and shows it, since the rows click its
    // buttons. T must be the made page's class or a base of it: the cast gives null otherwise, and
    // callers use the result unchecked.
    template <class T = CSettingsPage>
    std::unique_ptr<T> Page(const char* pszClass, const CZandrelDoc& doc = {})
    {
        std::unique_ptr<CSettingsPage> pPage = MakeSettingsPage(pszClass, m_context);
        pPage->Load(doc);
        pPage->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pPage.get(), kWaitLimitMs));
        return std::unique_ptr<T>(dynamic_cast<T*>(pPage.release()));
    }

    // The message shown since the last call, and the entry given.
    Outcome Took(const std::string& strStored)
    {
        // The messages are copied before they are cleared, so the next text starts with none. Two
        // messages for one text arrive joined and match no single expected one.
        Outcome o {m_strMessages, strStored};
        m_strMessages.clear();
        return o;
    }

    // The text a list of one stored entry holds; empty when none.
    static std::string Only(const std::vector<std::string>& arr) { return arr.size() == 1 ? arr[0] : std::string(); }

    QTemporaryDir m_dir;
    std::unique_ptr<CViewerSettingsStore> m_pStore;
    CDataHub m_hub;
    std::string m_strMessages;
    // Stands after m_hub and m_strMessages because members are initialized in the order of
    // declaration. The callback collects the loaded text rather than the number, so that it
    // compares with the LoadString results in the test.
    SettingsContext m_context {
        m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_strMessages += LoadString(nText); }};
};

TEST_F(ListTexts, EveryListPageRefusesOrKeepsEachText)
{
    const std::string kSeparators = LoadString(IDS_ENTRY_SEPARATORS);
    const std::string kControl = LoadString(IDS_ENTRY_CONTROL);
    const std::string kTooLong = LoadString(IDS_ENTRY_TOO_LONG);
    const std::string kLongStored = kLong.toStdString();
    const std::string kBadUser = LoadString(IDS_USER_INVALID);

    struct Row {
        const char* pszList;
        // Builds its page or dialog anew for each text, so an entry accepted for "a;b" cannot be
        // counted again for "a|b".
        std::function<Outcome(const QString&)> fnEnter;
        std::array<Outcome, 5> arrExpected; // in the order of kTexts
    };
    // Builds the step for pages that share the edit and Add button of CSettingsTextListPage. The
    // returned function outlives this call, hence the copies of the class name, fnPrepare and
    // pField.
    const auto TextList = [this](const char* pszClass, const std::function<void(CSettingsTextListPage&)>& fnPrepare,
                                 std::vector<std::string> CZandrelDoc::*pField) {
        return [=, this](const QString& strText) {
            auto pPage = Page<CSettingsTextListPage>(pszClass);
            fnPrepare(*pPage);
            if (auto* pVendors = dynamic_cast<CSettingsDevicesVendors*>(pPage.get()))
                pVendors->m_pVendor->setEditText(strText);
            else if (auto* pServers = dynamic_cast<CSettingsNodesDhcpServers*>(pPage.get()))
                pServers->m_pName->setText(strText);
            else
                pPage->m_pEdit->setText(strText);
            QTest::mouseClick(pPage->m_btnAdd, Qt::LeftButton);
            // The document starts out empty, so what Apply leaves in the field came from the page.
            // A text split into two entries would make Only return an empty string and fail the
            // row.
            CZandrelDoc doc;
            pPage->Apply(doc);
            return Took(Only(doc.*pField));
        };
    };
    const auto Nothing = [](CSettingsTextListPage&) {};
    // For fields that hold the text alone: ";" and "|" are kept as typed, "  a  " is stored as
    // "a", and the line break and the 300 characters are refused.
    const std::array<Outcome, 5> kPlain = {Outcome {"", "a;b"}, {"", "a|b"}, {kControl, ""}, {"", "a"}, {kTooLong, ""}};

    const Row kRows[] = {
        {"SNMP communities",
         [this](const QString& strText) {
             auto pPage = Page<CSettingsSnmpCommunities>("CSettingsSnmpCommunities");
             pPage->m_pCommunity->setText(strText);
             QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
             CZandrelDoc doc;
             pPage->Apply(doc);
             return Took(Only(doc.m_arrSnmpCommunities));
         },
         {Outcome {kSeparators, ""}, {kSeparators, ""}, {kControl, ""}, {"", "a;READ ONLY"}, {kTooLong, ""}}},
        {"VLAN names: the name is all after the number's \";\"",
         [this](const QString& strText) {
             // One name is there beforehand, so an accepted one comes second: "7" and "a;b" give
             // {"1;core", "7;a;b"}. After a refusal the size stays 1 and the outcome has no stored
             // entry.
             CZandrelDoc doc;
             doc.m_arrVlanNames = {"1;core"};
             auto pPage = Page<CSettingsVlansNames>("CSettingsVlansNames", doc);
             pPage->m_pId->setText("7");
             pPage->m_pName->setText(strText);
             QTest::mouseClick(pPage->m_btnAdd, Qt::LeftButton);
             pPage->Apply(doc);
             return Took(doc.m_arrVlanNames.size() == 2 ? doc.m_arrVlanNames[1] : std::string());
         },
         {Outcome {"", "7;a;b"}, {"", "7;a|b"}, {kControl, ""}, {"", "7;a"}, {kTooLong, ""}}},
        {"excluded user names", TextList("CSettingsUsernamesExclude", Nothing, &CZandrelDoc::m_arrUsersExclude),
         kPlain},
        {"excluded vendors", TextList("CSettingsDevicesVendors", Nothing, &CZandrelDoc::m_arrExcludedVendors), kPlain},
        {"DHCP servers by name",
         TextList(
             "CSettingsNodesDhcpServers",
             [](CSettingsTextListPage& page) {
                 QTest::mouseClick(dynamic_cast<CSettingsNodesDhcpServers&>(page).m_pByName, Qt::LeftButton);
             },
             &CZandrelDoc::m_arrDhcpServers),
         kPlain},
        {"node files: a path may be long",
         TextList("CSettingsNodesFiles", Nothing, &CZandrelDoc::m_arrNodeFiles),
         {Outcome {"", "a;b"}, {"", "a|b"}, {kControl, ""}, {"", "a"}, {"", kLongStored}}},
        {"DHCP account user",
         [this](const QString& strText) {
             // This page has no Add button: CanLeave gives the verdict and the message, and Apply
             // runs only when it agrees. Otherwise m_strDhcpUser stays empty, which reads as
             // refused.
             auto pPage = Page<CSettingsAccountPage>("CSettingsNodesDhcpAccount");
             pPage->m_pSpecific->click();
             pPage->m_pUser->setText(strText);
             pPage->m_pDomain->setText("lan");
             pPage->m_pPassword->setText("secret");
             CZandrelDoc doc;
             if (pPage->CanLeave())
                 pPage->Apply(doc);
             return Took(doc.m_strDhcpUser);
         },
         kPlain},
        {"add-on command names",
         [this](const QString& strText) {
             CAddonCommandDlg dlg({}, {});
             // The dialog takes no SettingsContext, so its refusals are led into the same
             // m_strMessages that Took reads.
             dlg.m_fnRefuse = [this](const QString& strWhy) { m_strMessages += strWhy.toStdString(); };
             dlg.m_editName->setText(strText);
             dlg.m_editCommand->setText("ping $ip");
             // Called directly, without exec, so no event loop blocks the test. The result is
             // Accepted only if the dialog's own check lets the name through.
             dlg.accept();
             return Took(dlg.result() == QDialog::Accepted ? dlg.m_strName.toStdString() : std::string());
         },
         {Outcome {"A command name cannot hold \";\", please try again.", ""},
          {"", "a|b"},
          {kControl, ""},
          {"", "a"},
          {kTooLong, ""}}},
        {"server names (stored quoted)",
         [this](const QString& strText) {
             CSettingsLocal panel(m_context);
             panel.Refresh();
             panel.show();
             // A setup failure returns a message that no row expects, so it shows up as a mismatch
             // with its cause.
             if (!QTest::qWaitForWindowExposed(&panel, kWaitLimitMs))
                 return Outcome {"not shown", ""};
             panel.m_ctlServers->setCurrentItem(panel.m_ctlServers->topLevelItem(0));
             panel.OnRenameServer();
             auto* pEdit = panel.m_ctlServers->findChild<QLineEdit*>();
             if (!pEdit)
                 return Outcome {"no editor", ""};
             pEdit->setText(strText);
             // What Return in the editor does.
             QAbstractItemDelegate* pDelegate = panel.m_ctlServers->itemDelegateForColumn(0);
             // The commit must come before the close: it carries the editor's text into the row,
             // while closing only ends the edit.
             emit pDelegate->commitData(pEdit);
             emit pDelegate->closeEditor(pEdit);
             if (panel.m_ctlServers->topLevelItemCount() != 1)
                 return Outcome {"no server row", ""};
             // A row still named "Alpha" counts as refused. This needs every new panel to start
             // from "Alpha" again, even after "a;b" and "a|b" were accepted, so a rename must not
             // reach the shared m_pStore here.
             const std::string strName = panel.m_ctlServers->topLevelItem(0)->text(0).toStdString();
             return Took(strName == "Alpha" ? std::string() : strName);
         },
         kPlain},
        {"access user names",
         [this](const QString& strText) {
             // The page works on this list by reference, so it is declared first and outlives the
             // page.
             std::vector<std::string> arrUsers;
             CSettingsAccessUser page(m_context, arrUsers);
             page.m_pUserName->setText(strText);
             if (page.CanLeave())
                 page.ApplyOwn();
             // The entry is parsed back rather than compared raw, so the row checks the user name
             // alone, whatever else the entry holds.
             const auto entry = arrUsers.empty() ? std::nullopt : ParseUserAccessEntry(arrUsers[0]);
             return Took(entry ? entry->strUser : std::string());
         },
         {Outcome {kBadUser, ""}, {kBadUser, ""}, {kControl, ""}, {"", "a"}, {kTooLong, ""}}},
    };
    for (const Row& row : kRows) {
        for (size_t i = 0; i < kTexts.size(); ++i) {
            // Names the list and the text in a failure; 12 characters keep the 300 long one
            // readable.
            SCOPED_TRACE(std::string(row.pszList) + ": " + kTexts[i].left(12).toStdString());
            EXPECT_EQ(row.fnEnter(kTexts[i]), row.arrExpected[i]);
        }
    }
}

} // namespace
