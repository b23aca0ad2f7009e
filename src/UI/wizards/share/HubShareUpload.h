#pragma once

#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThread;

namespace brelvo {

class UICalendarMgr;

// Publishes a connector on the Hub as a new calendar owned by the chosen account and
// stores the connector with the Hub source that links it. The share pages run it on a
// worker thread of its own per attempt and get the outcome back on their own thread.
class HubShareUpload {
public:
    struct Request {
        std::shared_ptr<BrCalendar> calendar;
        std::shared_ptr<Account> account;
        // Name and description the calendar is published under.
        QString sourceName;
        QString description;
        // The connector's name after publishing, when the page sets it.
        std::optional<QString> calendarName;
        UICalendarMgr* manager = nullptr;
    };

    // The new Hub source as it is sent to the Hub: owned, two-way, active, not yet shared.
    static std::shared_ptr<SyncSource> newHubSource(const QString& name, const QString& description, const std::shared_ptr<Account>& account);

    // Throws on any failure (no connection, the Hub's refusal, the store). The connector
    // keeps no trace of a failed attempt: the new source is taken out of it again.
    static std::shared_ptr<SyncSource> publish(const Request& request);

    // Runs publish on a new thread; `done` gets the failure text (none on success) on
    // the thread of `context`, and is dropped when `context` is gone by then. The
    // thread deletes itself when it ends.
    static QThread* start(QObject* context, Request request, std::function<void(const std::optional<QString>& failure)> done);
};

} // namespace brelvo
