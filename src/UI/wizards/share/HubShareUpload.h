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
// stores the connector with the Hub source that links it. The share pages run the Hub
// exchange on a worker thread of its own per attempt; the connector itself is changed
// and stored on the GUI thread, which owns it.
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

    // Creates the calendar on the Hub and returns the new source with the Hub's address
    // (empty when the Hub answered without one). Throws on no connection and on the
    // Hub's refusal. Touches nothing but the new source, so any thread may run it.
    static std::shared_ptr<SyncSource> createOnHub(const Request& request);
    // Adds the Hub's source to the connector and stores it; on the thread that owns the
    // connector. A failing store leaves no trace in the connector and is thrown.
    static void attach(const Request& request, const std::shared_ptr<SyncSource>& source);
    // createOnHub and attach on the caller's thread.
    static std::shared_ptr<SyncSource> publish(const Request& request);

    // Runs createOnHub on a new thread of its own, then attach on the GUI thread, even
    // when `context` is gone by then (the Hub has the calendar: the connector must know
    // it). `done` gets the failure text (none on success) on the GUI thread while
    // `context` lives. The thread deletes itself when it ends.
    static QThread* start(QObject* context, Request request, std::function<void(const std::optional<QString>& failure)> done);
};

} // namespace brelvo
