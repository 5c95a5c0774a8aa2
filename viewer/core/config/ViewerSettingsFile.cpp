#include "viewer/core/config/ViewerSettingsFile.h"

#include "common/archive/ArchiveException.h"
#include "common/datafiles/DataFiles.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/AtomicFile.h"
#include "platform/ControlClient.h"
#include "platform/ControlProtocol.h"
#include "platform/Paths.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kTries = 5;
constexpr mode_t kHandOffMode = 0660;

// Why the hand-off was last passed over, so that the log says it once.
std::mutex g_csHandoffPassedOver;
std::string g_strHandoffPassedOver;

void PassOverHandoff(const std::string& strWhy)
{
    std::lock_guard lock(g_csHandoffPassedOver);
    if (strWhy == g_strHandoffPassedOver)
        return;
    g_strHandoffPassedOver = strWhy;
    if (!strWhy.empty())
        qWarning("The settings hand-off is passed over: %s", strWhy.c_str());
}

// The hand-off waiting for the local service to take it over, read into
// doc. Anything at its name that is not a readable regular file of at most
// the service's bound holding a settings document counts as absent (logged
// once): the service clears it on the next apply-settings code.
bool LoadHandoff(CZandrelDoc& doc, const ViewerSettingsTarget& target)
{
    std::string bytes;
    const int rc = zfile::ReadWhole(zpath::Join(target.strHandOffFolder, SETTINGS_FILE_NAME), bytes, kSettingsMaxBytes);
    if (rc == ENOENT) {
        PassOverHandoff({});
        return false;
    }
    if (rc == EFBIG) {
        PassOverHandoff("larger than " + std::to_string(kSettingsMaxBytes) + " bytes");
        return false;
    }
    if (rc != 0) {
        PassOverHandoff(rc == EINVAL || rc == ELOOP ? "not a regular file" : std::strerror(rc));
        return false;
    }
    try {
        doc.Load(bytes);
    } catch (const CArchiveException&) {
        PassOverHandoff("not a settings document");
        return false;
    }
    PassOverHandoff({});
    return true;
}

// The fault of a write into the hand-off folder that failed with nError.
SettingsFault WriteFault(const ViewerSettingsTarget& target, const std::string& strPath, int nError)
{
    struct stat st { };
    if (nError == ENOENT && ::stat(target.strHandOffFolder.c_str(), &st) != 0 && errno == ENOENT)
        return {SettingsFault::Cause::NoHandOffFolder, target.strHandOffFolder, ENOENT};
    return {SettingsFault::Cause::WriteFailed, strPath, nError};
}

// The fault of an apply-settings code that was sent: rc of the send, or
// the service's status.
SettingsFault ServiceFault(const ViewerSettingsTarget& target, int rc, uint32_t nStatus)
{
    using Cause = SettingsFault::Cause;
    switch (rc) {
    case 0:
        break;
    case ENOENT:
    case ECONNREFUSED:
        return {Cause::ServiceStopped, {}, rc};
    case EAGAIN:
    case ECONNRESET:
    case ETIMEDOUT:
        return {Cause::ServiceSilent, {}, rc};
    default:
        return {Cause::Unreachable, target.strControlSocket, rc};
    }
    switch (nStatus) {
    case zctl::kAccepted:
        return {};
    case zctl::kNotReady:
        return {Cause::ServiceStarting, {}, 0};
    case zctl::kDenied:
        return {Cause::ServiceDenied, {}, 0};
    default:
        return {Cause::ServiceRefused, {}, 0};
    }
}

