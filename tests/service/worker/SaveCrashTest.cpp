// A process that saves every data file in a loop is killed at random
// moments; whatever is then on disk loads whole. Minutes long: labelled
// with the daemon's tests, out of the quick unit tests.
// Labels: daemon
#include "DataFilesFixture.h"

#include "common/archive/Archive.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kFiles[] = {"Zandrel.stf", "Zandrel.log", "Zandrel.db", "Zandrel.sdl",
                              "Zandrel.dsm", "Zandrel.eml", "Zandrel.hps"};

} // namespace

class SaveCrash : public DataFilesFixture {
protected:
    // Enough content that a save takes a while.
    void Fill()
    {
        EditDoc([](CZandrelDoc& doc) {
            doc.m_arrScanNowRequests = {"0000AA000001"};
            doc.m_arrScanDeviceRequests = {"10.0.0.1"};
        });
        for (int d = 0; d < 200; ++d) {
            // Room for any int: at -Og the compiler does not see that d < 200.
            char szMac[20];
            std::snprintf(szMac, sizeof szMac, "0000AA%06d", d);
            auto pDevice = Device(szMac, m_nNow);
            pDevice->m_strSysDescr = std::string(200, 'd');
            m_pFrm->AddDevice(szMac, std::move(pDevice));
            for (int p = 1; p <= 10; ++p)
                m_pFrm->AddPort(std::string(szMac) + "/" + std::to_string(p), Port(szMac, std::to_string(p)));
            m_pFrm->AddNode(std::string("0000BB") + (szMac + 6), Node(std::string("0000BB") + (szMac + 6), m_nNow));
        }
        for (int i = 0; i < 2; ++i) {
            auto pSnapshot = std::make_unique<CPortSampleMap>();
            const std::string strTime = std::to_string(i);
            CPortSampleMap::CSample sample {};
            sample[CPortStatItemTexts::k_m_strTime] = strTime;
            for (auto [strKey, pPort] : *m_pFrm->m_pmapPorts)
                pSnapshot->Add(strKey, sample);
            m_pFrm->m_plistPortHistory->AddHead(std::move(pSnapshot));
        }
        m_pFrm->m_pmapSwitchScans->SetAt("0000AA000001", std::make_unique<CScanSwitchItem>());
        m_pFrm->m_pmapDeviceScans->SetAt("10.0.0.1", std::make_unique<CScanDeviceItem>());
    }

    // The child: change something in every file, save each, again and
    // again, beginning with a different file each round.
    [[noreturn]] void SaveForever(int nFirst)
    {
        void (CZandrelFrm::*const apfnSave[])() = {
            &CZandrelFrm::SaveScanStatus,  &CZandrelFrm::SaveAlerts,      &CZandrelFrm::SaveDatabase,
            &CZandrelFrm::SaveSwitchScans, &CZandrelFrm::SaveDeviceScans, &CZandrelFrm::SaveReportAlerts,
            &CZandrelFrm::SavePortHistory,
        };
        for (int n = 0;; ++n) {
            ++m_nNow;
            m_pFrm->m_pmapDevices->Lookup("0000AA000001")->m_strLastSeen = std::to_string(m_nNow);
            m_pFrm->RaiseAlert(0, "State", "Device State", "0000AA000001", "up", "down");
            m_pFrm->m_pmapReportAlerts->SetAt(std::to_string(n) + ".0", std::make_unique<CAlertItem>());
            m_pFrm->m_strNextDailyReport = std::to_string(m_nNow);
            m_pFrm->m_pmapSwitchScans->Lookup("0000AA000001")->m_nStep = (n + 1) % 3;
            m_pFrm->m_pmapDeviceScans->Lookup("10.0.0.1")->m_nStep = (n + 1) % 6;
            m_pFrm->m_scanStatus.PassStarted(ScanGroup::Ports, m_nNow);
            CPortSampleMap& head = *m_pFrm->m_plistPortHistory->GetHead();
            head.RemoveIf([](std::string_view strKey, const auto&) { return strKey == "0000AA000001/1"; });
            const std::string strRate = std::to_string(n);
            CPortSampleMap::CSample sample {};
            sample[CPortStatItemTexts::k_m_strRcvRate] = strRate;
            head.Add("0000AA000001/1", sample);
            for (int i = 0; i < 7; ++i)
                (m_pFrm.get()->*apfnSave[(nFirst + i) % 7])();
        }
    }

    // Every data file that exists loads whole.
    void ExpectWholeFiles(int nRound)
    {
        auto pReader = NewWorker();
        for (const char* pszName : kFiles) {
            std::string bytes;
            const int rc = zfile::ReadWhole(PathOf(pszName), bytes);
            if (rc == ENOENT)
                continue;
            ASSERT_EQ(rc, 0) << pszName;
            try {
                CArchive ar = CArchive::ForReading(bytes.data(), bytes.size(), pszName);
                pReader->Serialize(ar);
                EXPECT_EQ(ar.GetBytesLeft(), 0u) << pszName << " after kill " << nRound;
            } catch (const std::exception& e) {
                ADD_FAILURE() << pszName << " is torn after kill " << nRound << ": " << e.what();
            }
        }
    }
};

TEST_F(SaveCrash, FilesOnDiskAlwaysLoadWhole)
{
    Fill();
    // Every file exists from the start; the time of a round of saves (the
    // second: the first takes fresh memory) sets how long a child may run
    // before it is killed.
    m_pFrm->SaveDataFiles();
    m_pFrm->SavePortHistory();
    ++m_pFrm->m_pmapDevices->begin().Value()->m_bSwitch; // so that the next save writes
    const auto t0 = std::chrono::steady_clock::now();
    m_pFrm->SaveDataFiles();
    m_pFrm->SavePortHistory();
    const auto dRound = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    const int nLongest = static_cast<int>(std::clamp<int64_t>(dRound.count() * 2, 60000, 200000));

    // A busy machine slows the child (its first writes also copy the
    // parent's pages), so a round in which the child replaced nothing
    // widens the window, up to a few seconds.
    std::mt19937 rng(20261214);
    int nWindow = nLongest;
    std::map<std::string, int> mapReplaced;
    constexpr int kKills = 200;
    for (int nRound = 0; nRound < kKills && !HasFailure(); ++nRound) {
        std::uniform_int_distribution<int> pause(0, nWindow);
        std::map<std::string, std::string> mapBefore;
        for (const char* pszName : kFiles)
            mapBefore[pszName] = ReadFile(pszName);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            SaveForever(nRound);
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(pid, SIGKILL);
        int nStatus = 0;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(nStatus)) << "the saving child ended by itself";
        ExpectWholeFiles(nRound);
        int nChanged = 0;
        for (const char* pszName : kFiles) {
            const bool bChanged = ReadFile(pszName) != mapBefore[pszName];
            mapReplaced[pszName] += bChanged ? 1 : 0;
            nChanged += bChanged ? 1 : 0;
        }
        if (nChanged == 0)
            nWindow = std::min(nWindow + nLongest / 4, 5000000);
    }
    // The kills fell while files were being replaced, not only between saves.
    for (const char* pszName : kFiles)
        EXPECT_GT(mapReplaced[pszName], 0) << pszName << " was never replaced by a child";
}
