#pragma once

#include "support/CipherSettings.h"
#include "support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>
#include <memory>

namespace brelvo {
class BrCalendar;
class InMemoryOutlook;
class InMemoryOutlookFolder;
class OutlookAppointment;
class SyncSource;
} // namespace brelvo

namespace brelvo::test {

// A store with the "Work" connector bound to the default calendar folder of an in-memory
// Outlook, reached through the shared pool on a system that counts as Windows. The
// application zone is the system zone, so times cross the Outlook edge unshifted; the
// clock stands at 10 March 2026, 12:00 UTC with a window of 30 days back and 60 ahead.
class OutlookFixture {
public:
    // Without `window` no window is set: the load reads the whole folder.
    explicit OutlookFixture(bool window = true);
    ~OutlookFixture();
    OutlookFixture(const OutlookFixture&) = delete;
    OutlookFixture& operator=(const OutlookFixture&) = delete;

    QTimeZone zone() const;
    QDateTime at(int year, int month, int day, int hour, int minute = 0) const;
    // A saved appointment of the calendar folder.
    std::shared_ptr<OutlookAppointment> addAppointment(const QString& subject, const QDateTime& start, const QDateTime& end);

    CipherSettings cipher;
    StoreFixture store;
    std::shared_ptr<InMemoryOutlook> outlook;
    std::shared_ptr<InMemoryOutlookFolder> folder;
    std::shared_ptr<BrCalendar> calendar;
    std::shared_ptr<SyncSource> source;
};

} // namespace brelvo::test
