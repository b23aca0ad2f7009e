/*
 * Takes and releases the store's exclusive file lock. On Windows the lock is a deny-read-write
 * open of the file; elsewhere it is a non-blocking advisory flock on an open descriptor. A handle
 * of -1 means nothing is held, and the destructor releases whatever is held.
 */
#include "core/dao/util/StoreLock.h"

#include <QFile>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace brelvo {

StoreLock::~StoreLock() { unlock(); }

bool StoreLock::tryLock(const QString& path) {
    // Drops any lock already held first, so a second call never leaks a descriptor.
    unlock();
    const QByteArray native = QFile::encodeName(path);
#ifdef _WIN32
    // Opening without sharing is exclusive on Windows.
    int fd = -1;
    if (_sopen_s(&fd, native.constData(), _O_RDWR | _O_CREAT, _SH_DENYRW, _S_IREAD | _S_IWRITE) != 0) return false;
    handle_ = fd;
    return true;
#else
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // LOCK_NB fails at once instead of waiting. The descriptor is closed so that a failed attempt
    // leaves nothing open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    handle_ = fd;
    return true;
#endif
}

void StoreLock::unlock() {
    if (handle_ < 0) return;
#ifdef _WIN32
    _close(handle_);
#else
    ::flock(handle_, LOCK_UN);
    ::close(handle_);
#endif
    handle_ = -1;
}

} // namespace brelvo
