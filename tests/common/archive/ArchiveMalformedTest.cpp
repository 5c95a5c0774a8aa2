// Malformed archives fail the read cleanly with the right cause: files come
// over shares and through the hand-off folder, so nothing in them may crash
// the reader, make it allocate by an unchecked length, or give it a record of
// the wrong class.
#include <gtest/gtest.h>

#include <map>

#include "common/records/AlertItem.h"
#include "common/archive/Archive.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/records/DbItem.h"
#include "common/archive/ObMap.h"
#include "common/records/PortStatItem.h"
#include "common/records/RouteItem.h"
#include "tests/common/archive/ArchiveBytes.h"

namespace {

class ArchiveMalformed : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllClasses(); }

    static std::string DeviceClass() { return HexBytes("FF FF 01 00 07 00") + "CDbItem"; }
    static std::string EmptyDevice() { return std::string(85, '\0'); }

    // Reads bytes as a map of device records; the cause of the failure, or -1.
    static int ReadDevices(const std::string& strBytes)
    {
        CObMap<CDbItem> map;
        CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
        try {
            map.Serialize(in);
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return -1;
    }

    // A database file holding records of every kind and a route.
    static std::string SampleDatabase()
    {
        CDatabaseFile db;
        auto pDevice = std::make_unique<CDbItem>();
        pDevice->m_strMac = "0011223344AA";
        pDevice->m_strSysDescr = std::string(300, 'd'); // a word-length text
        pDevice->m_bActive = 1;
        db.m_mapDevices.SetAt("0011223344AA", std::move(pDevice));
        auto pPort = std::make_unique<CDbItem>();
        pPort->m_strPortDevice = "0011223344AA";
        pPort->m_strPortIfIndex = "7";
        db.m_mapPorts.SetAt("0011223344AA/7", std::move(pPort));
        auto pNode = std::make_unique<CDbItem>();
        pNode->m_strNodeMac = "66778899AABB";
        db.m_mapNodes.SetAt("66778899AABB", std::move(pNode));
        db.m_mapNodes.SetAt("66778899AABC", std::make_unique<CDbItem>());
        auto pRoute = std::make_unique<CRouteItem>();
        pRoute->m_strNextHop = "10.0.0.1";
        db.m_mapRoutes.SetAt("10.0.0.254/10.1.0.0", std::move(pRoute));
        CArchive ar = CArchive::ForWriting("Zandrel.db");
        db.Serialize(ar);
        return ar.TakeBytes();
    }
};

