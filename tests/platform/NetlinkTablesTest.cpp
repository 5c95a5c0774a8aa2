// The kernel's neighbour and route answers as netlink bytes: the message
// walk ends where the kernel says, refuses bytes that overrun, and the
// neighbour and route readers keep only IPv4 entries, with the entry kinds
// the ARP cache reader reports. Live reads of this namespace's own tables
// (loopback only) show the socket side works.
#include "platform/net/ArpCache.h"
#include "platform/IpAddressTable.h"
#include "platform/NetlinkRoute.h"
#include "platform/RouteTable.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <linux/rtnetlink.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The sequence number the walk is asked to match. Messages are built with it unless a test passes
// another, such as kSeq + 1 for an answer to somebody else's request.
constexpr uint32_t kSeq = 7;

// Builds one netlink message: header, fixed part, attributes.
class MessageBuilder {
public:
    // Leaves room for the header and copies the fixed part at once, so the caller may reuse its
    // struct for the next message. Bytes() fills the header in, once the total length is known.
    MessageBuilder(uint16_t nType, uint16_t nFlags, const void* pFixed, size_t nFixed, uint32_t nSeq = kSeq)
    {
        m_bytes.resize(NLMSG_HDRLEN);
        Append(pFixed, nFixed);
        m_nType = nType;
        m_nFlags = nFlags;
        m_nSeq = nSeq;
    }
    // The length field counts the 4-byte attribute header and the data, but not the padding Append
    // adds: a 6-byte hardware address gives 10 in the field and takes up 12 bytes.
    MessageBuilder& Attribute(uint16_t nType, const void* pData, size_t nLength)
    {
        rtattr attribute {};
        attribute.rta_type = nType;
        attribute.rta_len = static_cast<unsigned short>(RTA_LENGTH(nLength));
        Append(&attribute, sizeof(attribute));
        Append(pData, nLength);
        return *this;
    }
    MessageBuilder& Address(uint16_t nType, const char* pszAddress)
    {
        in_addr address {};
        inet_pton(AF_INET, pszAddress, &address);
        return Attribute(nType, &address, 4);
    }
    // Works on a copy, so the builder keeps its blank header and can still be extended. The length
    // written covers the padding too: a neighbour with an IPv4 and a hardware address is 16 + 12 +
    // 8 + 12 = 48 bytes.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes = m_bytes;
        nlmsghdr header {};
        header.nlmsg_len = static_cast<uint32_t>(bytes.size());
        header.nlmsg_type = m_nType;
        header.nlmsg_flags = m_nFlags;
        header.nlmsg_seq = m_nSeq;
        std::memcpy(bytes.data(), &header, sizeof(header));
        return bytes;
    }

private:
    // Pads with zeros to the next 4-byte boundary, where netlink expects the next attribute or
    // message to start. Without this, whatever follows a 6-byte address would be read from the
    // wrong place.
    void Append(const void* pData, size_t nLength)
    {
        const auto* p = static_cast<const uint8_t*>(pData);
        m_bytes.insert(m_bytes.end(), p, p + nLength);
        m_bytes.resize(NLMSG_ALIGN(m_bytes.size()));
    }
    std::vector<uint8_t> m_bytes;
    uint16_t m_nType = 0, m_nFlags = 0;
    uint32_t m_nSeq = 0;
};

MessageBuilder Neighbour(uint8_t nFamily, uint16_t nState, int nIfIndex = 2)
{
    ndmsg neighbour {};
    neighbour.ndm_family = nFamily;
    neighbour.ndm_state = nState;
    neighbour.ndm_ifindex = nIfIndex;
    return MessageBuilder(RTM_NEWNEIGH, NLM_F_MULTI, &neighbour, sizeof(neighbour));
}

// The message that ends a dump; its payload is an int status, zero for success.
std::vector<uint8_t> Done(uint32_t nSeq = kSeq)
{
    int nZero = 0;
    return MessageBuilder(NLMSG_DONE, NLM_F_MULTI, &nZero, sizeof(nZero), nSeq).Bytes();
}

