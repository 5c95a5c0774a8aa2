#pragma once
// How secrets are masked wherever a text that may hold one is shown or
// logged: the daemon's ODBC diagnostics, the settings dump.
#include <string>
#include <string_view>

// What stands in for a secret.
inline constexpr std::string_view kSecretMask = "***";

// The text with the value of every "PWD=" and "PASSWORD=" attribute (any
// letter case, up to the next ";" or the end, or a braced value whole)
// replaced by kSecretMask.
std::string MaskOdbcPasswords(std::string_view strText);
