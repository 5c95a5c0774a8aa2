// Code 135 against a started worker with a fixture database: a hand-off that
// removes a known device is taken, the removal list is consumed and the
// settings rewritten, and the next save marks the device removed. A scan-now
// request for an unknown MAC starts nothing; an address request that is not
// an address is refused. Codes 135 that come while a take runs share it, or
// the next one when a new hand-off waits. Runs inside the test command's
// network namespace.
#include "common/records/ArchiveClasses.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/AtomicFile.h"
#include "platform/ControlProtocol.h"
#include "service/core/RunState.h"
#include "service/ServiceHost.h"
#include "service/worker/ZandrelFrm.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class SettingsRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterServiceClasses();
        ::setenv("ZANDREL_STATE_DIR", m_state.c_str(), 1);
        ::setenv("ZANDREL_HANDOFF_DIR", m_handoff.c_str(), 1);

        // A database with one known device.
        CDatabaseFile db;
        auto pDevice = std::make_unique<CDbItem>();
        pDevice->m_strMac = kKnown;
        pDevice->m_strIpList = "10.77.0.9";
        pDevice->m_strLastSeen = std::to_string(static_cast<long long>(time(nullptr)));
        db.m_mapDevices.SetAt(kKnown, std::move(pDevice));
        SaveArchiveFile(m_state + "/Zandrel.db", [&](CArchive& ar) { db.Serialize(ar); });
    }
    void TearDown() override
    {
        if (m_host.m_pWorkerThread) {
            CRunState::Stop();
            EXPECT_TRUE(m_host.m_pWorkerThread->WaitEnded(kWaitLimit));
            CRunState::Reset();
        }
        ::unsetenv("ZANDREL_STATE_DIR");
        ::unsetenv("ZANDREL_HANDOFF_DIR");
    }

    CZandrelFrm& StartWorker()
    {
        m_host.m_pWorkerThread = std::make_unique<CZandrelFrm>();
        CZandrelFrm& frm = *m_host.m_pWorkerThread;
        frm.Start();
        EXPECT_TRUE(WaitUntil([&] { return frm.IsReady(); }));
        return frm;
    }

    CZandrelDoc ReadSettings()
    {
        std::string bytes;
        EXPECT_EQ(zfile::ReadWhole(m_state + "/Zandrel.ini", bytes), 0);
        CZandrelDoc doc;
        doc.m_strVersion = kZandrelVersion;
        doc.Load(bytes);
        return doc;
    }

    void HandOver(const CZandrelDoc& doc)
    {
        ASSERT_EQ(zfile::WriteAtomic(m_handoff + "/Zandrel.ini", doc.Store(), 0660), 0);
    }

    static constexpr const char* kKnown = "00112233AABB";
    ztest::CServiceFolders m_folders;
    const std::string m_state = m_folders.State(), m_handoff = m_folders.Handoff();
    CServiceHost m_host;
};

TEST_F(SettingsRequests, RemovalIsConsumedAndSaved)
{
    CZandrelFrm& frm = StartWorker();
    CZandrelDoc doc = ReadSettings();
    doc.m_arrRemovedDevices = {"FFFFFFFFFFFF", kKnown};
    doc.m_arrRemovedPorts = {"FFFFFFFFFFFF/1"};  // nothing matches: kept
    doc.m_arrScanNowRequests = {"0A0B0C0D0E0F"}; // unknown MAC: starts nothing
    doc.m_arrScanDeviceRequests = {"not-an-address", "10.77.0.1; rm -rf /"};
    HandOver(doc);

    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS), zctl::kAccepted);

    struct stat st { };
    EXPECT_NE(lstat((m_handoff + "/Zandrel.ini").c_str(), &st), 0) << "hand-off left behind";
    // The worker's loop acts on the lists; the removal is its last step.
    EXPECT_TRUE(WaitUntil([&] { return frm.GetDoc()->m_arrRemovedDevices.empty(); }));
    const CZandrelDoc saved = ReadSettings();
    EXPECT_TRUE(saved.m_arrRemovedDevices.empty());
    EXPECT_EQ(saved.m_arrRemovedPorts, doc.m_arrRemovedPorts);
    EXPECT_EQ(saved.m_arrScanNowRequests, doc.m_arrScanNowRequests); // the service never empties it
    EXPECT_TRUE(frm.GetDoc()->m_arrRemovedDevices.empty());
    {
        std::lock_guard lock(frm.m_csSwitchScans);
        EXPECT_TRUE(frm.m_pmapSwitchScans->IsEmpty());
    }
    {
        std::lock_guard lock(frm.m_csDeviceScans);
        EXPECT_TRUE(frm.m_pmapDeviceScans->IsEmpty());
    }

    frm.SaveDatabase();
    CDatabaseFile db;
    ASSERT_TRUE(LoadArchiveFile(m_state + "/Zandrel.db", [&](CArchive& ar) { db.Serialize(ar); }));
    const CDbItem* pDevice = db.m_mapDevices.Lookup(kKnown);
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(pDevice->m_bRemoved, 1);
}

