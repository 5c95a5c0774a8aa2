// Shared by the tests of the settings file's open and save: sample
// documents and a state folder with a hand-off folder beside it.
#pragma once

#include "common/settings/ZandrelDoc.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Builds settings documents and gives each test a fresh temporary root with a state folder and a
// hand-off folder in it. SampleDoc starts from the first-run document and alters a few members, so
// the two can be told apart after a save. SetUp must have run before the path helpers give usable
// names, and TearDown removes the whole tree.
inline CZandrelDoc FirstRunDoc()
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    doc.SetFirstRunValues();
    return doc;
}

inline CZandrelDoc SampleDoc()
{
    CZandrelDoc doc = FirstRunDoc();
    doc.m_nAlertsKeepDays = 7;
    doc.m_strSmtpPassword = "smtp-secret";
    doc.m_arrScanNowRequests = {"0050C2AABBCC"};
    return doc;
}

class SettingsFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, since mkdtemp puts the final name over the X's in place.
        char szRoot[] = "/tmp/zandrel-settings-XXXXXX";
        ASSERT_NE(mkdtemp(szRoot), nullptr);
        m_strRoot = szRoot;
        m_strState = m_strRoot + "/state";
        m_strHandOff = m_strRoot + "/handoff";
        ASSERT_EQ(mkdir(m_strState.c_str(), 0750), 0);
        ASSERT_EQ(mkdir(m_strHandOff.c_str(), 0770), 0);
    }
    void TearDown() override { std::filesystem::remove_all(m_strRoot); }

    std::string Settings() const { return m_strState + "/Zandrel.ini"; }
    std::string HandOff() const { return m_strHandOff + "/Zandrel.ini"; }

    static std::string Read(const std::string& strPath)
    {
        std::string bytes;
        EXPECT_EQ(zfile::ReadWhole(strPath, bytes), 0) << strPath;
        return bytes;
    }
    static mode_t Mode(const std::string& strPath)
    {
        struct stat st { };
        // A symbolic link is not followed, so the mode is that of the link itself.
        EXPECT_EQ(::lstat(strPath.c_str(), &st), 0) << strPath;
        // Keeps the permission, set-id and sticky bits and drops the file type.
        return st.st_mode & 07777;
    }
    // Only the named files are left in the folder (no temporaries).
    static std::vector<std::string> Files(const std::string& strFolder)
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(strFolder))
            names.push_back(e.path().filename());
        // Folder order is unspecified, so the names are sorted for comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_strRoot, m_strState, m_strHandOff;
};
