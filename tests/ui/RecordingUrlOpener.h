#pragma once

#include "core/util/ApplicationLauncher.h"
#include "core/util/DesktopLauncher.h"

#include <QStringList>
#include <memory>

namespace brelvo::test {

// Collects the pages and files the program would open, while it is installed.
class RecordingUrlOpener : public DesktopLauncher {
public:
    bool openUrl(const QUrl& url) override {
        opened << url.toString();
        return true;
    }
    bool openFile(const QUrl& file) override {
        opened << file.toString();
        return true;
    }
    QStringList opened;
};

// Installs a recording opener for a test's lifetime.
struct ScopedRecordingUrlOpener {
    ScopedRecordingUrlOpener() { ApplicationLauncher::setDesktopLauncher(opener); }
    ~ScopedRecordingUrlOpener() { ApplicationLauncher::setDesktopLauncher(nullptr); }
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    const QStringList& opened() const { return opener->opened; }
};

} // namespace brelvo::test
