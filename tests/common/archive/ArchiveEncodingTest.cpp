// Byte layout of the archive: integers, texts, counts, object and class
// references, and the records' sizes.
#include <gtest/gtest.h>

#include <vector>

#include "common/records/AlertItem.h"
#include "common/archive/Archive.h"
#include "common/records/DbItem.h"
#include "common/archive/ObList.h"
#include "common/archive/ObMap.h"
#include "common/records/ScanDeviceItem.h"
#include "common/records/ScanSwitchItem.h"
#include "tests/common/archive/ArchiveBytes.h"

namespace {

// Pins the archive's byte layout, so that a change to the encoding or to a record's member order
// fails here. Most tests write through a CArchive made by ForWriting, take the bytes and compare
// them with a hand-made hexadecimal text, then read them back through ForReading. Classes and
// objects share one numbering within an archive, and later references use those numbers, so the
// order of writes decides the expected bytes.
class ArchiveEncoding : public ::testing::Test {
protected:
    // Runs before each test, so within one process the registry must accept the same classes
    // again.
    void SetUp() override { RegisterAllClasses(); }
};

TEST_F(ArchiveEncoding, IntegersAreLittleEndian32Bit)
{
    CArchive ar = CArchive::ForWriting();
    ar.WriteInt(1);
    ar.WriteInt(-1);
    // Four different bytes, so any wrong byte order shows.
    ar.WriteInt(0x12345678);
    std::string strBytes = ar.TakeBytes();
    EXPECT_EQ(ToHex(strBytes), "01 00 00 00 FF FF FF FF 78 56 34 12");

    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    EXPECT_EQ(in.ReadInt(), 1);
    EXPECT_EQ(in.ReadInt(), -1);
    EXPECT_EQ(in.ReadInt(), 0x12345678);
}

TEST_F(ArchiveEncoding, TextLengthPrefixes)
{
    // Up to 254 the length is one byte. From 255 it is FF and a word, and from 65534 it is FF FF
    // FF and 32 bits. 65534 cannot use the word form: FF followed by FE FF would be the mark that
    // opens a wide text. 70000 is 0x11170, hence 70 11 01 00.
    struct Case {
        size_t nLength;
        const char* pszPrefix;
    };
    const Case aCases[] = {
        {0, "00"},
        {1, "01"},
        {254, "FE"},
        {255, "FF FF 00"},
        {65533, "FF FD FF"},
        {65534, "FF FF FF FE FF 00 00"},
        {70000, "FF FF FF 70 11 01 00"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nLength);
        std::string strText(c.nLength, 'x');
        CArchive ar = CArchive::ForWriting();
        ar.WriteString(strText);
        std::string strBytes = ar.TakeBytes();
        std::string strPrefix = HexBytes(c.pszPrefix);
        // Checked first, so that the prefix can be cut out below and a failure prints only a few
        // bytes, not the whole text.
        ASSERT_EQ(strBytes.size(), strPrefix.size() + c.nLength);
        EXPECT_EQ(ToHex(strBytes.substr(0, strPrefix.size())), ToHex(strPrefix));

        CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
        EXPECT_EQ(in.ReadString(), strText);
        EXPECT_EQ(in.GetBytesLeft(), 0u);
    }
}

TEST_F(ArchiveEncoding, ReaderAcceptsEveryLengthFormAndTheWideForm)
{
    // After the mark FF FE FF the length takes the same three forms, but it counts UTF-16 units,
    // not bytes: 03 stands before six bytes. The result is UTF-8. The pair D83D DE00 counts as two
    // units and gives the one character U+1F600, while a lone D83D gives U+FFFD.
    struct Case {
        const char* pszName;
        std::string strBytes;
        std::string strText;
    };
    const Case aCases[] = {
        {"word form for a short text", HexBytes("FF 03 00") + "abc", "abc"},
        {"32-bit form for a short text", HexBytes("FF FF FF 03 00 00 00") + "abc", "abc"},
        // "aé€" in UTF-16LE: U+0061, U+00E9, U+20AC.
        {"wide form, byte length", HexBytes("FF FE FF 03 61 00 E9 00 AC 20"), "a\xC3\xA9\xE2\x82\xAC"},
        {"wide form, word length", HexBytes("FF FE FF FF 03 00 61 00 E9 00 AC 20"), "a\xC3\xA9\xE2\x82\xAC"},
        {"wide form, 32-bit length", HexBytes("FF FE FF FF FF FF 01 00 00 00 61 00"), "a"},
        {"wide form, surrogate pair", HexBytes("FF FE FF 02 3D D8 00 DE"), "\xF0\x9F\x98\x80"},
        {"wide form, unpaired surrogate", HexBytes("FF FE FF 01 3D D8"), "\xEF\xBF\xBD"},
        {"wide form, empty", HexBytes("FF FE FF 00"), ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CArchive in = CArchive::ForReading(c.strBytes.data(), c.strBytes.size());
        EXPECT_EQ(in.ReadString(), c.strText);
        EXPECT_EQ(in.GetBytesLeft(), 0u);
    }
}

TEST_F(ArchiveEncoding, CountsUseAWordBelow65535)
{
    // The word FF FF announces a 32-bit count, so 65535 is the first count that needs the long
    // form: FF FF, then FF FF 00 00. 100000 is 0x186A0, hence A0 86 01 00.
    struct Case {
        uint32_t nCount;
        const char* pszBytes;
    };
    const Case aCases[] = {
        {0, "00 00"},
        {65534, "FE FF"},
        {65535, "FF FF FF FF 00 00"},
        {100000, "FF FF A0 86 01 00"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nCount);
        std::vector<std::string> arr(c.nCount);
        CArchive ar = CArchive::ForWriting();
        ar.Io(arr);
        std::string strBytes = ar.TakeBytes();
        std::string strCount = HexBytes(c.pszBytes);
        // The texts are empty and take one zero length byte each, so the count is followed by
        // exactly nCount bytes.
        ASSERT_EQ(strBytes.size(), strCount.size() + c.nCount);
        EXPECT_EQ(ToHex(strBytes.substr(0, strCount.size())), ToHex(strCount));

        // Reading has to replace what the array held; with a count of 0 the old entry would
        // otherwise remain.
        std::vector<std::string> arrRead {"left over"};
        CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
        in.Io(arrRead);
        EXPECT_EQ(arrRead.size(), c.nCount);
    }
}

TEST_F(ArchiveEncoding, TextArrayKeepsItsOrder)
{
    // The empty text in the middle must keep its place as a single 00.
    std::vector<std::string> arr {"one", "", "three"};
    CArchive ar = CArchive::ForWriting();
    ar.Io(arr);
    std::string strBytes = ar.TakeBytes();
    EXPECT_EQ(ToHex(strBytes), "03 00 03 6F 6E 65 00 05 74 68 72 65 65");
    std::vector<std::string> arrRead;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    in.Io(arrRead);
    EXPECT_EQ(arrRead, arr);
}

// A map of records: the first record brings its class description, the
// second refers to the class by index 1 (the first record took index 2).
TEST_F(ArchiveEncoding, FirstRecordDescribesItsClassAndTheSecondRefersToIt)
{
    CObMap<CDbItem> map;
    map.SetAt("A", std::make_unique<CDbItem>());
    map.SetAt("B", std::make_unique<CDbItem>());
    CArchive ar = CArchive::ForWriting();
    map.Serialize(ar);
    std::string strBytes = ar.TakeBytes();

    // "A" (65) and "B" (66) fall in buckets 14 and 15: A comes first.
    std::string strEmptyRecord(57, '\0');
    // 57 empty texts of one byte and 7 integers of four bytes make 85 zero bytes. The integers
    // really lie between the texts, but with all values zero the order makes no difference.
    strEmptyRecord += std::string(28, '\0');
    // 02 00 is the count and 01 41 the key "A". FF FF announces a new class, described by a word
    // of 1, the name length 7 and the name. For "B" the word 0x8001 is enough: the top bit marks a
    // class reference and the rest is index 1.
    std::string strExpected = HexBytes("02 00 01 41 FF FF 01 00 07 00") + "CDbItem" + strEmptyRecord
        + HexBytes("01 42 01 80") + strEmptyRecord;
    EXPECT_EQ(ToHex(strBytes), ToHex(strExpected));
}

TEST_F(ArchiveEncoding, EmptyRecordsHaveFixedSizes)
{
    struct Case {
        const CObject* pObject;
        size_t nSize; // after the class reference
    };
    CDbItem item;
    CAlertItem alert;
    CScanDeviceItem scan;
    // Integers count four bytes and empty texts one, so a member added to or taken from a record's
    // Serialize changes its sum.
    const Case aCases[] = {{&item, 57 + 7 * 4}, {&alert, 2 * 4 + 9}, {&scan, 2 * 4 + 1}};
    for (const Case& c : aCases) {
        std::string strName = c.pObject->GetRuntimeClass()->m_lpszClassName;
        SCOPED_TRACE(strName);
        // A new archive for each case, so the class is described in full and not referred to by
        // index.
        CArchive ar = CArchive::ForWriting();
        ar.WriteObject(c.pObject);
        // The 6 is three words before the name: the new class tag, the word 1 and the name length.
        // An empty CDbItem takes 6 + 7 + 85 = 98 bytes.
        EXPECT_EQ(ar.TakeBytes().size(), 6 + strName.size() + c.nSize);
    }
}

TEST_F(ArchiveEncoding, AlertMembersInArchiveOrder)
{
    // Each text gets a different letter, so two members stored in the wrong order cannot cancel
    // out.
    CAlertItem alert;
    alert.m_bRemoved = 1;
    alert.m_nSeverity = 5;
    alert.m_strKind = "K";
    alert.m_strSource = "S";
    alert.m_strMac = "M";
    alert.m_strIp = "I";
    alert.m_strName = "N";
    alert.m_strPort = "P";
    alert.m_strType = "T";
    alert.m_strBefore = "B";
    alert.m_strCurrent = "C";
    CArchive ar = CArchive::ForWriting();
    // Serialize called directly writes the members alone, without a class reference in front.
    alert.Serialize(ar);
    std::string strBytes = ar.TakeBytes();
    EXPECT_EQ(ToHex(strBytes),
              ToHex(HexBytes("01 00 00 00 05 00 00 00 01") + "K" + HexBytes("01") + "S" + HexBytes("01") + "M"
                    + HexBytes("01") + "I" + HexBytes("01") + "N" + HexBytes("01") + "P" + HexBytes("01") + "T"
                    + HexBytes("01") + "B" + HexBytes("01") + "C"));
    CAlertItem read;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    read.Serialize(in);
    EXPECT_EQ(read.m_strIp, "I");
    EXPECT_EQ(read.m_nSeverity, 5);
    EXPECT_EQ(read.m_strCurrent, "C");
}

TEST_F(ArchiveEncoding, DeviceRecordMembersInArchiveOrder)
{
    // The numbers are places among the 64 stored members. Each integer set here holds its own
    // place, so its value in the bytes shows where it was written.
    CDbItem item;
    item.m_strMac = "M";      // first text
    item.m_strDownTime = "D"; // 16th text
    item.m_bActive = 17;      // integers 17 to 20
    item.m_bRemoved = 20;
    item.m_strPortDevice = "P";     // 21
    item.m_strPortSwitchMacs = "W"; // 51
    item.m_bPortUp = 52;
    item.m_bPortRemoved = 53;
    item.m_strNodeMac = "N";      // 54
    item.m_strNodeLastSeen = "L"; // 63
    item.m_bNodeRemoved = 64;
    item.m_strPrevInOctets = "never stored";
    CArchive ar = CArchive::ForWriting();
    item.Serialize(ar);
    std::string strBytes = ar.TakeBytes();
    // The runs of zeros are the empty texts between the marked ones: 14 for places 2 to 15, 29 for
    // 22 to 50 and 8 for 55 to 62. The integers show their places in hexadecimal: 11 is 17, 14 is
    // 20, 34 is 52, 35 is 53 and 40 is 64.
    std::string strExpected = HexBytes("01") + "M" + std::string(14, '\0') + HexBytes("01") + "D"
        + HexBytes("11 00 00 00 00 00 00 00 00 00 00 00 14 00 00 00 01") + "P" + std::string(29, '\0') + HexBytes("01")
        + "W" + HexBytes("34 00 00 00 35 00 00 00 01") + "N" + std::string(8, '\0') + HexBytes("01") + "L"
        + HexBytes("40 00 00 00");
    EXPECT_EQ(ToHex(strBytes), ToHex(strExpected));

    CDbItem read;
    // Reading must leave a member that is not stored as it was, not clear it.
    read.m_strPrevInOctets = "kept in memory";
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    read.Serialize(in);
    EXPECT_EQ(read.m_strNodeLastSeen, "L");
    EXPECT_EQ(read.m_bNodeRemoved, 64);
    EXPECT_EQ(read.m_strPrevInOctets, "kept in memory");
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

// One progress item under a 12-character MAC, done 0 and step 1.
TEST_F(ArchiveEncoding, SwitchScansFileByteForByte)
{
    CObMap<CScanSwitchItem> map;
    auto pItem = std::make_unique<CScanSwitchItem>();
    pItem->m_nStep = 1;
    map.SetAt("001122334455", std::move(pItem));
    // The file name given here does not appear in the bytes.
    CArchive ar = CArchive::ForWriting("Zandrel.sdl");
    map.Serialize(ar);
    std::string strBytes = ar.TakeBytes();
    std::string strExpected = HexBytes("01 00 0C") + "001122334455" + HexBytes("FF FF 01 00 0F 00") + "CScanSwitchItem"
        + HexBytes("00 00 00 00 01 00 00 00");
    // 2 for the count, 13 for the key with its length, 6 + 15 for the class description and 8 for
    // the two integers.
    ASSERT_EQ(strBytes.size(), 44u);
    EXPECT_EQ(ToHex(strBytes), ToHex(strExpected));

    CObMap<CScanSwitchItem> read;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    read.Serialize(in);
    // Stops the test before Lookup results are dereferenced when nothing was read.
    ASSERT_EQ(read.GetCount(), 1u);
    EXPECT_EQ(read.Lookup("001122334455")->m_bDone, 0);
    EXPECT_EQ(read.Lookup("001122334455")->m_nStep, 1);
}

// Past index 0x7FFE references take the big tag and a 32-bit value, for
// objects and for classes.
TEST_F(ArchiveEncoding, BigTagsPastIndex0x7FFE)
{
    // 0x7FFE items are just enough to use up the numbers that fit the short form, with the last
    // one at 0x7FFF.
    CObList<CScanSwitchItem> list;
    for (int i = 0; i < 0x7FFE; ++i)
        list.AddTail(std::make_unique<CScanSwitchItem>());
    CScanDeviceItem first, second;
    CArchive ar = CArchive::ForWriting();
    list.Serialize(ar);      // class index 1, objects 2 to 0x7FFF
    ar.WriteObject(&first);  // new class 0x8000, object 0x8001
    ar.WriteObject(&second); // class by big tag, object 0x8002
    ar.WriteObject(&first);  // object by big tag
    std::string strBytes = ar.TakeBytes();

    // Only the first item carries the class description; the other 0x7FFD refer to it by 01 80.
    // Each item adds two zero integers.
    std::string strListBytes = HexBytes("FE 7F FF FF 01 00 0F 00") + "CScanSwitchItem" + std::string(8, '\0');
    for (int i = 1; i < 0x7FFE; ++i)
        strListBytes += HexBytes("01 80") + std::string(8, '\0');
    // FF 7F is the big tag. After it, a class reference has the top bit of the 32-bit value set,
    // so class 0x8000 becomes 0x80008000, stored as 00 80 00 80. An object reference leaves that
    // bit clear: 0x8001 is 01 80 00 00.
    std::string strTail = HexBytes("FF FF 01 00 0F 00") + "CScanDeviceItem" + std::string(9, '\0')
        + HexBytes("FF 7F 00 80 00 80") + std::string(9, '\0') + HexBytes("FF 7F 01 80 00 00");
    ASSERT_EQ(strBytes.size(), strListBytes.size() + strTail.size());
    EXPECT_EQ(strBytes.substr(0, strListBytes.size()), strListBytes);
    EXPECT_EQ(ToHex(strBytes.substr(strListBytes.size())), ToHex(strTail));

    // The reader follows the same numbering; the last reference names an
    // object that already has an owner.
    CObList<CScanSwitchItem> listRead;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    listRead.Serialize(in);
    EXPECT_EQ(listRead.GetCount(), 0x7FFEu);
    // The caller owns what ReadObject returns, so both objects go straight into a unique_ptr.
    std::unique_ptr<CObject> pFirst(in.ReadObject(CScanDeviceItem::GetThisClass()));
    std::unique_ptr<CObject> pSecond(in.ReadObject(CScanDeviceItem::GetThisClass()));
    EXPECT_NE(pSecond, nullptr);
    // Written out instead of EXPECT_THROW because the cause is checked too. FAIL returns from the
    // test and throws nothing that the handler would catch.
    try {
        in.ReadObject(nullptr);
        FAIL() << "a second reference to an object was accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST_F(ArchiveEncoding, NullReferenceIsTagZero)
{
    CArchive ar = CArchive::ForWriting();
    ar.WriteObject(nullptr);
    std::string strBytes = ar.TakeBytes();
    EXPECT_EQ(ToHex(strBytes), "00 00");
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    // Null is a valid result here, not a sign of failure.
    EXPECT_EQ(in.ReadObject(nullptr), nullptr);
}

TEST_F(ArchiveEncoding, RegistryResolvesNamesAndRefusesASecondClassUnderOneName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CDbItem"), CDbItem::GetThisClass());
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchItem"), nullptr);
    // Has the name of a registered class but another address. Static, so it outlives the call that
    // hands its address to the registry.
    static const CRuntimeClass classImpostor {"CDbItem", 1, &CDbItem::CreateObject, &CObject::classCObject};
    EXPECT_THROW(CRuntimeClass::Register(&classImpostor), std::logic_error);
    // The refused class must not have displaced the first one, which later tests in the same
    // process still look up by this name.
    EXPECT_EQ(CRuntimeClass::FromName("CDbItem"), CDbItem::GetThisClass());
}

} // namespace