TEST_F(ArchiveMalformed, RejectedWithCause)
{
    using E = CArchiveException;
    struct Case {
        const char* pszName;
        std::string strBytes;
        E::Cause cause;
    };
    const std::string strA = HexBytes("01 00 01 41"); // one entry under "A"
    const std::string strTwo = HexBytes("02 00 01 41") + DeviceClass() + EmptyDevice() + HexBytes("01 42");
    const Case aCases[] = {
        {"record of another class", strA + HexBytes("FF FF 01 00 0A 00") + "CAlertItem" + std::string(17, '\0'),
         E::wrongClass},
        {"map object where a record is expected",
         strA + HexBytes("FF FF 00 00 0E 00") + "CMapStringToOb" + HexBytes("00 00"), E::wrongClass},
        {"null where a record is required", strA + HexBytes("00 00"), E::wrongClass},
        {"object index not assigned", strA + HexBytes("05 00"), E::badIndex},
        {"big object index not assigned", strA + HexBytes("FF 7F 00 00 00 40"), E::badIndex},
        {"class index not assigned", strA + HexBytes("05 80"), E::badIndex},
        {"big class index not assigned", strA + HexBytes("FF 7F 05 00 00 80"), E::badIndex},
        {"class index 0", strA + HexBytes("00 80"), E::badIndex},
        {"index of a class where an object is expected", strTwo + HexBytes("01 00"), E::badIndex},
        {"index of an object where a class is expected", strTwo + HexBytes("02 80"), E::badIndex},
        {"second reference to a record", strTwo + HexBytes("02 00"), E::badIndex},
        {"schema differs", strA + HexBytes("FF FF 02 00 07 00") + "CDbItem" + EmptyDevice(), E::badSchema},
        {"class not registered", strA + HexBytes("FF FF 01 00 07 00") + "CNoItem" + EmptyDevice(), E::badClass},
        {"class name of 64 bytes", strA + HexBytes("FF FF 01 00 40 00") + std::string(64, 'C'), E::badClass},
        {"class name cut short", strA + HexBytes("FF FF 01 00 07 00") + "CDb", E::badClass},
        {"text longer than the file", HexBytes("01 00 FF FF FF FF FF FF 7F") + "AB", E::endOfFile},
        {"wide text longer than the file", HexBytes("01 00 FF FE FF FF FF FF FF FF FF 3F 41 00"), E::endOfFile},
        {"wide-text marker followed by a second marker", HexBytes("01 00 FF FE FF FF FE FF 01 00 41 00"), E::badLength},
        {"count larger than the file", HexBytes("FF FF FF FF FF 7F") + strA, E::badLength},
        {"count of entries that cannot fit", HexBytes("FF FF 10 00 00 00") + std::string(40, '\0'), E::badLength},
        {"empty file", "", E::endOfFile},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(ReadDevices(c.strBytes), c.cause);
    }
}

// The message of an unknown class names it with every byte that is not
// plain ASCII escaped: it goes into the log as it is.
TEST_F(ArchiveMalformed, AnUnknownClassNameIsNamedEscaped)
{
    const std::string strBytes =
        HexBytes("01 00 01 41 FF FF 01 00 0A 00") + "CDbIteM" + HexBytes("92 0A 5C") + EmptyDevice();
    CObMap<CDbItem> map;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    try {
        map.Serialize(in);
        FAIL() << "an unknown class was accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        EXPECT_STREQ(e.what(), R"(class not registered: "CDbIteM\x92\x0a\x5c")");
    }
}

TEST_F(ArchiveMalformed, TextArrayCountBoundByTheBytesLeft)
{
    std::string strBytes = HexBytes("FF FF 00 00 00 10 00");
    std::vector<std::string> arr;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    try {
        in.Io(arr);
        FAIL() << "a count of 2^28 texts in one byte was accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badLength);
    }
}

TEST_F(ArchiveMalformed, FileCutInsideAnyValueFailsTheRead)
{
    std::string strBytes = SampleDatabase();
    for (size_t n = 0; n < strBytes.size(); ++n) {
        CDatabaseFile db;
        CArchive in = CArchive::ForReading(strBytes.data(), n);
        EXPECT_THROW(db.Serialize(in), CArchiveException) << "cut at " << n;
    }
}

TEST_F(ArchiveMalformed, BytesAfterTheLastValueAreIgnored)
{
    std::string strBytes = SampleDatabase() + "trailing bytes";
    CDatabaseFile db;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    db.Serialize(in);
    EXPECT_EQ(in.GetBytesLeft(), 14u);
    EXPECT_EQ(db.m_mapDevices.GetCount(), 1u);
    EXPECT_EQ(db.m_mapDevices.Lookup("0011223344AA")->m_strSysDescr, std::string(300, 'd'));
    EXPECT_EQ(db.m_mapNodes.GetCount(), 2u);
    EXPECT_EQ(db.m_mapRoutes.Lookup("10.0.0.254/10.1.0.0")->m_strNextHop, "10.0.0.1");
}

// Without the routes map (the viewer) the reader stops after the nodes and
// never needs the route class.
TEST_F(ArchiveMalformed, DatabaseReadWithoutRoutesStopsAfterTheNodes)
{
    std::string strBytes = SampleDatabase();
    CDatabaseFile db;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    db.Serialize(in, false);
    EXPECT_EQ(db.m_mapNodes.GetCount(), 2u);
    EXPECT_TRUE(db.m_mapRoutes.IsEmpty());
    EXPECT_GT(in.GetBytesLeft(), 0u);
}

