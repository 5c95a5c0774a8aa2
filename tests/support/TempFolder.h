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

// A tmpfs of nBytes mounted over the folder strPath, in a mount namespace
// of the calling thread's own (no other process sees it), unmounted at
// destruction: a small file system the test can fill. Needs root; without
// it Mounted() is false.
class CTmpfsMount {
public:
    CTmpfsMount(const std::string& strPath, size_t nBytes, unsigned nMode = 0700);
    ~CTmpfsMount();
    CTmpfsMount(const CTmpfsMount&) = delete;
    CTmpfsMount& operator=(const CTmpfsMount&) = delete;

    bool Mounted() const { return m_bMounted; }
    // Fills the file system with the file strFiller (in it) until nLeft
    // bytes are free; false when it could not.
    bool FillUpTo(const std::string& strFiller, size_t nLeft) const;

private:
    std::string m_strPath;
    bool m_bMounted = false;
};

} // namespace ztest
