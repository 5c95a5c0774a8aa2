// A worker on a private folder with a clock the test sets, and helpers for
// the files in that folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/worker/ZandrelFrm.h"

// Gives each test its own temporary folder and a worker whose program folder, clock and settings
// come from the fixture. SetUp builds the first worker, and NewWorker builds others on the same
// folder, so a test can save with one and load with another as if after a restart. The workers
// share the files and the clock, but each holds its own snapshot of the settings. The file helpers
// take bare names and resolve them in the folder, which TearDown deletes with its contents.
class DataFilesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRunState::Reset();
        char szTemplate[] = "/tmp/zandrel-datafiles-XXXXXX";
        // mkdtemp writes the unique name over the six X's, so the template must be a writable
        // array. On failure the assertion leaves SetUp before a worker exists.
        ASSERT_NE(::mkdtemp(szTemplate), nullptr);
        m_strFolder = szTemplate;
        m_pFrm = NewWorker();
    }

    void TearDown() override { std::filesystem::remove_all(m_strFolder); }

    // A worker on the fixture's folder and clock, with no wait between load
    // tries unless a test sets one.
    std::unique_ptr<CZandrelFrm> NewWorker()
    {
        auto pFrm = std::make_unique<CZandrelFrm>();
        pFrm->m_strProgramFolder = m_strFolder;
        // Reads m_nNow at each call, so changing it moves time for every worker built here; none
        // may use its clock after the fixture is gone.
        pFrm->m_fnNow = [this] { return m_nNow; };
        pFrm->m_loadRetryWait = std::chrono::milliseconds(0);
        pFrm->SetDoc(std::make_shared<const CZandrelDoc>(m_doc));
        return pFrm;
    }

    static void LoadAll(CZandrelFrm& frm)
    {
        frm.LoadAlerts();
        frm.LoadDatabase();
        frm.LoadSwitchScans();
        frm.LoadDeviceScans();
        frm.LoadPortHistory();
        frm.LoadReportAlerts();
    }

    // Changes the settings of the fixture's worker.
    template <class F>
    void EditDoc(F&& fnEdit)
    {
        fnEdit(m_doc);
        // Publishes a fresh copy, since workers never see m_doc itself. Workers built earlier by
        // NewWorker keep their old settings; later ones start with the edit.
        m_pFrm->SetDoc(std::make_shared<const CZandrelDoc>(m_doc));
    }

    std::string PathOf(const std::string& strName) const { return m_strFolder + "/" + strName; }

    bool Exists(const std::string& strName) const { return std::filesystem::exists(PathOf(strName)); }

    std::string ReadFile(const std::string& strName) const
    {
        std::ifstream in(PathOf(strName), std::ios::binary);
        // A missing file also gives an empty string; use Exists to tell the two apart.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void WriteFile(const std::string& strName, const std::string& bytes) const
    {
        std::ofstream(PathOf(strName), std::ios::binary) << bytes;
    }

    // The file's inode: a save replaces the file, so a new inode means a write.
    ino_t InodeOf(const std::string& strName) const
    {
        struct stat st { };
        // Gives 0 when stat fails, so two lookups of a missing file compare equal.
        return ::stat(PathOf(strName).c_str(), &st) == 0 ? st.st_ino : 0;
    }

    static std::unique_ptr<CDbItem> Device(const std::string& strMac, int64_t nLastSeen)
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = strMac;
        p->m_strLastSeen = std::to_string(nLastSeen);
        return p;
    }

    static std::unique_ptr<CDbItem> Port(const std::string& strDevice, const std::string& strIfIndex,
                                         const std::string& strPhys = {})
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = strDevice;
        p->m_strPortIfIndex = strIfIndex;
        p->m_strPortPhysAddress = strPhys;
        p->m_strPortDescr = "port " + strIfIndex;
        return p;
    }

    static std::unique_ptr<CDbItem> Node(const std::string& strMac, int64_t nLastSeen,
                                         const std::string& strDevice = {}, const std::string& strIfIndex = {})
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = strMac;
        p->m_strNodeLastSeen = std::to_string(nLastSeen);
        p->m_strNodeDevice = strDevice;
        p->m_strNodeIfIndex = strIfIndex;
        // Without a device the connection stays empty too.
        p->m_strNodeConnection = strDevice.empty() ? "" : "1";
        return p;
    }

    std::string m_strFolder;
    int64_t m_nNow = 1765700000;
    CZandrelDoc m_doc;
    std::unique_ptr<CZandrelFrm> m_pFrm;
};
