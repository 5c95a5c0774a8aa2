#pragma once
// The sort order of the alerts list: Date by the alert's key (its second,
// then its number in that second), IP Address by the address as a number
// (an address that does not parse after every other), the other columns by
// the bytes of their texts.
#include "viewer/models/KeySortProxy.h"

#include <cstdint>
#include <vector>

class CAlertSortProxy : public CKeySortProxy {
public:
    using CKeySortProxy::CKeySortProxy;

protected:
    std::vector<int64_t> SortKeys(const CListModel& list, int nColumn) const override;
};
