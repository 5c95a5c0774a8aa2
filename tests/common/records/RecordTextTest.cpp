// The texts of a record share one block: every text must read back what was
// last set, whatever was set before, beside or from it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/archive/Archive.h"
#include "common/records/DbItem.h"
#include "common/records/SharedTexts.h"

namespace {

// The texts of these tests are shared as the service shares them.
[[maybe_unused]] const bool g_bShared = (CSharedTexts::Enable(true), true);

// Text i of the record, through its member.
CRecordText Text(CDbItem& item, size_t i)
{
    CRecordText aTexts[CDbItem::nTextCount] = {
#define ZANDREL_TEST_TEXT_MEMBER(Texts, name) item.name,
        ZANDREL_DB_ITEM_TEXTS(ZANDREL_TEST_TEXT_MEMBER, CDbItem)
#undef ZANDREL_TEST_TEXT_MEMBER
    };
    return aTexts[i];
}

// The texts read one by one and through a cursor, and the block's bytes: a
// 10-byte header (the mask, a 2-byte allocation) and 2-byte end offsets for
// a block of up to 65520 bytes, or a 12-byte header and 4-byte offsets,
// which a larger block must have; then the texts with their zero bytes. A
// block with shared texts has an 8-byte mask of them more in its header, and
// 4 bytes in place of each: only texts of the record's shared kinds, of 4 to
// 1024 bytes, are shared. *pbWide, when given, tells which.
void ExpectTexts(CDbItem& item, const std::array<std::string, CDbItem::nTextCount>& arrModel, bool* pbWide = nullptr)
{
    CTextBlock::CCursor cursor(item.m_texts);
    size_t nCount = 0, nData = 0, nPlaces = 0, nShared = 0;
    for (size_t i = 0; i < arrModel.size(); ++i) {
        ASSERT_EQ(Text(item, i).View(), arrModel[i]) << "text " << i;
        ASSERT_EQ(std::strlen(Text(item, i).c_str()), arrModel[i].size()) << "text " << i;
        ASSERT_EQ(cursor.Next(i), arrModel[i]) << "text " << i << " through the cursor";
        const bool bShareable =
            (CDbItem::kSharedTexts >> i & 1) != 0 && arrModel[i].size() >= 4 && arrModel[i].size() <= 1024;
        ASSERT_EQ(item.m_texts.IsShared(i), bShareable) << "text " << i;
        if (!arrModel[i].empty()) {
            ++nCount;
            nData += arrModel[i].size() + 1;
            nPlaces += bShareable ? 4 : arrModel[i].size() + 1;
            nShared += bShareable;
        }
    }
    ASSERT_EQ(cursor.TextBytes(), nData);
    const std::string_view bytes = item.m_texts.GetBytes();
    if (nCount == 0) {
        ASSERT_TRUE(bytes.empty());
        return;
    }
    ASSERT_EQ(cursor.BlockEnd(), bytes.data() + bytes.size());
    const size_t nHeader = nShared > 0 ? 8 : 0;
    const size_t nNarrow = 10 + nHeader + 2 * nCount + nPlaces, nWide = 12 + nHeader + 4 * nCount + nPlaces;
    ASSERT_TRUE((bytes.size() == nNarrow && nNarrow <= 65520) || bytes.size() == nWide)
        << bytes.size() << " bytes for " << nCount << " texts of " << nData << " bytes";
    if (pbWide != nullptr)
        *pbWide = bytes.size() == nWide;
}

// Random steps on one record, checked against plain strings after every
// step: sets of texts of fnLength() bytes, clears, copies between texts of
// the record. With bWholeRecord also loads of the record into itself and
// copies of the whole record to and from a spare one. anForms counts the
// steps that left the block narrow and wide.
void RunRandomSteps(std::mt19937& random, int nSteps, const std::function<size_t()>& fnLength, bool bWholeRecord,
                    size_t (&anForms)[2])
{
    const size_t nReferencesBefore = CSharedTexts::Figures().nReferences;
    CDbItem item, spare;
    std::array<std::string, CDbItem::nTextCount> arrModel, arrSpare;
    auto pick = [&random]() { return static_cast<size_t>(random() % CDbItem::nTextCount); };
    for (int nStep = 0; nStep < nSteps; ++nStep) {
        SCOPED_TRACE(nStep);
        const size_t i = pick();
        switch (random() % (bWholeRecord ? 8 : 5)) {
        case 0:
        case 1: {
            std::string str(fnLength(), static_cast<char>('a' + random() % 26));
            Text(item, i) = str;
            arrModel[i] = str;
            break;
        }
        case 2:
            Text(item, i).clear();
            arrModel[i].clear();
            break;
        case 3: { // from another text of the same record, or from itself
            const size_t j = pick();
            Text(item, i) = Text(item, j);
            arrModel[i] = arrModel[j];
            break;
        }
        case 4: { // from a part of a text of the same record
            const size_t j = pick();
            std::string_view strPart = Text(item, j).View().substr(arrModel[j].size() / 2);
            Text(item, i) = strPart;
            arrModel[i] = arrModel[j].substr(arrModel[j].size() / 2);
            break;
        }
        case 5: { // loaded over itself: the block is filled anew
            CArchive out = CArchive::ForWriting();
            item.Serialize(out);
            const std::string strBytes = out.TakeBytes();
            CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
            item.Serialize(in);
            ASSERT_EQ(in.GetBytesLeft(), 0u);
            break;
        }
        case 6:
            spare = item;
            arrSpare = arrModel;
            ExpectTexts(spare, arrSpare);
            break;
        case 7:
            item = spare;
            arrModel = arrSpare;
            break;
        }
        bool bWide = false;
        ExpectTexts(item, arrModel, &bWide);
        ++anForms[bWide];
    }
    for (size_t i = 0; i < arrModel.size(); ++i)
        Text(item, i).clear();
    EXPECT_TRUE(item.m_texts.GetBytes().empty()); // nothing left allocated
    spare = CDbItem();
    EXPECT_EQ(CSharedTexts::Figures().nReferences, nReferencesBefore) << "every shared text given back";
}

} // namespace

