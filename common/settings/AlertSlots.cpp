/*
 * Turns an alert's type and current value into a slot number by scanning a fixed table in order. A
 * row's position is its slot, so inserting or moving a row renumbers those after it.
 */
#include "common/settings/AlertSlots.h"

#include <iterator>

namespace {

struct AlertSlot {
    const char* pszType;
    const char* pszCurrent; // null: any current value
};

constexpr AlertSlot kSlots[] = {
    {"Device Discover", nullptr},   {"Device State", "up"},
    {"Device State", "down"},       {"Port State", "up"},
    {"Port State", "down"},         {"Node Discover", nullptr},
    {"Node Ip", nullptr},           {"Node Name", nullptr},
    {"Node Users", nullptr},        {"Node Location", nullptr},
    {"Receive Threshold", nullptr}, {"Transmit Threshold", nullptr},
    {"Errors Threshold", nullptr},  {"Broadcasts Threshold", nullptr},
    {"Test Message", nullptr},
};

} // namespace

int AlertTemplateSlot(std::string_view strType, std::string_view strCurrent)
{
    for (int n = 0; n < static_cast<int>(std::size(kSlots)); ++n) {
        const AlertSlot& slot = kSlots[n];
        // Both comparisons are exact, case included: "Device State" with "Up" fails rows 1 and 2
        // and ends at -1.
        if (strType == slot.pszType && (slot.pszCurrent == nullptr || strCurrent == slot.pszCurrent))
            return n;
    }
    return -1;
}
