// Taking over handed-over settings: a good file replaces the settings; a
// malformed file, a file of an unprivileged owner, a link, a folder, a pipe,
// an oversized file, or a folder open to everyone leaves the settings
// byte-identical, and the next good hand-off is still taken. A refused file
// that was read is kept as a copy of the service's own.
#include "common/settings/ZandrelDoc.h"
#include "platform/AtomicFile.h"
#include "service/persistence/SettingsHandoff.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class SettingsHandoff : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_template.m_strVersion = kZandrelVersion;
        m_template.SetFirstRunValues();
        m_oldBytes = m_template.Store();
        ASSERT_EQ(zfile::WriteAtomic(m_state + "/Zandrel.ini", m_oldBytes), 0);
    }

    std::string Settings()
    {
        std::string s;
        zfile::ReadWhole(m_state + "/Zandrel.ini", s);
        return s;
    }
    bool Exists(const std::string& p)
    {
        struct stat st { };
        return lstat(p.c_str(), &st) == 0;
    }
    HandoffResult Take() { return TakeSettingsHandoff(m_handoff, m_state, m_template, m_pDoc); }

    ztest::CServiceFolders m_folders;
    const std::string m_state = m_folders.State(), m_handoff = m_folders.Handoff();
    std::string m_oldBytes;
    CZandrelDoc m_template;
    std::shared_ptr<CZandrelDoc> m_pDoc;
};

TEST_F(SettingsHandoff, NothingHandedOver)
{
    EXPECT_EQ(Take(), HandoffResult::None);
    EXPECT_EQ(Settings(), m_oldBytes);
}