TEST_F(SettingsRequests, NoMatchSavesNothing)
{
    StartWorker();
    const CZandrelDoc before = ReadSettings();
    std::string bytesBefore;
    zfile::ReadWhole(m_state + "/Zandrel.ini", bytesBefore);
    CZandrelDoc doc = before;
    doc.m_arrRemovedNodes = {"FFFFFFFFFFFF"};
    HandOver(doc);
    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS), zctl::kAccepted);
    // The hand-off itself became the settings; no removal rewrote them.
    std::string bytesAfter;
    zfile::ReadWhole(m_state + "/Zandrel.ini", bytesAfter);
    EXPECT_EQ(bytesAfter, doc.Store());
}

// Code 135 with nothing handed over reads the settings file again as it is
// on disk; a damaged one leaves the settings in force and is refused.
TEST_F(SettingsRequests, CodeWithoutHandoffReloadsTheSettingsFile)
{
    CZandrelFrm& frm = StartWorker();
    CZandrelDoc doc = ReadSettings();
    doc.m_nSnmpTimeout = 4321;
    ASSERT_EQ(zfile::WriteAtomic(m_state + "/Zandrel.ini", doc.Store(), 0640), 0);
    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS), zctl::kAccepted);
    EXPECT_EQ(frm.GetDoc()->m_nSnmpTimeout, 4321);

    ASSERT_EQ(zfile::WriteAtomic(m_state + "/Zandrel.ini", "\x05", 0640), 0);
    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS), zctl::kRefused);
    EXPECT_EQ(frm.GetDoc()->m_nSnmpTimeout, 4321);
}

// More address requests than may run at once: the ones over the bound wait
// and start as slots free, none is dropped. The checks of 127.0.0.x wait for
// SNMP answers that never come, so the first sixteen hold their slots a while.
TEST_F(SettingsRequests, DeferredAddressScansStartWhenSlotsFree)
{
    CZandrelFrm& frm = StartWorker();
    CZandrelDoc doc = ReadSettings();
    doc.m_nSnmpTimeout = 300;
    doc.m_nSnmpRetries = 0;
    for (int i = 1; i <= 20; ++i)
        doc.m_arrScanDeviceRequests.push_back("127.0.0." + std::to_string(i));
    HandOver(doc);
    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS), zctl::kAccepted);
    auto started = [&] {
        std::lock_guard lock(frm.m_csDeviceScans);
        return frm.m_pmapDeviceScans->GetCount();
    };
    EXPECT_TRUE(WaitUntil([&] { return frm.DeferredDeviceScans() == 20 - CZandrelFrm::kMaxDeviceScans; }));
    EXPECT_EQ(started(), CZandrelFrm::kMaxDeviceScans);
    // The worker's loop starts them as the first checks end.
    WaitUntil([&] { return started() >= 20; });
    EXPECT_EQ(started(), 20u);
    std::lock_guard lock(frm.m_csDeviceScans);
    for (int i = 1; i <= 20; ++i)
        EXPECT_NE(frm.m_pmapDeviceScans->Lookup("127.0.0." + std::to_string(i)), nullptr) << i;
}