// Random sets, clears and copies between texts of one record, checked
// against plain strings after every step.
TEST(RecordText, EveryTextReadsWhatWasLastSetIntoIt)
{
    std::mt19937 random(18);
    size_t anForms[2] = {};
    RunRandomSteps(
        random, 5000, [&random]() { return static_cast<size_t>(random() % 40); }, false, anForms);
}

// The same with now and then a long text, so that the block crosses 64 KiB
// up and down, and with whole records loaded and copied.
TEST(RecordText, EveryTextReadsWhatWasLastSetIntoItAcrossTheWideForm)
{
    std::mt19937 random(86);
    size_t anForms[2] = {};
    RunRandomSteps(
        random, 1500,
        [&random]() { return static_cast<size_t>(random() % 8 == 0 ? 4000 + random() % 16000 : random() % 40); }, true,
        anForms);
    EXPECT_GT(anForms[0], 100u) << "narrow steps";
    EXPECT_GT(anForms[1], 100u) << "wide steps";
}

// A text chosen by its index at run time is the member's text: it reads and
// writes the same bytes, and a text of a shared kind is shared through it as
// through the member.
TEST(RecordText, ATextChosenByIndexIsItsMember)
{
    CDbItem item;
    std::array<std::string, CDbItem::nTextCount> arrModel;
    for (size_t i = 0; i < CDbItem::nTextCount; ++i) {
        arrModel[i] = "text of kind " + std::to_string(i);
        RecordTextAt(item, i) = arrModel[i];
    }
    ExpectTexts(item, arrModel);
    for (size_t i = 0; i < CDbItem::nTextCount; ++i)
        EXPECT_EQ(RecordTextAt(static_cast<CDbItem&>(item), i).View(), Text(item, i).View()) << "text " << i;
    // Copied from one member to another through references.
    RecordTextAt(item, CDbItem::k_m_strPortType) = Text(item, CDbItem::k_m_strName);
    arrModel[CDbItem::k_m_strPortType] = arrModel[CDbItem::k_m_strName];
    ExpectTexts(item, arrModel);
}

