// Writes the viewer tests' small network into a server folder, for runs of
// the viewer by hand or by a script:
//   zandrel-fixture <folder> [siblings|labels|new-alert|large]
// ("siblings": two switches hung on a third instead; "labels": a crowded map
// of long names and a 48-port switch; "new-alert": the small network with a
// "Device State" alert keyed by this second, newer than any before it;
// "large": a generated network of 12,345 devices and 123,456 nodes).
#include "tests/viewer/support/FixtureServer.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char* argv[])
{
    const std::string strKind = argc == 3 ? argv[2] : "";
    if (argc < 2 || argc > 3
        || (argc == 3 && strKind != "siblings" && strKind != "labels" && strKind != "new-alert"
            && strKind != "large")) {
        std::fprintf(stderr, "usage: zandrel-fixture <folder> [siblings|labels|new-alert|large]\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        FixtureServer fixture;
        if (strKind == "siblings")
            fixture.BuildSiblingNetwork();
        else if (strKind == "labels")
            fixture.BuildLabelsNetwork();
        else if (strKind == "large")
            fixture.Generate(12345, 2, 123456);
        else
            fixture.BuildSmallNetwork();
        if (strKind == "new-alert")
            fixture.AddStateAlert(std::to_string(::time(nullptr)) + ".0", "Device State", "down");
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
