/*
 * Talks to the 30Boxes web API. Every request is a form POST to one script address, built either
 * from a relative address whose query becomes the body (call) or from form fields (send).
 * Transport errors become CallFailed, and each public operation catches them. Reading returns
 * nullopt on failure. Writing returns a list the same length as its input, with null for each
 * event that was not written. The account token is read once from the account's password and added
 * to every request. getUserZone makes one extra user look-up on each read or write.
 */
#include "core/source/boxes/ThirtyBoxesService.h"

#include "core/business/BConfiguration.h"
#include "core/exception/HttpException.h"
#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/source/boxes/ThirtyBoxesEvent.h"
#include "core/source/boxes/ThirtyBoxesTimeUtil.h"
#include "core/source/boxes/ThirtyBoxesUriBuilder.h"
#include "core/source/boxes/ThirtyBoxesXmlParser.h"
#include "core/source/boxes/transform/ThirtyBoxesTransformation.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/Endpoints.h"
#include "core/util/HttpClient.h"

#include <QSet>
#include <QUrl>
#include <log4cxx/logger.h>
#include <pugixml.hpp>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ThirtyBoxesService");

// 24 × 60 × 60 × 1000 milliseconds.
constexpr qint64 ONE_DAY_MS = 86400000;

// The exchange failed or the service answered with an error: the operation gives up.
class CallFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The POST always goes to HOST() plus API_PLAIN_PREFIX. Only HttpException is turned into
// CallFailed; any other exception from HttpClient passes through unchanged.
HttpClient::Response send(const QByteArray& body) {
    HttpClient::Request request;
    request.method = "POST";
    request.url = ThirtyBoxesService::HOST() + QString::fromLatin1(ThirtyBoxesUriBuilder::API_PLAIN_PREFIX);
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8")});
    request.body = body;
    // The body carries the token: it never follows a redirect to another host.
    request.sensitiveBody = true;
    try {
        return HttpClient::execute(request);
    } catch (const HttpException& e) {
        throw CallFailed(e.what());
    }
}

// A call named by its relative address: its pairs (token included) travel as the form body
// of a POST to the script, never in the address.
HttpClient::Response call(const QString& relative) {
    // Everything after the first '?' becomes the body. For example, "/x?method=a.B&token=t" sends
    // "method=a.B&token=t". An address without '?' sends an empty body.
    const qsizetype query = relative.indexOf(QLatin1Char('?'));
    return send(query < 0 ? QByteArray() : relative.mid(query + 1).toUtf8());
}

// Parses the relative address against a dummy host and returns the still-encoded value after
// "method=". For example, "/x?token=t&method=a.B" gives "a.B", and an address without a method
// gives "?". Log lines use this instead of the address, which carries the token.
QString methodOf(const QString& relative) {
    const QUrl url(QStringLiteral("http://h") + relative);
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& pair : query.split(QLatin1Char('&'))) {
        if (pair.startsWith(QLatin1String("method="))) return pair.mid(7);
    }
    return QStringLiteral("?");
}

// An HTTP error status, or an answer whose root says "stat" other than "ok": an error answer.
void requireAnswer(const HttpClient::Response& response, const QString& what) {
    // A body that does not parse as XML passes here, and so does a root without a "stat"
    // attribute; the parser called next decides whether the body is usable. DOCTYPE parsing is
    // turned off.
    if (!response.isSuccess()) throw CallFailed(what.toStdString() + ": HTTP status " + std::to_string(response.status));
    pugi::xml_document doc;
    if (!doc.load_buffer(response.body.constData(), static_cast<size_t>(response.body.size()), pugi::parse_default & ~pugi::parse_doctype)) return;
    const pugi::xml_attribute stat = doc.document_element().attribute("stat");
    if (stat && QString::fromUtf8(stat.value()) != QLatin1String("ok")) {
        throw CallFailed(what.toStdString() + ": the service answered stat=\"" + stat.value() + "\"");
    }
}

// No status check is made here. The body goes straight to the parser, and CallFailed from the
// exchange propagates to the caller.
std::optional<ThirtyBoxesUser> readUser(const QString& token) {
    const HttpClient::Response response = call(ThirtyBoxesUriBuilder::buildGetAllInfo(token));
    LOG4CXX_DEBUG(logger, "user.GetAllInfo: HTTP status " << response.status);
    return ThirtyBoxesXmlParser::getUser(response.body);
}

QString idTextOf(const EventSource& link, const SyncSource& source) { return link.getSourceString().mid(source.getSource().size() + 1); }

} // namespace

// The base address is looked up by the ENDPOINT name each time it is called.
QString ThirtyBoxesService::HOST() { return Endpoints::get(QString::fromLatin1(ENDPOINT)); }