TEST_F(SettingsHandoff, GoodFileReplacesTheSettings)
{
    CZandrelDoc doc = m_template;
    doc.m_arrRemovedDevices = {"00112233AABB"};
    doc.m_nAlertsKeepDays = 42;
    const std::string bytes = doc.Store();
    ASSERT_EQ(zfile::WriteAtomic(m_handoff + "/Zandrel.ini", bytes, 0660), 0);

    ASSERT_EQ(Take(), HandoffResult::Taken);
    ASSERT_TRUE(m_pDoc);
    EXPECT_EQ(m_pDoc->m_nAlertsKeepDays, 42);
    EXPECT_EQ(m_pDoc->m_arrRemovedDevices, doc.m_arrRemovedDevices);
    EXPECT_EQ(Settings(), bytes);
    EXPECT_FALSE(Exists(m_handoff + "/Zandrel.ini"));
    struct stat st { };
    ASSERT_EQ(stat((m_state + "/Zandrel.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SettingsHandoff, RefusalsLeaveTheSettingsUntouched)
{
    const std::string good = m_template.Store();
    struct Case {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"malformed",
         [&] {
             zfile::WriteAtomic(m_handoff + "/Zandrel.ini",
                                "\x03"
                                "3.6garbage",
                                0660);
         }},
        {"cut short", [&] { zfile::WriteAtomic(m_handoff + "/Zandrel.ini", good.substr(0, good.size() / 2), 0660); }},
        {"unprivileged owner",
         [&] {
             zfile::WriteAtomic(m_handoff + "/Zandrel.ini", good, 0660);
             chown((m_handoff + "/Zandrel.ini").c_str(), 65534, 65534);
         }},
    };
    bool bOwnerCaseLeft = false;
    for (const auto& c : cases) {
        if (std::string(c.name) == "unprivileged owner" && geteuid() != 0) {
            bOwnerCaseLeft = true; // giving the file to another user needs root
            continue;
        }
        m_pDoc.reset();
        c.prepare();
        EXPECT_EQ(Take(), HandoffResult::Refused) << c.name;
        EXPECT_FALSE(m_pDoc) << c.name;
        EXPECT_EQ(Settings(), m_oldBytes) << c.name;
        EXPECT_FALSE(Exists(m_handoff + "/Zandrel.ini")) << c.name;
        EXPECT_TRUE(Exists(m_state + "/Zandrel.ini.handoff.bad")) << c.name;
        unlink((m_state + "/Zandrel.ini.handoff.bad").c_str());
    }
    if (bOwnerCaseLeft)
        GTEST_SKIP() << "the other cases passed; \"unprivileged owner\" needs root to give the file to another user";
}

// The names in folder, sorted.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives this process a private view of /etc/group in which the
// administrators' group exists with the user "daemon" (uid 1) as its member;
// undone at destruction.
class AdminGroupView {
public:
    explicit AdminGroupView(const std::string& folder)
    {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        // The group may exist already (without that member): its line is replaced.
        gid_t gid = 4242;
        if (const group* pGrp = getgrnam("zandrel-admin"))
            gid = pGrp->gr_gid;
        else
            while (getgrgid(gid))
                ++gid;
        m_path = folder + "/group";
        std::ifstream in("/etc/group");
        std::ofstream out(m_path);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("zandrel-admin:", 0) != 0)
                out << line << "\n";
        out << "zandrel-admin:x:" << gid << ":daemon\n";
        out.close();
        if (mount(m_path.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) == 0)
            m_gid = gid;
    }
    ~AdminGroupView()
    {
        if (m_gid)
            umount("/etc/group");
    }
    gid_t Gid() const { return m_gid; }

private:
    std::string m_path;
    gid_t m_gid = 0;
};

// Each kind of hand-off, with the hand-off folder on the state folder's
// file system and on a file system of its own (a tmpfs), where the file
// cannot be renamed into the state folder and is copied by its read.
class SettingsHandoffFileSystems : public SettingsHandoff, public ::testing::WithParamInterface<bool> { };

INSTANTIATE_TEST_SUITE_P(, SettingsHandoffFileSystems, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HandoffOnItsOwn" : "OneFileSystem"; });

TEST_P(SettingsHandoffFileSystems, EachKindOfHandoffIsRefusedOrTakenAndTheNextGoodOneIsTaken)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for owners and a private group database";
    AdminGroupView view(m_folders.Root());
    ASSERT_NE(view.Gid(), 0u) << "no private group database";
    // The state folder's group is the administrators', as the set-up makes it.
    ASSERT_EQ(chown(m_state.c_str(), static_cast<uid_t>(-1), view.Gid()), 0);
    std::optional<ztest::CTmpfsMount> handoffFs;
    if (GetParam()) {
        handoffFs.emplace(m_handoff, 16 << 20, 02770);
        ASSERT_TRUE(handoffFs->Mounted()) << "no file system for the hand-off folder";
    }
    const std::string handoff = m_handoff + "/Zandrel.ini";
    auto good = [&](int nDays) {
        CZandrelDoc doc = m_template;
        doc.m_nAlertsKeepDays = nDays;
        return doc.Store();
    };
    enum Kept {
        Nothing,
        BadInState,
        AsideInHandoff
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        HandoffResult result;
        Kept kept;
    } cases[] = {
        {"directory",
         [&] {
             mkdir(handoff.c_str(), 0770);
             zfile::WriteAtomic(handoff + "/inner", "x");
         },
         HandoffResult::Refused, AsideInHandoff},
        {"pipe", [&] { mkfifo(handoff.c_str(), 0660); }, HandoffResult::Refused, Nothing},
        {"link", [&] { symlink((m_state + "/Zandrel.ini").c_str(), handoff.c_str()); }, HandoffResult::Refused,
         Nothing},
        {"200 MB",
         [&] {
             int fd = open(handoff.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0660);
             (void)!ftruncate(fd, 200 << 20);
             close(fd);
         },
         HandoffResult::Refused, Nothing},
        {"foreign owner with the administrators' group",
         [&] {
             zfile::WriteAtomic(handoff, good(7), 0660);
             chown(handoff.c_str(), 65534, view.Gid());
         },
         HandoffResult::Refused, BadInState},
        {"member of the administrators' group",
         [&] {
             zfile::WriteAtomic(handoff, good(8), 0660);
             chown(handoff.c_str(), 1, 65534);
         },
         HandoffResult::Taken, Nothing},
        {"malformed, from a member of the administrators' group",
         [&] {
             zfile::WriteAtomic(handoff,
                                "\x03"
                                "3.6 no settings document",
                                0644);
             chown(handoff.c_str(), 1, 65534);
         },
         HandoffResult::Refused, BadInState},
        {"valid", [&] { zfile::WriteAtomic(handoff, good(9), 0660); }, HandoffResult::Taken, Nothing},
    };
    int nValid = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Settings();
        m_pDoc.reset();
        c.prepare();
        std::string handedOver;
        zfile::ReadWhole(handoff, handedOver);
        // The writer of the hand-off keeps it open.
        const int fdWriter = open(handoff.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        ASSERT_EQ(Take(), c.result);
        // Whatever it was, the hand-off name is free for the next one and no
        // take-over name is left behind.
        EXPECT_FALSE(Exists(handoff));
        EXPECT_FALSE(Exists(m_state + "/Zandrel.ini.handoff"));
        std::vector<std::string> state = {"Zandrel.ini"};
        if (c.kept == BadInState)
            state.push_back("Zandrel.ini.handoff.bad");
        EXPECT_EQ(Names(m_state), state);
        if (c.kept == BadInState) {
            // What is kept is a copy of the service's own, which the
            // hand-off's writer can neither change nor grow.
            const std::string bad = m_state + "/Zandrel.ini.handoff.bad";
            struct stat st { };
            ASSERT_EQ(lstat(bad.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, geteuid());
            EXPECT_EQ(st.st_gid, view.Gid()) << "the administrators cannot read it";
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            std::string kept;
            EXPECT_EQ(zfile::ReadWhole(bad, kept), 0);
            EXPECT_EQ(kept, handedOver);
            ASSERT_GE(fdWriter, 0);
            EXPECT_EQ(pwrite(fdWriter, "grown", 5, 1 << 20), 5);
            ASSERT_EQ(lstat(bad.c_str(), &st), 0);
            EXPECT_EQ(static_cast<size_t>(st.st_size), handedOver.size());
        }
        const auto inHandoff = Names(m_handoff);
        if (c.kept == AsideInHandoff) {
            ASSERT_EQ(inHandoff.size(), 1u);
            EXPECT_EQ(inHandoff[0].rfind("Zandrel.ini.bad-", 0), 0u) << inHandoff[0];
            std::system(("rm -rf " + m_handoff + "/Zandrel.ini.bad-*").c_str());
        } else
            EXPECT_TRUE(inHandoff.empty());
        unlink((m_state + "/Zandrel.ini.handoff.bad").c_str());
        if (c.result == HandoffResult::Refused) {
            EXPECT_FALSE(m_pDoc);
            EXPECT_EQ(Settings(), before);
        } else {
            ASSERT_TRUE(m_pDoc);
            EXPECT_NE(Settings(), before);
            // The settings are a file of the service's own, which the
            // hand-off's writer cannot change or grow.
            struct stat st { };
            ASSERT_EQ(lstat((m_state + "/Zandrel.ini").c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, geteuid());
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            const std::string taken = Settings();
            ASSERT_GE(fdWriter, 0);
            EXPECT_EQ(pwrite(fdWriter, "grown", 5, 1 << 20), 5);
            EXPECT_EQ(Settings(), taken);
        }
        if (fdWriter >= 0)
            close(fdWriter);

        // A good hand-off after it is taken.
        const std::string next = good(nValid);
        ASSERT_EQ(zfile::WriteAtomic(handoff, next, 0660), 0);
        ASSERT_EQ(Take(), HandoffResult::Taken);
        ASSERT_TRUE(m_pDoc);
        EXPECT_EQ(m_pDoc->m_nAlertsKeepDays, nValid);
        EXPECT_EQ(Settings(), next);
        ++nValid;
    }
}

// The state folder on a full file system, with the hand-off folder on it
// too or on a file system of its own: a good hand-off that cannot be taken
// for want of room, and a malformed one whose copy cannot be kept, go back
// to the hand-off folder as they were handed (the same file, its bytes),
// and the settings stay as they were. Once there is room, the good one is
// taken and the malformed one kept as refused.
TEST_P(SettingsHandoffFileSystems, OnAFullDiskAHandoffStaysUntilItIsTakenOrKept)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    const std::string fsRoot = m_folders.Root() + "/fs";
    ASSERT_EQ(mkdir(fsRoot.c_str(), 0700), 0);
    ztest::CTmpfsMount fs(fsRoot, 1 << 20, 0755);
    ASSERT_TRUE(fs.Mounted()) << "no small file system";
    const std::string state = fsRoot + "/state";
    const std::string handoffDir = GetParam() ? m_handoff : fsRoot + "/handoff";
    ASSERT_EQ(mkdir(state.c_str(), 0750), 0);
    if (!GetParam()) {
        ASSERT_TRUE(mkdir(handoffDir.c_str(), 0700) == 0 && chmod(handoffDir.c_str(), 02770) == 0);
    }
    ASSERT_EQ(zfile::WriteAtomic(state + "/Zandrel.ini", m_oldBytes), 0);
    const std::string handoff = handoffDir + "/Zandrel.ini";
    auto read = [](const std::string& path) {
        std::string s;
        zfile::ReadWhole(path, s);
        return s;
    };
    CZandrelDoc doc = m_template;
    doc.m_arrSnmpCommunities = {"lab-added;READ ONLY"};
    const std::string good = doc.Store();
    ASSERT_NE(good, m_oldBytes);
    const std::string malformed = "\x03"
                                  "3.6 no settings document";
    struct Case {
        const char* name;
        const std::string& bytes;
        const char* logged; // the line that says where the hand-off went
        HandoffResult afterRoom;
    } cases[] = {
        {"good", good,
         "Settings hand-off not taken: the settings cannot be written (No space left on device); it goes back to "
         "the hand-off folder\n",
         HandoffResult::Taken},
        {"malformed", malformed,
         "The refused hand-off could not be kept (No space left on device); it goes back to the hand-off folder\n",
         HandoffResult::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(zfile::WriteAtomic(handoff, c.bytes, 0660), 0);
        struct stat before { };
        ASSERT_EQ(lstat(handoff.c_str(), &before), 0);
        ASSERT_TRUE(fs.FillUpTo(fsRoot + "/filler", 0));

        m_pDoc.reset();
        testing::internal::CaptureStdout();
        EXPECT_EQ(TakeSettingsHandoff(handoffDir, state, m_template, m_pDoc), HandoffResult::Refused);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(log.ends_with(c.logged)) << log;
        EXPECT_FALSE(m_pDoc);
        struct stat after { };
        ASSERT_EQ(lstat(handoff.c_str(), &after), 0) << "the hand-off is gone";
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_TRUE(read(handoff) == c.bytes);
        EXPECT_EQ(Names(handoffDir), std::vector<std::string> {"Zandrel.ini"});
        EXPECT_EQ(Names(state), std::vector<std::string> {"Zandrel.ini"});
        EXPECT_TRUE(read(state + "/Zandrel.ini") == m_oldBytes);

        ASSERT_EQ(unlink((fsRoot + "/filler").c_str()), 0);
        EXPECT_EQ(TakeSettingsHandoff(handoffDir, state, m_template, m_pDoc), c.afterRoom);
        EXPECT_TRUE(Names(handoffDir).empty());
        if (c.afterRoom == HandoffResult::Taken) {
            ASSERT_TRUE(m_pDoc);
            EXPECT_EQ(m_pDoc->m_arrSnmpCommunities, doc.m_arrSnmpCommunities);
            EXPECT_TRUE(read(state + "/Zandrel.ini") == good);
            m_oldBytes = good;
        } else {
            EXPECT_TRUE(read(state + "/Zandrel.ini.handoff.bad") == malformed);
            EXPECT_TRUE(read(state + "/Zandrel.ini") == m_oldBytes);
            unlink((state + "/Zandrel.ini.handoff.bad").c_str());
        }
    }
}

TEST_F(SettingsHandoff, LeftoverTakeOverNameIsCleared)
{
    // A folder under the take-over name jammed every later hand-off.
    const std::string taken = m_state + "/Zandrel.ini.handoff";
    ASSERT_EQ(mkdir(taken.c_str(), 0750), 0);
    ASSERT_EQ(zfile::WriteAtomic(taken + "/inner", "x"), 0);
    RecoverSettingsTakeOver(m_handoff, m_state);
    EXPECT_FALSE(Exists(taken));
    EXPECT_EQ(Names(m_state).size(), 2u); // renamed aside
    EXPECT_EQ(Settings(), m_oldBytes);
    std::system(("rm -rf " + m_state + "/Zandrel.ini.handoff.bad-*").c_str());

    // Left there again, the take-over clears it itself.
    ASSERT_EQ(mkdir(taken.c_str(), 0750), 0);
    ASSERT_EQ(zfile::WriteAtomic(m_handoff + "/Zandrel.ini", m_template.Store(), 0660), 0);
    EXPECT_EQ(Take(), HandoffResult::Taken);
    EXPECT_FALSE(Exists(taken));
}

// A take cut short by a crash left the taken file under the take-over name:
// the next start finishes or undoes it, and nothing handed over is lost.
TEST_F(SettingsHandoff, ATakeOverCutShortIsFinishedOrUndone)
{
    CZandrelDoc handed = m_template;
    handed.m_arrSnmpCommunities = {"handed;READ ONLY"};
    const std::string handedBytes = handed.Store();
    CZandrelDoc newer = m_template;
    newer.m_nAlertsKeepDays = 7;
    const std::string newerBytes = newer.Store();
    struct Case {
        const char* name;
        bool bInHandoffFolder; // taken on another file system: the taken name is in the hand-off folder
        bool bWritten;         // the crash came after the settings were written
        bool bKeptAsBad;       // after the refused file's copy was kept
        bool bNewerHandoff;    // a newer hand-off lies in the hand-off folder
    } cases[] = {
        {"before the settings were written", false, false, false, false},
        {"the same, on another file system", true, false, false, false},
        {"after the settings were written", false, true, false, false},
        {"the same, on another file system, written", true, true, false, false},
        {"after the refused copy was kept", false, false, true, false},
        {"a newer hand-off came meanwhile", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(zfile::WriteAtomic(m_state + "/Zandrel.ini", c.bWritten ? handedBytes : m_oldBytes), 0);
        const std::string taken = (c.bInHandoffFolder ? m_handoff : m_state) + "/Zandrel.ini.handoff";
        ASSERT_EQ(zfile::WriteAtomic(taken, handedBytes, 0660), 0);
        if (c.bKeptAsBad) {
            ASSERT_EQ(zfile::WriteAtomic(m_state + "/Zandrel.ini.handoff.bad", handedBytes), 0);
        }
        if (c.bNewerHandoff) {
            ASSERT_EQ(zfile::WriteAtomic(m_handoff + "/Zandrel.ini", newerBytes, 0660), 0);
        }

        RecoverSettingsTakeOver(m_handoff, m_state);
        EXPECT_FALSE(Exists(taken));
        EXPECT_EQ(Settings(), c.bWritten ? handedBytes : m_oldBytes);
        std::string strHandoff;
        zfile::ReadWhole(m_handoff + "/Zandrel.ini", strHandoff);
        if (c.bWritten || c.bKeptAsBad) {
            EXPECT_FALSE(Exists(m_handoff + "/Zandrel.ini"));
        } else if (c.bNewerHandoff) {
            EXPECT_EQ(strHandoff, newerBytes);
            // The older one is kept aside, byte for byte.
            std::string strAside;
            for (const std::string& name : Names(m_state))
                if (name.rfind("Zandrel.ini.handoff.bad-", 0) == 0)
                    zfile::ReadWhole(m_state + "/" + name, strAside);
            EXPECT_EQ(strAside, handedBytes);
        } else {
            EXPECT_EQ(strHandoff, handedBytes);
            // The start's take then takes it.
            EXPECT_EQ(Take(), HandoffResult::Taken);
            EXPECT_EQ(Settings(), handedBytes);
        }
        std::system(("rm -rf " + m_state + "/Zandrel.ini.handoff.bad* " + m_handoff + "/Zandrel.ini").c_str());
    }
}

// A take-over name left by a crash is not deleted by the next take either.
TEST_F(SettingsHandoff, ATakeKeepsALeftoverTakeOverAside)
{
    CZandrelDoc handed = m_template;
    handed.m_arrSnmpCommunities = {"left;READ ONLY"};
    ASSERT_EQ(zfile::WriteAtomic(m_state + "/Zandrel.ini.handoff", handed.Store(), 0660), 0);
    const std::string next = m_template.Store();
    ASSERT_EQ(zfile::WriteAtomic(m_handoff + "/Zandrel.ini", next, 0660), 0);
    EXPECT_EQ(Take(), HandoffResult::Taken);
    EXPECT_EQ(Settings(), next);
    std::string strAside;
    for (const std::string& name : Names(m_state))
        if (name.rfind("Zandrel.ini.handoff.bad-", 0) == 0)
            zfile::ReadWhole(m_state + "/" + name, strAside);
    EXPECT_EQ(strAside, handed.Store());
}

TEST_F(SettingsHandoff, FolderOpenToEveryoneIsRefusedAndTheFileLeft)
{
    ASSERT_EQ(chmod(m_handoff.c_str(), 0777), 0);
    ASSERT_EQ(zfile::WriteAtomic(m_handoff + "/Zandrel.ini", m_template.Store(), 0660), 0);
    EXPECT_EQ(Take(), HandoffResult::Refused);
    EXPECT_TRUE(Exists(m_handoff + "/Zandrel.ini"));
    EXPECT_EQ(Settings(), m_oldBytes);
}

} // namespace
