// The export thread: its first pass writes the pages, the period is at
// least a minute, and a stop ends it within a second, in a pass or in the
// pause after one.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ExportFixture.h"
#include "service/core/RunState.h"
#include "service/export/ScanExportHtml.h"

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
        f.doc.m_nHtmlExportMinutes = 0; // still a minute's pause
        CRunState::Reset();
    }
    void TearDown() override
    {
        CRunState::Reset();
        CExportFolderTest::TearDown();
    }

    // Stops the service and returns how long the thread took to end.
    static std::chrono::steady_clock::duration StopAndWait(CScanExportHtml& thread)
    {
        const auto tStop = std::chrono::steady_clock::now();
        CRunState::Stop();
        while (!thread.HasEnded() && std::chrono::steady_clock::now() - tStop < 10s)
            std::this_thread::sleep_for(5ms);
        const auto elapsed = std::chrono::steady_clock::now() - tStop;
        thread.Join();
        return elapsed;
    }
};

TEST_F(ScanExportHtmlTest, FirstPassWritesThePagesAndAStopEndsThePause)
{
    CScanExportHtml thread;
    Attach(thread, f);
    thread.Start();
    const auto tStart = std::chrono::steady_clock::now();
    while (!fs::exists(m_folder / "Alerts.htm") && std::chrono::steady_clock::now() - tStart < 10s)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(m_folder / "Alerts.htm"));
    for (const char* pszName : {"Devices.htm", "Ports.htm", "Nodes.htm"})
        EXPECT_TRUE(fs::exists(m_folder / pszName)) << pszName;
    std::this_thread::sleep_for(100ms); // in the pause now
    EXPECT_LT(StopAndWait(thread), 1s);
    EXPECT_EQ(CScanExportHtml::Period(0), 1min);
    EXPECT_EQ(CScanExportHtml::Period(-5), 1min);
    EXPECT_EQ(CScanExportHtml::Period(9999), 9999min);
}

TEST_F(ScanExportHtmlTest, AStopEndsAPassWithinASecond)
{
    // Thousands of records: with the pause after each, the pass lasts
    // seconds.
    for (int n = 0; n < 5000; ++n)
        f.Node("0C" + std::to_string(1000000000 + n), "1", [](CDbItem&) {});
    CScanExportHtml thread;
    Attach(thread, f);
    thread.Start();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(thread.HasEnded());
    EXPECT_LT(StopAndWait(thread), 1s);
    // The nodes page was not finished; the pass wrote no temporary behind.
    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().extension(), ".htm") << entry.path();
}

} // namespace
