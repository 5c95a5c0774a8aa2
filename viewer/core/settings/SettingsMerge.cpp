#include "viewer/core/settings/SettingsMerge.h"

#include "common/settings/ZandrelDoc.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

using List = std::vector<std::string>;

// The lists whose entries mean something by their position.
constexpr std::string_view kPositionalLists[] = {
    "m_arrNodeTypeNames",     "m_arrHtmlDevicesColumns", "m_arrHtmlPortsColumns", "m_arrHtmlNodesColumns",
    "m_arrHtmlAlertsColumns", "m_arrSqlDevicesColumns",  "m_arrSqlPortsColumns",  "m_arrSqlNodesColumns",
    "m_arrSqlAlertsColumns",  "m_arrAlertTitles",        "m_arrSeverityNames",    "m_arrAlertDescriptions",
    "m_arrUsageLevels",       "m_arrErrorsLevels",
};

// A document's members with their names, in archive order.
std::vector<std::pair<std::string_view, CZandrelDoc::SettingRef>> RefsOf(CZandrelDoc& doc)
{
    std::vector<std::pair<std::string_view, CZandrelDoc::SettingRef>> arrRefs;
    doc.ForEachSettingRef([&](std::string_view strName, const CZandrelDoc::SettingRef& ref,
                              const CZandrelDoc::SettingTraits&) { arrRefs.emplace_back(strName, ref); });
    return arrRefs;
}

// A whole value: the page's when doc still holds base's (or already the
// page's); a conflict when doc holds a third.
template <class T>
int MergeWhole(T& now, const T& base, T& changed)
{
    if (changed == base || now == changed)
        return 0;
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

int MergeEntries(List& now, const List& base, List& changed)
{
    if (changed == base)
        return 0;
    if (now == base) {
        now = changed;
        return 0;
    }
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

int MergeSettingsChange(CZandrelDoc& doc, const CZandrelDoc& base, CZandrelDoc& changed)
{
    CZandrelDoc baseCopy = base;
    const auto arrNow = RefsOf(doc);
    const auto arrBase = RefsOf(baseCopy);
    const auto arrChanged = RefsOf(changed);
    int nConflicts = 0;
    for (size_t i = 0; i < arrNow.size(); ++i) {
        const std::string_view strName = arrNow[i].first;
        const bool bWhole =
            std::find(std::begin(kPositionalLists), std::end(kPositionalLists), strName) != std::end(kPositionalLists);
        std::visit(
            [&](auto* pNow) {
                using T = std::remove_pointer_t<decltype(pNow)>;
                const T& baseValue = *std::get<T*>(arrBase[i].second);
                T& changedValue = *std::get<T*>(arrChanged[i].second);
                if constexpr (std::is_same_v<T, List>) {
                    if (!bWhole) {
                        nConflicts += MergeEntries(*pNow, baseValue, changedValue);
                        return;
                    }
                }
                nConflicts += MergeWhole(*pNow, baseValue, changedValue);
            },
            arrNow[i].second);
    }
    return nConflicts;
}
