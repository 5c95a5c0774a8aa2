#pragma once
// What the recipients page refuses to store besides the separators of its
// entries (HoldsAnyOf): a recipient that could change the mail commands it
// ends up in.
#include <QString>

namespace destination_text {

// An e-mail address without blanks, control characters (line breaks
// among them), "<" or ">".
bool IsSafeRecipient(const QString& strAddress);

} // namespace destination_text
