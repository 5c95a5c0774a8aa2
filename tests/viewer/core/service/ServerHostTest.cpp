// Which computer serves a server's folder, read from mount tables.
#include "viewer/core/service/ServerHost.h"

#include <gtest/gtest.h>

namespace {

// A mount table as /proc/self/mountinfo shows it.
constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:21 / /proc rw,nosuid - proc proc rw\n"
    "40 22 0:45 / /mnt/nfs rw,relatime shared:20 - nfs4 filer.example.lan:/export/zandrel rw,vers=4.2\n"
    "41 22 0:46 / /mnt/nfs3 rw - nfs [fd00::5]:/data rw,vers=3\n"
    "42 22 0:47 / /mnt/share rw,relatime - cifs //winhost/Zandrel$ rw,vers=3.1.1\n"
    "43 22 0:48 / /mnt/ssh rw,nosuid,nodev - fuse.sshfs ops@jump.example.lan:/var/lib/zandrel rw\n"
    "44 22 8:1 /srv/data /mnt/bound rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "45 40 0:45 /export/zandrel/sub /mnt/nfsbound rw - nfs4 filer.example.lan:/export/zandrel/sub rw\n"
    "46 22 0:49 / /mnt/with\\040space rw - cifs //space-host/s rw\n"
    "47 22 0:50 / /mnt/over rw - nfs4 first.example.lan:/x rw\n"
    "48 47 8:1 /srv/local /mnt/over rw - ext4 /dev/sda1 rw\n"
    "49 22 0:51 / /mnt/nfs-sibling rw - tmpfs tmpfs rw\n"
    "garbage line\n";

TEST(ServerHost, TheMountHoldingTheFolderAtAnyDepthGivesTheHost)
{
    const std::vector<MountEntry> mounts = ParseMountInfo(kMountInfo);
    const struct {
        const char* pszFolder;
        const char* pszHost;
    } kCases[] = {
        {"/mnt/nfs", "filer.example.lan"},
        {"/mnt/nfs/zandrel", "filer.example.lan"},
        {"/mnt/nfs/a/b/c/zandrel", "filer.example.lan"},
        {"/mnt/nfs3/x", "fd00::5"},
        {"/mnt/share", "winhost"},
        {"/mnt/share/Data/Zandrel", "winhost"},
        {"/mnt/ssh", "jump.example.lan"},
        {"/mnt/ssh/deeper", "jump.example.lan"},
        {"/mnt/with space/zandrel", "space-host"},
        {"/mnt/nfsbound/zandrel", "filer.example.lan"}, // a bind mount of a network folder
        {"/mnt/bound/zandrel", ""},                     // a bind mount of a local folder
        {"/var/lib/zandrel", ""},
        {"/mnt/nfs-sibling/zandrel", ""}, // a name that only begins like a mount
        {"/mnt/over/zandrel", ""},        // the later mount hides the earlier one
        {"/", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszFolder);
        EXPECT_EQ(ServerHostOf(c.pszFolder, mounts), c.pszHost);
    }
}

TEST(ServerHost, TheMountTableReadsItsFields)
{
    const std::vector<MountEntry> mounts = ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 12u); // the garbage line is left out
    EXPECT_EQ(mounts[2].strMountPoint, "/mnt/nfs");
    EXPECT_EQ(mounts[2].strFsType, "nfs4");
    EXPECT_EQ(mounts[2].strSource, "filer.example.lan:/export/zandrel");
    EXPECT_EQ(mounts[8].strMountPoint, "/mnt/with space");

    // This machine's own table reads, and a local folder is local.
    EXPECT_FALSE(ReadMountTable().empty());
    EXPECT_EQ(ServerHostOf(std::string(ZANDREL_BINARY_DIR)), "");
}

} // namespace
