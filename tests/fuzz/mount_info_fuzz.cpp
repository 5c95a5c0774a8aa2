// libFuzzer target for the viewer's reading of the mount table
// (/proc/self/mountinfo, whose mount points and sources any user who can
// mount, through FUSE for one, chooses): every mount read gives the host of
// its own mount point and of a folder below it.
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/core/service/ServerHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const auto arrMounts = ParseMountInfo(std::string_view(reinterpret_cast<const char*>(pData), nSize));
    for (const MountEntry& mount : arrMounts) {
        if (mount.strMountPoint.size() > nSize || mount.strSource.size() > nSize)
            std::abort();
        (void)ServerHostOf(mount.strMountPoint, arrMounts);
        (void)ServerHostOf(mount.strMountPoint + "/zandrel", arrMounts);
    }
    return 0;
}