// Lays messages back to back, as one datagram holds them. Each part already ends on a 4-byte
// boundary, so the next header starts where the walk looks for it.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Walks the bytes; the neighbours read and the walk's end.
NetlinkWalk ReadNeighbours(const std::vector<uint8_t>& bytes, std::vector<ArpCacheEntry>& arrEntries)
{
    // Entries are appended, so a caller that reads twice into one vector must clear it before
    // counting. A message the parser turns down adds nothing and does not stop the walk.
    return WalkNetlinkMessages(bytes.data(), bytes.size(), kSeq, [&](const nlmsghdr& message) {
        ArpCacheEntry entry;
        if (ParseNeighbourMessage(message, entry))
            arrEntries.push_back(entry);
    });
}

const uint8_t kMac[6] = {0x00, 0x50, 0xC2, 0xAA, 0xBB, 0xCC};

TEST(NetlinkTables, NeighbourStatesGiveTheEntryKinds)
{
    // NUD_NONE is zero, with no state bit set, so it falls to Other and not to one of the three
    // kinds above it.
    const struct {
        uint16_t nState;
        ArpEntryType nType;
    } cases[] = {
        {NUD_PERMANENT, ArpEntryType::Static},   {NUD_NOARP, ArpEntryType::Static},
        {NUD_REACHABLE, ArpEntryType::Dynamic},  {NUD_STALE, ArpEntryType::Dynamic},
        {NUD_DELAY, ArpEntryType::Dynamic},      {NUD_PROBE, ArpEntryType::Dynamic},
        {NUD_INCOMPLETE, ArpEntryType::Invalid}, {NUD_FAILED, ArpEntryType::Invalid},
        {NUD_NONE, ArpEntryType::Other},
    };
    for (const auto& c : cases) {
        // Even a failed entry that still carries a hardware address is invalid.
        const auto bytes = Join(
            {Neighbour(AF_INET, c.nState).Address(NDA_DST, "10.1.2.3").Attribute(NDA_LLADDR, kMac, 6).Bytes(), Done()});
        std::vector<ArpCacheEntry> arrEntries;
        ASSERT_EQ(ReadNeighbours(bytes, arrEntries), NetlinkWalk::Done);
        ASSERT_EQ(arrEntries.size(), 1u);
        EXPECT_EQ(arrEntries[0].nType, c.nType) << "state " << c.nState;
        EXPECT_EQ(arrEntries[0].nState, c.nState);
    }
}

// Four entries go in and two come out: the IPv6 one and the one without NDA_DST are dropped. The
// failed one stays, with an empty hardware address.
TEST(NetlinkTables, NeighbourDumpKeepsIpv4EntriesWithTheirFields)
{
    const uint8_t ipv6[16] = {0xFE, 0x80};
    const auto bytes = Join({
        Neighbour(AF_INET, NUD_REACHABLE, 3).Address(NDA_DST, "10.77.4.11").Attribute(NDA_LLADDR, kMac, 6).Bytes(),
        Neighbour(AF_INET6, NUD_REACHABLE).Attribute(NDA_DST, ipv6, 16).Attribute(NDA_LLADDR, kMac, 6).Bytes(),
        Neighbour(AF_INET, NUD_FAILED).Address(NDA_DST, "10.77.6.3").Bytes(),
        Neighbour(AF_INET, NUD_REACHABLE).Attribute(NDA_LLADDR, kMac, 6).Bytes(), // no address
        Done(),
    });
    std::vector<ArpCacheEntry> arrEntries;
    ASSERT_EQ(ReadNeighbours(bytes, arrEntries), NetlinkWalk::Done);
    ASSERT_EQ(arrEntries.size(), 2u);
    EXPECT_EQ(arrEntries[0].nAddress, 0x0A4D040Bu);
    EXPECT_EQ(arrEntries[0].nIfIndex, 3);
    EXPECT_EQ(arrEntries[0].arrPhysAddress, std::vector<uint8_t>(kMac, kMac + 6));
    EXPECT_EQ(arrEntries[1].nAddress, 0x0A4D0603u);
    EXPECT_TRUE(arrEntries[1].arrPhysAddress.empty());
    EXPECT_EQ(arrEntries[1].nType, ArpEntryType::Invalid);
}