TEST_F(ArchiveMalformed, KeyReadTwiceKeepsTheValueReadLast)
{
    CDbItem first, other, second;
    first.m_strMac = "first";
    second.m_strMac = "second";
    CArchive ar = CArchive::ForWriting();
    ar.WriteCount(3);
    ar.WriteString("A");
    ar.WriteObject(&first);
    ar.WriteString("R"); // bucket 14 too: after A in the file
    ar.WriteObject(&other);
    ar.WriteString("A");
    ar.WriteObject(&second);
    std::string strBytes = ar.TakeBytes();

    CObMap<CDbItem> map;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    map.Serialize(in);
    ASSERT_EQ(map.GetCount(), 2u);
    EXPECT_EQ(map.Lookup("A")->m_strMac, "second");
    // The key keeps the place of its first entry.
    EXPECT_EQ(map.begin().Key(), "A");
}

// Longer maps: keys read again many entries after their first, and a file
// cut inside an entry's record, where the entries before it stay in the
// map with the records read last.
TEST_F(ArchiveMalformed, LongMapsKeepTheLastRecordOfAKeyAndWhatWasReadBeforeDamage)
{
    const std::vector<std::string> arrKeys {"k0",  "k1",  "k2",  "k3",  "k4", "k5",  "k6",  "k7",  "k8",  "k9", "k10",
                                            "k11", "k12", "k13", "k14", "k3", "k15", "k16", "k17", "k16", "k0"};
    // The map's count, then its first n entries.
    const auto fnWrite = [&](size_t nEntries) {
        CArchive ar = CArchive::ForWriting();
        ar.WriteCount(static_cast<uint32_t>(arrKeys.size()));
        // Records of their own: the writer knows an object by its address.
        std::vector<CDbItem> arrItems(nEntries);
        for (size_t i = 0; i < nEntries; ++i) {
            arrItems[i].m_strMac = "read " + std::to_string(i);
            ar.WriteString(arrKeys[i]);
            ar.WriteObject(&arrItems[i]);
        }
        return ar.TakeBytes();
    };
    const std::string strBytes = fnWrite(arrKeys.size());
    // Each key's record read last, among the entries read whole.
    const auto fnExpected = [&](size_t nEntries) {
        std::map<std::string, std::string> expected;
        for (size_t i = 0; i < nEntries; ++i)
            expected[arrKeys[i]] = "read " + std::to_string(i);
        return expected;
    };
    const auto fnRead = [](const CObMap<CDbItem>& map) {
        std::map<std::string, std::string> read;
        for (const auto& [strKey, pItem] : map)
            read[std::string(strKey)] = pItem->m_strMac;
        return read;
    };

    CObMap<CDbItem> map;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    map.Serialize(in);
    EXPECT_EQ(map.GetCount(), 18u);
    EXPECT_EQ(fnRead(map), fnExpected(arrKeys.size()));

    for (const size_t nWhole : {size_t {0}, size_t {5}, size_t {9}, size_t {17}, arrKeys.size() - 1}) {
        // Cut halfway into the record of the entry after the whole ones.
        const size_t nCut = (fnWrite(nWhole).size() + fnWrite(nWhole + 1).size()) / 2;
        CObMap<CDbItem> cut;
        CArchive damaged = CArchive::ForReading(strBytes.data(), nCut);
        EXPECT_ANY_THROW(cut.Serialize(damaged)) << nWhole;
        EXPECT_EQ(fnRead(cut), fnExpected(nWhole)) << nWhole;
        for (const auto& [strKey, pItem] : cut)
            EXPECT_EQ(cut.Lookup(strKey), pItem) << strKey;
    }
}

} // namespace
