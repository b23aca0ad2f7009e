#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

class Account;
class Event;
class SyncSource;

// Client of the Brelvo Hub, the maker's web calendar service, for one account: calendar
// information, the calendars the account may reach, the events of a calendar (all, or
// changed since a time), event operations (insert, update, delete) and the creation,
// change and deletion of calendars. Every request goes through HttpClient with HTTP Basic
// authentication sent only to the Hub's host; bodies are the Hub's XML documents and
// iCalendar texts. Answer statuses become the typed Hub errors; a broken connection is a
// ZovadivionFailureException. One instance makes one request at a time on the caller's
// thread; the load and save tasks and the user interface's workers each make their own.
class HubService {
public:
    using EventPtr = std::shared_ptr<Event>;
    using EventList = QList<EventPtr>;
    using SourcePtr = std::shared_ptr<SyncSource>;
    using SourceList = QList<SourcePtr>;

    // The Hub's base addresses (endpoints "hub.host" and "hub.webcal"), no trailing "/".
    static QString HOST();
    static QString HOST_WEBCAL();
    // Pages of the maker's web site for the Hub (endpoint "hub.pages").
    static QString SERVER_TIME();
    static QString BRELVO_HUB_ADMIN();
    static QString BRELVO_HUB_ROOT();
    static QString IMAGE_RESOURCE();

    // A client of HOST for the account (none: empty credentials).
    explicit HubService(std::shared_ptr<Account> account);
    HubService(QString host, std::shared_ptr<Account> account);
    virtual ~HubService();
    HubService(const HubService&) = delete;
    HubService& operator=(const HubService&) = delete;

    // The information of a public calendar, read without an account.
    static SourcePtr getPublicCalendarInfo(const QString& calendarAddress);
    // Whether the maker's web site answers a connection within a second.
    static bool testHUBZovadivion();
    // The product name, a blank and the "version" setting.
    static QString getUserAgent();

    // Returns the HTTP status (204 on success).
    virtual int deleteCalendar(const QString& calendarAddress);
    // One entry per answered event: the event when the Hub deleted it, null otherwise.
    virtual EventList deleteEvents(const EventList& events, const SourcePtr& source);
    // None when the Hub answered without a document.
    virtual std::optional<SourceList> getAccessibleCalendarInfo();
    // Null when the Hub answered without a readable document.
    virtual SourcePtr getCalendarInfo(const QString& calendarAddress);
    // One entry per address (null where the Hub did not answer it); none without a document.
    virtual std::optional<SourceList> getCalendarsInfo(const QStringList& calendarAddresses);
    virtual EventList getEvents(const SourcePtr& source);
    virtual EventList getEventsByLastModifiedDate(const SourcePtr& source, const QDateTime& since);
    // The input events in input order, each with its Hub address when the Hub created it;
    // null in the place of a held-back exception the second upload did not create. None
    // for an unexpected answer status.
    virtual std::optional<EventList> insertEvents(const EventList& events, const SourcePtr& source);
    virtual SourcePtr shareNewCalendar(const SourcePtr& source);
    virtual SourcePtr shareNewCalendar(const QString& calendarId, const SourcePtr& source);
    // Returns the HTTP status.
    virtual int updateCalendarInfo(const SourcePtr& source);
    // One entry per answered event: the event when the Hub took the change (or holds a
    // newer version), null when it failed.
    virtual EventList updateEvents(const EventList& events, const SourcePtr& source);

    const QString& getHost() const { return host_; }

private:
    // Null when the Hub answered with another status than 201.
    QString insertCalendarInfo(const QString& calendarId, const SourcePtr& source);
    std::optional<EventList> insertPendingRecurringEvents(const EventList& exceptions, const EventList& masters, const SourcePtr& source);
    static SourcePtr readCalendarInfo(const QString& host, const QString& userName, const QString& password,
                                      const std::shared_ptr<Account>& account, const QString& calendarAddress);

    QString host_;
    QString username_;
    QString password_;
    std::shared_ptr<Account> account_;
};

} // namespace brelvo