TEST(NetlinkTables, WalkEndsWhereTheKernelSaysAndRefusesOverruns)
{
    const auto entry =
        Neighbour(AF_INET, NUD_STALE).Address(NDA_DST, "10.0.0.1").Attribute(NDA_LLADDR, kMac, 6).Bytes();
    std::vector<ArpCacheEntry> arrEntries;

    // A datagram without the end: more follow.
    EXPECT_EQ(ReadNeighbours(entry, arrEntries), NetlinkWalk::More);
    EXPECT_EQ(arrEntries.size(), 1u);

    // Answers to another request are skipped, its end included.
    ndmsg neighbour {};
    neighbour.ndm_family = AF_INET;
    const auto other = MessageBuilder(RTM_NEWNEIGH, NLM_F_MULTI, &neighbour, sizeof(neighbour), kSeq + 1)
                           .Address(NDA_DST, "10.0.0.9")
                           .Bytes();
    arrEntries.clear();
    // The foreign end stands before the entry: a walk that obeyed it would return Done and miss
    // the entry. More with exactly one entry shows that both foreign messages were passed over.
    EXPECT_EQ(ReadNeighbours(Join({other, Done(kSeq + 1), entry}), arrEntries), NetlinkWalk::More);
    EXPECT_EQ(arrEntries.size(), 1u);

    // A length beyond the datagram, a length below the header, a tail too
    // short for a header.
    auto overrun = entry;
    // The length is the header's first field, low byte first on a little-endian machine, and the
    // sizes here fit in that byte. The 48-byte message now claims 52.
    overrun[0] = static_cast<uint8_t>(overrun.size() + 4);
    EXPECT_EQ(ReadNeighbours(overrun, arrEntries), NetlinkWalk::Error);
    auto tooShort = entry;
    // Less than the 16 bytes of the header itself; stepping on by such a length would land inside
    // the same message.
    tooShort[0] = 4;
    EXPECT_EQ(ReadNeighbours(tooShort, arrEntries), NetlinkWalk::Error);
    auto tail = entry;
    tail.resize(tail.size() + 8);
    EXPECT_EQ(ReadNeighbours(tail, arrEntries), NetlinkWalk::Error);

    // A kernel error ends the walk as an error, an acknowledgement as done.
    nlmsgerr error {};
    // The kernel puts a negative errno here for a failure and zero for an acknowledgement, so the
    // message type alone does not tell the two apart.
    error.error = -EPERM;
    EXPECT_EQ(ReadNeighbours(MessageBuilder(NLMSG_ERROR, 0, &error, sizeof(error)).Bytes(), arrEntries),
              NetlinkWalk::Error);
    error.error = 0;
    EXPECT_EQ(ReadNeighbours(MessageBuilder(NLMSG_ERROR, 0, &error, sizeof(error)).Bytes(), arrEntries),
              NetlinkWalk::Done);
}

TEST(NetlinkTables, AttributeThatOverrunsItsMessageIsNotRead)
{
    auto bytes = Neighbour(AF_INET, NUD_STALE).Address(NDA_DST, "10.0.0.1").Bytes();
    // The address attribute claims more bytes than the message holds.
    bytes[NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ndmsg))] = 200;
    std::vector<ArpCacheEntry> arrEntries;
    // The walk's result is not checked, since the message's own length still holds; what counts is
    // that no entry comes out without a readable address.
    ReadNeighbours(bytes, arrEntries);
    EXPECT_TRUE(arrEntries.empty());
}

rtmsg Route(uint8_t nFamily, uint8_t nType, uint8_t nPrefix)
{
    rtmsg route {};
    route.rtm_family = nFamily;
    route.rtm_type = nType;
    route.rtm_dst_len = nPrefix;
    route.rtm_table = RT_TABLE_MAIN;
    return route;
}

