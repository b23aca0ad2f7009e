/*
 * Every public mutator and the request handler lock one mutex, so the test's edits and the
 * server's handler calls do not interleave. handle decides in a fixed order: the intercept hook
 * first, then an answer forced for the request's method, then the path and token check, then
 * dispatch by method. The updates and deletions answers drain the changed set and the deleted
 * list, so each change is reported once, and writes made through the API feed the same changed set
 * as put.
 */
#pragma once

#include "support/FakeHttpServer.h"
#include "support/MessageLog.h"
#include "ThirtyBoxesAnswers.h"

#include <QLocale>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

namespace brelvo::test::boxes {

// A small 30Boxes web API on 127.0.0.1: it keeps events by id, reports the ones changed
// since its last updates answer (its own script's and those written through the API) and
// the deleted ids, and answers every call by its "method" parameter. A method can be made
// to answer something else (an error, garbage).
class FakeThirtyBoxes {
public:
    FakeThirtyBoxes() {
        // The handler captures this; holding a std::mutex makes the class neither copyable nor
        // movable, so the pointer stays valid for the server's life.
        server.setHandler([this](const RecordedRequest& request) { return handle(request); });
    }

    // A change made in 30Boxes itself: the next updates answer reports it.
    void put(const RecordXml& record) {
        std::lock_guard<std::mutex> lock(mutex);
        // Keyed by the numeric id, so putting the same id again replaces the record and it is
        // still reported once.
        events[record.id.toInt()] = record;
        changed.insert(record.id.toInt());
    }
    // Removes the record and queues its id for the next deletions answer; an id not held is still
    // queued.
    void removeByUser(int id) {
        std::lock_guard<std::mutex> lock(mutex);
        events.remove(id);
        deleted.append(id);
    }
    // Takes precedence over normal handling of that method until unforce; forcing the same method
    // again replaces the answer.
    void force(const QString& method, FakeAnswer answer) {
        std::lock_guard<std::mutex> lock(mutex);
        forced.insert(method, std::move(answer));
    }
    // Drops all forced answers; intercept is left as set.
    void unforce() {
        std::lock_guard<std::mutex> lock(mutex);
        forced.clear();
    }
    // The "method" of every request received, in order.
    QStringList methods() const {
        QStringList list;
        for (const RecordedRequest& r : server.requests()) list << r.params.value(QStringLiteral("method"));
        return list;
    }
    // Requests with that method, in the order received.
    QList<RecordedRequest> calls(const QString& method) const {
        QList<RecordedRequest> list;
        for (const RecordedRequest& r : server.requests())
            if (r.params.value(QStringLiteral("method")) == method) list << r;
        return list;
    }