TEST(RecordText, CopiesOfARecordAreIndependent)
{
    CDbItem item;
    item.m_strMac = "0000AA000001";
    item.m_strNodeLastSeen = "1700000000";
    item.m_bActive = 1;
    CDbItem copy(item);
    copy.m_strMac = "changed";
    EXPECT_EQ(item.m_strMac, "0000AA000001");
    EXPECT_EQ(copy.m_strNodeLastSeen, "1700000000");
    EXPECT_EQ(copy.m_bActive, 1);
    item = copy;
    EXPECT_EQ(item.m_strMac, "changed");
    CDbItem moved(std::move(copy));
    EXPECT_EQ(moved.m_strNodeLastSeen, "1700000000");
    // A block copied into a record whose own block is larger keeps working.
    CDbItem big;
    big.m_strSysDescr = std::string(500, 'd');
    big.m_texts.AssignBytes(item.m_texts.GetBytes());
    EXPECT_EQ(big.m_strMac, "changed");
    EXPECT_TRUE(big.m_strSysDescr.empty());
    big.m_strSysDescr = std::string(1000, 'e');
    EXPECT_EQ(big.m_strSysDescr.size(), 1000u);
    EXPECT_EQ(big.m_strNodeLastSeen, "1700000000");
}

// Loading through the file buffer: texts that span buffer refills and texts
// longer than the buffer end up whole in the record's block.
TEST(RecordText, LoadedTextsSpanningTheReadBufferAreWhole)
{
    CDbItem item;
    item.m_strSysDescr = std::string(70000, 'x');
    item.m_strPortDescr = std::string(65530, 'y');
    item.m_strNodeName = "tail";
    CArchive out = CArchive::ForWriting();
    for (int n = 0; n < 3; ++n)
        item.Serialize(out);
    const std::string strBytes = out.TakeBytes();
    FILE* pFile = tmpfile();
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(fwrite(strBytes.data(), 1, strBytes.size(), pFile), strBytes.size());
    fflush(pFile);
    rewind(pFile);
    CArchive in = CArchive::ForReadingFile(fileno(pFile), strBytes.size(), "texts");
    for (int n = 0; n < 3; ++n) {
        CDbItem read;
        read.Serialize(in);
        EXPECT_EQ(read.m_strSysDescr, item.m_strSysDescr);
        EXPECT_EQ(read.m_strPortDescr, item.m_strPortDescr);
        EXPECT_EQ(read.m_strNodeName, "tail");
    }
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    fclose(pFile);
}

// The scanners set a few texts of every record at each pass: a block that
// has the room keeps its place rather than leave the loaded one behind.
TEST(RecordText, ASetThatFitsKeepsTheBlockWhereItIs)
{
    CDbItem item;
    item.m_strName = "core";
    item.m_strRcvRate = "12345678";
    const char* pBlock = item.m_texts.GetBytes().data();
    item.m_strRcvRate = "9";
    item.m_strRcvRate = "87654321";
    item.m_strName.clear();
    item.m_strName = "edge";
    EXPECT_EQ(item.m_texts.GetBytes().data(), pBlock);
    EXPECT_EQ(item.m_strName.View(), "edge");
    EXPECT_EQ(item.m_strRcvRate.View(), "87654321");
    item.m_strSysDescr = std::string(200, 'x');
    EXPECT_NE(item.m_texts.GetBytes().data(), pBlock);
    EXPECT_EQ(item.m_strName.View(), "edge");
    EXPECT_EQ(item.m_strSysDescr.View(), std::string(200, 'x'));
}

namespace {

using TextModel = std::array<std::string, CDbItem::nTextCount>;

// A record of three texts, the long one of nLong bytes.
CDbItem ThreeTexts(TextModel& arrModel, size_t nLong)
{
    CDbItem item;
    item.m_strMac = arrModel[CDbItem::k_m_strMac] = "0000AA000001";
    item.m_strNodeLastSeen = arrModel[CDbItem::k_m_strNodeLastSeen] = "1700000000";
    item.m_strSysDescr = arrModel[CDbItem::k_m_strSysDescr] = std::string(nLong, 'x');
    return item;
}

} // namespace

