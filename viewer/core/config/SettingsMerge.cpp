/*
 * Applies a page's edits as a three-way merge of the settings now, the base the page was loaded
 * from, and the page's changed copy. Each document is flattened into slots in one shared order, so
 * an index names the same member in all three, and the member's type and traits choose between a
 * whole-value and an entry-by-entry merge. The slots are pointers, so results land directly in the
 * documents: now takes the merged value, and changed is adjusted wherever a conflict is counted.
 */
#include "viewer/core/config/SettingsMerge.h"

#include "common/settings/ZandrelDoc.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

// A whole value: the page's when doc still holds base's (or already the
// page's); a conflict when doc holds a third.
template <class T>
int MergeWhole(T& now, const T& base, T& changed)
{
    // The second test covers both sides having made the same change, which is no conflict.
    if (changed == base || now == changed)
        return 0;
    // A third value: with base 10, changed 20 and now 30, now stays 30 and changed becomes 30.
    if (now != base) {
        changed = now;
        return 1;
    }
    now = changed;
    return 0;
}

// Entries of a that b lacks, counted as multisets, in a's order.
List Missing(const List& a, const List& b)
{
    // Each match is used up in the copy, so duplicates count: {x, x} against {x} leaves one x
    // missing.
    List arrLeft = b;
    List arrMissing;
    for (const std::string& str : a) {
        const auto it = std::find(arrLeft.begin(), arrLeft.end(), str);
        if (it == arrLeft.end())
            arrMissing.push_back(str);
        else
            arrLeft.erase(it);
    }
    return arrMissing;
}

// With base {a, b}, changed {a, c} and now {a, b, d}, b was removed and c added, so now becomes
// {a, c, d}.
int MergeEntries(List& now, const List& base, List& changed)
{
    if (changed == base)
        return 0;
    // Copying the whole list also takes over a mere reordering, which the entry-by-entry path
    // below does not see.
    if (now == base) {
        now = changed;
        return 0;
    }
    // Both differences are copies, so erasing from changed in the loop does not disturb them.
    const List arrRemoved = Missing(base, changed);
    const List arrAdded = Missing(changed, base);
    int nConflicts = 0;
    // The k-th entry removed and the k-th added are an edit: the new entry
    // takes the old one's place.
    for (size_t k = 0; k < std::max(arrRemoved.size(), arrAdded.size()); ++k) {
        auto it = k < arrRemoved.size() ? std::find(now.begin(), now.end(), arrRemoved[k]) : now.end();
        if (k >= arrAdded.size()) {
            if (it != now.end())
                now.erase(it);
            continue;
        }
        // The new entry is already there, so only the old one goes and no duplicate arises.
        if (std::find(now.begin(), now.end(), arrAdded[k]) != now.end()) {
            if (it != now.end())
                now.erase(it);
            continue;
        }
        if (it != now.end()) {
            *it = arrAdded[k];
        } else if (k < arrRemoved.size()) {
            // The entry edited here was changed or removed meanwhile.
            changed.erase(std::find(changed.begin(), changed.end(), arrAdded[k]));
            ++nConflicts;
        } else {
            now.push_back(arrAdded[k]);
        }
    }
    return nConflicts;
}

} // namespace

// The refs point into doc: it must outlive the slots, and writing through them changes it.
std::vector<SettingSlot> SettingSlotsOf(CZandrelDoc& doc)
{
    std::vector<SettingSlot> arrSlots;
    doc.ForEachSettingRef(
        [&](std::string_view strName, const CZandrelDoc::SettingRef& ref, const CZandrelDoc::SettingTraits& traits) {
            arrSlots.push_back({strName, ref, traits});
        });
    return arrSlots;
}

// The three vectors must match in length and member types: indexes are not checked, and std::get
// throws on a differing type.
int MergeSettingSlots(const std::vector<SettingSlot>& arrNow, const std::vector<SettingSlot>& arrBase,
                      const std::vector<SettingSlot>& arrChanged)
{
    int nConflicts = 0;
    for (size_t i = 0; i < arrNow.size(); ++i) {
        const bool bWhole = arrNow[i].traits.bByPosition;
        std::visit(
            [&](auto* pNow) {
                using T = std::remove_pointer_t<decltype(pNow)>;
                const T& baseValue = *std::get<T*>(arrBase[i].ref);
                T& changedValue = *std::get<T*>(arrChanged[i].ref);
                if constexpr (std::is_same_v<T, List>) {
                    if (!bWhole) {
                        nConflicts += MergeEntries(*pNow, baseValue, changedValue);
                        return;
                    }
                }
                nConflicts += MergeWhole(*pNow, baseValue, changedValue);
            },
            arrNow[i].ref);
    }
    return nConflicts;
}

int MergeSettingsChange(CZandrelDoc& doc, const CZandrelDoc& base, CZandrelDoc& changed)
{
    // SettingSlotsOf needs a document it may modify, so base is copied; the copy must live until
    // the merge returns.
    CZandrelDoc baseCopy = base;
    return MergeSettingSlots(SettingSlotsOf(doc), SettingSlotsOf(baseCopy), SettingSlotsOf(changed));
}
