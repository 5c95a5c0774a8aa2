#pragma once
// Files the daemon reads back from a folder that other users may write to
// (a folder of the settings, which may be sticky and world-writable): a file
// there is used only when it is a regular file of the daemon's own user,
// opened without following a link and without waiting on a pipe, and read
// within a bound. One that fails is renamed aside, never overwritten.
#include <cstddef>
#include <string>
#include <sys/types.h>

struct stat;

namespace zfile {

// Opens name in the folder open as dfd for reading and fills st. Returns the
// descriptor, or -errno: -ENOENT when there is no such file, -ELOOP for a
// symbolic link, -EINVAL for anything but a regular file, -EPERM for a file
// another user owns, -EFBIG for one larger than nMax bytes.
int OpenOwnFileAt(int dfd, const std::string& name, struct stat& st, size_t nMax);

// Reads such a file whole into out. Returns 0, an error of OpenOwnFileAt,
// EFBIG (out empty) when it grew past nMax while read, or another errno value.
int ReadOwnFileAt(int dfd, const std::string& name, std::string& out, size_t nMax);

// True for the errors above that say the file itself is unfit (a link, not
// regular, another user's, too large): set it aside, do not read it again.
bool IsUnfitFile(int nError);

// Renames name in the folder open as dfd to "NAME.bad-<seconds>" (with
// "-2", "-3", ... when that exists), never over another file. Returns the
// new name, or "" with errno set.
std::string RenameAsideAt(int dfd, const std::string& name);

} // namespace zfile
