/*
 * Turns the synchronisation engine's deletion warning into a Yes/Cancel question and, on any
 * answer but Yes, hands the calendar to a skipper. The event's source carries a map with the
 * calendar and the event count, and fill puts the calendar's name and the count into the localised
 * message. The skipper is process-wide state behind a mutex, so tests can replace the
 * synchronisation manager's call.
 */
#include "ui/core/listener/EventDeletionListener.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVariantMap>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("EventDeletionListener");

QMutex skipperMutex;
EventDeletionListener::Skipper skipper;

// Looks up a localised text by its settings key.
QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// Replaces the placeholders in one pass, so a name that itself holds "<count>" stays as it is.
QString fill(const QString& pattern, const QString& name, const QString& count) {
    static const QString NAME = QStringLiteral("<name>");
    static const QString COUNT = QStringLiteral("<count>");
    QString out;
    qsizetype i = 0;
    // Each step either copies one whole placeholder's value or one character of the pattern. For
    // the pattern "Delete <count> from <name>" with name "A<count>" and count "5", the result is
    // "Delete 5 from A<count>", because the pasted name is never scanned again.
    while (i < pattern.size()) {
        if (pattern.mid(i, NAME.size()) == NAME) {
            out += name;
            i += NAME.size();
        } else if (pattern.mid(i, COUNT.size()) == COUNT) {
            out += count;
            i += COUNT.size();
        } else {
            out += pattern.at(i++);
        }
    }
    return out;
}
} // namespace

void EventDeletionListener::setSkipperForTesting(Skipper s) {
    QMutexLocker lock(&skipperMutex);
    skipper = std::move(s);
}

QString EventDeletionListener::questionText(const QString& name, int count) {
    return fill(text("sync.deletion.confirm.message"), name, QString::number(count));
}

void EventDeletionListener::uiEventOccurred(const BrelvoEvent& event) {
    if (event.type != UIEventType::SYNCHRONIZE_DELETION_ALERT) return;
    LOG4CXX_DEBUG(logger, "UI: Show deletion warning");
    // A source that is not a QVariantMap gives null here, and such an event is only logged.
    const auto* map = event.sourceAs<QVariantMap>();
    if (!map) {
        LOG4CXX_WARN(logger, "Deletion warning without its details ignored");
        return;
    }
    // The map stores a BrCalendar pointer. If the entry is missing or holds another type, the
    // result is null and the name below stays empty.
    const std::shared_ptr<AbstractCalendar> calendar = map->value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>();
    // A missing count reads as 0.
    const int count = map->value(QStringLiteral("count")).toInt();
    const QString name = calendar ? calendar->getName() : QString();
    const QStringList options{text("option.yes"), text("option.cancel")};
    const int answer = CustomOptionPane::showConfirmDialog(questionText(name, count), text("sync.deletion.confirm.title"), 1, false, options);
    // Answer 0 is the first option, Yes, so the deletion goes ahead untouched.
    if (answer == 0) {
        LOG4CXX_DEBUG(logger, "Delete " << count << " events in calendar " << name.toStdString());
        return;
    }
    // Cancel, or the question closed without an answer: nothing is deleted.
    Skipper current;
    {
        // The skipper is copied under the lock and called outside it, so a slow skip never holds
        // the mutex while setSkipperForTesting waits.
        QMutexLocker lock(&skipperMutex);
        current = skipper;
    }
    if (current) current(calendar);
    else SynchronizationMgr::getInstance().skipDeletionFor(calendar);
    LOG4CXX_DEBUG(logger, "Skip deletion of " << count << " events in calendar " << name.toStdString());
}

} // namespace brelvo
