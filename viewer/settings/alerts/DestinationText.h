#pragma once
// What the alert destination pages and their dialogs refuse to store: a
// text that would split its stored entry differently when read back, and
// a recipient that could change the mail commands it ends up in.
#include <QString>

namespace destination_text {

// True when strText holds none of the characters in pszSeparators.
bool HoldsNoneOf(const QString& strText, const char* pszSeparators);
// An e-mail address without blanks, control characters (line breaks
// among them), "<" or ">".
bool IsSafeRecipient(const QString& strAddress);

} // namespace destination_text
