#pragma once

#include <QString>

namespace brelvo {

// An exclusive lock on the store, held from open to shut-down, so that a second
// process cannot use the same database. The operating system releases it when the
// process dies.
class StoreLock {
public:
    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the lock on `path` (created 0600 when missing); false when another holder has it.
    bool tryLock(const QString& path);
    void unlock();
    bool isLocked() const { return handle_ >= 0; }

private:
    int handle_ = -1;
};

} // namespace brelvo
