// Writes the viewer tests' small network into a server folder, for runs of
// the viewer by hand or by a script: zandrel-fixture <folder> [siblings|labels]
// ("siblings": two switches hung on a third instead; "labels": a crowded map
// of long names and a 48-port switch).
#include "tests/viewer/support/FixtureServer.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char* argv[])
{
    const std::string strKind = argc == 3 ? argv[2] : "";
    if (argc < 2 || argc > 3 || (argc == 3 && strKind != "siblings" && strKind != "labels")) {
        std::fprintf(stderr, "usage: zandrel-fixture <folder> [siblings|labels]\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        FixtureServer fixture;
        if (strKind == "siblings")
            fixture.BuildSiblingNetwork();
        else if (strKind == "labels")
            fixture.BuildLabelsNetwork();
        else
            fixture.BuildSmallNetwork();
        fixture.WriteTo(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zandrel-fixture: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "zandrel-fixture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
