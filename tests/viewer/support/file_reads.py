# Which threads open the files of a folder, in order, as the kernel tells
# it (fanotify, each opening with its thread; root only). A viewer's reload
# threads run as long as the viewer does, while a command's load runs on a
# thread of its own that it starts: a thread that read a file and ran
# already before the command is one of the viewer's own reloads. A probe
# script imports it from its own folder (the shell test copies it there).
import ctypes
import os
import struct
import threading

FAN_CLASS_NOTIF = 0x0
FAN_CLOEXEC = 0x1
FAN_REPORT_TID = 0x100
FAN_MARK_ADD = 0x1
FAN_OPEN = 0x20
FAN_EVENT_ON_CHILD = 0x08000000
AT_FDCWD = -100
EVENT = struct.Struct("IBBHQii")  # struct fanotify_event_metadata


class FolderReads:
    def __init__(self, folder):
        libc = ctypes.CDLL(None, use_errno=True)
        self._fd = libc.fanotify_init(FAN_CLASS_NOTIF | FAN_CLOEXEC | FAN_REPORT_TID, os.O_RDONLY | os.O_LARGEFILE)
        if self._fd < 0:
            raise OSError(ctypes.get_errno(), "fanotify_init")
        # The files are replaced whole (written aside, then renamed): the
        # folder is watched, not the files.
        if libc.fanotify_mark(self._fd, FAN_MARK_ADD, ctypes.c_uint64(FAN_OPEN | FAN_EVENT_ON_CHILD), AT_FDCWD,
                              os.fsencode(folder)) != 0:
            raise OSError(ctypes.get_errno(), "fanotify_mark " + folder)
        self._reads = []  # (file name, thread id)
        self._lock = threading.Lock()
        threading.Thread(target=self._run, daemon=True).start()

    def _run(self):
        while True:
            data = os.read(self._fd, 65536)
            offset = 0
            while offset + EVENT.size <= len(data):
                length, _, _, _, _, fd, tid = EVENT.unpack_from(data, offset)
                offset += length
                if fd < 0:
                    continue
                try:
                    name = os.path.basename(os.readlink("/proc/self/fd/%d" % fd)).removesuffix(" (deleted)")
                finally:
                    os.close(fd)
                with self._lock:
                    self._reads.append((name, tid))

    # A mark for since(): the openings so far.
    def mark(self):
        with self._lock:
            return len(self._reads)

    # The threads that opened one of the named files after the mark.
    def since(self, mark, names):
        with self._lock:
            return [tid for name, tid in self._reads[mark:] if name in names]


def running(pid, tid):
    return os.path.exists("/proc/%d/task/%d" % (pid, tid))


# The threads of process pid that run now.
def threads(pid):
    try:
        return {int(tid) for tid in os.listdir("/proc/%d/task" % pid)}
    except FileNotFoundError:
        return set()


# Of the threads, those of process pid that ran already when before was
# taken (threads(pid), with the mark) and still run: the viewer's own
# reloads. A command's load thread starts after that, and is never one,
# however long the machine takes to end it.
def lasting(pid, tids, before):
    return sorted({tid for tid in tids if tid in before and running(pid, tid)})
