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
