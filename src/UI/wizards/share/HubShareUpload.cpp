/*
 * Publishes a connector on the Hub in two halves: createOnHub builds a fresh Hub SyncSource and
 * sends it through HubService, and attach adds that source to the connector and saves it through
 * the calendar manager, undoing its changes if the save throws. publish runs both halves on the
 * caller's thread. start runs createOnHub on a new QThread and then attach in a slot on the
 * application object's thread. A shared Outcome is written by the worker before it finishes and is
 * read only after QThread::finished, so the two halves never touch it at the same time.
 */
#include "UI/wizards/share/HubShareUpload.h"

#include "core/source/hub/HubService.h"
#include "ui/core/UICalendarMgr.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <QTimeZone>

namespace brelvo {

std::shared_ptr<SyncSource> HubShareUpload::newHubSource(const QString& name, const QString& description,
                                                         const std::shared_ptr<Account>& account) {
    auto source = std::make_shared<SyncSource>(name, QString(QLatin1String("")));
    source->setDescription(description);
    source->setAccount(account);
    source->setCalendarType(CalendarType::HUB);
    source->setAccessLevel(AccessLevel::OWNER);
    source->setSyncType(SyncType::SYNC);
    source->setCalSyncState(CalSyncState::ACTIVE);
    source->setHashValue(0);
    source->setShared(false);
    source->setLastSynchronizedDate(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
    return source;
}

// Throws before any Hub exchange when no connector is given; under start this throw becomes the
// failure text passed to done.
std::shared_ptr<SyncSource> HubShareUpload::createOnHub(const Request& request) {
    if (!request.calendar) throw std::runtime_error("no connector to publish");
    auto source = newHubSource(request.sourceName, request.description, request.account);
    HubService hub(HubService::HOST(), request.account);
    hub.shareNewCalendar(source);
    // Whatever the Hub exchange did to the source, it leaves here with the epoch as its
    // last-synchronised date and marked shared.
    source->setLastSynchronizedDate(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
    source->setShared(true);
    return source;
}

void HubShareUpload::attach(const Request& request, const std::shared_ptr<SyncSource>& source) {
    // Checked before the connector is touched, so a missing manager leaves the connector
    // unchanged.
    if (!request.manager) throw std::runtime_error("no calendar manager");
    BrCalendar& calendar = *request.calendar;
    // Kept so that a failing save can restore the connector's name if the next steps renamed it.
    const QString formerName = calendar.getName();
    source->setCalendar(request.calendar);
    calendar.getSyncSources().append(source);
    // Renames only when the request carries a name; otherwise the connector keeps its own.
    if (request.calendarName) calendar.setName(*request.calendarName);
    try {
        request.manager->saveCalendar(request.calendar);
    } catch (...) {
        // Rollback: removes the source from the connector's list, puts the old name back and
        // rethrows to the caller.
        calendar.getSyncSources().removeAll(source);
        calendar.setName(formerName);
        throw;
    }
}

std::shared_ptr<SyncSource> HubShareUpload::publish(const Request& request) {
    auto source = createOnHub(request);
    attach(request, source);
    return source;
}

QThread* HubShareUpload::start(QObject* context, Request request, std::function<void(const std::optional<QString>&)> done) {
    struct Outcome {
        std::shared_ptr<SyncSource> source;
        std::optional<QString> failure;
    };
    auto outcome = std::make_shared<Outcome>();
    // The worker only writes into outcome; it never touches the connector, which belongs to the
    // GUI thread.
    QThread* thread = QThread::create([request, outcome] {
        try {
            outcome->source = createOnHub(request);
        } catch (const std::exception& e) {
            outcome->failure = QString::fromUtf8(e.what());
        } catch (...) {
            outcome->failure = QStringLiteral("unknown failure");
        }
    });
    QPointer<QObject> alive(context);
    // The context is the application object, so this slot is queued to that object's thread and
    // still runs attach when the page is gone. request and done are moved in because the slot
    // outlives this call.
    QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), [request = std::move(request), outcome, alive, done = std::move(done)] {
        std::optional<QString> failure = outcome->failure;
        if (!failure) {
            try {
                attach(request, outcome->source);
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        }
        // The Hub change and the attach happen in any case; only the notification depends on the
        // page still being alive.
        if (alive) done(failure);
    });
    // The thread object is deleted from the event loop after finishing, which clears any QPointer
    // that holds it.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

} // namespace brelvo