QString ThirtyBoxesService::TOKEN_URL_PREFIX() {
    return HOST() + QString::fromLatin1(ThirtyBoxesUriBuilder::API_PREFIX) + QString::fromLatin1(ThirtyBoxesUriBuilder::USER_AUTHORIZE);
}

// The token is the account's password; with a null account it is a null QString.
ThirtyBoxesService::ThirtyBoxesService(std::shared_ptr<Account> account)
    : account_(std::move(account)), authorizedUserToken_(account_ ? account_->getPassword() : QString()) {}

// Without a known edition the default name and logo are used. Both values are form-encoded and
// appended after the prefix with '&'.
QString ThirtyBoxesService::getThirtyBoxesTokenURL() {
    const std::optional<ProductVersion> edition = BConfiguration::getProductVersion();
    QString name = QStringLiteral("Brelvo");
    QString logo = QStringLiteral("/images/logo/brelvo.png");
    if (edition) {
        switch (static_cast<ProductVersion::Value>(*edition)) {
        case ProductVersion::CALENDAR: name = QStringLiteral("Brelvo Calendar"); logo = QStringLiteral("/images/logo/brelvo_calendar.png"); break;
        case ProductVersion::ZOVADIV: name = QStringLiteral("Brelvo Vuzivad"); logo = QStringLiteral("/images/logo/brelvo_vuzivad.png"); break;
        case ProductVersion::HUB: name = QStringLiteral("Brelvo Hub"); logo = QStringLiteral("/images/logo/brelvo_hub.png"); break;
        }
    }
    const auto encode = [](const QString& text) { return QString::fromLatin1(ThirtyBoxesUriBuilder::formEncode(text)); };
    return TOKEN_URL_PREFIX() + QLatin1Char('&') + ThirtyBoxesUriBuilder::API_KEY() + QStringLiteral("&applicationName=") + encode(name) +
           QStringLiteral("&applicationLogoUrl=") + encode(Endpoints::get(QStringLiteral("brelvo.website")) + logo);
}

// The password is set only for a non-null token. The user name is the trimmed first and last name
// joined by a space, then trimmed again: " Ann " with an empty last name gives "Ann".
std::shared_ptr<Account> ThirtyBoxesService::getThirtyBoxesAccount(const QString& token) {
    std::optional<ThirtyBoxesUser> user;
    try {
        user = readUser(token);
    } catch (const CallFailed& e) {
        LOG4CXX_WARN(logger, "30Boxes user look-up failed: " << e.what());
        return nullptr;
    }
    if (!user) return nullptr;
    auto account = std::make_shared<Account>();
    account->setAccountType(AccountType::THIRTY_BOXES);
    account->setLastUsed(Clock::now());
    account->setLogin(user->getEmail());
    if (!token.isNull()) account->setPassword(token);
    account->setUserName((user->getFirstName().trimmed() + QLatin1Char(' ') + user->getLastName().trimmed()).trimmed());
    return account;
}

