#pragma once
// The level of a value against the thresholds of a level list: the bar shown
// in the devices monitor's "Usage %" and "Errors /s" columns.
#include <string>
#include <vector>

// The levels, which are also the images of the level bars.
enum ThresholdLevelValue : int {
    LEVEL_NONE = 0,
    LEVEL_LOW = 1,
    LEVEL_MODERATE = 2,
    LEVEL_ELEVATED = 3,
    LEVEL_HIGH = 4,
    LEVEL_SEVERE = 5,
};

// The thresholds of a level list read as numbers, entry 0 for "Low" to entry
// 4 for "Severe". Entries after the fifth are left out.
std::vector<double> ReadThresholds(const std::vector<std::string>& arrLevels);

// 5 when v reaches threshold 4, else 4 when it reaches threshold 3, 3 for
// threshold 2, 2 for threshold 1, 1 when v is above threshold 0, else 0. A
// threshold the list lacks is never reached, so a short list cannot give the
// levels of its missing entries.
int ThresholdLevel(double v, const std::vector<double>& arrThresholds);
