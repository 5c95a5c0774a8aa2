#pragma once
// The y axis of every history graph: from a series' largest value, the
// axis maximum, the tick values and the decimals of the tick labels.
#include <string>
#include <string_view>

// Nice-number labelling for about five ticks from 0: strAxisMax and every
// tick are written "%g", strTicks joined by ",", strDecimals "%d" (the most
// digits after "0." of a tick). A largest value of 0, and one whose axis
// would not be finite (a negative, "inf", "nan" or a huge number), gives
// the axis 0 to 1 with ticks every 0.2.
void BuildAxisTicks(std::string_view strMax, std::string& strAxisMax, std::string& strDecimals, std::string& strTicks);
