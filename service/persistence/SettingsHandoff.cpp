#include "service/persistence/SettingsHandoff.h"

#include "common/archive/ArchiveException.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/AtomicFile.h"
#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "platform/accounts/PeerCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSettingsName = "Zandrel.ini";
constexpr const char* kTakenName = "Zandrel.ini.handoff";
constexpr const char* kBadName = "Zandrel.ini.handoff.bad";

// Clears a name that must not stay: a folder is renamed aside (its content is
// not ours to delete), anything else is removed. True when the name is free.
bool ClearName(const std::string& strPath, const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return !zfile::RenameAside(strPath).empty() || ::rmdir(strPath.c_str()) == 0;
    return ::unlink(strPath.c_str()) == 0 || errno == ENOENT;
}

// Puts a hand-off that could not be taken back where it was handed, as it
// was: a rename needs no room. When a newer hand-off came meanwhile (or the
// rename fails), it keeps that name, and this one is renamed aside beside
// the taken name, where no take-over clears it.
void PutBack(const std::string& strTaken, const std::string& strHandoff)
{
    int rc = ::renameat2(AT_FDCWD, strTaken.c_str(), AT_FDCWD, strHandoff.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (rc == EINVAL) {
        // A file system without that rename: a link is made only where
        // nothing is.
        rc = ::link(strTaken.c_str(), strHandoff.c_str()) == 0 ? 0 : errno;
        if (rc == 0)
            ::unlink(strTaken.c_str());
    }
    if (rc == 0)
        return;
    const char* pszWhy = rc == EEXIST ? "a newer hand-off came meanwhile" : std::strerror(rc);
    if (const std::string strAside = zfile::RenameAside(strTaken); !strAside.empty())
        LogEvent("The hand-off could not be put back (%s); it is kept as %s", pszWhy, strAside.c_str());
    else
        LogEvent("The hand-off could not be put back (%s); it stays as %s", pszWhy, strTaken.c_str());
}

// Keeps a refused hand-off for the administrators as a file of the
// service's own (0640, in the state folder's group, which is the
// administrators') holding the bytes read from it, and removes the taken
// file: that one stays its writer's, who could still change or grow it
// through a descriptor kept open. When no copy can be kept, the taken file
// goes back to the hand-off folder as it was: the next code tries again.
void KeepAsBad(const std::string& strTaken, const std::string& strHandoff, const std::string& strStateDir,
               const std::string& bytes)
{
    const std::string strBad = zpath::Join(strStateDir, kBadName);
    struct stat dirSt { };
    if (const int rc = zfile::WriteAtomic(strBad, bytes, 0640); rc != 0) {
        LogEvent("The refused hand-off could not be kept (%s); it goes back to the hand-off folder", std::strerror(rc));
        PutBack(strTaken, strHandoff);
        return;
    }
    if (::stat(strStateDir.c_str(), &dirSt) != 0 || ::lchown(strBad.c_str(), static_cast<uid_t>(-1), dirSt.st_gid) != 0)
        LogEvent("The refused hand-off kept as %s is not in the state folder's group (%s)", strBad.c_str(),
                 std::strerror(errno));
    if (::unlink(strTaken.c_str()) != 0 && errno != ENOENT)
        LogEvent("The refused hand-off could not be removed (%s)", std::strerror(errno));
}

// Why the file st describes may not be taken over, or nullptr.
const char* WhyRefused(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (static_cast<unsigned long long>(st.st_size) > kHandoffMaxBytes)
        return "larger than the bound";
    return nullptr;
}

void LogRefused(const char* pszWhy, const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        LogEvent("Settings hand-off refused: %s (%lld bytes, at most %zu)", pszWhy, static_cast<long long>(st.st_size),
                 kHandoffMaxBytes);
    else
        LogEvent("Settings hand-off refused: %s", pszWhy);
}

enum class ReadOutcome {
    Read,
    Refused,      // the bytes were read: a copy is kept
    RefusedNoCopy // nothing read: the file is removed
};

// Checks and reads the taken file through one descriptor: the checks and the
// bytes concern the same file. A file of a foreign owner is read all the
// same (within the bound), for the copy that is kept of it.
ReadOutcome ReadChecked(const std::string& strPath, std::string& bytes)
{
    struct stat st { };
    int fd = zfile::OpenRegular(strPath, st);
    if (fd == -ELOOP || fd == -EINVAL) {
        LogEvent("Settings hand-off refused: not a regular file");
        return ReadOutcome::RefusedNoCopy;
    }
    if (fd < 0) {
        LogEvent("Settings hand-off refused: cannot open it (%s)", std::strerror(-fd));
        return ReadOutcome::RefusedNoCopy;
    }
    ReadOutcome outcome = ReadOutcome::Read;
    if (const char* pszWhy = WhyRefused(st)) {
        LogRefused(pszWhy, st);
        outcome = ReadOutcome::RefusedNoCopy;
    } else if (int rc = zfile::ReadRest(fd, bytes, kHandoffMaxBytes); rc != 0) {
        if (rc == EFBIG)
            LogEvent("Settings hand-off refused: larger than the bound (at most %zu bytes)", kHandoffMaxBytes);
        else
            LogEvent("Settings hand-off refused: read failed (%s)", std::strerror(rc));
        outcome = ReadOutcome::RefusedNoCopy;
    } else if (!zctl::IsOwnerAllowed(st.st_uid, zpath::kAdminGroup)) {
        LogEvent("Settings hand-off refused: owned by uid %u", static_cast<unsigned>(st.st_uid));
        outcome = ReadOutcome::Refused;
    }
    ::close(fd);
    return outcome;
}

} // namespace

