/*
 * Defines the data that turns general list and account pages into particular ones: their texts,
 * limits and the CZandrelDoc fields they edit. The fields are given as pointers to members, so a
 * spec is tied to no document and a page applies it to whichever one it is handed. The header's
 * extern declarations give these constants external linkage; without them, a const at namespace
 * scope would be private to this source. Values are matched to members by position, so a new
 * member in the middle of a spec type shifts all that follow it.
 */
#include "viewer/settings/kit/SettingsListMembers.h"

#include "common/settings/ZandrelDoc.h"

namespace list_members {

using D = CZandrelDoc;

const NetworkListSpec kDevicesNetworks {"Networks",
                                        "Set the preferred remote networks that will be used for devices discovery.",
                                        &D::m_arrDiscoveryNetworks, 16};
// A minimum of 0 switches the mask check off, so an exclusion may cover a network of any size.
const NetworkListSpec kDevicesExclude {
    "Networks", "Set specific networks or sub-networks that will be excluded from the devices discovery.",
    &D::m_arrExcludedNetworks, 0};
const NetworkListSpec kNodesNetworks {
    "Networks", "Set the preferred networks scanning addresses that will be used for nodes discovery.",
    &D::m_arrNodeNetworks, 24};
const NetworkListSpec kNodesExcludeNetworks {
    "Networks", "Set specific networks or sub-networks that will be excluded from the nodes discovery.",
    &D::m_arrNodeExcludeNetworks, 0};
// The network specs' fields share one type, so naming the wrong one still compiles and the page
// would edit another list's entries.
const NetworkListSpec kNodesUnmanageNetworks {
    "Networks", "Set specific networks or sub-networks that will not be managed to the network devices discovery.",
    &D::m_arrNodeUnmanageNetworks, 0};

// The description is an empty string here, not null, and the last text tells the user the form of
// an address.
const TextListSpec kNodesExcludeAddresses {"Addresses",
                                           "",
                                           "Address properties",
                                           "MAC address:",
                                           "Current addresses",
                                           "Remove address",
                                           &D::m_arrNodeExcludeMacs,
                                           true,
                                           false,
                                           "Use 12 hexadecimal address and * as wild card character."};
// Differs from kNodesExcludeAddresses in its field alone, so a change to the texts of one usually
// belongs in both.
const TextListSpec kNodesUnmanageAddresses {"Addresses",
                                            "",
                                            "Address properties",
                                            "MAC address:",
                                            "Current addresses",
                                            "Remove address",
                                            &D::m_arrNodeUnmanageMacs,
                                            true,
                                            false,
                                            "Use 12 hexadecimal address and * as wild card character."};
// Ends at the field; the members after it keep the defaults of TextListSpec.
const TextListSpec kUsernamesExclude {
    "Exclude",
    "Set the preferred user names that will be excluded from the currently logged on users list.",
    "Username properties",
    "Type username string (use * as wild card character):",
    "Excluded usernames",
    "Remove username",
    &D::m_arrUsersExclude};
// The null stands in the place where kUsernamesExclude has its prompt and has to be written, or
// the texts after it would move up by one.
const TextListSpec kDevicesVendors {
    "Vendors",
    "Set specific vendor's authoritative identifications that will be excluded from the devices discovery.",
    "Vendor properties",
    nullptr,
    "Current vendors",
    "Remove vendor",
    &D::m_arrExcludedVendors};
const TextListSpec kNodesDhcpServers {"Servers",
                                      "Set the preferred Microsoft DHCP servers that will be used for nodes "
                                      "discovery.",
                                      "Server properties",
                                      nullptr,
                                      "Current servers",
                                      "Remove server",
                                      &D::m_arrDhcpServers,
                                      false,
                                      false};
// The null before the last value is there only to reach the length limit by position. These
// entries are file paths, so the limit is kMaxEntryPath.
const TextListSpec kNodesFiles {"Files",
                                "Set the preferred nodes files. Each node should be kept in individual line "
                                "containing Mac followed by space or tab and its IP or Name.",
                                "File properties",
                                nullptr,
                                "Current files",
                                "Remove file",
                                &D::m_arrNodeFiles,
                                false,
                                true,
                                nullptr,
                                kMaxEntryPath};

// The three texts are null but still hold their places before the fields.
const AccountSpec kNodesDhcpAccount {"Account",
                                     "Set the preferred administration user account that will be used for "
                                     "collecting nodes from Microsoft DHCP servers.",
                                     {nullptr, nullptr, nullptr},
                                     &D::m_strDhcpUser,
                                     &D::m_strDhcpDomain,
                                     &D::m_strDhcpPassword};
// Texts and fields both run in the order user, domain, password. Swapping two of the fields would
// store one value under another's name.
const AccountSpec kUsernamesLogon {
    "Log On",
    "Set the preferred administration user account that will be used for scanning nodes usernames.",
    {"Set the name of the administration user account that will be used for logon.",
     "Set the domain name of the administration user account that will be used for logon.",
     "Set the password of the administration user account that will be used for logon."},
    &D::m_strUsersScanUser,
    &D::m_strUsersScanDomain,
    &D::m_strUsersScanPassword};

} // namespace list_members
