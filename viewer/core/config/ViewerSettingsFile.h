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

// The viewer's open, holding csSettings throughout. Sets doc.m_strVersion,
// then reads "Zandrel.ini" from the server's folder, or, for the local server
// while a hand-off is waiting in the hand-off folder, that file. Each read
// is bounded by the service's limit; at the hand-off's name anything but a
// readable regular file within it that holds a settings document counts as
// absent (the log says why, once). Up to five
// tries retryWait apart; a missing file is not retried. Returns true only
// when a try read the file: on false the document keeps its values and must
// not be saved as if it held the server's settings.
bool ViewerOpenSettings(CZandrelDoc& doc, std::recursive_mutex& csSettings, const ViewerSettingsTarget& target);

// The viewer's save, holding csSettings throughout. Up to five tries
// retryWait apart, each writing the hand-off file (through
// "Zandrel.ini.<pid>.tmp", fsync, rename) and sending the apply-settings code
// to the local service. True only when the service accepted the code; when
// no try was accepted the hand-off file is removed, so that a change
// reported as failed never takes effect later. When something that cannot
// be replaced (a folder) holds the hand-off's name, the try sends the code
// all the same, so that the service clears it. A remote server's service
// cannot be reached from here: false, nothing written.
bool ViewerSaveSettings(const CZandrelDoc& doc, std::recursive_mutex& csSettings, const ViewerSettingsTarget& target);

// The lock between processes of one settings change (read, change, save):
// "Zandrel.ini.lock" in the hand-off folder, which every viewer allowed to
// save can write. Null for a remote server, whose settings are not saved
// from here, and without a hand-off folder; a lock that is not Held() lets
// the read go on but no save.
std::unique_ptr<zfile::CFileLock> LockSettingsChange(const ViewerSettingsTarget& target);
