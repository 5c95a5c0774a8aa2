/*
 * Shortens a bit/s text to a number with its unit by cutting characters off the leading digits,
 * without any arithmetic.
 */
#include "viewer/core/text/PortSpeedText.h"

#include <algorithm>

std::string_view SpeedDigits(std::string_view strSpeed)
{
    return strSpeed.substr(0, std::min(strSpeed.size(), strSpeed.find_first_not_of("0123456789")));
}

std::string PortSpeedText(std::string_view strSpeed)
{
    // The note must be taken before the next line cuts strSpeed down to its digits, where it would
    // be lost.
    const std::string_view strNote = strSpeed.substr(SpeedDigits(strSpeed).size());
    strSpeed = SpeedDigits(strSpeed);
    static constexpr struct {
        size_t nDigits;
        std::string_view strUnit;
    } kUnits[] = {{9, " Gb"}, {6, " Mb"}, {3, " Kb"}};
    for (const auto& unit : kUnits) {
        if (strSpeed.size() > unit.nDigits)
            return std::string(strSpeed.substr(0, strSpeed.size() - unit.nDigits)).append(unit.strUnit).append(strNote);
    }
    return {};
}
