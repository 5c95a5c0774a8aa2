// Removing selected reports from the viewer's settings file (under a
// private XDG_CONFIG_HOME): one question, the chosen reports gone from the
// file, No changing nothing, and a failed save told and undone.
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/reports/ReportRemoval.h"
#include "viewer/resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReportRemoval : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_strFile = m_dir.path() + "/config/Quorvex/Zandrel.conf";
        m_pStore = std::make_unique<CViewerSettingsStore>(m_strFile, m_dir.path().toStdString() + "/state");
        std::vector<CReportItem> arrReports;
        for (const char* psz : {"A", "B", "C", "D"})
            arrReports.push_back({psz, std::string("about ") + psz, {{1, 100, 10085, 10088, 10144, "*"}}});
        ASSERT_TRUE(m_pStore->SaveReports(arrReports));
    }

    ReportMessageFn Answer(QMessageBox::StandardButton answer)
    {
        return [this, answer](QMessageBox::Icon, unsigned nText, QMessageBox::StandardButtons) {
            m_arrAsked.push_back(nText);
            return answer;
        };
    }

    // The report names in the file, read afresh.
    std::vector<std::string> Stored() const
    {
        CViewerSettingsStore reread(m_strFile, m_dir.path().toStdString() + "/state");
        std::vector<std::string> arr;
        for (const CReportItem& report : reread.Settings().m_arrReports)
            arr.push_back(report.m_strName);
        return arr;
    }

    QTemporaryDir m_dir;
    QString m_strFile;
    std::unique_ptr<CViewerSettingsStore> m_pStore;
    std::vector<unsigned> m_arrAsked;
};

TEST_F(ReportRemoval, ThreeOfFourAskOnceAndGoLastRowFirst)
{
    // "X" has a row but no stored report any more: its row stays.
    const std::vector<int> arrRows =
        RemoveSelectedReports(*m_pStore, {{0, "A"}, {1, "B"}, {2, "X"}, {3, "D"}}, Answer(QMessageBox::Yes));
    EXPECT_EQ(arrRows, std::vector<int>({3, 1, 0}));
    EXPECT_EQ(m_arrAsked, std::vector<unsigned>({IDS_REMOVE_REPORTS_CONFIRM}));
    EXPECT_EQ(Stored(), std::vector<std::string>({"C"}));
    ASSERT_EQ(m_pStore->Settings().m_arrReports.size(), 1u);
    EXPECT_EQ(m_pStore->Settings().m_arrReports[0].m_strDescription, "about C");
}

TEST_F(ReportRemoval, NoOrCancelOrNothingSelectedChangesNothing)
{
    EXPECT_TRUE(RemoveSelectedReports(*m_pStore, {{0, "A"}}, Answer(QMessageBox::No)).empty());
    EXPECT_TRUE(RemoveSelectedReports(*m_pStore, {{0, "A"}}, Answer(QMessageBox::Cancel)).empty());
    EXPECT_TRUE(RemoveSelectedReports(*m_pStore, {}, Answer(QMessageBox::Yes)).empty());
    EXPECT_EQ(m_arrAsked.size(), 2u);
    EXPECT_EQ(Stored(), std::vector<std::string>({"A", "B", "C", "D"}));
}

TEST_F(ReportRemoval, AFailedSaveIsToldAndKeepsTheReports)
{
    // The settings folder becomes a file: the store cannot write its file.
    const QString strFolder = m_dir.path() + "/config/Quorvex";
    ASSERT_TRUE(QDir(strFolder).removeRecursively());
    QFile blocker(strFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_TRUE(RemoveSelectedReports(*m_pStore, {{1, "B"}}, Answer(QMessageBox::Yes)).empty());
    EXPECT_EQ(m_arrAsked, std::vector<unsigned>({IDS_REMOVE_REPORTS_CONFIRM, IDS_SETTINGS_SAVE_FAILED}));
    EXPECT_EQ(m_pStore->Settings().m_arrReports.size(), 4u);
}

} // namespace
