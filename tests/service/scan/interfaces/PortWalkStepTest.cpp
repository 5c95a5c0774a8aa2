// One step of the interface walk read from what the query left in its
// entries: a row, the table's end, an agent that made no progress or gave
// no answer.
#include "service/scan/interfaces/PortWalkStep.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char* const kColumns[] = {"1.3.6.1.2.1.2.2.1.1",  "1.3.6.1.2.1.2.2.1.2", "1.3.6.1.2.1.2.2.1.3",
                                "1.3.6.1.2.1.2.2.1.5",  "1.3.6.1.2.1.2.2.1.6", "1.3.6.1.2.1.2.2.1.7",
                                "1.3.6.1.2.1.2.2.1.8",  "1.3.6.1.2.1.2.2.1.9", "1.3.6.1.2.1.2.2.1.10",
                                "1.3.6.1.2.1.2.2.1.14", "1.3.6.1.2.1.2.2.1.16"};

// Every column answered row strIndex, with the values "v0".."v10" (ifIndex: strIfIndex).
void RowAnswer(const std::string& strIndex, const std::string& strIfIndex, std::vector<std::string>& arrOids,
               std::vector<std::string>& arrValues)
{
    arrOids.clear();
    arrValues.clear();
    for (size_t i = 0; i < 11; ++i) {
        arrOids.push_back(std::string(kColumns[i]) + "." + strIndex);
        arrValues.push_back(i == 0 ? strIfIndex : "v" + std::to_string(i));
    }
    arrOids.emplace_back("1.3.6.1.2.1.1.3.0");
    arrValues.emplace_back("4200");
}

} // namespace

TEST(PortWalkStep, StepsReadAsRowsEndsAndFailures)
{
    using Step = PortWalkStep;
    std::vector<std::string> arrOids, arrValues;

    // The first step asks for each column's first row.
    EXPECT_EQ(PortWalkRequests("")[0], kColumns[0]);
    EXPECT_EQ(PortWalkRequests("7")[10], "1.3.6.1.2.1.2.2.1.16.7");
    EXPECT_EQ(PortWalkRequests("7")[11], "1.3.6.1.2.1.1.3");

    RowAnswer("8", "8", arrOids, arrValues);
    Step step = ReadPortWalkStep("7", arrOids, arrValues);
    EXPECT_EQ(step.nKind, Step::kRow);
    EXPECT_EQ(step.strIndex, "8");
    ASSERT_TRUE(step.bPort);
    EXPECT_EQ(step.sample.strIfIndex, "8");
    EXPECT_EQ(step.sample.strOutOctets, "v10");
    EXPECT_EQ(step.sample.nUpTime, 4200);

    // A column that answered another row gives no value for this one.
    arrOids[1] = std::string(kColumns[1]) + ".9";
    step = ReadPortWalkStep("7", arrOids, arrValues);
    EXPECT_EQ(step.sample.strDescr, "");
    EXPECT_EQ(step.sample.strType, "v2");

    // A row whose ifIndex is no number above 0 is walked past, not kept.
    RowAnswer("9", "0", arrOids, arrValues);
    step = ReadPortWalkStep("8", arrOids, arrValues);
    EXPECT_EQ(step.nKind, Step::kRow);
    EXPECT_EQ(step.strIndex, "9");
    EXPECT_FALSE(step.bPort);

    // The index column left its column: the end of the table.
    RowAnswer("9", "9", arrOids, arrValues);
    arrOids[0] = "1.3.6.1.2.1.2.2.1.2.1";
    EXPECT_EQ(ReadPortWalkStep("8", arrOids, arrValues).nKind, Step::kEnd);

    // The index column kept its request: no progress.
    arrOids[0] = "1.3.6.1.2.1.2.2.1.1.8";
    EXPECT_EQ(ReadPortWalkStep("8", arrOids, arrValues).nKind, Step::kStuck);

    // Nothing moved: no answer.
    EXPECT_EQ(ReadPortWalkStep("8", PortWalkRequests("8"), arrValues).nKind, Step::kNoAnswer);
}

// A step to an SNMPv3 agent also asks the row's 64-bit counters; those that
// answered the row stand in for the 32-bit ones.
TEST(PortWalkStep, WideCountersStandInForNarrowOnes)
{
    const std::vector<std::string> arrRequests = PortWalkRequests("7", true);
    ASSERT_EQ(arrRequests.size(), kPortWalkWideEntries);
    EXPECT_EQ(arrRequests[12], "1.3.6.1.2.1.31.1.1.1.6.7");
    EXPECT_EQ(arrRequests[13], "1.3.6.1.2.1.31.1.1.1.10.7");
    EXPECT_EQ(arrRequests[14], "1.3.6.1.2.1.31.1.1.1.9.7");
    EXPECT_EQ(PortWalkRequests("7").size(), kPortWalkEntries);

    const struct {
        const char* pszName;
        const char* apszRows[3]; // the row each 64-bit column answered; null: not answered
        const char* pszIn;
        const char* pszOut;
        bool bWideOctets;
        const char* pszBcast;
        bool bWideBcast;
    } cases[] = {
        {"all answered", {"8", "8", "8"}, "20000000000", "30000000000", true, "400", true},
        {"octets only", {"8", "8", nullptr}, "20000000000", "30000000000", true, "", false},
        {"out octets from another row", {"8", "9", "8"}, "v8", "v10", false, "400", true},
        {"none answered", {nullptr, nullptr, nullptr}, "v8", "v10", false, "", false},
    };
    const char* const kWide[] = {"1.3.6.1.2.1.31.1.1.1.6", "1.3.6.1.2.1.31.1.1.1.10", "1.3.6.1.2.1.31.1.1.1.9"};
    const char* const kValues[] = {"20000000000", "30000000000", "400"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<std::string> arrOids, arrValues;
        RowAnswer("8", "8", arrOids, arrValues);
        for (size_t i = 0; i < 3; ++i) {
            arrOids.push_back(c.apszRows[i] ? std::string(kWide[i]) + "." + c.apszRows[i] : arrRequests[12 + i]);
            arrValues.emplace_back(c.apszRows[i] ? kValues[i] : "");
        }
        const PortWalkStep step = ReadPortWalkStep("7", arrOids, arrValues, true);
        ASSERT_TRUE(step.bPort);
        EXPECT_EQ(step.sample.strInOctets, c.pszIn);
        EXPECT_EQ(step.sample.strOutOctets, c.pszOut);
        EXPECT_EQ(step.sample.bWideOctets, c.bWideOctets);
        EXPECT_EQ(step.sample.strBcastPkts, c.pszBcast);
        EXPECT_EQ(step.sample.bWideBcast, c.bWideBcast);
        // Without the 64-bit columns asked, the same answer reads the 32-bit ones.
        arrOids.resize(kPortWalkEntries);
        arrValues.resize(kPortWalkEntries);
        EXPECT_EQ(ReadPortWalkStep("7", arrOids, arrValues).sample.strInOctets, "v8");
    }
}