namespace {

// True when the file at strPath holds exactly bytes.
bool HoldsBytes(const std::string& strPath, const std::string& bytes)
{
    std::string strOther;
    return zfile::ReadWhole(strPath, strOther, kHandoffMaxBytes) == 0 && strOther == bytes;
}

// Ends a take-over of strTakeDir that a crash cut short. A file the
// settings or the kept refusal already hold is removed; any other goes back
// to the hand-off folder to be taken again, or, when a newer hand-off lies
// there, is kept aside (PutBack). Nothing else is ever removed.
void RecoverTakeOverIn(const std::string& strTakeDir, const std::string& strHandoffDir, const std::string& strStateDir)
{
    const std::string strTaken = zpath::Join(strTakeDir, kTakenName);
    struct stat st { };
    if (::lstat(strTaken.c_str(), &st) != 0)
        return;
    if (!S_ISREG(st.st_mode)) {
        if (ClearName(strTaken, st))
            LogEvent("An unfinished settings take-over was cleared (not a regular file)");
        else
            LogEvent("An unfinished settings take-over could not be cleared (%s)", std::strerror(errno));
        return;
    }
    std::string bytes;
    const char* pszHeld = nullptr;
    if (zfile::ReadWhole(strTaken, bytes, kHandoffMaxBytes) == 0) {
        if (HoldsBytes(zpath::Join(strStateDir, kSettingsName), bytes))
            pszHeld = "the settings hold it";
        else if (HoldsBytes(zpath::Join(strStateDir, kBadName), bytes))
            pszHeld = "it was kept as refused";
    }
    if (pszHeld) {
        if (::unlink(strTaken.c_str()) == 0)
            LogEvent("An unfinished settings take-over was finished: %s", pszHeld);
        else
            LogEvent("An unfinished settings take-over could not be removed (%s)", std::strerror(errno));
        return;
    }
    LogEvent("An unfinished settings take-over was undone: the hand-off goes back to the hand-off folder");
    PutBack(strTaken, zpath::Join(strHandoffDir, kSettingsName));
}

} // namespace

void RecoverSettingsTakeOver(const std::string& strHandoffDir, const std::string& strStateDir)
{
    RecoverTakeOverIn(strStateDir, strHandoffDir, strStateDir);
    if (strHandoffDir != strStateDir)
        RecoverTakeOverIn(strHandoffDir, strHandoffDir, strStateDir);
}