// A block of up to 65520 bytes is narrow, a larger one wide, whether a Set
// or a load makes it; a Set that takes it over 65520 bytes makes it wide.
TEST(RecordText, ABlockTurnsWideAbove65520Bytes)
{
    // The three texts of ThreeTexts with n bytes in the long one take
    // n + 41 bytes in a narrow block: 10 of header, 3 x 2 of offsets, 13 + 11
    // + n + 1 of texts.
    const struct {
        size_t nNarrow;
        bool bWide;
    } aCases[] = {{100, false}, {65512, false}, {65519, false}, {65520, false}, {65521, true}, {70000, true}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nNarrow);
        const size_t nLong = c.nNarrow - 41;
        TextModel arrModel;
        CDbItem item = ThreeTexts(arrModel, 5);
        bool bWide = true;
        ExpectTexts(item, arrModel, &bWide);
        EXPECT_FALSE(bWide);
        // Grown by a Set, by one byte more, then shrunk again.
        item.m_strSysDescr = arrModel[CDbItem::k_m_strSysDescr] = std::string(nLong, 'x');
        ExpectTexts(item, arrModel, &bWide);
        EXPECT_EQ(bWide, c.bWide);
        item.m_strSysDescr = arrModel[CDbItem::k_m_strSysDescr] = std::string(nLong + 1, 'y');
        ExpectTexts(item, arrModel, &bWide);
        EXPECT_EQ(bWide, c.nNarrow + 1 > 65520);
        item.m_strSysDescr = arrModel[CDbItem::k_m_strSysDescr] = "short";
        ExpectTexts(item, arrModel);

        // Loaded into a new record, over a record of a small narrow block
        // and over one of a large wide block: the texts kept only in memory
        // stay.
        item.m_strSysDescr = arrModel[CDbItem::k_m_strSysDescr] = std::string(nLong, 'z');
        CArchive out = CArchive::ForWriting();
        item.Serialize(out);
        const std::string strBytes = out.TakeBytes();
        CDbItem fresh, overNarrow, overWide;
        overNarrow.m_strName = "edge";
        overNarrow.m_strPrevInOctets = "12345";
        overWide.m_strSysDescr = std::string(100000, 'w');
        overWide.m_strPrevInOctets = "12345";
        for (CDbItem* pRead : {&fresh, &overNarrow, &overWide}) {
            CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
            pRead->Serialize(in);
            ASSERT_EQ(in.GetBytesLeft(), 0u);
        }
        ExpectTexts(fresh, arrModel, &bWide);
        EXPECT_EQ(bWide, c.bWide);
        // The kept text adds an offset of 2 bytes and 6 bytes of text.
        arrModel[CDbItem::k_m_strPrevInOctets] = "12345";
        ExpectTexts(overNarrow, arrModel, &bWide);
        EXPECT_EQ(bWide, c.nNarrow + 8 > 65520);
        ExpectTexts(overWide, arrModel);
    }
}

// A copy takes its source's bytes and form, into a new allocation or into
// the target's own when that is of the same form and large enough; either
// way the two change apart from then on.
TEST(RecordText, CopiesOfBothFormsKeepTheirTexts)
{
    // Sources and targets: a narrow block, a wide one shrunk to a few bytes
    // (it keeps its form in place), and targets with large room of either
    // form.
    auto narrow = [](TextModel& arrModel) { return ThreeTexts(arrModel, 20); };
    auto shrunkWide = [](TextModel& arrModel) {
        CDbItem item = ThreeTexts(arrModel, 70000);
        item.m_strSysDescr = arrModel[CDbItem::k_m_strSysDescr] = "shrunk";
        return item;
    };
    auto roomyNarrow = [](TextModel& arrModel) {
        CDbItem item = ThreeTexts(arrModel, 60000);
        item.m_strSysDescr = arrModel[CDbItem::k_m_strSysDescr] = "roomy";
        return item;
    };
    auto empty = [](TextModel&) { return CDbItem(); };
    const struct {
        std::function<CDbItem(TextModel&)> fnMake;
        bool bWide;
    } aSources[] = {{narrow, false}, {shrunkWide, true}},
      aTargets[] = {{empty, false}, {narrow, false}, {shrunkWide, true}, {roomyNarrow, false}};
    for (size_t nSource = 0; nSource < std::size(aSources); ++nSource) {
        for (size_t nTarget = 0; nTarget < std::size(aTargets); ++nTarget) {
            SCOPED_TRACE("source " + std::to_string(nSource) + ", target " + std::to_string(nTarget));
            TextModel arrSource, arrTarget;
            CDbItem source = aSources[nSource].fnMake(arrSource);
            const bool bSourceWide = aSources[nSource].bWide;
            bool bWide = !bSourceWide;
            ExpectTexts(source, arrSource, &bWide);
            ASSERT_EQ(bWide, bSourceWide);
            for (int nWay = 0; nWay < 2; ++nWay) {
                CDbItem target = aTargets[nTarget].fnMake(arrTarget);
                const char* pOld = target.m_texts.GetBytes().data();
                if (nWay == 0)
                    target = source;
                else
                    target.m_texts.AssignBytes(source.m_texts.GetBytes());
                bWide = !bSourceWide;
                ExpectTexts(target, arrSource, &bWide);
                EXPECT_EQ(bWide, bSourceWide);
                if (pOld != nullptr && aTargets[nTarget].bWide == bSourceWide) {
                    EXPECT_EQ(target.m_texts.GetBytes().data(), pOld) << "the target's room is used";
                }
                // Apart from then on, and the copy grows and shrinks.
                TextModel arrCopy = arrSource;
                target.m_strMac = arrCopy[CDbItem::k_m_strMac] = std::string(300, 'm');
                target.m_strNodeName = arrCopy[CDbItem::k_m_strNodeName] = "node";
                ExpectTexts(target, arrCopy);
                target.m_strMac = arrCopy[CDbItem::k_m_strMac] = "m";
                ExpectTexts(target, arrCopy);
                ExpectTexts(source, arrSource);
            }
        }
    }
}

