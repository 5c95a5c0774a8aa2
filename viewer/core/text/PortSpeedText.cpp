#include "viewer/core/text/PortSpeedText.h"

std::string PortSpeedText(std::string_view strSpeed)
{
    static constexpr struct {
        size_t nDigits;
        std::string_view strUnit;
    } kUnits[] = {{9, " Gb"}, {6, " Mb"}, {3, " Kb"}};
    for (const auto& unit : kUnits) {
        if (strSpeed.size() > unit.nDigits)
            return std::string(strSpeed.substr(0, strSpeed.size() - unit.nDigits)).append(unit.strUnit);
    }
    return {};
}
