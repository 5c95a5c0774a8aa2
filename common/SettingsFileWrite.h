#pragma once
// Crash-safe writes of a settings file through a temporary file of a given
// name (the hand-off folder is shared by several viewers, each with its own
// temporary), with the choice of replacing the file or creating it only when
// it does not exist.
#include <string>
#include <sys/types.h>

// Writes bytes to strTemp (created anew, not through a symbolic link, with
// exactly nMode whatever the umask), fsyncs it, and moves it to strPath:
// over an existing file when bReplace, else only when strPath does not exist
// (EEXIST otherwise). Then fsyncs the folder. Returns 0 or an errno value;
// on failure the temporary is removed and strPath is untouched.
int WriteSettingsFile(const std::string& strTemp, const std::string& strPath, const std::string& bytes,
                      mode_t nMode, bool bReplace);