HandoffResult TakeSettingsHandoff(const std::string& strHandoffDir, const std::string& strStateDir,
                                  const CZandrelDoc& templateDoc, std::shared_ptr<CZandrelDoc>& pDoc)
{
    const std::string strHandoff = zpath::Join(strHandoffDir, kSettingsName);
    struct stat st { };
    if (::lstat(strHandoff.c_str(), &st) != 0)
        return HandoffResult::None;

    // Only the administrators may be able to put a file there.
    struct stat dirSt { };
    if (::stat(strHandoffDir.c_str(), &dirSt) != 0 || !S_ISDIR(dirSt.st_mode) || (dirSt.st_mode & 0007) != 0) {
        LogEvent("Settings hand-off refused: the folder %s is open to other users", strHandoffDir.c_str());
        return HandoffResult::Refused;
    }

    // What cannot be a settings document is refused where it lies and cleared
    // away, so that it neither reaches the state folder nor blocks the next
    // hand-off.
    if (const char* pszWhy = WhyRefused(st)) {
        LogRefused(pszWhy, st);
        if (!ClearName(strHandoff, st))
            LogEvent("The refused hand-off could not be cleared (%s)", std::strerror(errno));
        return HandoffResult::Refused;
    }

    // Take the file by rename: a hand-off written after this moment is a new
    // file and waits for the next code. A hand-off folder on another file
    // system than the state folder keeps the taken file in itself: only the
    // bounded read below copies its bytes into the state folder.
    RecoverSettingsTakeOver(strHandoffDir, strStateDir);
    std::string strTaken = zpath::Join(strStateDir, kTakenName);
    int rc = ::rename(strHandoff.c_str(), strTaken.c_str()) == 0 ? 0 : errno;
    if (rc == EXDEV) {
        strTaken = zpath::Join(strHandoffDir, kTakenName);
        rc = ::rename(strHandoff.c_str(), strTaken.c_str()) == 0 ? 0 : errno;
    }
    if (rc != 0) {
        LogEvent("Settings hand-off could not be taken (%s)", std::strerror(rc));
        return HandoffResult::Refused;
    }

    // The name may have been swapped between the look and the rename: the
    // checks are made again on the open file.
    std::string bytes;
    switch (ReadChecked(strTaken, bytes)) {
    case ReadOutcome::Read:
        break;
    case ReadOutcome::Refused:
        KeepAsBad(strTaken, strHandoff, strStateDir, bytes);
        return HandoffResult::Refused;
    case ReadOutcome::RefusedNoCopy:
        if (::lstat(strTaken.c_str(), &st) == 0 && !ClearName(strTaken, st))
            LogEvent("The refused hand-off could not be cleared (%s)", std::strerror(errno));
        return HandoffResult::Refused;
    }
    auto pNew = std::make_shared<CZandrelDoc>(templateDoc);
    try {
        pNew->Load(bytes);
    } catch (const CArchiveException& e) {
        LogEvent("Settings hand-off refused: the file cannot be read (%s)", e.what());
        KeepAsBad(strTaken, strHandoff, strStateDir, bytes);
        return HandoffResult::Refused;
    }

    // The settings become a new file of the service's own with the bytes
    // read: the handed-over file stays its writer's, who could still change
    // or grow it through a descriptor kept open.
    const std::string strSettings = zpath::Join(strStateDir, kSettingsName);
    if (rc = zfile::WriteAtomic(strSettings, bytes, 0640); rc != 0) {
        if (rc == ENOSPC || rc == EDQUOT) {
            // For want of room the hand-off is not taken: it stays as it was
            // handed, for the next code once there is room.
            LogEvent("Settings hand-off not taken: the settings cannot be written (%s); it goes back to the "
                     "hand-off folder",
                     std::strerror(rc));
            PutBack(strTaken, strHandoff);
            return HandoffResult::Refused;
        }
        LogEvent("Settings hand-off could not replace the settings (%s)", std::strerror(rc));
        KeepAsBad(strTaken, strHandoff, strStateDir, bytes);
        return HandoffResult::Refused;
    }
    if (::unlink(strTaken.c_str()) != 0)
        LogEvent("The taken hand-off could not be removed (%s)", std::strerror(errno));
    pDoc = std::move(pNew);
    return HandoffResult::Taken;
}
