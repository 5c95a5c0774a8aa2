// The export thread: its first pass writes the pages, the period is at
// least a minute, and a stop ends it, in a pass or in the pause after one
// (a pause of hours: only the stop can end it within the wait).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "ExportFixture.h"
#include "service/core/RunState.h"
#include "service/export/ScanExportHtml.h"
#include "tests/support/WaitLimit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The thread over the fixture's maps and settings.
void Attach(CScanExportHtml& thread, CExportFixture& f)
{
    thread.m_fnGetDoc = [pDoc = std::make_shared<const CZandrelDoc>(f.doc)] { return pDoc; };
    thread.m_fnNow = [] { return int64_t {1700000000}; };
    thread.m_source = {&f.devices, &f.ports, &f.nodes, nullptr, &f.alerts, nullptr};
}

class ScanExportHtmlTest : public CExportFolderTest {
protected:
    void SetUp() override
    {
        CExportFolderTest::SetUp();
        f.doc.m_bHtmlExport = 1;
        f.doc.m_nHtmlExportMinutes = 600; // a pause no wait outlasts
        CRunState::Reset();
    }
    void TearDown() override
    {
        CRunState::Reset();
        CExportFolderTest::TearDown();
    }

    // Stops the service; whether the thread ended (before the wait limit).
    static bool StopAndWait(CScanExportHtml& thread)
    {
        CRunState::Stop();
        const bool bEnded = WaitUntil([&] { return thread.HasEnded(); });
        if (bEnded)
            thread.Join();
        return bEnded;
    }
};

TEST_F(ScanExportHtmlTest, FirstPassWritesThePagesAndAStopEndsThePause)
{
    CScanExportHtml thread;
    Attach(thread, f);
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(m_folder / "Alerts.htm"); }));
    for (const char* pszName : {"Devices.htm", "Ports.htm", "Nodes.htm"})
        EXPECT_TRUE(fs::exists(m_folder / pszName)) << pszName;
    ASSERT_TRUE(StopAndWait(thread)) << "the stop did not end the pause of 600 minutes";
    EXPECT_EQ(CScanExportHtml::Period(0), 1min);
    EXPECT_EQ(CScanExportHtml::Period(-5), 1min);
    EXPECT_EQ(CScanExportHtml::Period(9999), 9999min);
}

TEST_F(ScanExportHtmlTest, AStopEndsAPass)
{
    // Thousands of records with a pause after each: the pass lasts seconds
    // on any machine, so the stop below comes within it.
    for (int n = 0; n < 5000; ++n)
        f.Node("0C" + std::to_string(1000000000 + n), "1", [](CDbItem&) {});
    CScanExportHtml thread;
    Attach(thread, f);
    thread.Start();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(thread.HasEnded());
    ASSERT_TRUE(StopAndWait(thread));
    // The pass was cut: the nodes page and the alerts page after it were
    // not written, and no temporary was left behind.
    EXPECT_FALSE(fs::exists(m_folder / "Nodes.htm"));
    EXPECT_FALSE(fs::exists(m_folder / "Alerts.htm"));
    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().extension(), ".htm") << entry.path();
}

} // namespace
