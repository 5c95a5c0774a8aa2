/*
 * Builds alert text as one line and cuts text to the payload limit.
 */
#include "service/alerts/common/PayloadText.h"

#include "common/text/Utf8Text.h"

std::string_view CutAlertPayload(std::string_view strText)
{
    return strText.substr(0, Utf8CutLength(strText, kMaxAlertPayload));
}

std::string AlertPayloadText(std::string_view strIp, std::string_view strDescription)
{
    std::string strText;
    strText.reserve(strIp.size() + 2 + strDescription.size());
    strText.append(strIp).append(": ").append(strDescription);
    for (char& c : strText)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return strText;
}
