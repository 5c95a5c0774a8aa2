// The text form of the data files, for tests and support: what a file holds,
// selected by its name as the service selects it (".db", ".log", ".eml",
// ".sdl", ".dsm", ".stf", ".hps", in this order; several may match).
#pragma once

#include <iosfwd>

class CArchive;

// Reads the archive by its file name and prints the collections. Returns
// false when the name selects nothing; throws CArchiveException on malformed
// content, after printing what was read whole before it.
bool DumpDataFile(CArchive& ar, std::ostream& out);
