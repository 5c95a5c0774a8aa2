// The texts of a record share one block: every text must read back what was
// last set, whatever was set before, beside or from it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

#include "common/archive/Archive.h"
#include "common/records/DbItem.h"

namespace {

// Text i of the record, as a member.
CRecordText& Text(CDbItem& item, size_t i)
{
    CRecordText* aTexts[CDbItem::nTextCount] = {
#define ZANDREL_TEST_TEXT_ADDRESS(Texts, name) &item.name,
        ZANDREL_DB_ITEM_TEXTS(ZANDREL_TEST_TEXT_ADDRESS, CDbItem)
#undef ZANDREL_TEST_TEXT_ADDRESS
    };
    return *aTexts[i];
}

void ExpectTexts(CDbItem& item, const std::array<std::string, CDbItem::nTextCount>& arrModel)
{
    for (size_t i = 0; i < arrModel.size(); ++i) {
        ASSERT_EQ(Text(item, i).View(), arrModel[i]) << "text " << i;
        ASSERT_EQ(std::strlen(Text(item, i).c_str()), arrModel[i].size()) << "text " << i;
    }
}

} // namespace

// Random sets, clears and copies between texts of one record, checked
// against plain strings after every step.
TEST(RecordText, EveryTextReadsWhatWasLastSetIntoIt)
{
    std::mt19937 random(18);
    CDbItem item;
    std::array<std::string, CDbItem::nTextCount> arrModel;
    auto pick = [&random]() { return static_cast<size_t>(random() % CDbItem::nTextCount); };
    for (int nStep = 0; nStep < 5000; ++nStep) {
        SCOPED_TRACE(nStep);
        const size_t i = pick();
        switch (random() % 5) {
        case 0:
        case 1: {
            std::string str(random() % 40, static_cast<char>('a' + random() % 26));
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
        }
        ExpectTexts(item, arrModel);
    }
    for (size_t i = 0; i < arrModel.size(); ++i)
        Text(item, i).clear();
    EXPECT_TRUE(item.m_texts.GetBytes().empty()); // nothing left allocated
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
