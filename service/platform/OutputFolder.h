// A folder that the settings name and the service (possibly root) writes
// files into (the alert archive, the exported pages): it is opened once per
// use and used only through that descriptor, with the *at calls.
#pragma once

#include <string>

// Opens the folder for use with the *at calls. Returns the descriptor, or -1
// with errno set: EINVAL for a relative path, ENOTDIR for no folder, EPERM
// for a folder that everyone may write to without the sticky bit (anyone
// could swap the files or their temporaries there).
int OpenOutputFolder(const std::string& strFolder);
