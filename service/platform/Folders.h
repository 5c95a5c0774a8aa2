#pragma once
// The service's folders on a machine where they may not exist yet.
#include <string>
#include <sys/types.h>

namespace zpath {

// Creates the folder when it is missing, with its missing parents (0755),
// and gives a folder it creates exactly the mode (umask aside). A folder
// that exists is left as it is. With strGroup, a folder it creates gets
// that group when the group exists and the process may give it. Returns 0
// or an errno value (ENOTDIR when something else is in the way).
int MakeFolder(const std::string& strPath, mode_t mode, const char* pszGroup = nullptr);

} // namespace zpath
