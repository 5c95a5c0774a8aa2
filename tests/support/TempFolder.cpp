#include "tests/support/TempFolder.h"

#include <stdexcept>
#include <stdlib.h>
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

} // namespace ztest