namespace {

// A port record with two shared texts, one longer than 16 bytes and one
// shorter, and one text of its own.
void FillPort(CDbItem& port)
{
    port.m_strPortDescr = "GigabitEthernet1/0/7";
    port.m_strPortType = "ethernetCsmacd";
    port.m_strPortPhysAddress = "00AA00000001";
}

} // namespace

// Records that hold the same text share one copy of it, which lasts until
// the last of them lets it go, however the first one goes or changes.
TEST(RecordText, ASharedTextOutlivesTheRecordItCameFrom)
{
    const CSharedTexts::CFigures before = CSharedTexts::Figures();
    const std::function<void(std::unique_ptr<CDbItem>&)> aChanges[] = {
        [](std::unique_ptr<CDbItem>& p) { p.reset(); },
        [](std::unique_ptr<CDbItem>& p) { p->m_strPortDescr = "GigabitEthernet1/0/8"; },
        [](std::unique_ptr<CDbItem>& p) { p->m_strPortDescr.clear(); },
        [](std::unique_ptr<CDbItem>& p) { p->m_strPortDescr = p->m_strPortDescr.View().substr(0, 15); },
        [](std::unique_ptr<CDbItem>& p) { *p = CDbItem(); },
        [](std::unique_ptr<CDbItem>& p) { CDbItem taken(std::move(*p)); },
        [](std::unique_ptr<CDbItem>& p) {
            CDbItem other;
            other.m_strNodeMac = "525400000001";
            CArchive out = CArchive::ForWriting();
            other.Serialize(out);
            const std::string strBytes = out.TakeBytes();
            CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
            p->Serialize(in);
        },
    };
    for (size_t nChange = 0; nChange < std::size(aChanges); ++nChange) {
        SCOPED_TRACE(nChange);
        auto pFirst = std::make_unique<CDbItem>();
        FillPort(*pFirst);
        // The second by a Set, the third as a copy, the fourth loaded.
        CDbItem second, fourth;
        FillPort(second);
        CDbItem third(*pFirst);
        CArchive out = CArchive::ForWriting();
        second.Serialize(out);
        const std::string strBytes = out.TakeBytes();
        CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
        fourth.Serialize(in);
        for (const CDbItem* p : {pFirst.get(), &second, &third, &fourth}) {
            EXPECT_TRUE(p->m_texts.IsShared(CDbItem::k_m_strPortDescr));
            EXPECT_TRUE(p->m_texts.IsShared(CDbItem::k_m_strPortType));
            EXPECT_FALSE(p->m_texts.IsShared(CDbItem::k_m_strPortPhysAddress));
        }
        const CSharedTexts::CFigures held = CSharedTexts::Figures();
        EXPECT_EQ(held.nTexts, before.nTexts + 2) << "each text once";
        EXPECT_EQ(held.nReferences, before.nReferences + 8);

        aChanges[nChange](pFirst);
        for (const CDbItem* p : {&second, &third, &fourth}) {
            EXPECT_EQ(p->m_strPortDescr.View(), "GigabitEthernet1/0/7");
            EXPECT_STREQ(p->m_strPortDescr.c_str(), "GigabitEthernet1/0/7");
            EXPECT_EQ(p->m_strPortType.View(), "ethernetCsmacd");
            EXPECT_EQ(p->m_strPortPhysAddress.View(), "00AA00000001");
        }
        if (nChange == 1) {
            EXPECT_EQ(pFirst->m_strPortDescr.View(), "GigabitEthernet1/0/8");
        } else if (nChange == 3) {
            EXPECT_EQ(pFirst->m_strPortDescr.View(), "GigabitEthernet");
        }
        pFirst.reset();
    }
    EXPECT_EQ(CSharedTexts::Figures().nTexts, before.nTexts) << "the last holder gone, the text goes";
    EXPECT_EQ(CSharedTexts::Figures().nReferences, before.nReferences);
}

