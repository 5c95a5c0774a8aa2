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

} // namespace ztest
