#include "tests/support/TempFolder.h"

#include <stdexcept>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>

namespace ztest {

CTempFolder::CTempFolder(const std::string& strTag)
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / (strTag + "-XXXXXX")).string();
    if (mkdtemp(strTemplate.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder for " + strTag);
    m_path = strTemplate;
}

CTempFolder::~CTempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

CServiceFolders::CServiceFolders()
{
    for (const auto& [strPath, nMode] : {std::pair {State(), 0750}, {Handoff(), 02770}})
        if (mkdir(strPath.c_str(), 0700) != 0 || chmod(strPath.c_str(), static_cast<mode_t>(nMode)) != 0)
            throw std::runtime_error("cannot make " + strPath);
}

} // namespace ztest
