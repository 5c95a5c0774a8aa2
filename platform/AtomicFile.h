#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// A write goes to NAME.tmp (O_NOFOLLOW, the given mode), is fsync'ed, renamed
// over NAME, and the folder is fsync'ed: a reader sees the old file or the
// new one, never a torn one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

struct stat;

namespace zfile {

// Writes bytes to path atomically through path + ".tmp". Returns 0 or an
// errno value.
int WriteAtomic(const std::string& path, const std::string& bytes, mode_t mode = 0640);

// The same through a temporary of the caller's choosing (created anew, not
// through a symbolic link, with exactly mode whatever the umask). With
// bReplace false the file is only created: an existing path is left alone
// and EEXIST returned. On failure the temporary is removed and path is
// untouched.
int WriteVia(const std::string& tempPath, const std::string& path, const std::string& bytes, mode_t mode,
             bool bReplace);

// For a writer that streams into the file: creates the temporary as WriteVia
// does (a stale one removed, never through a symbolic link, exactly mode)
// and returns its descriptor, or -errno.
int CreateTemporary(const std::string& tempPath, mode_t mode);

// Ends what CreateTemporary began once everything is written: fsyncs and
// closes fd, renames the temporary over path and fsyncs the folder. On
// failure the temporary is removed and path is untouched (unless only the
// folder's fsync failed). fd is closed in every case. Returns 0 or an errno
// value.
int ReplaceWithTemporary(int fd, const std::string& tempPath, const std::string& path);

// The same inside the folder open as dfd, which others may be able to
// write to: writes a temporary of CreateUniqueTemporaryAt (never a name set
// before), fsyncs it, renames it over name and fsyncs the folder. On failure
// the temporary is removed and name is untouched. Returns 0 or an errno
// value.
int WriteAtomicAt(int dfd, const std::string& name, const std::string& bytes, mode_t mode);

// Creates name inside the folder open as dfd with bytes, only when nothing is
// there: through a temporary of CreateUniqueTemporaryAt, linked to name
// (EEXIST when name exists, which stays untouched), and the folder fsynced.
// Returns 0 or an errno value.
int WriteNewAt(int dfd, const std::string& name, const std::string& bytes, mode_t mode);

// A name that nobody can foresee: prefix, 12 random letters and digits,
// suffix.
std::string UniqueName(const std::string& prefix, const std::string& suffix);

// Creates a temporary for name in the folder open as dfd, which others may
// be able to write to: "NAME.<random>.tmp" (UniqueName), created with
// O_EXCL|O_NOFOLLOW, so that nothing planted there is opened, followed,
// waited on or removed, with exactly mode whatever the umask; being in the
// same folder, renaming it over name stays atomic. Sets tmpName to the name
// made. Returns the descriptor, or -errno.
int CreateUniqueTemporaryAt(int dfd, const std::string& name, mode_t mode, std::string& tmpName);

// Reads the whole regular file at path (not through a symbolic link) into out,
// at most nMax bytes. Returns 0, ENOENT when there is no such file, EINVAL
// when it is not a regular file, EFBIG (out empty) when it holds more than
// nMax bytes, or another errno value.
int ReadWhole(const std::string& path, std::string& out, size_t nMax = SIZE_MAX);

// Opens the regular file at path for reading, not through a symbolic link,
// and fills st. Returns the descriptor, or -errno (-ENOENT when there is no
// such file, -EINVAL when it is not a regular file).
int OpenRegular(const std::string& path, struct stat& st);

// Reads what is left of the open file fd into out, at most nMax bytes:
// EFBIG (and out empty) when there is more. Returns 0 or an errno value.
int ReadRest(int fd, std::string& out, size_t nMax);

// Renames a file that exists but could not be read aside to
// "NAME.bad-<seconds>" so that no save overwrites it. Returns the new name,
// or "" when the rename failed.
std::string RenameAside(const std::string& path);

// fsyncs the folder that holds path.
int SyncFolderOf(const std::string& path);

} // namespace zfile