    FakeHttpServer server;
    mutable std::mutex mutex;
    QMap<int, RecordXml> events;
    // A set, so an event changed several times between updates answers is listed once.
    QSet<int> changed;
    // A list, so ids keep their order and a repeated removal is reported twice.
    QList<int> deleted;
    QMap<QString, FakeAnswer> forced;
    // Consulted first; none lets the fake answer.
    std::function<std::optional<FakeAnswer>(const RecordedRequest&)> intercept;
    // Ids given to events.AddByElements start at 100 and rise by one per add.
    int nextId = 100;
    // Every API call must carry this as authorizedUserToken or it is refused.
    QString token = QStringLiteral("TOKEN");
    // The body returned for user.GetAllInfo, with the user's zone set to UTC.
    QByteArray user = userAnswer(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("UTC"));

private:
    // Turns 30Boxes' 12-hour "M/d/yyyy hh:mm:ssAP" form into "yyyy-MM-dd HH:mm:ss" with the C
    // locale; "3/5/2026" with "09:30:00PM" gives "2026-03-05 21:30:00". An empty time means
    // midnight, and input that does not parse gives an empty string.
    static QString wallClock(const QString& date, const QString& time) {
        const QDateTime t = QLocale::c().toDateTime(date + QLatin1Char(' ') + (time.isEmpty() ? QStringLiteral("12:00:00AM") : time),
                                                    QStringLiteral("M/d/yyyy hh:mm:ssAP"));
        return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // Overwrites the record's fields from the request parameters; repeatEnd, skipDates, reminder,
    // isInvitation and invitees are left as they were.
    static void fill(RecordXml& record, const QMap<QString, QString>& p) {
        record.summary = p.value(QStringLiteral("summary"));
        record.notes = p.value(QStringLiteral("notes"));
        // With no dateEnd the event ends on its start date.
        const QString dateEnd = p.value(QStringLiteral("dateEnd")).isEmpty() ? p.value(QStringLiteral("dateStart")) : p.value(QStringLiteral("dateEnd"));
        record.start = wallClock(p.value(QStringLiteral("dateStart")), p.value(QStringLiteral("timeStart")));
        record.end = wallClock(dateEnd, p.value(QStringLiteral("timeEnd")));
        // No timeStart marks the event all-day.
        record.allDay = p.value(QStringLiteral("timeStart")).isEmpty() ? QStringLiteral("1") : QStringLiteral("0");
        record.repeatType = p.value(QStringLiteral("repeat"));
        record.repeatICal = p.value(QStringLiteral("repeatICal"));
        record.tags = p.value(QStringLiteral("tags"));
        record.privacy = p.value(QStringLiteral("privacy"));
        record.lastUpdate = QStringLiteral("2026-03-10 08:00:00");
    }

    // A forced or intercepted answer is returned even for a bad path or token, since both checks
    // come before it.
    FakeAnswer handle(const RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        if (intercept) {
            if (std::optional<FakeAnswer> answer = intercept(request)) return *answer;
        }
        const QString method = request.params.value(QStringLiteral("method"));
        if (forced.contains(method)) return forced.value(method);
        const QByteArray fail = "<rsp stat=\"fail\"><err code=\"4\" msg=\"refused\"/></rsp>";
        // A wrong path or token still answers HTTP 200, with the fail body that the API uses for
        // errors.
        if (request.path != QLatin1String("/api/api.php") || request.params.value(QStringLiteral("authorizedUserToken")) != token) {
            return FakeAnswer::of(200, fail, "text/xml");
        }
        // A missing or non-numeric eventId gives 0, which matches no record.
        const int id = request.params.value(QStringLiteral("eventId")).toInt();
        if (method == QLatin1String("user.GetAllInfo")) return FakeAnswer::of(200, user, "text/xml");
        if (method == QLatin1String("events.GetRecentUpdates")) {
            QList<RecordXml> list;
            // Ids removed since they changed are skipped; the set is then cleared, so a second
            // call with nothing new returns an empty list.
            for (int changedId : changed)
                if (events.contains(changedId)) list << events.value(changedId);
            changed.clear();
            return FakeAnswer::of(200, eventsAnswer(list), "text/xml");
        }
        if (method == QLatin1String("events.GetRecentDeletions")) {
            const QByteArray body = deletionsAnswer(deleted);
            deleted.clear();
            return FakeAnswer::of(200, body, "text/xml");
        }
        if (method == QLatin1String("events.AddByElements") || method == QLatin1String("events.Update")) {
            const bool add = method == QLatin1String("events.AddByElements");
            // Updating an id not held fails; an add starts from a default record and takes the
            // next id.
            if (!add && !events.contains(id)) return FakeAnswer::of(200, fail, "text/xml");
            RecordXml record = add ? RecordXml() : events.value(id);
            if (add) record.id = QString::number(nextId++);
            fill(record, request.params);
            events[record.id.toInt()] = record;
            // Records written through the API are reported by the next updates answer as well.
            changed.insert(record.id.toInt());
            return FakeAnswer::of(200, eventsAnswer({record}), "text/xml");
        }
        // Both delete methods remove the record the same way; unlike removeByUser they do not
        // queue the id for the deletions answer.
        if (method == QLatin1String("events.Delete") || method == QLatin1String("invitation.Delete")) {
            if (!events.contains(id)) return FakeAnswer::of(200, fail, "text/xml");
            events.remove(id);
            return FakeAnswer::of(200, "<rsp stat=\"ok\"/>", "text/xml");
        }
        // Any other method is refused.
        return FakeAnswer::of(200, fail, "text/xml");
    }
};


} // namespace brelvo::test::boxes
