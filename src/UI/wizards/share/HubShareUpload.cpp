#include "UI/wizards/share/HubShareUpload.h"

#include "core/source/hub/HubService.h"
#include "ui/core/UICalendarMgr.h"

#include <QDateTime>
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

std::shared_ptr<SyncSource> HubShareUpload::publish(const Request& request) {
    if (!request.calendar) throw std::runtime_error("no connector to publish");
    auto source = newHubSource(request.sourceName, request.description, request.account);
    HubService hub(HubService::HOST(), request.account);
    hub.shareNewCalendar(source);
    source->setLastSynchronizedDate(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
    source->setShared(true);
    source->setCalendar(request.calendar);

    BrCalendar& calendar = *request.calendar;
    const QString formerName = calendar.getName();
    calendar.getSyncSources().append(source);
    if (request.calendarName) calendar.setName(*request.calendarName);
    try {
        if (request.manager) request.manager->saveCalendar(request.calendar);
        else throw std::runtime_error("no calendar manager");
    } catch (...) {
        calendar.getSyncSources().removeAll(source);
        calendar.setName(formerName);
        throw;
    }
    return source;
}

QThread* HubShareUpload::start(QObject* context, Request request, std::function<void(const std::optional<QString>&)> done) {
    auto failure = std::make_shared<std::optional<QString>>();
    QThread* thread = QThread::create([request = std::move(request), failure] {
        try {
            publish(request);
        } catch (const std::exception& e) {
            *failure = QString::fromUtf8(e.what());
        } catch (...) {
            *failure = QStringLiteral("unknown failure");
        }
    });
    QObject::connect(thread, &QThread::finished, context, [failure, done = std::move(done)] { done(*failure); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

} // namespace brelvo
