#pragma once
// The chassis family whose interface numbers pack the slot and the port
// (slot * 1024 + port): its sysObjectID begins with "1.3.6.1.4.1.81.17.1.1",
// is longer than 21 characters, and its 23rd character (a model digit) is
// below "7". An identifier of exactly 22 characters counts as such a model.
#include <string_view>

inline bool IsSlotPortModel(std::string_view strSysObjectId)
{
    if (!strSysObjectId.starts_with("1.3.6.1.4.1.81.17.1.1") || strSysObjectId.size() <= 21)
        return false;
    const char chModel = strSysObjectId.size() > 22 ? strSysObjectId[22] : '\0';
    return chModel < '7';
}
