// Labels: daemon
// The device and node notes dialogs against the real service, started by
// the test in its own network namespace on a fixture folder: what is typed
// reaches the service's settings file as one entry, an empty text takes it
// out, Cancel changes nothing, and with the service stopped OK tells the
// user and keeps the dialog open with its text.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/monitor/itemdialogs/ItemNotesDlg.h"
#include "viewer/resources/StringTable.h"

#include "common/records/ArchiveClasses.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::string kNotesMac = FixtureServer::kSmallActive;

class ItemNotesDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        FixtureServer fixture;
        fixture.BuildSmallNetwork();
        fixture.m_settings.m_arrDeviceNotes = {"0050C2FFFFFF/another device"};
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return;
        m_hub.SetServer(m_pDaemon->Target());
        ASSERT_TRUE(ReloadHubSettings(m_hub));
    }

    std::unique_ptr<CItemNotesDlg> Open(CItemNotesDlg::Item item)
    {
        auto pDlg = std::make_unique<CItemNotesDlg>(item, m_hub, kNotesMac, "10.0.0.1", "core-1");
        pDlg->m_fnError = [this](unsigned nText) { m_arrErrors.push_back(nText); };
        pDlg->show();
        return pDlg;
    }

    // Types into the note (replacing what is there) and presses OK.
    void TypeAndOk(CItemNotesDlg& dlg, const std::vector<const char*>& arrLines)
    {
        dlg.m_pNote->selectAll();
        QTest::keyClick(dlg.m_pNote, Qt::Key_Delete);
        for (size_t i = 0; i < arrLines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(dlg.m_pNote, Qt::Key_Return);
            QTest::keyClicks(dlg.m_pNote, arrLines[i]);
        }
        QTest::mouseClick(dlg.m_pOk, Qt::LeftButton);
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    CDataHub m_hub;
    std::vector<unsigned> m_arrErrors;
};

TEST_F(ItemNotesDaemon, NotesReachTheServiceAsOneEntryPerItem)
{
    // Two lines with "/" and ";": one entry, CR LF between the lines.
    auto pDevice = Open(CItemNotesDlg::Item::Device);
    EXPECT_TRUE(pDevice->m_pNote->toPlainText().isEmpty());
    TypeAndOk(*pDevice, {"rack 4/b; shelf 2", "owner: net team"});
    EXPECT_EQ(pDevice->result(), QDialog::Accepted);
    const std::vector<std::string> arrDeviceNotes {"0050C2FFFFFF/another device",
                                                   kNotesMac + "/rack 4/b; shelf 2\r\nowner: net team"};
    EXPECT_EQ(m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_arrDeviceNotes.size() == 2; })
                  .m_arrDeviceNotes,
              arrDeviceNotes);

    // The node note of the same MAC lives in the other list.
    auto pNode = Open(CItemNotesDlg::Item::Node);
    EXPECT_TRUE(pNode->m_pNote->toPlainText().isEmpty());
    TypeAndOk(*pNode, {"desk 12"});
    const CZandrelDoc both =
        m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return !doc.m_arrNodeNotes.empty(); });
    EXPECT_EQ(both.m_arrNodeNotes, std::vector<std::string> {kNotesMac + "/desk 12"});
    EXPECT_EQ(both.m_arrDeviceNotes, arrDeviceNotes);

    // Opened again: the note as typed. Cancel after an edit: nothing saved.
    pDevice = Open(CItemNotesDlg::Item::Device);
    EXPECT_EQ(pDevice->m_pNote->toPlainText(), "rack 4/b; shelf 2\nowner: net team");
    const auto pHeld = m_hub.CopySettings();
    QTest::keyClicks(pDevice->m_pNote, "more");
    QTest::mouseClick(pDevice->m_btnCancel, Qt::LeftButton);
    EXPECT_EQ(pDevice->result(), QDialog::Rejected);
    EXPECT_EQ(m_hub.CopySettings(), pHeld);
    EXPECT_EQ(m_pDaemon->ServiceSettings([](const CZandrelDoc&) { return true; }).m_arrDeviceNotes, arrDeviceNotes);

    // An empty text takes the entry out; the node note stays.
    pDevice = Open(CItemNotesDlg::Item::Device);
    TypeAndOk(*pDevice, {});
    const CZandrelDoc cleared =
        m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_arrDeviceNotes.size() == 1; });
    EXPECT_EQ(cleared.m_arrDeviceNotes, std::vector<std::string> {"0050C2FFFFFF/another device"});
    EXPECT_EQ(cleared.m_arrNodeNotes, std::vector<std::string> {kNotesMac + "/desk 12"});
    EXPECT_TRUE(m_arrErrors.empty());
}

TEST_F(ItemNotesDaemon, WithTheServiceStoppedOkTellsAndKeepsTheText)
{
    auto pNode = Open(CItemNotesDlg::Item::Node);
    ASSERT_TRUE(m_pDaemon->Stop());
    TypeAndOk(*pNode, {"desk 12"});
    EXPECT_EQ(m_arrErrors, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    EXPECT_TRUE(pNode->isVisible());
    EXPECT_EQ(pNode->m_pNote->toPlainText(), "desk 12");
    EXPECT_TRUE(m_hub.CopySettings()->m_arrNodeNotes.empty());
    EXPECT_TRUE(m_pDaemon->ServiceSettings([](const CZandrelDoc&) { return true; }).m_arrNodeNotes.empty());

    // The folder gone as well: the fresh read fails, and nothing is saved.
    m_pDaemon.reset();
    TypeAndOk(*pNode, {"desk 14"});
    EXPECT_EQ(m_arrErrors, (std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED, IDS_SETTINGS_SAVE_FAILED}));
    EXPECT_TRUE(pNode->isVisible());
}

} // namespace
