#pragma once
// The pages that are nothing but members of a list or account page kind,
// as data, and the page table's maker for them:
// {"CSettingsNodesNetworks", MakeMember<CSettingsNetworkListPage, kNodesNetworks>}.
#include "viewer/settings/kit/SettingsAccountPage.h"
#include "viewer/settings/kit/SettingsNetworkListPage.h"
#include "viewer/settings/kit/SettingsTextListPage.h"

#include <memory>

namespace list_members {

extern const NetworkListSpec kDevicesNetworks;
extern const NetworkListSpec kDevicesExclude;
extern const NetworkListSpec kNodesNetworks;
extern const NetworkListSpec kNodesExcludeNetworks;
extern const NetworkListSpec kNodesUnmanageNetworks;

extern const TextListSpec kNodesExcludeAddresses;
extern const TextListSpec kNodesUnmanageAddresses;
extern const TextListSpec kUsernamesExclude;
extern const TextListSpec kDevicesVendors;
extern const TextListSpec kNodesDhcpServers;
extern const TextListSpec kNodesFiles;

extern const AccountSpec kNodesDhcpAccount;
extern const AccountSpec kUsernamesLogon;

} // namespace list_members

template <class Page, const auto& spec>
std::unique_ptr<CSettingsPage> MakeMember(const SettingsContext& context)
{
    return std::make_unique<Page>(context, spec);
}
