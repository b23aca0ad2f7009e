#pragma once

#include "core/source/google/CalendarEntry.h"
#include "core/source/google/CalendarEventEntry.h"
#include "core/source/google/CalendarEventFeed.h"
#include "core/source/google/CalendarFeed.h"
#include "core/source/google/CalendarQuery.h"
#include "core/util/HttpClient.h"

#include <QString>

namespace brelvo {

// The client of the Google calendar data feeds for one set of credentials. Signing in
// posts the login and password once (never in an address, never logged) and keeps the
// token the service answers; the token then travels in the Authorization header, only to
// the Google calendar host. Error answers become ServiceException and its kinds;
// transport failures stay HttpException.
class CalendarService {
public:
    explicit CalendarService(QString applicationName);

    const QString& getApplicationName() const { return applicationName_; }
    // Signs in; throws AuthenticationException when Google refuses the pair.
    void setUserCredentials(const QString& userName, const QString& password);
    bool isSignedIn() const { return !authToken_.isEmpty(); }

    CalendarFeed getCalendarFeed(const QString& url);
    CalendarEventFeed query(const CalendarQuery& query);
    CalendarEventEntry getEntry(const QString& url);
    // Posts a new entry to the feed; the service's copy is answered.
    CalendarEventEntry insert(const QString& feedUrl, const CalendarEventEntry& entry);
    // Creates a calendar through an own-calendars feed; Google's copy is answered.
    CalendarFeed::Entry insert(const QString& feedUrl, const CalendarEntry& calendar);
    // Replaces the entry at its edit address; the service's copy is answered.
    CalendarEventEntry update(const QString& editUrl, const CalendarEventEntry& entry);
    void remove(const QString& editUrl, const CalendarEventEntry& entry);

    // The address a request really goes to: an http address of the Google calendar host
    // moves to the host's configured scheme (https unless set otherwise), so the token
    // never travels in the clear.
    static QString requestAddress(const QString& url);
    // Time-outs of every request; tests shorten them.
    static void setTimeouts(int connectTimeoutMs, int lowSpeedTimeSeconds);

private:
    HttpClient::Response exchange(const QByteArray& method, const QString& url, const QByteArray& body = {},
                                  const QByteArray& ifMatch = {});

    QString applicationName_;
    QString authToken_;
};

} // namespace brelvo
