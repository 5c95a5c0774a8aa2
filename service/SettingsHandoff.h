#pragma once
// Taking over the settings file that the viewer hands over.
//
// The file "Zandrel.ini" of the hand-off folder is renamed to a private name
// in the state folder, checked (a regular file, not a link, owned by root,
// the service's user or a member of the administrators' group) and parsed
// into a fresh document. Only when that succeeds is it renamed over the
// settings file. A refused or unreadable hand-off leaves the settings as they
// were, is kept as "Zandrel.ini.handoff.bad" in the state folder and logged.
#include <memory>
#include <string>

class CZandrelDoc;

enum class HandoffResult {
    None,    // nothing handed over
    Taken,   // the new settings are in force on disk and in pDoc
    Refused, // a hand-off was there but was refused (logged)
};

// templateDoc gives the values the new document starts from (its version
// text). On Taken, pDoc holds the handed-over settings.
HandoffResult TakeSettingsHandoff(const std::string& strHandoffDir, const std::string& strStateDir,
                                  const CZandrelDoc& templateDoc, std::shared_ptr<CZandrelDoc>& pDoc);
