// zandrel-gendb: writes a generated database for the daemon's tests.
//
//   zandrel-gendb FILE DEVICES PORTS_PER_DEVICE NODES
//
// The devices' keys are 0011 followed by the device's number as eight hex
// digits (001100000000, 001100000001, ...); the content is that of
// tests/common/datafiles/GeneratedDatabase.h.
// Exit status: 0 written, 1 not written, 2 usage.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "common/archive/ArchiveFile.h"
#include "common/records/ArchiveClasses.h"
#include "tests/common/datafiles/GeneratedDatabase.h"

namespace {

bool ParseCount(std::string_view text, unsigned& n)
{
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && p == text.data() + text.size();
}

} // namespace

int main(int argc, char* argv[])
{
    unsigned nDevices = 0, nPorts = 0, nNodes = 0;
    if (argc != 5 || !ParseCount(argv[2], nDevices) || !ParseCount(argv[3], nPorts) || !ParseCount(argv[4], nNodes)) {
        std::fprintf(stderr, "usage: zandrel-gendb FILE DEVICES PORTS_PER_DEVICE NODES\n");
        return 2;
    }
    try {
        RegisterServiceClasses();
        CDatabaseFile db;
        FillGeneratedDatabase(db, nDevices, nPorts, nNodes);
        SaveArchiveFile(argv[1], [&](CArchive& ar) { db.Serialize(ar); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zandrel-gendb: %s\n", e.what());
        return 1;
    }
    return 0;
}