SettingsFault HandOff(const std::string& bytes, const ViewerSettingsTarget& target)
{
    const std::string strPath = zpath::Join(target.strHandOffFolder, SETTINGS_FILE_NAME);
    const std::string strTemp = strPath + "." + std::to_string(::getpid()) + ".tmp";
    uint32_t nStatus = 0;
    if (const int nError = zfile::WriteVia(strTemp, strPath, bytes, kHandOffMode, true); nError != 0) {
        // Something that is not a file (a folder) holds the name: the code
        // has the service clear it, and the next try writes.
        struct stat st { };
        if (::lstat(strPath.c_str(), &st) == 0)
            zctl::SendControlCode(zctl::SVC_CONTROL_APPLY_SETTINGS, nStatus, target.strControlSocket);
        return WriteFault(target, strPath, nError);
    }
    const int rc = zctl::SendControlCode(zctl::SVC_CONTROL_APPLY_SETTINGS, nStatus, target.strControlSocket);
    return ServiceFault(target, rc, nStatus);
}

} // namespace

bool ViewerOpenSettings(CZandrelDoc& doc, std::recursive_mutex& csSettings, const ViewerSettingsTarget& target,
                        SettingsFault* pFault)
{
    std::lock_guard lock(csSettings);
    doc.m_strVersion = target.strVersion;
    const std::string strPath = zpath::Join(target.strServerPath, SETTINGS_FILE_NAME);
    SettingsFault fault;
    for (int nTry = 0; nTry < kTries; ++nTry) {
        if (nTry > 0)
            std::this_thread::sleep_for(target.retryWait);
        if (target.strServerHost.empty() && LoadHandoff(doc, target))
            return true;
        std::string bytes;
        int rc = zfile::ReadWhole(strPath, bytes, kSettingsMaxBytes);
        if (rc != 0) {
            fault = {SettingsFault::Cause::ReadFailed, strPath, rc};
            if (rc == ENOENT)
                break;
            continue;
        }
        try {
            doc.Load(bytes);
            return true;
        } catch (const CArchiveException&) {
            fault = {SettingsFault::Cause::Damaged, strPath, 0};
        }
    }
    if (pFault)
        *pFault = fault;
    return false;
}

bool ViewerSaveSettings(const CZandrelDoc& doc, std::recursive_mutex& csSettings, const ViewerSettingsTarget& target,
                        SettingsFault* pFault)
{
    std::lock_guard lock(csSettings);
    if (!target.strServerHost.empty()) {
        if (pFault)
            *pFault = {SettingsFault::Cause::RemoteServer, {}, 0};
        return false;
    }
    const std::string bytes = doc.Store();
    SettingsFault fault;
    for (int nTry = 0; nTry < kTries; ++nTry) {
        if (nTry > 0)
            std::this_thread::sleep_for(target.retryWait);
        fault = HandOff(bytes, target);
        if (fault.cause == SettingsFault::Cause::None)
            return true;
    }
    // The user is told the save failed: no later read and no later start
    // of the service may take this change.
    ::unlink(zpath::Join(target.strHandOffFolder, SETTINGS_FILE_NAME).c_str());
    if (pFault)
        *pFault = fault;
    return false;
}

std::unique_ptr<zfile::CFileLock> LockSettingsChange(const ViewerSettingsTarget& target)
{
    if (!target.strServerHost.empty() || target.strHandOffFolder.empty())
        return nullptr;
    auto pLock = std::make_unique<zfile::CFileLock>(
        zpath::Join(target.strHandOffFolder, std::string(SETTINGS_FILE_NAME) + ".lock"));
    if (!pLock->Held())
        qWarning("The settings change cannot take its lock: %s", std::strerror(pLock->Error()));
    return pLock;
}

SettingsFault LockFault(const zfile::CFileLock& lock, const ViewerSettingsTarget& target)
{
    const std::string strPath = zpath::Join(target.strHandOffFolder, std::string(SETTINGS_FILE_NAME) + ".lock");
    if (lock.Error() == EWOULDBLOCK)
        return {SettingsFault::Cause::LockHeld, strPath, EWOULDBLOCK};
    return WriteFault(target, strPath, lock.Error());
}

bool LocalServiceStopped(const ViewerSettingsTarget& target)
{
    if (!target.strServerHost.empty())
        return false;
    uint32_t nStatus = 0;
    const int rc = zctl::SendControlCode(zctl::SERVICE_CONTROL_INTERROGATE, nStatus, target.strControlSocket);
    return rc == ENOENT || rc == ECONNREFUSED;
}
