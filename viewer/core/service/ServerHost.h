#pragma once
// The computer that serves a server's folder. A folder on a network mount
// (NFS, SMB, sshfs) belongs to the mount's server, whatever its depth below
// the mount's root; its service cannot be controlled from here. Any other
// folder is local: an empty host.
#include <string>
#include <string_view>
#include <vector>

struct MountEntry {
    std::string strMountPoint; // unescaped
    std::string strFsType;     // "nfs4", "cifs", "fuse.sshfs", ...
    std::string strSource;     // "server:/export", "//server/share", "user@server:/path"
};

// The mounts of a /proc/<pid>/mountinfo text, in its order (later mounts
// over the same point hide earlier ones). Lines that do not parse are left
// out.
std::vector<MountEntry> ParseMountInfo(std::string_view strText);

// This process's mounts; empty when they cannot be read.
std::vector<MountEntry> ReadMountTable();

// The host of strFolder (absolute) under the given mounts: the server of
// the mount holding it when that is a network file system, else empty.
std::string ServerHostOf(const std::string& strFolder, const std::vector<MountEntry>& arrMounts);

// The same for a folder of this machine: the folder is made canonical first
// (symbolic links followed) when it exists.
std::string ServerHostOf(const std::string& strFolder);
