// The folder of the daily alert archive comes from the settings, and the
// service (possibly root) creates files in it: it is opened once per write
// and used only through that descriptor.
#pragma once

#include <string>

// Opens the folder for use with the *at calls. Returns the descriptor, or -1
// with errno set: EINVAL for a relative path, ENOTDIR for no folder, EPERM
// for a folder that everyone may write to without the sticky bit (anyone
// could swap the archive or its temporary file there).
int OpenAlertArchiveFolder(const std::string& strFolder);
