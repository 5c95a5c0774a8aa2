#pragma once
// The viewer's open and save of the settings document. The viewer reads the
// selected server's settings file and hands changed settings to the local
// service: it writes "Zandrel.ini" into the hand-off folder (mode 0660) and
// sends the service the apply-settings code; a save succeeds only when the
// service accepted it.
#include "platform/FileLock.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

class CZandrelDoc;

struct ViewerSettingsTarget {
    std::string strServerPath;    // folder of the selected server's settings file
    std::string strServerHost;    // empty for the local server
    std::string strHandOffFolder; // where settings are handed to the local service
    std::string strControlSocket; // the local service's control socket
    std::string strVersion;       // the viewer's version text, stored in the document
    std::chrono::milliseconds retryWait {1000};
};

// Why a read or a save of the settings did not succeed, as the user is
// told it.
struct SettingsFault {
    enum class Cause {
        None,
        ChangeRunning,   // another change of this viewer has not ended
        ServiceStopped,  // nothing answers at the service's control socket
        ServiceStarting, // the service has not finished its start
        ServiceDenied,   // the service takes no requests from this user
        ServiceRefused,  // the service did not take the handed-over settings
        ServiceSilent,   // the service did not answer in time
        Unreachable,     // the control socket strPath cannot be used: nError
        NoHandOffFolder, // strPath, which the service makes on its first start, is missing
        ReadFailed,      // the settings file strPath cannot be read: nError
        WriteFailed,     // strPath cannot be written: nError
        Damaged,         // the settings file strPath holds no settings document
        LockHeld,        // another viewer's change held the settings past the lock's bound
        RemoteServer,    // the settings of a server on another computer are not saved from here
    };
    Cause cause = Cause::None;
    std::string strPath;
    int nError = 0;
};

// The viewer's open, holding csSettings throughout. Sets doc.m_strVersion,
// then reads "Zandrel.ini" from the server's folder, or, for the local server
// while a hand-off is waiting in the hand-off folder, that file. Each read
// is bounded by the service's limit; at the hand-off's name anything but a
// readable regular file within it that holds a settings document counts as
// absent (the log says why, once). Up to five
// tries retryWait apart; a missing file is not retried. Returns true only
// when a try read the file: on false the document keeps its values and must
// not be saved as if it held the server's settings, and *pFault, when
// given, says why.
bool ViewerOpenSettings(CZandrelDoc& doc, std::recursive_mutex& csSettings, const ViewerSettingsTarget& target,
                        SettingsFault* pFault = nullptr);

// The viewer's save, holding csSettings throughout. Up to five tries
// retryWait apart, each writing the hand-off file (through
// "Zandrel.ini.<pid>.tmp", fsync, rename) and sending the apply-settings code
// to the local service. True only when the service accepted the code; when
// no try was accepted the hand-off file is removed, so that a change
// reported as failed never takes effect later. When something that cannot
// be replaced (a folder) holds the hand-off's name, the try sends the code
// all the same, so that the service clears it. A remote server's service
// cannot be reached from here: false, nothing written. On false *pFault,
// when given, says why the last try failed.
bool ViewerSaveSettings(const CZandrelDoc& doc, std::recursive_mutex& csSettings, const ViewerSettingsTarget& target,
                        SettingsFault* pFault = nullptr);

// The lock between processes of one settings change (read, change, save):
// "Zandrel.ini.lock" in the hand-off folder, which every viewer allowed to
// save can write. Null for a remote server, whose settings are not saved
// from here, and without a hand-off folder; a lock that is not Held() lets
// the read go on but no save.
std::unique_ptr<zfile::CFileLock> LockSettingsChange(const ViewerSettingsTarget& target);

// Why a lock of LockSettingsChange was not taken.
SettingsFault LockFault(const zfile::CFileLock& lock, const ViewerSettingsTarget& target);

// Whether the local service is stopped: nothing listens at its control
// socket. A file or folder the service makes is missing then because it
// does not run.
bool LocalServiceStopped(const ViewerSettingsTarget& target);
