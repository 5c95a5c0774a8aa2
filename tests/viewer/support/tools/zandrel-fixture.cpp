// Writes the viewer tests' small network into a server folder, for runs of
// the viewer by hand or by a script: zandrel-fixture <folder> [siblings]
// ("siblings": two switches hung on a third instead).
#include "tests/viewer/support/FixtureServer.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char* argv[])
{
    const bool bSiblings = argc == 3 && std::string(argv[2]) == "siblings";
    if (argc != 2 && !bSiblings) {
        std::fprintf(stderr, "usage: zandrel-fixture <folder> [siblings]\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        FixtureServer fixture;
        if (bSiblings)
            fixture.BuildSiblingNetwork();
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
