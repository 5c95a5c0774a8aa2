// A switch taken off while the availability pass runs at the settings
// fields' maxima (10000 ms, 100 retries): reported down within 10 minutes
// of its last answer. A real snmpd on loopback stands for the switch; a
// program of its own, as its pass waits four minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackAgent.h"
#include "common/records/AlertItem.h"
#include "service/scan/discovery/ScanSwitchesActivity.h"
#include "tests/support/TestWorker.h"

namespace {

using namespace std::chrono_literals;

TEST(SilentSwitch, ReportedDownWithinTenMinutesAtTheFieldsMaxima)
{
    auto pSnmpd = std::make_unique<CLoopbackSnmpd>();
    ASSERT_TRUE(pSnmpd->Start({"127.0.0.13"}, {"rocommunity public 127.0.0.0/8"}))
        << "snmpd did not start; see " << pSnmpd->m_strDir;
    ztest::CTestWorker worker(10000, 100);
    worker.m_doc.m_bAlertsScan = worker.m_doc.m_bAlertDeviceDown = worker.m_doc.m_bAlertDeviceUp = 1;
    worker.ApplyDoc();
    CDbItem* pDevice = worker.AddDevice("0016E3009913", "127.0.0.13");
    pDevice->m_bActive = 0;

    CScanSwitchesActivity activity;
    activity.m_ctx.m_pHost = &worker.m_frm;
    activity.m_prober.m_nAgentPort = static_cast<uint16_t>(pSnmpd->m_nPort);

    // The switch answers in the first pass's first round: that pass is the
    // longest a switch can have answered before it goes silent.
    const auto tStart = std::chrono::steady_clock::now();
    activity.RunPass();
    const auto passUp = std::chrono::steady_clock::now() - tStart;
    ASSERT_EQ(pDevice->m_bActive, 1);

    // Taken off; the next pass, after the 10 s the service sleeps between
    // passes, reports it down.
    pSnmpd.reset();
    const auto tSilent = std::chrono::steady_clock::now();
    activity.RunPass();
    const auto passDown = std::chrono::steady_clock::now() - tSilent;
    EXPECT_EQ(pDevice->m_bActive, 0);
    {
        std::lock_guard lock(worker.m_frm.m_csAlerts);
        std::vector<std::string> arrAlerts;
        for (auto [strKey, pAlert] : *worker.m_frm.m_pmapAlerts)
            arrAlerts.push_back(pAlert->m_strType + " " + pAlert->m_strBefore + " > " + pAlert->m_strCurrent);
        std::sort(arrAlerts.begin(), arrAlerts.end());
        EXPECT_EQ(arrAlerts, (std::vector<std::string> {"Device State down > up", "Device State up > down"}));
    }
    // The rounds' waits add up to four minutes at most; the rest is probes
    // and sockets, seconds even on a busy machine.
    EXPECT_GE(passDown, CScanSwitchesActivity::kPassWaitBudget - 1s);
    EXPECT_LT(passUp + 10s + passDown, 10min)
        << std::chrono::duration_cast<std::chrono::seconds>(passUp + 10s + passDown).count() << " s";
}

} // namespace
