#pragma once
// A folder of its own for one test, removed with everything in it when the
// object goes.
#include <filesystem>
#include <string>

namespace ztest {

class CTempFolder {
public:
    // A new folder under the system's temporary folder, named after strTag.
    explicit CTempFolder(const std::string& strTag = "zandrel-test");
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// The service's folders under one temporary folder: the state folder (0750)
// and the settings hand-off folder (02770, group-writable, as the service's
// set-up makes it).
class CServiceFolders {
public:
    CServiceFolders();

    std::string Root() const { return m_root.Str(); }
    std::string State() const { return m_root.Str() + "/state"; }
    std::string Handoff() const { return m_root.Str() + "/handoff"; }

private:
    CTempFolder m_root {"zandrel-folders"};
};

} // namespace ztest
