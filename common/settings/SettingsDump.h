#pragma once
// The settings document as text, for tests and support: a "name = value"
// line a member in the file's order (texts quoted as in the data files'
// dumps), and a list as its entry count and one line an entry. Secrets do
// not show: the part of a member that its traits call secret (a password or
// community whole, the password attributes of the database connection text,
// the community of each community entry, the password of each run-command
// entry) is kSecretMask; an empty part stays empty.
#include <functional>
#include <iosfwd>
#include <string_view>

#include "common/settings/ZandrelDoc.h"

void DumpSettings(const CZandrelDoc& doc, std::ostream& out);
// Whether a member's name reads as a secret's (a password, passphrase,
// secret, token, credential or community): the dump masks such a member
// whole when its traits call no part of it secret, and the tests require
// its traits to say which part is.
bool SettingNameReadsAsSecret(std::string_view strName);
// The same for the members that forEach gives its visitor, the way
// CZandrelDoc::ForEachSetting gives a document's.
void DumpSettingList(const std::function<void(const CZandrelDoc::SettingVisitor&)>& forEach, std::ostream& out);
