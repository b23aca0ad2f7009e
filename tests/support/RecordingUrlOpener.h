#pragma once

#include "core/util/DesktopLauncher.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <mutex>

namespace brelvo::test {

// Collects the pages and files the program would open, while it is installed. Pages may
// be opened from worker threads, so every access is locked.
class RecordingUrlOpener : public DesktopLauncher {
public:
    bool openUrl(const QUrl& url) override;
    bool openFile(const QUrl& file) override;

    QList<QUrl> urls() const;
    // The same, as text.
    QStringList opened() const;
    void clear();

private:
    mutable std::mutex mutex_;
    QList<QUrl> urls_;
};

// Installs a recording opener for a test's lifetime.
struct ScopedRecordingUrlOpener {
    ScopedRecordingUrlOpener();
    ~ScopedRecordingUrlOpener();
    ScopedRecordingUrlOpener(const ScopedRecordingUrlOpener&) = delete;
    ScopedRecordingUrlOpener& operator=(const ScopedRecordingUrlOpener&) = delete;

    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    QList<QUrl> urls() const { return opener->urls(); }
    QStringList opened() const { return opener->opened(); }
    void clear() { opener->clear(); }
};

// The value of a form-encoded query parameter of an opened page, back to its text.
QString formDecoded(const QUrl& url, const QString& name);

} // namespace brelvo::test
