/*
 * Checks the SNMP probes of discovery byte by byte, the parsing of what comes back, and the choice
 * of the address an answer is credited to. Expected bytes are written as hex text. Version 1
 * answers are made by turning a built probe into a response, and version 3 reports are put
 * together from nested tag-length-value parts. The parser yields a kind, a community and a request
 * id; the batch test fills in these same fields by hand, so it does not depend on the parser.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "service/scan/discovery/ProbeBatch.h"
#include "service/scan/discovery/ProbeDatagrams.h"

namespace {

std::vector<uint8_t> Hex(const std::string& str)
{
    std::vector<uint8_t> out;
    // Blanks are skipped only between pairs, so the two digits of a byte must stand together; a
    // lone last digit is dropped.
    for (size_t i = 0; i + 1 < str.size();) {
        if (str[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(str.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

std::vector<uint8_t> ProbeV1(const std::string& strCommunity, int32_t nRequestId)
{
    // The filler 0xEE makes a byte the builder failed to write show up in the comparison. A
    // refused community returns length 0, which leaves an empty vector.
    std::vector<uint8_t> buffer(kProbeBufferSize, 0xEE);
    buffer.resize(BuildProbeV1(buffer.data(), strCommunity, nRequestId));
    return buffer;
}

// An agent's answer to a probe with a two-byte request id: the probe with
// the GetResponse tag.
std::vector<uint8_t> AnswerTo(std::vector<uint8_t> probe)
{
    // With a two-byte id the PDU is 28 bytes long: tag, length byte and 0x1A = 26 bytes of
    // content. For "public" the probe has 41 bytes, so the tag is at index 13. A refused, empty
    // probe is left as it is.
    if (probe.size() >= 28)
        probe[probe.size() - 28] = 0xA2;
    return probe;
}

TEST(ProbeDatagrams, GoldenV1Public)
{
    EXPECT_EQ(ProbeV1("public", 1000),
              Hex("30 27 02 01 00 04 06 70 75 62 6C 69 63 A0 1A 02 02 03 E8 02 01 00 02 01 00"
                  " 30 0E 30 0C 06 08 2B 06 01 02 01 01 02 00 05 00"));
}

TEST(ProbeDatagrams, GoldenV3)
{
    std::vector<uint8_t> v3(kProbeV3.begin(), kProbeV3.end());
    EXPECT_EQ(v3,
              Hex("30 3A 02 01 03 30 0F 02 03 01 00 00 02 02 10 00 04 01 04 02 01 03 04 10 30 0E 04 00 02 01 00"
                  " 02 01 00 04 00 04 00 04 00 30 12 04 00 04 00 A0 0C 02 02 34 26 02 01 00 02 01 00 30 00"));
}

// Request ids take the fewest bytes: the short probes keep their layout.
TEST(ProbeDatagrams, RequestIdWidths)
{
    // BER integers are signed, so 128 needs a leading 00: a lone 80 would read as -128. The pairs
    // sit on both sides of such limits, as 127 and 128 do.
    struct {
        int32_t nId;
        const char* pszIdBytes;
    } const cases[] = {
        {0, "02 01 00"},
        {127, "02 01 7F"},
        {-128, "02 01 80"},
        {128, "02 02 00 80"},
        {32766, "02 02 7F FE"},
        {-32768, "02 02 80 00"},
        {32768, "02 03 00 80 00"},
        {8388608, "02 04 00 80 00 00"},
        {-8388609, "02 04 FF 7F FF FF"},
    };
    for (const auto& c : cases) {
        auto probe = ProbeV1("c", c.nId);
        auto id = Hex(c.pszIdBytes);
        // The id starts at index 10 because the community "c" takes one byte: two bytes of outer
        // header, three of version, three of community and two of PDU header come before it.
        ASSERT_GE(probe.size(), 10 + id.size());
        EXPECT_EQ(std::vector<uint8_t>(probe.begin() + 10, probe.begin() + 10 + id.size()), id) << c.nId;
        // The sum is community, 24 fixed bytes up to the id's content, that content, and 9 more
        // fixed bytes before the end once the id is counted. For id 128 it is 1 + 24 + 2 + 9 = 36,
        // and the outer length byte is 34.
        EXPECT_EQ(probe.size(), 1 + 24 + (id.size() - 2) + 9) << c.nId;
        EXPECT_EQ(probe[1], probe.size() - 2) << c.nId;
    }
}

// Lengths above 127 take the long form; a community that cannot fit the
// buffer is refused.
TEST(ProbeDatagrams, LongCommunities)
{
    // Each row sits next to a limit. With 94 characters the outer content is 3 + 96 + 28 = 127
    // bytes, the last short length; one more gives 128 and the form 81 80. With 985 the content is
    // 1020 bytes and its header 4, which fills the 1024-byte buffer exactly.
    struct {
        size_t nCommunity;
        const char* pszHead; // the bytes before the community
        size_t nTotal;       // 0: refused
    } const cases[] = {
        {94, "30 7F 02 01 00 04 5E", 129},
        {95, "30 81 80 02 01 00 04 5F", 131},
        {127, "30 81 A0 02 01 00 04 7F", 163},
        {128, "30 81 A2 02 01 00 04 81 80", 165},
        {255, "30 82 01 21 02 01 00 04 81 FF", 293},
        {256, "30 82 01 23 02 01 00 04 82 01 00", 295},
        {985, "30 82 03 FC 02 01 00 04 82 03 D9", 1024},
        {986, "", 0},
        {5000, "", 0},
    };
    for (const auto& c : cases) {
        std::string strCommunity(c.nCommunity, 'k');
        // Id 1000 is 03 E8, two bytes, as AnswerTo needs to find the PDU tag.
        auto probe = ProbeV1(strCommunity, 1000);
        // The assertion ends the test on a wrong size, so the iterator arithmetic below cannot
        // leave the vector.
        ASSERT_EQ(probe.size(), c.nTotal) << c.nCommunity;
        if (c.nTotal == 0)
            continue;
        auto head = Hex(c.pszHead);
        EXPECT_EQ(std::vector<uint8_t>(probe.begin(), probe.begin() + head.size()), head) << c.nCommunity;
        // The rest is the ordinary PDU of request id 1000.
        auto tail = Hex("A0 1A 02 02 03 E8 02 01 00 02 01 00 30 0E 30 0C 06 08 2B 06 01 02 01 01 02 00 05 00");
        EXPECT_EQ(std::vector<uint8_t>(probe.end() - tail.size(), probe.end()), tail) << c.nCommunity;
        // An agent's answer reads back with its community and id.
        auto answer = ParseProbeAnswer(AnswerTo(probe).data(), probe.size());
        EXPECT_EQ(answer.nKind, ProbeAnswer::V1Response) << c.nCommunity;
        EXPECT_EQ(answer.strCommunity, strCommunity);
        EXPECT_EQ(answer.nRequestId, 1000);
    }
}

std::vector<uint8_t> Tlv(uint8_t nTag, const std::vector<uint8_t>& content)
{
    // Writes a single length byte, so the content must stay below 128 bytes; a larger value would
    // read as the long form or be cut off.
    std::vector<uint8_t> out = {nTag, static_cast<uint8_t>(content.size())};
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An SNMPv3 Report as an agent sends it to the probe (unknown engine id),
// with the given msgID bytes and PDU tag.
std::vector<uint8_t> V3Answer(const std::string& strMsgId, uint8_t nPduTag = 0xA8)
{
    // The message is built from the inside out, since each length depends on the finished content.
    // The engine id goes in twice, in the security parameters and in the scoped PDU.
    auto engine = Tlv(0x04, Hex("80 00 1F 88 04"));
    auto header = Tlv(0x30, Cat({Tlv(0x02, Hex(strMsgId)), Hex("02 02 05 DC 04 01 00 02 01 03")}));
    // The security parameters are a sequence wrapped in an octet string, hence the two nested
    // calls.
    auto usm = Tlv(0x04, Tlv(0x30, Cat({engine, Hex("02 01 01 02 01 00 04 00 04 00 04 00")})));
    auto binding = Tlv(0x30, Tlv(0x30, Hex("06 0A 2B 06 01 06 03 0F 01 01 04 00 41 01 01")));
    auto pdu = Tlv(nPduTag, Cat({Hex("02 02 34 26 02 01 00 02 01 00"), binding}));
    auto scoped = Tlv(0x30, Cat({engine, Hex("04 00"), pdu}));
    return Tlv(0x30, Cat({Hex("02 01 03"), header, usm, scoped}));
}

TEST(ProbeDatagrams, OnlyAnswersCount)
{
    auto probe = ProbeV1("public", 1000);
    auto answer = AnswerTo(probe);
    std::vector<uint8_t> trailing = answer;
    trailing.push_back(0);
    std::vector<uint8_t> v2c = answer;
    // Index 4 holds the version value, where 0 is SNMPv1 and 1 is SNMPv2c; all else stays a valid
    // answer.
    v2c[4] = 1;
    std::vector<uint8_t> report = V3Answer("01 00 00");
    // 34 26 is the request id inside the probe's PDU, not its msgID 01 00 00, so a parser that
    // compared the wrong field would accept this one.
    std::vector<uint8_t> otherId = V3Answer("34 26");
    std::vector<uint8_t> v3Get = V3Answer("01 00 00", 0xA2);
    // Every byte reads as a sequence tag or as a length of 48, so the parser meets headers that
    // look plausible but lead nowhere.
    std::vector<uint8_t> junk(kProbeBufferSize, 0x30);

    struct {
        const char* pszName;
        std::vector<uint8_t> data;
        ProbeAnswer::Kind nKind;
    } const cases[] = {
        {"v1 GetResponse", answer, ProbeAnswer::V1Response},
        {"v1 GetRequest", probe, ProbeAnswer::None},
        {"v2c GetResponse", v2c, ProbeAnswer::None},
        {"trailing byte", trailing, ProbeAnswer::None},
        {"v3 Report to the probe", report, ProbeAnswer::V3Report},
        {"v3 Report to another message", otherId, ProbeAnswer::None},
        {"v3 Response", v3Get, ProbeAnswer::None},
        {"1024 bytes of junk", junk, ProbeAnswer::None},
        {"empty", {}, ProbeAnswer::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseProbeAnswer(c.data.data(), c.data.size()).nKind, c.nKind) << c.pszName;

    // Every cut of a good answer is refused, never read past its end.
    for (size_t n = 0; n < answer.size(); ++n) {
        // The copy holds just the first n bytes, so its outer length promises more than is there.
        // At n = 0 the data pointer may be null.
        std::vector<uint8_t> cut(answer.begin(), answer.begin() + n);
        EXPECT_EQ(ParseProbeAnswer(cut.data(), cut.size()).nKind, ProbeAnswer::None) << n;
    }
    for (size_t n = 0; n < report.size(); ++n) {
        std::vector<uint8_t> cut(report.begin(), report.begin() + n);
        EXPECT_EQ(ParseProbeAnswer(cut.data(), cut.size()).nKind, ProbeAnswer::None) << n;
    }
}

TEST(ProbeBatch, Credit)
{
    // The two zeros of a single-address probe are its unused range; a broadcast probe carries the
    // first and last address of its subnet there.
    CProbeBatch batch;
    batch.AddV1(1000, {"10.0.0.5", "public", false, 0, 0});
    batch.AddV1(1001, {"10.0.0.6", "secret", false, 0, 0});
    // A broadcast probe of 10.1.0.0/24.
    batch.AddV1(1002, {"10.1.0.255", "public", true, 0x0A010000, 0x0A0100FF});
    batch.AddV3({"10.0.0.7", "", false, 0, 0});
    // Version 3 probes are added without an id or a community, so a report can be matched by its
    // source alone.
    batch.AddV3({"10.2.0.255", "", true, 0x0A020000, 0x0A0200FF});

    auto v1 = [](int32_t nId, const char* pszCommunity) {
        ProbeAnswer a;
        a.nKind = ProbeAnswer::V1Response;
        a.nRequestId = nId;
        a.strCommunity = pszCommunity;
        return a;
    };
    ProbeAnswer v3;
    v3.nKind = ProbeAnswer::V3Report;

    struct {
        const char* pszName;
        ProbeAnswer answer;
        const char* pszSource;
        const char* pszCredited;
    } const cases[] = {
        {"answer from the probed address", v1(1000, "public"), "10.0.0.5", "10.0.0.5"},
        {"answer from the agent's other address", v1(1000, "public"), "10.9.9.9", "10.0.0.5"},
        {"id of no probe", v1(999, "public"), "10.0.0.5", ""},
        {"community of another probe", v1(1000, "secret"), "10.0.0.5", ""},
        {"second community", v1(1001, "secret"), "10.0.0.6", "10.0.0.6"},
        {"broadcast answer from the subnet", v1(1002, "public"), "10.1.0.20", "10.1.0.20"},
        {"broadcast answer from outside", v1(1002, "public"), "10.3.0.20", ""},
        {"broadcast answer from the broadcast address", v1(1002, "public"), "10.1.0.255", ""},
        {"v3 report from the probed address", v3, "10.0.0.7", "10.0.0.7"},
        {"v3 report from an address not probed", v3, "10.0.0.8", ""},
        {"v3 report from a broadcast subnet", v3, "10.2.0.9", "10.2.0.9"},
        {"not an answer", ProbeAnswer {}, "10.0.0.5", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batch.Credit(c.answer, c.pszSource), c.pszCredited) << c.pszName;
}

} // namespace
