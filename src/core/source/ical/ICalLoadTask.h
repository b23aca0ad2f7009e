#pragma once

#include "core/synchronize/AbstractLoadTask.h"

#include <QString>

namespace brelvo {

// Load task of an iCalendar source: a published calendar read over webcal, http or https,
// or an ".ics" file on disk. Such a source is read-only. The whole text is fetched once per
// pass; a change value of the text decides whether it is parsed at all, and a changed text
// yields every event inside the synchronisation window as new (the engine replaces what
// came from the feed before). A failure costs only this source: it is reported on the
// message log and in the source's state, and the task returns no changes.
class ICalLoadTask : public AbstractLoadTask {
public:
    explicit ICalLoadTask(std::shared_ptr<SyncSource> source);

    QList<SyncEvent> call() override;

    // The 64-bit change value of a trimmed feed text: the number after an
    // "X-WR-LASTMOD=" marker when the feed carries one, otherwise a digest of the text
    // with whitespace, UTC DTSTAMP values and guest-count noise removed.
    static qint64 generateHashValue(const QString& text);

    // Registers the task for ICAL sources with TaskFactory (no save task: read-only).
    static void install();

    // Time-outs of the feed download; tests shorten them.
    static void setTimeouts(int connectTimeoutMs, int lowSpeedTimeSeconds);

private:
    // The feed text: the source's address fetched over http(s), or read as a file.
    QString readText();
    void saveSource();
};

} // namespace brelvo
