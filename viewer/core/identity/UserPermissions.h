#pragma once
// What the users list of a server's settings grants the local user. An
// entry is "user[@scope]/description;" followed by tokens, each ending with
// ";". The viewer's check only spares the user commands the service would
// refuse; the service makes its own decision on every request.
#include "viewer/core/identity/LocalIdentity.h"

#include <string>
#include <string_view>
#include <vector>

// The tokens of the first entry whose user is the local user or "Everyone"
// (any letter case) and whose scope is empty or one of the identity's
// address, MAC address, DNS name, computer name or domain (any letter case);
// else of the guest entry; else empty.
std::string GetUserPermissions(const std::vector<std::string>& arrUsers, const LocalIdentity& identity);

// A guarded command is allowed when the users list is empty, or when the
// granted tokens hold strToken followed by ";".
bool IsPermitted(const std::vector<std::string>& arrUsers, std::string_view strPermissions, std::string_view strToken);
