// Writes the viewer tests' small network into a server folder, for runs of
// the viewer by hand or by a script: zandrel-fixture <folder> [kind]; the
// kinds are listed in kKinds below (and by the usage line).
#include "tests/viewer/support/FixtureServer.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>

namespace {

struct Kind {
    const char* pszName;
    void (*fnBuild)(FixtureServer&);
};

const Kind kKinds[] = {
    // The small network (no kind given).
    {"", [](FixtureServer& f) { f.BuildSmallNetwork(); }},
    // Two switches hung on a third.
    {"siblings", [](FixtureServer& f) { f.BuildSiblingNetwork(); }},
    // A crowded map of long names and a 48-port switch.
    {"labels", [](FixtureServer& f) { f.BuildLabelsNetwork(); }},
    // 300 switches named alike and a 52-port switch.
    {"crowd", [](FixtureServer& f) { f.BuildCrowdNetwork(); }},
    // The small network with a "Device State" alert keyed by this second,
    // newer than any before it.
    {"new-alert",
     [](FixtureServer& f) {
         f.BuildSmallNetwork();
         f.AddStateAlert(std::to_string(::time(nullptr)) + ".0", "Device State", "down");
     }},
    // A generated network of 12,345 devices and 123,456 nodes.
    {"large", [](FixtureServer& f) { f.Generate(12345, 2, 123456); }},
    // The small network once its active switch has gained a second address,
    // made its preferred one.
    {"readdressed",
     [](FixtureServer& f) {
         f.BuildSmallNetwork();
         const std::string strMac = FixtureServer::kSmallActive;
         f.m_database.m_mapDevices.Lookup(strMac)->m_strIpList = "10.0.0.1;10.0.0.9;";
         f.m_settings.m_arrPreferredAddresses = {strMac + "/10.0.0.9"};
     }},
    // Ten long-named ports at tiny rates, as the performance view's bars
    // meet them.
    {"rates", [](FixtureServer& f) { f.BuildRatesNetwork(); }},
};

} // namespace

int main(int argc, char* argv[])
{
    const std::string strKind = argc == 3 ? argv[2] : "";
    const Kind* pKind = nullptr;
    for (const Kind& kind : kKinds)
        if (strKind == kind.pszName)
            pKind = &kind;
    if (argc < 2 || argc > 3 || !pKind || (argc == 3 && strKind.empty())) {
        std::string strKinds;
        for (const Kind& kind : kKinds)
            if (*kind.pszName)
                strKinds += std::string(strKinds.empty() ? "" : "|") + kind.pszName;
        std::fprintf(stderr, "usage: zandrel-fixture <folder> [%s]\n", strKinds.c_str());
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        FixtureServer fixture;
        pKind->fnBuild(fixture);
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
