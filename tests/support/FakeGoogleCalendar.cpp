/*
 * Serves an in-memory Google calendar through a FakeHttpServer handler. Entries sit in a map keyed
 * by eid, guarded by a mutex. The constructor points Endpoints at the server and installs respond.
 * respond routes sign-in, the home page, the feed (GET lists it, POST creates an entry), and
 * per-entry GET, PUT and DELETE. stamp gives stored and written entries the id, times and links a
 * served entry carries.
 */
#include "support/FakeGoogleCalendar.h"

#include "core/util/Endpoints.h"

#include <QUrl>

namespace brelvo::test {
namespace {

// Drops a leading XML declaration so an entry can be embedded in the feed. For example "<?xml
// version='1.0'?>\n<entry/>" becomes "<entry/>".
QByteArray withoutDeclaration(QByteArray xml) {
    if (xml.startsWith("<?xml")) xml = xml.mid(xml.indexOf("?>") + 2);
    return xml.trimmed();
}

} // namespace

FakeGoogleCalendar::FakeGoogleCalendar(FakeHttpServer& server, QString login, QString password, QString projection)
    : server_(server), login_(std::move(login)), password_(std::move(password)), projection_(std::move(projection)) {
    // Uses the raw login because RecordedRequest.path is already decoded; feedUrl, by contrast,
    // encodes '@'.
    feedPath_ = QStringLiteral("/calendar/feeds/") + login_ + QLatin1Char('/') + projection_ + QStringLiteral("/full");
    // A fixed default time, so the stamps on entries written through the service are reproducible
    // until setNow changes it.
    now_ = QDateTime(QDate(2026, 3, 10), QTime(11, 0), QTimeZone::utc());
    // The host carries the port but no scheme; the scheme is set separately.
    Endpoints::setForTesting(QStringLiteral("google.calendar.host"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    Endpoints::setForTesting(QStringLiteral("google.calendar.scheme"), QStringLiteral("http"));
    Endpoints::setForTesting(QStringLiteral("google.login"), server.url(QStringLiteral("/accounts/ClientLogin")));
    Endpoints::setForTesting(QStringLiteral("google.home"), server.url(QStringLiteral("/")));
    // The handler captures this, which is why the destructor removes it first.
    server.setHandler([this](const RecordedRequest& request) { return respond(request); });
}

FakeGoogleCalendar::~FakeGoogleCalendar() {
    // Cleared before anything else, so no request can reach this object after it is gone.
    server_.setHandler({});
    Endpoints::resetForTesting();
}

QString FakeGoogleCalendar::feedUrl() const {
    QString encoded = login_;
    // Only '@' is encoded, so "a@b" becomes "a%40b".
    encoded.replace(QLatin1Char('@'), QStringLiteral("%40"));
    return server_.url(QStringLiteral("/calendar/feeds/") + encoded + QLatin1Char('/') + projection_ + QStringLiteral("/full"));
}

QString FakeGoogleCalendar::idOf(const QString& eid) const { return feedUrl() + QLatin1Char('/') + eid; }

void FakeGoogleCalendar::stamp(CalendarEventEntry& entry, const QString& eid, const QDateTime& updated) const {
    entry.id = idOf(eid);
    entry.updated = GoogleDateTime::ofInstant(updated, QTimeZone::utc());
    // Keeps a published time given in the body; otherwise published equals updated.
    if (!entry.published) entry.published = entry.updated;
    entry.links.clear();
    // The alternate link is the HTML page. The edit link is the id plus "/1", which respond treats
    // as the edit address.
    entry.links.append({QStringLiteral("alternate"), QStringLiteral("text/html"), server_.url(QStringLiteral("/event?eid=")) + eid});
    entry.links.append({QStringLiteral("edit"), QStringLiteral("application/atom+xml"), idOf(eid) + QStringLiteral("/1")});
}

void FakeGoogleCalendar::put(const QString& eid, const QString& body, const QDateTime& updated) {
    // Wraps the body in an entry element declaring the Atom, gd and gCal namespaces, so its
    // prefixed elements parse.
    const QString xml = QStringLiteral("<entry xmlns='http://www.w3.org/2005/Atom' xmlns:gd='http://schemas.google.com/g/2005' "
                                       "xmlns:gCal='http://schemas.google.com/gCal/2005'>") + body + QStringLiteral("</entry>");
    CalendarEventEntry entry = CalendarEventEntry::parse(xml.toUtf8());
    stamp(entry, eid, updated);
    // The lock covers only the insert; parsing and stamping touch no shared mutable state.
    std::lock_guard lock(mutex_);
    entries_.insert(eid, entry);
}

bool FakeGoogleCalendar::contains(const QString& eid) const {
    std::lock_guard lock(mutex_);
    return entries_.contains(eid);
}

CalendarEventEntry FakeGoogleCalendar::entry(const QString& eid) const {
    std::lock_guard lock(mutex_);
    return entries_.value(eid);
}

QStringList FakeGoogleCalendar::eids() const {
    std::lock_guard lock(mutex_);
    return entries_.keys();
}

void FakeGoogleCalendar::setNow(const QDateTime& now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

void FakeGoogleCalendar::failWith(int status, QByteArray body, QList<QByteArray> methods) {
    std::lock_guard lock(mutex_);
    failStatus_ = status;
    failBody_ = std::move(body);
    failMethods_ = std::move(methods);
}

QByteArray FakeGoogleCalendar::entryXml(const CalendarEventEntry& entry) const { return withoutDeclaration(entry.toXml()); }

// Runs with the mutex held by respond. Entries are visited in eid order. start-index is 1-based
// and defaults to 1, and max-results defaults to 25. With 30 matches, start 26 and max 25, entries
// 26 to 30 are sent and totalResults is 30.
FakeAnswer FakeGoogleCalendar::feed(const RecordedRequest& request) {
    const auto updatedMin = GoogleDateTime::parse(request.params.value(QStringLiteral("updated-min")));
    const int start = request.params.value(QStringLiteral("start-index"), QStringLiteral("1")).toInt();
    const int max = request.params.value(QStringLiteral("max-results"), QStringLiteral("25")).toInt();
    QList<CalendarEventEntry> matching;
    for (const CalendarEventEntry& entry : entries_) {
        // Without updated-min nothing is filtered. Entries updated exactly at updated-min are
        // kept. updated is always set, because stamp fills it in.
        if (updatedMin && entry.updated->toMillis() < updatedMin->toMillis()) continue;
        matching.append(entry);
    }
    QByteArray xml = "<?xml version='1.0' encoding='UTF-8'?><feed xmlns='http://www.w3.org/2005/Atom' "
                     "xmlns:openSearch='http://a9.com/-/spec/opensearch/1.1/' xmlns:gd='http://schemas.google.com/g/2005' "
                     "xmlns:gCal='http://schemas.google.com/gCal/2005'><title type='text'>Ada</title>";
    xml += "<openSearch:totalResults>" + QByteArray::number(matching.size()) + "</openSearch:totalResults>";
    xml += "<openSearch:startIndex>" + QByteArray::number(start) + "</openSearch:startIndex>";
    // The i >= 0 check makes a start-index of 0 or less send nothing.
    for (qsizetype i = start - 1; i >= 0 && i < matching.size() && i < start - 1 + max; ++i) xml += entryXml(matching[i]);
    xml += "</feed>";
    return FakeAnswer::of(200, xml, "application/atom+xml");
}

FakeAnswer FakeGoogleCalendar::respond(const RecordedRequest& request) {
    // A null password turns the sign-in service off. The request then falls through to the
    // server's own script.
    if (request.path == QLatin1String("/accounts/ClientLogin") && !password_.isNull()) {
        if (request.params.value(QStringLiteral("Email")) == login_ && request.params.value(QStringLiteral("Passwd")) == password_) {
            return FakeAnswer::of(200, QByteArray("SID=s\nLSID=l\nAuth=") + TOKEN + "\n");
        }
        return FakeAnswer::of(403, "Error=BadAuthentication\n");
    }
    if (request.path == QLatin1String("/")) return FakeAnswer::of(200, "home");
    // Held for the rest of the routing, including feed, since all of it reads or writes entries_.
    std::lock_guard lock(mutex_);
    // Anything else goes to the server's own script.
    if (!request.path.startsWith(feedPath_)) return FakeAnswer::of(0, {});
    // The failure applies before the credential check, so requests without a token get it too.
    if (failStatus_ != 0 && (failMethods_.isEmpty() || failMethods_.contains(request.method))) {
        return FakeAnswer::of(failStatus_, failBody_, "application/atom+xml");
    }
    // A null password (public projection) skips the token check.
    if (!password_.isNull() && request.header("Authorization") != QByteArray("GoogleLogin auth=") + TOKEN) {
        return FakeAnswer::of(401, "Token invalid");
    }
    // An empty rest is the feed itself; otherwise it is "/<eid>" or "/<eid>/1".
    const QString rest = request.path.mid(feedPath_.size());
    if (rest.isEmpty() && request.method == "GET") return feed(request);
    if (rest.isEmpty() && request.method == "POST") {
        CalendarEventEntry entry = CalendarEventEntry::parse(request.body);
        // An instance of a recurring event keeps the id it was given.
        const QString eid = entry.originalEvent ? entry.id.mid(entry.id.lastIndexOf(QLatin1Char('/')) + 1)
                                                : QStringLiteral("new%1").arg(++created_);
        stamp(entry, eid, now_);
        entries_.insert(eid, entry);
        return FakeAnswer::of(201, entryXml(entry), "application/atom+xml");
    }
    QString eid = rest.mid(1);
    // The edit address accepts only PUT and DELETE, and the plain address only GET. Any other
    // combination gets 400.
    const bool edit = eid.endsWith(QLatin1String("/1"));
    if (edit) eid.chop(2);
    // An unknown eid gets 404 whatever the method.
    if (!entries_.contains(eid)) return FakeAnswer::of(404, "Not found");
    if (request.method == "GET" && !edit) return FakeAnswer::of(200, entryXml(entries_.value(eid)), "application/atom+xml");
    if (request.method == "PUT" && edit) {
        CalendarEventEntry entry = CalendarEventEntry::parse(request.body);
        stamp(entry, eid, now_);
        entries_.insert(eid, entry);
        return FakeAnswer::of(200, entryXml(entry), "application/atom+xml");
    }
    if (request.method == "DELETE" && edit) {
        entries_.remove(eid);
        return FakeAnswer::of(200, "");
    }
    return FakeAnswer::of(400, "Bad request");
}

} // namespace brelvo::test