// Code 135 from the control channel is taken off the channel's thread, one
// take at a time: while a take is held, root's state question is answered
// and a repeated 135 joins the take (one read for both codes); a 135 that
// finds a new hand-off waiting joins the next take, which takes it for
// every code that came for it.
TEST_F(SettingsRequests, CodesWhileATakeRunsShareItOrTheNext)
{
    CZandrelFrm& frm = StartWorker();
    std::mutex cs;
    std::condition_variable cv;
    int nBegun = 0, nLetGo = 0;
    std::map<std::string, uint32_t> mapAnswers;
    frm.m_fnTakeBegins = [&] {
        std::unique_lock lock(cs);
        const int nTake = ++nBegun;
        cv.notify_all();
        cv.wait(lock, [&] { return nLetGo >= nTake; });
    };
    auto answerOf = [&](const std::string& strName) {
        return [&, strName](uint32_t nStatus) {
            std::lock_guard lock(cs);
            mapAnswers[strName] = nStatus;
            cv.notify_all();
        };
    };
    auto waitUntil = [&](auto pred) {
        std::unique_lock lock(cs);
        return cv.wait_for(lock, kWaitLimit, pred);
    };
    auto letGo = [&] {
        std::lock_guard lock(cs);
        ++nLetGo;
        cv.notify_all();
    };

    // No hand-off waits: the second code joins the first's take.
    CZandrelDoc doc = ReadSettings();
    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS, 1000, answerOf("first")), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return nBegun == 1; }));
    EXPECT_EQ(m_host.HandleControl(zctl::SERVICE_CONTROL_INTERROGATE, 0, answerOf("state")),
              std::optional<uint32_t>(zctl::kAccepted));
    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS, 1000, answerOf("again")), std::nullopt);
    // A new hand-off, and two codes for it.
    doc.m_nSnmpTimeout = 2222;
    HandOver(doc);
    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS, 1001, answerOf("handed")), std::nullopt);
    EXPECT_EQ(m_host.HandleControl(zctl::SVC_CONTROL_APPLY_SETTINGS, 1002, answerOf("handed again")), std::nullopt);
    {
        std::lock_guard lock(cs);
        EXPECT_TRUE(mapAnswers.empty()) << "a code 135 was answered before its take ended";
    }

    letGo();
    ASSERT_TRUE(waitUntil([&] { return mapAnswers.size() == 2 && nBegun == 2; }));
    EXPECT_EQ(mapAnswers, (std::map<std::string, uint32_t> {{"first", zctl::kAccepted}, {"again", zctl::kAccepted}}));
    letGo();
    ASSERT_TRUE(waitUntil([&] { return mapAnswers.size() == 4; }));
    EXPECT_EQ(mapAnswers.at("handed"), zctl::kAccepted);
    EXPECT_EQ(mapAnswers.at("handed again"), zctl::kAccepted);
    EXPECT_EQ(frm.GetDoc()->m_nSnmpTimeout, 2222);
    struct stat st { };
    EXPECT_NE(lstat((m_handoff + "/Zandrel.ini").c_str(), &st), 0) << "hand-off left behind";
    std::lock_guard lock(cs);
    EXPECT_EQ(nBegun, 2) << "four codes, two takes";
    nLetGo = 1000; // nothing may hold the stop
}

TEST_F(SettingsRequests, ResetDeletesTheDatabaseAndKeepsItDeleted)
{
    CZandrelFrm& frm = StartWorker();
    bool bRestart = false;
    frm.m_pfnRequestRestart = [&] { bRestart = true; };
    frm.ResetDatabase();
    EXPECT_TRUE(bRestart);
    frm.SaveDataFiles();
    struct stat st { };
    EXPECT_NE(stat((m_state + "/Zandrel.db").c_str(), &st), 0) << "a save wrote the database after the reset";
}

} // namespace
