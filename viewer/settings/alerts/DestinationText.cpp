/*
 * Checks an address character by character, stopping at the first one it refuses; an empty address
 * passes.
 */
#include "viewer/settings/alerts/DestinationText.h"

namespace destination_text {

bool IsSafeRecipient(const QString& strAddress)
{
    for (const QChar ch : strAddress) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch.isSpace() || ch == '<' || ch == '>')
            return false;
    }
    return true;
}

} // namespace destination_text
