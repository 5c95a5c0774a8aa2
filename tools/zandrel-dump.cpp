// Prints archive files as text, for tests and support:
//   zandrel-dump FILE...
// The content is chosen by each file's name, as the service chooses it
// (Zandrel.db, Zandrel.log, Zandrel.hps, Zandrel.stf, Zandrel.sdl,
// Zandrel.dsm, Zandrel.eml, daily alert archives, their ".tmp" files), and
// settings files (a name holding ".ini").
// Exit status: 0 all printed, 1 a file could not be read whole, 2 usage or a
// name that selects no content.
#include <iostream>
#include <string>

#include "common/records/ArchiveClasses.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DataFileDump.h"
#include "common/settings/SettingsDump.h"
#include "common/settings/ZandrelDoc.h"

namespace {

// The settings file "Zandrel.ini" and hand-off files: the settings
// document, secrets masked. The version is the file's own (reading keeps
// the document's).
int DumpSettingsFile(const std::string& strPath)
{
    CZandrelDoc doc;
    try {
        std::string bytes;
        if (!ReadWholeFile(strPath, bytes)) {
            std::cerr << strPath << ": no such file\n";
            return 1;
        }
        doc.Load(bytes);
        doc.m_strVersion = CArchive::ForReading(bytes.data(), bytes.size()).ReadString();
    } catch (const CArchiveException& e) {
        std::cerr << strPath << ": cannot be read whole: " << e.what() << '\n';
        return 1;
    }
    std::cout << "== " << strPath << '\n';
    DumpSettings(doc, std::cout);
    return 0;
}

int DumpFile(const std::string& strPath)
{
    std::string strName = FileNameOf(strPath);
    if (strName.find(".ini") != std::string::npos)
        return DumpSettingsFile(strPath);
    std::cout << "== " << strPath << '\n';
    bool bSelected = true;
    try {
        bool bExists = LoadArchiveFile(strPath, [&](CArchive& ar) { bSelected = DumpDataFile(ar, std::cout); });
        if (!bExists) {
            std::cerr << strPath << ": no such file\n";
            return 1;
        }
    } catch (const CArchiveException& e) {
        std::cout.flush();
        std::cerr << strPath << ": cannot be read whole: " << e.what() << '\n';
        return 1;
    }
    if (!bSelected) {
        std::cerr << strPath << ": the name selects no content\n";
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: zandrel-dump FILE...\n";
        return 2;
    }
    RegisterServiceClasses();
    int nStatus = 0;
    for (int i = 1; i < argc; ++i) {
        int n = DumpFile(argv[i]);
        if (n > nStatus)
            nStatus = n;
    }
    return nStatus;
}