// A record's bytes in a file do not depend on how its texts are held: each
// text is written whole, a shared one as much as one of its own.
TEST(RecordText, SharedTextsAreWrittenAsTheirBytes)
{
    // The archived members in order: 16 device texts and 4 integers, 31 port
    // texts (description 4th, type 6th, hardware address 8th) and 2
    // integers, 10 node texts and 1 integer; a text as its length byte and
    // its bytes.
    const std::string strExpected = std::string(16 + 16 + 3, '\0') + "\x14GigabitEthernet1/0/7" + std::string(1, '\0')
        + "\x0e"
          "ethernetCsmacd"
        + std::string(1, '\0')
        + "\x0c"
          "00AA00000001"
        + std::string(23 + 8 + 10 + 4, '\0');
    CDbItem port;
    FillPort(port);
    CArchive out = CArchive::ForWriting();
    port.Serialize(out);
    const std::string strBytes = out.TakeBytes();
    EXPECT_EQ(strBytes, strExpected);
    CDbItem read;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    read.Serialize(in);
    EXPECT_TRUE(read.m_texts.IsShared(CDbItem::k_m_strPortType));
    CArchive again = CArchive::ForWriting();
    read.Serialize(again);
    EXPECT_EQ(again.TakeBytes(), strExpected);
}

// Threads that make, copy and drop records holding the same texts leave
// every text right and give every one back.
TEST(RecordText, SharedTextsAcrossThreads)
{
    const size_t nReferencesBefore = CSharedTexts::Figures().nReferences;
    std::vector<std::thread> arrThreads;
    std::vector<int> arrWrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        arrThreads.emplace_back([t, &arrWrong] {
            std::vector<CDbItem> arrPorts(500);
            for (CDbItem& port : arrPorts) {
                port.m_strPortDescr = "GigabitEthernet1/0/1";
                port.m_strPortDevice = "001100000100";
            }
            for (int nRound = 0; nRound < 20; ++nRound) {
                for (size_t n = 0; n < arrPorts.size(); ++n) {
                    CDbItem& port = arrPorts[(n * 7 + static_cast<size_t>(nRound)) % arrPorts.size()];
                    port.m_strPortDescr = "GigabitEthernet1/0/" + std::to_string(n % 48);
                    port.m_strPortDevice = "001100000" + std::to_string(100 + (n + static_cast<size_t>(t)) % 3);
                    if (n % 5 == 0)
                        port = CDbItem(arrPorts[n / 2]);
                }
                for (const CDbItem& port : arrPorts)
                    arrWrong[static_cast<size_t>(t)] += !port.m_strPortDescr.View().starts_with("GigabitEthernet1/0/")
                        || port.m_strPortDevice.size() != 12;
            }
        });
    }
    for (std::thread& thread : arrThreads)
        thread.join();
    EXPECT_EQ(arrWrong, std::vector<int>(4, 0));
    EXPECT_EQ(CSharedTexts::Figures().nReferences, nReferencesBefore);
}
