#pragma once
// "Set Filters" of a community: the address ranges (address and mask) it
// is used for. OK writes the rows, in order, as address "/" mask ";" into
// the page's filters map under the key (community ";" rights), or takes
// the key out when there is no row; Cancel leaves the map as it was.
#include "viewer/settings/kit/FiltersDlg.h"

#include <string>

class CIpAddressEdit;

class CCommunityFiltersDlg : public CFiltersDlg {
    Q_OBJECT
public:
    CCommunityFiltersDlg(std::string strKey, DestinationMap& mapFilters, QWidget* pParent = nullptr);

    void accept() override;

    CIpAddressEdit* m_pAddress; // 1059
    CIpAddressEdit* m_pMask;    // 1060
};
