/*
 * Reads a list of threshold texts as numbers and finds the highest level that a value reaches.
 */
#include "viewer/details/ThresholdLevel.h"

#include "common/text/DecimalText.h"

std::vector<double> ReadThresholds(const std::vector<std::string>& arrLevels)
{
    std::vector<double> arrThresholds;
    for (size_t n = 0; n < arrLevels.size() && n < 5; ++n)
        arrThresholds.push_back(ReadNumber(arrLevels[n]));
    return arrThresholds;
}

int ThresholdLevel(double v, const std::vector<double>& arrThresholds)
{
    // With thresholds 10, 20, 40, 60 and 80, a value of 40 stops at level 3 through entry 2. The
    // lowest level needs more than its threshold: 10 gives none, 10.5 gives low.
    for (int nLevel = LEVEL_SEVERE; nLevel >= LEVEL_MODERATE; --nLevel) {
        const size_t nEntry = size_t(nLevel - 1);
        if (nEntry < arrThresholds.size() && v >= arrThresholds[nEntry])
            return nLevel;
    }
    return !arrThresholds.empty() && v > arrThresholds[0] ? LEVEL_LOW : LEVEL_NONE;
}
