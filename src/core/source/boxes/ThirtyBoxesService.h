#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>

namespace brelvo {

class Account;
class Event;
class SyncSource;

// Client of the 30Boxes web API for one user (one 30Boxes account): reads the events that
// changed since the last synchronisation and adds, changes and deletes events; the load
// and save tasks make one each. The set-up page uses the token page address, the account
// look-up and the filling of a new source. The user's token and the application key travel
// only in request bodies, never in an address or a log line.
//
// A failed exchange is no exception: the operations answer none (reading) or a null entry
// for each event that was not written. A malformed answer that misses a required element
// throws from the reading and account operations.
class ThirtyBoxesService {
public:
    using EventList = QList<std::shared_ptr<Event>>;

    static constexpr const char* SYNC_SOURCE_PREFIX = "30bx-";
    // The endpoint name of the web API's base address (scheme and host, no trailing slash).
    static constexpr const char* ENDPOINT = "thirtyboxes.api";

    static QString HOST();
    static QString TOKEN_URL_PREFIX();

    explicit ThirtyBoxesService(std::shared_ptr<Account> account);

    // The page where the user lets this program act for him and receives a token.
    static QString getThirtyBoxesTokenURL();
    // A new 30Boxes account for the token's user; null when the service knows no user for it
    // or cannot be reached.
    static std::shared_ptr<Account> getThirtyBoxesAccount(const QString& token);
    // Fills a new source for this service's user (source text, name, owner access, time 0,
    // account) and returns it; null when no user is found or the service cannot be reached.
    std::shared_ptr<SyncSource> zovadivCalendar(const std::shared_ptr<SyncSource>& source);

    // The events changed since `last` (an invalid date counts as time 0), deletions
    // appended as CANCELED events; none when a request fails or an answer is unreadable.
    std::optional<EventList> getEventsByLastModifiedDate(const std::shared_ptr<SyncSource>& source, const QDateTime& last);
    // Each list has the length of the given one: the event (its link for the source carries
    // the 30Boxes id), or null where it was not written.
    EventList insertEvents(const EventList& events, const std::shared_ptr<SyncSource>& source);
    EventList updateEvents(const EventList& events, const std::shared_ptr<SyncSource>& source);
    // `unreachable`, when given, counts the null entries whose request failed or got no
    // readable answer (as opposed to a clear refusal by the service).
    EventList deleteEvents(const EventList& events, const std::shared_ptr<SyncSource>& source, int* unreachable = nullptr);

    // The 30Boxes user's zone, or the application zone when the service does not say.
    QTimeZone getUserZone();

private:
    std::shared_ptr<Account> account_;
    QString authorizedUserToken_;
};

} // namespace brelvo
