#pragma once
// Taking over the settings file that the viewer hands over.
//
// "Zandrel.ini" of the hand-off folder must be a regular file (not a link,
// folder, pipe or device) of at most kHandoffMaxBytes; anything else is
// refused where it lies and cleared from the hand-off folder (a folder is
// renamed aside, anything else removed), so that the next hand-off can be
// written. A regular file is renamed to a private take-over name in the
// state folder (in the hand-off folder when that is on another file system:
// only the bytes read from it reach the state folder), checked again on the
// open file (regular, within the bound,
// owned by root, the service's user or a member of the administrators'
// group) and parsed into a fresh document; only when that succeeds are the
// bytes read written into a new file of the service's own (0640, fsync'ed)
// that is renamed over the settings file, and the taken file removed. Of a
// refused file that was read, the bytes read are kept the same way as
// "Zandrel.ini.handoff.bad" in the state folder (the service's, 0640, in
// the state folder's group) and
// the taken file is removed; one that could not be read (oversized, not a
// regular file) is only removed. A file that cannot be taken for want of
// room (the settings cannot be written), or whose copy cannot be kept, goes
// back to the hand-off folder as it was (a rename needs no room), for the
// next take-over: nothing handed over that could be read is removed before
// it is the settings or kept. Every refusal is logged.
#include <cstddef>

#include "common/datafiles/DataFiles.h"
#include <memory>
#include <string>

class CZandrelDoc;

// The bound of every read of a handed-over file and of the settings file.
inline constexpr size_t kHandoffMaxBytes = kSettingsMaxBytes;

enum class HandoffResult {
    None,    // nothing handed over
    Taken,   // the new settings are in force on disk and in pDoc
    Refused, // a hand-off was there but was refused or could not be taken (logged)
};

// templateDoc gives the values the new document starts from (its version
// text). On Taken, pDoc holds the handed-over settings.
HandoffResult TakeSettingsHandoff(const std::string& strHandoffDir, const std::string& strStateDir,
                                  const CZandrelDoc& templateDoc, std::shared_ptr<CZandrelDoc>& pDoc);

// Ends a take-over that a crash cut short (kill -9, a power cut), before
// the start's take and before each take: a taken file that the settings
// file (or the kept refusal) already holds is removed; any other goes back
// to the hand-off folder, as it was, to be taken again, or, when a newer
// hand-off lies there, is renamed aside beside the taken name with a line.
// Something at the taken name that is not a regular file is cleared (a
// folder renamed aside). Logged when there was one.
void RecoverSettingsTakeOver(const std::string& strHandoffDir, const std::string& strStateDir);
