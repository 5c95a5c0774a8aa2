#pragma once
// A settings page's change applied to the settings as they are now. The
// page writes its fields into a copy of the settings it was loaded from;
// only what differs from those is taken over, so that a change another
// viewer (or the service) saved meanwhile to another setting stays.
#include <string_view>
#include <vector>

#include "common/settings/ZandrelDoc.h"

// Applies to doc (the settings read now) what changed changed against base
// (the settings the page was loaded from). A number or text the page
// changed takes the page's value, unless doc holds a third value: someone
// else changed it meanwhile, and it keeps doc's value and counts as a
// conflict. Lists whose entries stand by their position (names by number,
// columns, levels, alert texts: their traits say so) are taken the same
// way, as a whole. Other
// lists take the page's removals, additions and edits (an entry replaced
// by another at its place) entry by entry, so that entries others added
// stay; an edit of an entry that is gone from doc is a conflict. Returns
// the number of conflicts.
//
// On return changed is what the page's values stand against next: its own
// values, except that a conflicting whole value is doc's and a conflicting
// edit's new entry is left out, so that the same values applied again are
// saved over the other change.
int MergeSettingsChange(CZandrelDoc& doc, const CZandrelDoc& base, CZandrelDoc& changed);

// One member of a document as the merge takes it: its name, the member, and
// its traits (a list kept by position is taken whole).
struct SettingSlot {
    std::string_view strName;
    CZandrelDoc::SettingRef ref;
    CZandrelDoc::SettingTraits traits;
};
// A document's members, in archive order.
std::vector<SettingSlot> SettingSlotsOf(CZandrelDoc& doc);
// MergeSettingsChange over members given side by side: arrNow[i],
// arrBase[i] and arrChanged[i] are one member of the three documents.
int MergeSettingSlots(const std::vector<SettingSlot>& arrNow, const std::vector<SettingSlot>& arrBase,
                      const std::vector<SettingSlot>& arrChanged);
