#pragma once
// The settings document as text, for tests and support: a "name = value"
// line a member in the file's order (texts quoted as in the data files'
// dumps), and a list as its entry count and one line an entry. Secrets do
// not show: a password or community is kSecretMask (empty stays empty), as
// are the password attributes of the database connection text, the
// community of each community entry and the password of each run-command
// entry.
#include <iosfwd>

class CZandrelDoc;

void DumpSettings(const CZandrelDoc& doc, std::ostream& out);