TEST(NetlinkTables, RoutesReadWithMasksNextHopsAndKinds)
{
    uint32_t nIfIndex = 4, nMetric = 100;
    // The destination below has bits outside its /23, so the reader must mask it: in the third
    // octet 5 & 254 is 4, which gives 10.77.4.0.
    auto route = Route(AF_INET, RTN_UNICAST, 23);
    const auto direct = MessageBuilder(RTM_NEWROUTE, NLM_F_MULTI, &route, sizeof(route))
                            .Address(RTA_DST, "10.77.5.9")
                            .Address(RTA_PREFSRC, "10.77.4.1")
                            .Attribute(RTA_OIF, &nIfIndex, 4)
                            .Bytes();
    // A default route has prefix 0 and carries no RTA_DST. The struct can be reused because the
    // builder before has copied it.
    route = Route(AF_INET, RTN_UNICAST, 0);
    const auto gateway = MessageBuilder(RTM_NEWROUTE, NLM_F_MULTI, &route, sizeof(route))
                             .Address(RTA_GATEWAY, "10.77.0.254")
                             .Attribute(RTA_OIF, &nIfIndex, 4)
                             .Attribute(RTA_PRIORITY, &nMetric, 4)
                             .Bytes();
    // A broadcast route is IPv4 but not unicast, so the reader must turn it down: three messages
    // give two routes.
    route = Route(AF_INET, RTN_BROADCAST, 32);
    const auto broadcast =
        MessageBuilder(RTM_NEWROUTE, NLM_F_MULTI, &route, sizeof(route)).Address(RTA_DST, "10.77.255.255").Bytes();

    std::vector<RouteEntry> arrRoutes;
    const auto bytes = Join({direct, gateway, broadcast, Done()});
    ASSERT_EQ(WalkNetlinkMessages(bytes.data(), bytes.size(), kSeq,
                                  [&](const nlmsghdr& message) {
                                      RouteEntry entry;
                                      if (ParseRouteMessage(message, entry))
                                          arrRoutes.push_back(entry);
                                  }),
              NetlinkWalk::Done);
    ASSERT_EQ(arrRoutes.size(), 2u);
    EXPECT_EQ(arrRoutes[0].nDestination, 0x0A4D0400u); // masked to the /23
    EXPECT_EQ(arrRoutes[0].nMask, 0xFFFFFE00u);
    EXPECT_EQ(arrRoutes[0].nSource, 0x0A4D0401u);
    // Without RTA_GATEWAY the next hop is zero and the kind Direct; the second route has a gateway
    // and is Indirect.
    EXPECT_EQ(arrRoutes[0].nNextHop, 0u);
    EXPECT_EQ(arrRoutes[0].nType, RouteType::Direct);
    EXPECT_EQ(arrRoutes[0].nIfIndex, 4);
    EXPECT_EQ(arrRoutes[1].nMask, 0u);
    EXPECT_EQ(arrRoutes[1].nNextHop, 0x0A4D00FEu);
    EXPECT_EQ(arrRoutes[1].nMetric, 100u);
    EXPECT_EQ(arrRoutes[1].nType, RouteType::Indirect);

    // Prefix 0 is the edge case: shifting a 32-bit value by 32 is undefined in C++, so this mask
    // cannot come from a plain shift by 32 minus the prefix.
    EXPECT_EQ(MaskOfPrefix(0), 0u);
    EXPECT_EQ(MaskOfPrefix(8), 0xFF000000u);
    EXPECT_EQ(MaskOfPrefix(32), 0xFFFFFFFFu);
}

// The tests run in a namespace of their own that holds only loopback.
TEST(NetlinkTables, LiveTablesOfThisNamespaceRead)
{
    std::vector<IpAddressEntry> arrAddresses;
    ASSERT_TRUE(ReadIpAddressTable(arrAddresses));
    // Without this flag an empty table would pass, as the checks inside the loop would not run.
    bool bLoopback = false;
    for (const auto& entry : arrAddresses) {
        if (entry.nAddress == 0x7F000001u) {
            bLoopback = true;
            EXPECT_EQ(entry.nMask, 0xFF000000u);
            EXPECT_EQ(entry.strInterface, "lo");
            EXPECT_GT(entry.nIfIndex, 0);
        }
    }
    EXPECT_TRUE(bLoopback);

    std::vector<ArpCacheEntry> arrCache;
    // Only success is asked for: with loopback alone, a table without entries is a valid answer.
    EXPECT_TRUE(ReadArpCache(arrCache));
    std::vector<RouteEntry> arrRoutes;
    EXPECT_TRUE(ReadRouteTable(arrRoutes));
    // A local address has no unicast route to it.
    RouteEntry route;
    EXPECT_FALSE(GetBestRoute(0x7F000001u, route));
}

} // namespace
