// libFuzzer target for one step of the interface walk
// (ReadPortWalkStep): input is the last row's index, then the
// twelve entries' identifiers and values as the query left them, each ended
// by a zero byte. A row's index round-trips (the index column's identifier
// is that column "." the index) and moved on from the request; a kept port
// has an ifIndex above 0, and each value it holds is that of a column that
// answered this very row.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/DecimalText.h"
#include "service/scan/interfaces/PortWalkStep.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using Step = PortWalkStep;
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const std::string strLast = NextFuzzText(strInput);
    std::vector<std::string> arrOids, arrValues;
    for (size_t i = 0; i < kPortWalkEntries && !strInput.empty(); ++i) {
        arrOids.push_back(NextFuzzText(strInput));
        arrValues.push_back(NextFuzzText(strInput));
    }
    const std::vector<std::string> arrRequests = PortWalkRequests(strLast);
    const Step step = ReadPortWalkStep(strLast, arrOids, arrValues);
    if (step.nKind != Step::kRow)
        return 0;
    const std::string strColumn = "1.3.6.1.2.1.2.2.1.1";
    if (step.strIndex.empty() || arrOids.empty() || strColumn + "." + step.strIndex != arrOids[0]
        || arrOids[0] == arrRequests[0])
        std::abort();
    if (!step.bPort)
        return 0;
    if (ReadDecimal(step.sample.strIfIndex) <= 0 || step.sample.strIfIndex != arrValues[0])
        std::abort();
    const std::string* apszValues[] = {&step.sample.strDescr, &step.sample.strType, &step.sample.strSpeed,
                                       &step.sample.strPhysAddress};
    const char* apszColumns[] = {"1.3.6.1.2.1.2.2.1.2", "1.3.6.1.2.1.2.2.1.3", "1.3.6.1.2.1.2.2.1.5",
                                 "1.3.6.1.2.1.2.2.1.6"};
    for (size_t i = 0; i < 4; ++i)
        if (!apszValues[i]->empty()
            && (i + 1 >= arrOids.size() || arrOids[i + 1] != std::string(apszColumns[i]) + "." + step.strIndex
                || *apszValues[i] != arrValues[i + 1]))
            std::abort();
    return 0;
}
