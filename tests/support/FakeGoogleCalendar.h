#pragma once

#include "core/source/google/CalendarEventEntry.h"
#include "support/FakeHttpServer.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <mutex>

namespace brelvo::test {

// A Google calendar on a FakeHttpServer: the sign-in service, one event feed with paging
// and the updated-min filter, and the entries' own addresses for reading, replacing and
// deleting. Points the Google endpoints at itself while it lives.
class FakeGoogleCalendar {
public:
    static constexpr const char* TOKEN = "token-123";

    // `projection`: "private" (signed in) or "public" (read without credentials; a null
    // password also turns the sign-in service off).
    FakeGoogleCalendar(FakeHttpServer& server, QString login, QString password, QString projection = QStringLiteral("private"));
    ~FakeGoogleCalendar();

    // "http://127.0.0.1:<port>/calendar/feeds/<login, @ as %40>/<projection>/full"
    QString feedUrl() const;
    // The id (and address) of the entry named `eid`.
    QString idOf(const QString& eid) const;

    // Stores an entry: `body` holds its elements besides id, updated and links.
    void put(const QString& eid, const QString& body, const QDateTime& updated);
    bool contains(const QString& eid) const;
    CalendarEventEntry entry(const QString& eid) const;
    QStringList eids() const;
    // The time the service gives entries it writes.
    void setNow(const QDateTime& now);
    // Every answer to the feed (and to the entries) becomes this one; status 0: normal.
    // With `methods`, only the requests of those methods are answered so.
    void failWith(int status, QByteArray body = {}, QList<QByteArray> methods = {});

    FakeHttpServer& server() { return server_; }

private:
    FakeAnswer respond(const RecordedRequest& request);
    FakeAnswer feed(const RecordedRequest& request);
    QByteArray entryXml(const CalendarEventEntry& entry) const;
    void stamp(CalendarEventEntry& entry, const QString& eid, const QDateTime& updated) const;

    FakeHttpServer& server_;
    QString login_;
    QString password_;
    QString projection_;
    QString feedPath_;
    mutable std::mutex mutex_;
    QMap<QString, CalendarEventEntry> entries_;
    QDateTime now_;
    int failStatus_ = 0;
    QByteArray failBody_;
    QList<QByteArray> failMethods_;
    int created_ = 0;
};

} // namespace brelvo::test