std::shared_ptr<SyncSource> ThirtyBoxesService::zovadivCalendar(const std::shared_ptr<SyncSource>& source) {
    std::optional<ThirtyBoxesUser> user;
    try {
        user = readUser(authorizedUserToken_);
    } catch (const CallFailed& e) {
        LOG4CXX_WARN(logger, "30Boxes user look-up failed: " << e.what());
        return nullptr;
    }
    if (!user || !source) return nullptr;
    source->setSource(QString::fromLatin1(SYNC_SOURCE_PREFIX) + user->getEmail());
    if (!user->getFirstName().trimmed().isEmpty() && !user->getLastName().trimmed().isEmpty()) {
        source->setName(user->getFirstName() + QLatin1Char(' ') + user->getLastName());
    } else {
        source->setName(user->getEmail());
    }
    source->setLastSynchronizedDate(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
    source->setAccessLevel(AccessLevel::OWNER);
    source->setAccount(account_);
    return source;
}

// One user look-up for each call. A failed look-up or an invalid zone falls back to the
// application zone; neither throws.
QTimeZone ThirtyBoxesService::getUserZone() {
    try {
        const std::optional<ThirtyBoxesUser> user = readUser(authorizedUserToken_);
        if (user && user->getTimeZone().isValid()) return user->getTimeZone();
    } catch (const CallFailed& e) {
        LOG4CXX_DEBUG(logger, "30Boxes user zone unknown: " << e.what());
    }
    return DateUtils::applicationZone();
}

std::optional<ThirtyBoxesService::EventList> ThirtyBoxesService::getEventsByLastModifiedDate(const std::shared_ptr<SyncSource>& source,
                                                                                              const QDateTime& lastSynchronized) {
    const QDateTime last = lastSynchronized.isValid() ? lastSynchronized : QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    LOG4CXX_DEBUG(logger, "cut off is + " << last.toString(Qt::ISODateWithMs).toStdString());
    // The service compares with New York wall-clock times.
    const QDateTime updatesSince = last.addMSecs(ThirtyBoxesTimeUtil::getOffset(last));
    // The deletions query starts 24 hours earlier than the updates query.
    const QDateTime deletionsSince = updatesSince.addMSecs(-ONE_DAY_MS);
    // Fetched outside the try block; getUserZone catches its own CallFailed.
    const QTimeZone zone = getUserZone();
    try {
        const QString updates = ThirtyBoxesUriBuilder::buildGetByModifiedDateUri(authorizedUserToken_, updatesSince);
        const HttpClient::Response answer = call(updates);
        LOG4CXX_DEBUG(logger, "Get updates " << answer.status << " since " << ThirtyBoxesUriBuilder::formatDateTime(updatesSince).toStdString());
        requireAnswer(answer, QStringLiteral("events.GetRecentUpdates"));
        const std::optional<QList<ThirtyBoxesEvent>> records = ThirtyBoxesXmlParser::getEvents(answer.body);
        if (!records) return std::nullopt;
        EventList events;
        // Only the first record with a given event id is kept. The count logged below still
        // includes duplicates.
        QSet<qint32> seen;
        for (const ThirtyBoxesEvent& record : *records) {
            if (seen.contains(record.getEventId())) continue;
            seen.insert(record.getEventId());
            events.append(ThirtyBoxesTransformation::toZrnEvent(record, source, zone));
        }
        LOG4CXX_DEBUG(logger, "# of udpates: " << records->size());

        // Deletions are read only once a previous synchronisation time exists; an epoch or invalid
        // date asks for updates alone.
        if (last.toMSecsSinceEpoch() != 0) {
            const QString deletions = ThirtyBoxesUriBuilder::buildGetDeletionsUri(authorizedUserToken_, deletionsSince);
            const HttpClient::Response deleted = call(deletions);
            LOG4CXX_DEBUG(logger, "Get deletions " << deleted.status << " since " << ThirtyBoxesUriBuilder::formatDateTime(deletionsSince).toStdString());
            requireAnswer(deleted, QStringLiteral("events.GetRecentDeletions"));
            // Unread deletions would be lost for good once the source's date moves on.
            const std::optional<QList<ThirtyBoxesEvent>> removed = ThirtyBoxesXmlParser::getDeletedEvents(deleted.body);
            if (!removed) return std::nullopt;
            for (const ThirtyBoxesEvent& record : *removed) {
                std::shared_ptr<Event> event = ThirtyBoxesTransformation::toZrnEvent(record, source, zone);
                // The CANCELED status is what makes the load task treat this record as a deletion.
                event->setStatus(EventStatus::CANCELED);
                events.append(event);
            }
            LOG4CXX_DEBUG(logger, "# of deletions: " << removed->size());
        }
        return events;
    } catch (const CallFailed& e) {
        LOG4CXX_WARN(logger, "Reading 30Boxes changes failed: " << e.what());
        return std::nullopt;
    }
}

// The zone is read once for the whole list. Each event gets its own request inside its own try
// block, so one failure costs a null entry and the loop goes on. An empty but parsed answer throws
// CallFailed, which the std::exception handler turns into a null entry.
ThirtyBoxesService::EventList ThirtyBoxesService::insertEvents(const EventList& events, const std::shared_ptr<SyncSource>& source) {
    const QTimeZone zone = getUserZone();
    EventList result;
    for (const auto& event : events) {
        try {
            ThirtyBoxesEvent record(*event, *source, zone);
            ThirtyBoxesUriBuilder::FormFields form;
            ThirtyBoxesUriBuilder::addParameters(authorizedUserToken_, form, record, true);
            const HttpClient::Response answer = send(ThirtyBoxesUriBuilder::toFormBody(form));
            requireAnswer(answer, QStringLiteral("events.AddByElements"));
            const std::optional<QList<ThirtyBoxesEvent>> records = ThirtyBoxesXmlParser::getEvents(answer.body);
            if (!records) {
                LOG4CXX_ERROR(logger, "ERROR PARSING THE RESPONSE!!! of events.AddByElements for '" << event->getName().toStdString() << "'");
                result.append(nullptr);
                continue;
            }
            if (records->isEmpty()) throw CallFailed("events.AddByElements answered no event");
            const ThirtyBoxesEvent& added = records->first();
            // For example, source "S" and id 42 give "S-42". The existing link is updated in
            // place, or a new link is attached so the save task can store the id.
            const QString sourceString = source->getSource() + QLatin1Char('-') + QString::number(added.getEventId());
            if (EventSource* link = event->getEventSourceOnCalendar(*source)) {
                link->setSourceString(sourceString);
                link->setEventLastSynchronized(added.getLastUpdated());
            } else {
                EventSource created(source);
                created.setSourceString(sourceString);
                created.setEventLastSynchronized(added.getLastUpdated());
                created.setEvent(event.get());
                event->addEventSource(created);
            }
            LOG4CXX_DEBUG(logger, "Successfully added: " << added.getSummary().toStdString() << " event Source: " << sourceString.toStdString());
            result.append(event);
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Adding '" << event->getName().toStdString() << "' to 30Boxes failed: " << e.what());
            result.append(nullptr);
        }
    }
    return result;
}

// An event without a 30Boxes id fails before any request is made. The answer must hold exactly one
// event, whose last-modified date becomes the link's synchronisation time.
ThirtyBoxesService::EventList ThirtyBoxesService::updateEvents(const EventList& events, const std::shared_ptr<SyncSource>& source) {
    const QTimeZone zone = getUserZone();
    EventList result;
    for (const auto& event : events) {
        try {
            const EventSource* link = event->getEventSourceOnCalendar(*source);
            if (!link || link->getSourceString().isEmpty()) throw std::invalid_argument("the event has no 30Boxes id");
            ThirtyBoxesEvent record(*event, *source, zone);
            ThirtyBoxesUriBuilder::FormFields form;
            ThirtyBoxesUriBuilder::addParameters(authorizedUserToken_, form, record, false);
            const HttpClient::Response answer = send(ThirtyBoxesUriBuilder::toFormBody(form));
            requireAnswer(answer, QStringLiteral("events.Update"));
            const std::optional<QList<ThirtyBoxesEvent>> records = ThirtyBoxesXmlParser::getEvents(answer.body);
            if (!records || records->size() != 1) {
                LOG4CXX_ERROR(logger, "Update unsuccessful: " << event->getName().toStdString());
                result.append(nullptr);
                continue;
            }
            const std::shared_ptr<Event> changed = ThirtyBoxesTransformation::toZrnEvent(records->first(), source, zone);
            LOG4CXX_DEBUG(logger, "Successfully updated: " << changed->getName().toStdString());
            event->getEventSourceOnCalendar(*source)->setEventLastSynchronized(changed->getLastModifiedDate());
            result.append(event);
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Changing '" << event->getName().toStdString() << "' in 30Boxes failed: " << e.what());
            result.append(nullptr);
        }
    }
    return result;
}

// The counter is reset first. A missing link or an id that is not a base-10 integer gives a null
// entry without counting as unreachable.
ThirtyBoxesService::EventList ThirtyBoxesService::deleteEvents(const EventList& events, const std::shared_ptr<SyncSource>& source, int* unreachable) {
    if (unreachable) *unreachable = 0;
    EventList result;
    for (const auto& event : events) {
        try {
            const EventSource* link = event->getEventSourceOnCalendar(*source);
            if (!link) throw std::invalid_argument("the event has no link to the 30Boxes calendar");
            const QString idText = idTextOf(*link, *source);
            bool ok = false;
            const qint32 id = idText.toInt(&ok, 10);
            if (!ok) throw std::invalid_argument("not a 30Boxes event id: \"" + idText.toStdString() + "\"");
            const QString address = link->isInvitation() ? ThirtyBoxesUriBuilder::buildDeleteInvitationUri(authorizedUserToken_, id)
                                                         : ThirtyBoxesUriBuilder::buildDeleteByIdUri(authorizedUserToken_, id);
            const HttpClient::Response answer = call(address);
            // When the request fails, its entry is counted as unreachable in the catch below. When
            // it succeeds, a 2xx answer that parses as XML but does not report success is a
            // refusal. A non-2xx or unparseable answer counts as unreachable.
            if (answer.isSuccess() && ThirtyBoxesXmlParser::isSuccessful(answer.body)) {
                LOG4CXX_DEBUG(logger, "Successfully deleted event:" << event->getName().toStdString());
                result.append(event);
            } else {
                pugi::xml_document doc;
                const bool readable = answer.isSuccess() &&
                                      doc.load_buffer(answer.body.constData(), static_cast<size_t>(answer.body.size()), pugi::parse_default & ~pugi::parse_doctype);
                if (!readable && unreachable) ++*unreachable;
                LOG4CXX_ERROR(logger, "Could not delete event:" << event->getName().toStdString() << " (" << methodOf(address).toStdString()
                                                                << ", HTTP status " << answer.status << ")");
                result.append(nullptr);
            }
        } catch (const CallFailed& e) {
            LOG4CXX_ERROR(logger, "Deleting '" << event->getName().toStdString() << "' from 30Boxes failed: " << e.what());
            if (unreachable) ++*unreachable;
            result.append(nullptr);
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Deleting '" << event->getName().toStdString() << "' from 30Boxes failed: " << e.what());
            result.append(nullptr);
        }
    }
    return result;
}

} // namespace brelvo
