#pragma once
// A scratch folder for the mail tests, with the certificates that
// make_test_certs.sh (or postfix_server.sh) makes in it.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class CMailTestFolder {
public:
    CMailTestFolder()
    {
        // A server that hangs up must not end the test program.
        std::signal(SIGPIPE, SIG_IGN);
        std::string strTemplate = (std::filesystem::temp_directory_path() / "zandrel-mail-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_path = strTemplate;
    }
    ~CMailTestFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CMailTestFolder(const CMailTestFolder&) = delete;
    CMailTestFolder& operator=(const CMailTestFolder&) = delete;

    std::string operator/(const std::string& strName) const { return (m_path / strName).string(); }
    const std::filesystem::path& Path() const { return m_path; }

    // Runs one of the scripts beside this file with the folder as argument.
    int RunScript(const std::string& strScript, const std::string& strArgs = "") const
    {
        const std::string strCommand = "bash '" + std::string(ZANDREL_SOURCE_DIR) + "/tests/service/alerts/email/"
            + strScript + "' " + strArgs + " '" + m_path.string() + "' >/dev/null 2>&1";
        return std::system(strCommand.c_str());
    }

private:
    std::filesystem::path m_path;
};
