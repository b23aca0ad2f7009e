/*
 * Client for the Brelvo Hub's calendar and event API over HTTP. Every request goes through
 * exchange, which adds the agent text and basic authorization, turns off redirects and converts
 * transport failures into ZovadivionFailureException. raiseFor then maps 403, and for each call
 * also 404, 400 and 500, to typed exceptions chosen by a Call value. Calendar information travels
 * as XML documents built and read by the DomUtil helpers, and events travel as iCalendar text.
 * Fetched events are imported directly. Inserts, updates and deletions post an operation document
 * and read back a result list that is matched to the events by position. Each HubService
 * constructed overwrites the process-wide agent text under a mutex.
 */
#include "core/source/hub/HubService.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/exception/BadInputException.h"
#include "core/exception/CalendarNotFoundException.h"
#include "core/exception/ClientInternalException.h"
#include "core/exception/DatabaseDataCorruptedException.h"
#include "core/exception/HttpException.h"
#include "core/exception/InternalServerErrorException.h"
#include "core/exception/NoPermissionException.h"
#include "core/exception/ZovadivionFailureException.h"
#include "core/model/Account.h"
#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/source/hub/transform/CalendarInfoDomUtil.h"
#include "core/source/hub/transform/EventOperationDomUtil.h"
#include "core/source/hub/transform/IcslDomUtil.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/source/ical/transform/ICalExportFactory.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/Endpoints.h"
#include "core/util/HttpClient.h"
#include "core/util/UriPatternParser.h"
#include "core/util/UrlRedactor.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTimeZone>
#include <iostream>
#include <log4cxx/logger.h>
#include <mutex>

namespace brelvo {

namespace {

// What an answer status means for the operation at hand (403 is always a refusal).
struct Call {
    enum class On500 { NONE, INTERNAL, CORRUPTED };
    // Each flag turns on one status mapping. The defaults leave 404, 400 and 500 to the caller's
    // own status checks.
    bool notFound = false;
    bool badInput = false;
    On500 on500 = On500::NONE;
};

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("HubService");

// Guards the process-wide agent text. Every constructor overwrites it, so the last HubService
// built sets the agent for all requests.
std::mutex agentMutex;
QString userAgentText;

// The last-synchronised date given to freshly read sources, so their first fetch asks for every
// change since the Unix epoch.
QDateTime epoch() { return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()); }

// Diagnostic lines of the client: the console only, never the log or the user.
void console(const QString& line) { std::cout << line.toStdString() << std::endl; }

// Strips every trailing slash, for example 'a//' becomes 'a', so paths that begin with '/' can be
// appended.
QString withoutTrailingSlash(QString address) {
    while (address.endsWith(QLatin1Char('/'))) address.chop(1);
    return address;
}

QString pagesAddress(const char* path) { return withoutTrailingSlash(Endpoints::get(QStringLiteral("hub.pages"))) + QLatin1String(path); }

// The marker file that asked the earlier program for the live Hub; the addresses are the
// same either way.
void noteLiveServerOverride() {
    // call_once runs the check and the log line once per process, however many clients are built.
    static std::once_flag once;
    std::call_once(once, [] {
        const QString marker = ApplicationLauncher::getBrelvoDirectory() + QDir::separator() + QStringLiteral("use_live_hub_server");
        if (QFileInfo::exists(marker)) {
            LOG4CXX_INFO(logger, "Override enabled for using Hub live server. To disable it, remove the file 'use_live_hub_server' from your "
                                 "installation folder.");
        }
    });
}

// Used only for console text. Codes not listed give an empty phrase.
QString reasonPhrase(int status) {
    switch (status) {
    case 200: return QStringLiteral("OK");
    case 201: return QStringLiteral("Created");
    case 202: return QStringLiteral("Accepted");
    case 204: return QStringLiteral("No Content");
    case 206: return QStringLiteral("Partial Content");
    case 301: return QStringLiteral("Moved Permanently");
    case 302: return QStringLiteral("Found");
    case 304: return QStringLiteral("Not Modified");
    case 401: return QStringLiteral("Unauthorized");
    case 405: return QStringLiteral("Method Not Allowed");
    case 409: return QStringLiteral("Conflict");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    default: return QString();
    }
}

// The agent text of requests made for a source: the long names of the other outside
// calendars of its connector, in the connector's order.
QString agentFor(const SyncSource* source) {
    // For example, a connector with Hub, Local and two other kinds X and Y gives the agent
    // followed by '(X, Y)'. Sources with no type are skipped, and with no other kinds the bare
    // agent is returned.
    const QString agent = HubService::getUserAgent();
    if (!source) return agent;
    const std::shared_ptr<AbstractCalendar> calendar = source->getCalendar();
    if (!calendar) return agent;
    QStringList names;
    for (const auto& other : calendar->getSyncSources()) {
        if (!other || !other->getCalendarType()) continue;
        const CalendarType kind = *other->getCalendarType();
        if (kind == CalendarType::HUB || kind == CalendarType::LOCAL) continue;
        names << getLongTypeString(kind);
    }
    if (names.isEmpty()) return agent;
    return agent + QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

struct Ids {
    QString owner;
    QString calendar;
};

// Owner and calendar id of a Hub calendar address; BadInputException without them.
Ids idsOf(const QString& address) {
    // Both ids must parse and be non-empty. A rejected address is logged in redacted form.
    const QString trimmed = address.trimmed();
    const auto owner = UriPatternParser::getOwnerIdFromUri(trimmed);
    const auto calendar = UriPatternParser::getCalendarIdFromUri(trimmed);
    if (!owner || !calendar || owner->isEmpty() || calendar->isEmpty()) {
        LOG4CXX_DEBUG(logger, "Not a Hub calendar address: " << UrlRedactor::redact(trimmed).toStdString());
        throw BadInputException();
    }
    return {*owner, *calendar};
}

HttpClient::Response exchange(const QByteArray& method, const QString& url, const QString& agent, const QString& user,
                              const QString& password, const QByteArray& body = QByteArray()) {
    HttpClient::Request request;
    request.method = method;
    request.url = url;
    request.headers.append({QByteArrayLiteral("User-Agent"), agent.toUtf8()});
    // Content-Type is set only when a body is passed; the default body is null.
    if (!body.isNull()) {
        request.body = body;
        request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=UTF-8")});
    }
    request.setBasicAuthorization(user, password);
    // The Hub's statuses are the answer; a redirect is one of them.
    request.followRedirects = false;
    try {
        HttpClient::Response response = HttpClient::execute(request);
        LOG4CXX_DEBUG(logger, method.constData() << " " << UrlRedactor::redact(url).toStdString() << " -> " << response.status);
        return response;
    } catch (const HttpException& e) {
        LOG4CXX_DEBUG(logger, "Brelvo Hub not reachable: " << e.what());
        throw ZovadivionFailureException();
    }
}

std::optional<pugi::xml_document> readDocument(const QByteArray& body) { return HubDomUtil::parse(body); }

} // namespace

namespace {
// A status with no mapping falls through and the caller checks it itself. For example, a 404 under
// Call{} returns normally.
void raiseFor(int status, const Call& call, const QString& fullCalendarAddress) {
    using On500 = Call::On500;
    if (status == 404 && call.notFound) throw CalendarNotFoundException(fullCalendarAddress);
    if (status == 403) throw NoPermissionException();
    if (status == 400 && call.badInput) throw BadInputException();
    if (status == 500 && call.on500 == On500::INTERNAL) throw InternalServerErrorException();
    if (status == 500 && call.on500 == On500::CORRUPTED) throw DatabaseDataCorruptedException();
}

// The result list of an event operation; any failure to read it is the client's.
QList<EventOperationResult> readResults(const QByteArray& body) {
    // A null parse gives an empty result list. A parse or conversion error that throws becomes
    // ClientInternalException.
    try {
        const auto document = HubDomUtil::parse(body);
        if (!document) return {};
        return EventOperationDomUtil::getEventOperationResults(document->document_element());
    } catch (const std::exception& e) {
        console(QStringLiteral("Unable to read the Hub's answer: ") + QString::fromStdString(e.what()));
        LOG4CXX_WARN(logger, "Unreadable event operation answer from Brelvo Hub: " << e.what());
        throw ClientInternalException();
    }
}

// The operation document for the events: one VEVENT per event, no calendar properties.
QByteArray operationBody(const HubService::EventList& events, const HubService::SourcePtr& source, IcsOperationType type) {
    QString text;
    try {
        // Null events are skipped, and any conversion error becomes ClientInternalException.
        IcalComponentPtr calendar = makeIcalComponentPtr(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        ICalExportFactory factory(source);
        for (const auto& event : events) {
            if (!event) continue;
            ICalTransformation::addComponent(calendar.get(), factory.createEvent(*event));
        }
        text = ICalTransformation::toText(calendar.get());
    } catch (const std::exception& e) {
        console(QStringLiteral("Unable to convert events for Brelvo Hub: ") + QString::fromStdString(e.what()));
        LOG4CXX_WARN(logger, "Unable to convert events for Brelvo Hub: " << e.what());
        throw ClientInternalException();
    }
    // The iCalendar text is wrapped in an operation document of the given type. This step is
    // outside the try, so its errors pass through unconverted.
    return HubDomUtil::toBytes(IcslDomUtil::createICalDomDoc(text, type));
}

void takeInsertResult(Event& event, const EventOperationResult& result, const HubService::SourcePtr& source) {
    // Only a 201 result is taken. The Hub address and last-modified time go onto the event's
    // existing link to this source, or onto a new link added to the event.
    if (result.getStatusCode() != 201) return;
    if (EventSource* link = event.getEventSourceOnCalendar(*source)) {
        link->setSourceString(result.getSourceString());
        link->setEventLastSynchronized(result.getLastModifiedDate());
        return;
    }
    EventSource link(source);
    link.setSourceString(result.getSourceString());
    link.setEventLastSynchronized(result.getLastModifiedDate());
    event.addEventSource(link);
}

// Matches by identity first, then by a non-zero primary key, so an event with key 0 matches only
// itself.
HubService::EventPtr sameStoredEvent(const HubService::EventList& events, const Event& wanted) {
    for (const auto& event : events) {
        if (!event) continue;
        if (event.get() == &wanted) return event;
        if (wanted.getPrimaryKey() != 0 && event->getPrimaryKey() == wanted.getPrimaryKey()) return event;
    }
    return nullptr;
}

QString itemAddress(Event& event, const SyncSource& source) {
    const EventSource* link = event.getEventSourceOnCalendar(source);
    return link ? link->getSourceString() : QString();
}

// Posts one event operation to the source's calendar; a Hub error status is raised.
HttpClient::Response postOperation(const QString& host, const QString& user, const QString& password, const HubService::EventList& events,
                                   const HubService::SourcePtr& source, IcsOperationType type) {
    const QString address = source->getSource().trimmed();
    // idsOf throws BadInputException before any request is made when the address is not a Hub
    // calendar address.
    const Ids ids = idsOf(address);
    const HttpClient::Response response = exchange("POST", host + UriPatternParser::buildEventOperationUri(ids.owner, ids.calendar),
                                                   agentFor(source.get()), user, password, operationBody(events, source, type));
    // A deletion knows no missing calendar, bad input or server failure of its own.
    const Call call = type == IcsOperationType::DELETE_EVENT ? Call{} : Call{true, true, Call::On500::INTERNAL};
    raiseFor(response.status, call, host + address);
    return response;
}

// Whether an update or deletion was answered with its result list (202, or 206 for a mixed one).
bool acceptedOperation(int status) {
    // Any other status is printed with its reason phrase, and the operation is treated as
    // unanswered.
    if (status == 202 || status == 206) return true;
    console(QStringLiteral("unknown return code: %1:%2").arg(status).arg(reasonPhrase(status)));
    return false;
}

// Hands each result with the event at its place; a result that names another event
// than that one is passed over (the list comes out shorter).
template <class Take>
void forEachAnswered(const HubService::EventList& events, const QList<EventOperationResult>& results, const SyncSource& source, Take&& take) {
    // Events and results are paired by index, and anything past the shorter list is ignored. A
    // pair is taken only when the event's link address equals the result's address. For example,
    // event 2 linked to a with result 2 naming b is skipped.
    for (int i = 0; i < events.size() && i < results.size(); ++i) {
        const HubService::EventPtr& event = events[i];
        EventSource* link = event ? event->getEventSourceOnCalendar(source) : nullptr;
        if (!link || link->getSourceString() != results[i].getSourceString()) {
            console(QStringLiteral("result from Hub does not match the input, CHECK CODING!"));
            continue;
        }
        take(event, *link, results[i]);
    }
}

} // namespace

// Endpoint addresses are looked up through Endpoints on each call, with trailing slashes stripped.
QString HubService::HOST() { return withoutTrailingSlash(Endpoints::get(QStringLiteral("hub.host"))); }
QString HubService::HOST_WEBCAL() { return withoutTrailingSlash(Endpoints::get(QStringLiteral("hub.webcal"))); }
QString HubService::SERVER_TIME() { return pagesAddress("/pages/server/ServerTime.jsp"); }
QString HubService::BRELVO_HUB_ADMIN() { return pagesAddress("/hub/hub.do"); }
QString HubService::BRELVO_HUB_ROOT() { return pagesAddress("/hub/"); }
QString HubService::IMAGE_RESOURCE() { return pagesAddress("/images/hub"); }

HubService::HubService(std::shared_ptr<Account> account) : HubService(HOST(), std::move(account)) {}

// The host is stored without a trailing slash so that paths starting with '/' can be appended.
HubService::HubService(QString host, std::shared_ptr<Account> account)
    : host_(withoutTrailingSlash(std::move(host))), username_(QLatin1String("")), password_(QLatin1String("")), account_(std::move(account)) {
    noteLiveServerOverride();
    if (account_) {
        // A null user name falls back to the login. A null name or password is then replaced by an
        // empty string, so requests always carry some credentials.
        username_ = account_->getUserName().isNull() ? account_->getLogin() : account_->getUserName();
        try {
            password_ = account_->getPassword();
        } catch (const std::exception& e) {
            // A damaged stored password: the Hub refuses the requests and the source
            // reports the failure, instead of the pass failing while it makes its tasks.
            LOG4CXX_WARN(logger, "Unable to read the stored Hub password: " << e.what());
            password_ = QLatin1String("");
        }
        if (username_.isNull()) username_ = QLatin1String("");
        if (password_.isNull()) password_ = QLatin1String("");
    }
    // The agent text is the product name, a space and the configured version; either part may be
    // empty.
    QString agent;
    if (const auto product = BConfiguration::getProductVersion()) agent = product->getName();
    agent += QLatin1Char(' ') + BConfiguration::getInstance().get(QStringLiteral("version")).value_or(QString());
    std::lock_guard<std::mutex> lock(agentMutex);
    userAgentText = agent;
}

HubService::~HubService() = default;

QString HubService::getUserAgent() {
    std::lock_guard<std::mutex> lock(agentMutex);
    return userAgentText;
}

// Only the web site is probed, with a 1000 ms limit. Any exception counts as unreachable.
bool HubService::testHUBZovadivion() {
    try {
        return HttpClient::probe(Endpoints::get(QStringLiteral("brelvo.website")), 1000);
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------------
// Calendar information

HubService::SourcePtr HubService::readCalendarInfo(const QString& host, const QString& userName, const QString& password,
                                                   const std::shared_ptr<Account>& account, const QString& calendarAddress) {
    const QString address = calendarAddress.trimmed();
    const Ids ids = idsOf(address);
    const HttpClient::Response response =
        exchange("GET", host + UriPatternParser::buildCalendarInfoUri(ids.owner, ids.calendar), getUserAgent(), userName, password);
    // 404 and 403 raise. Any other status goes on to parsing.
    raiseFor(response.status, Call{true, false, Call::On500::NONE}, host + address);
    std::optional<pugi::xml_document> document;
    try {
        document = readDocument(response.body);
    } catch (const HubDocumentError& e) {
        console(QString::fromStdString(e.what()));
        LOG4CXX_WARN(logger, "Unreadable calendar information from Brelvo Hub: " << e.what());
        return nullptr;
    }
    if (!document) return nullptr;
    // The empty source is filled in from the document. Its epoch sync date makes the first load
    // fetch every change.
    auto source = std::make_shared<SyncSource>(QLatin1String(""), QLatin1String(""));
    CalendarInfoDomUtil::getCalendarInfoObject(document->document_element(), *source);
    if (account) source->setAccount(account);
    source->setLastSynchronizedDate(epoch());
    return source;
}

HubService::SourcePtr HubService::getPublicCalendarInfo(const QString& calendarAddress) {
    noteLiveServerOverride();
    // Public information is read anonymously from the default host, with no account attached.
    return readCalendarInfo(HOST(), QLatin1String(""), QLatin1String(""), nullptr, calendarAddress);
}

HubService::SourcePtr HubService::getCalendarInfo(const QString& calendarAddress) {
    return readCalendarInfo(host_, username_, password_, account_, calendarAddress);
}

std::optional<HubService::SourceList> HubService::getAccessibleCalendarInfo() {
    const HttpClient::Response response =
        exchange("GET", host_ + UriPatternParser::buildAccessibleEntriesQueryUri(), getUserAgent(), username_, password_);
    // Only 403 and 500 raise. A 404 or 400 body is read like any other answer.
    raiseFor(response.status, Call{false, false, Call::On500::INTERNAL}, QString());
    SourceList sources;
    try {
        const auto document = readDocument(response.body);
        if (!document) return std::nullopt;
        sources = CalendarInfoDomUtil::getCalendarInfoObjects(document->document_element());
    } catch (const std::exception& e) {
        console(QString::fromStdString(e.what()));
        LOG4CXX_WARN(logger, "Unreadable calendar list from Brelvo Hub: " << e.what());
        throw ClientInternalException();
    }
    // Each listed source is marked as a Hub source of this account, with an epoch sync date.
    for (const auto& source : sources) {
        source->setCalendarType(CalendarType::HUB);
        source->setAccount(account_);
        source->setLastSynchronizedDate(epoch());
    }
    return sources;
}

std::optional<HubService::SourceList> HubService::getCalendarsInfo(const QStringList& calendarAddresses) {
    SourceList asked;
    for (const QString& address : calendarAddresses) {
        auto source = std::make_shared<SyncSource>(QLatin1String(""), address);
        // Each asked address goes up as a source with access level NONE.
        source->setAccessLevel(AccessLevel::NONE);
        asked.append(source);
    }
    const QByteArray body = HubDomUtil::toBytes(CalendarInfoDomUtil::createCalendarInfoDomDoc(asked));
    // The request uses '*' as both owner and calendar id; the addresses travel in the body.
    const HttpClient::Response response = exchange("POST", host_ + UriPatternParser::buildCalendarInfoUri(QStringLiteral("*"), QStringLiteral("*")),
                                                   getUserAgent(), username_, password_, body);
    raiseFor(response.status, Call{}, QString());
    // Only 200 and 206 are read. Anything else gives nullopt after the code is printed.
    if (response.status != 200 && response.status != 206) {
        console(QStringLiteral("Unknown return code %1:%2").arg(response.status).arg(reasonPhrase(response.status)));
        return std::nullopt;
    }
    SourceList answered;
    try {
        const auto document = readDocument(response.body);
        if (!document) return std::nullopt;
        answered = CalendarInfoDomUtil::getCalendarInfoObjects(document->document_element());
    } catch (const std::exception& e) {
        console(QString::fromStdString(e.what()));
        LOG4CXX_WARN(logger, "Unreadable calendar information from Brelvo Hub: " << e.what());
        throw ClientInternalException();
    }
    // The answer follows the order of the question; an address the Hub skipped gets null.
    SourceList result;
    // For example, asked [a, b, c] and answered [a, c]: a matches at cursor 0, b does not equal c
    // so it gets null, and c then matches, giving [a, null, c]. An answer in a different order
    // leaves the later addresses null.
    int cursor = 0;
    for (const QString& address : calendarAddresses) {
        if (cursor < answered.size() && answered[cursor]->getSource() == address) {
            const SourcePtr& source = answered[cursor++];
            source->setAccount(account_);
            source->setLastSynchronizedDate(epoch());
            result.append(source);
        } else {
            result.append(nullptr);
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------
// Events

namespace {

HubService::EventList readEvents(const HttpClient::Response& response, const HubService::SourcePtr& source) {
    const QString text = QString::fromUtf8(response.body);
    // A blank body gives an empty list rather than a parse error.
    if (text.trimmed().isEmpty()) return {};
    try {
        return ICalTransformation::importEvents(text, source);
    } catch (const std::exception& e) {
        console(QString::fromStdString(e.what()));
        LOG4CXX_WARN(logger, "Unreadable events from Brelvo Hub: " << e.what());
        throw ClientInternalException();
    }
}

} // namespace

HubService::EventList HubService::getEvents(const SourcePtr& source) {
    const QString address = source->getSource().trimmed();
    // Called only to check the address. The events are fetched from the address itself.
    idsOf(address);
    const HttpClient::Response response = exchange("GET", host_ + address, agentFor(source.get()), username_, password_);
    raiseFor(response.status, Call{true, false, Call::On500::CORRUPTED}, host_ + address);
    return readEvents(response, source);
}

HubService::EventList HubService::getEventsByLastModifiedDate(const SourcePtr& source, const QDateTime& since) {
    const QString address = source->getSource().trimmed();
    const Ids ids = idsOf(address);
    // An invalid since date asks for the changes since the epoch. A null path from the builder is
    // treated as bad input.
    const QDateTime cutoff = since.isValid() ? since : epoch();
    const auto path = UriPatternParser::buildGetModifiedEventsUri(ids.owner, ids.calendar, cutoff);
    if (!path) throw BadInputException();
    const HttpClient::Response response = exchange("GET", host_ + *path, agentFor(source.get()), username_, password_);
    raiseFor(response.status, Call{true, false, Call::On500::CORRUPTED}, host_ + address);
    return readEvents(response, source);
}

// Inserts go up in two rounds when an exception's master is in the same list without a Hub
// address. The first round sends everything else; the second sends the held-back exceptions with
// their masters' new addresses. The returned list keeps the input's positions.
std::optional<HubService::EventList> HubService::insertEvents(const EventList& events, const SourcePtr& source) {
    idsOf(source->getSource());
    EventList working = events;
    EventList pendingExceptions;
    EventList pendingMasters;
    EventList upload;
    for (int i = 0; i < working.size(); ++i) {
        const EventPtr event = working[i];
        if (!event) continue;
        // Events whose original key is not -1 are looked up as exceptions of a stored master.
        if (event->getOriginalPK() != -1) {
            const EventPtr master = BEvent::getInstance().loadEventOnPK(event->getOriginalPK());
            if (master) {
                const EventSource* link = master->getEventSourceOnCalendar(*source);
                // A master already on the Hub gives its address to the exception right away.
                if (link && !link->getSourceString().trimmed().isEmpty()) {
                    event->setOriginalSourceString(link->getSourceString());
                } else if (const EventPtr inList = sameStoredEvent(events, *master); inList && inList != event) {
                    // The master goes up in this same upload: the exception follows once
                    // the master has its Hub address.
                    pendingExceptions.append(event);
                    pendingMasters.append(inList);
                    // The slot is nulled so that first-round results skip it and the second round
                    // can fill it.
                    working[i] = nullptr;
                    continue;
                }
            }
        }
        upload.append(event);
    }

    const HttpClient::Response response = postOperation(host_, username_, password_, upload, source, IcsOperationType::INSERT_EVENT);
    // Statuses other than 201 and 206 give nullopt. Error statuses were already raised by
    // postOperation.
    if (response.status != 201 && response.status != 206) return std::nullopt;
    const QList<EventOperationResult> results = readResults(response.body);
    int next = 0;
    // The non-null slots consume the results in order. For example, working [A, null, B] with
    // results [rA, rB] pairs A with rA and B with rB. Events left past the end of the results stay
    // unchanged.
    for (const EventPtr& event : working) {
        if (!event) continue;
        if (next >= results.size()) break;
        takeInsertResult(*event, results[next++], source);
    }

    if (!pendingExceptions.isEmpty()) {
        std::optional<EventList> second;
        try {
            second = insertPendingRecurringEvents(pendingExceptions, pendingMasters, source);
        } catch (const BrelvoHubException& e) {
            console(e.getMessage());
            throw ClientInternalException();
        }
        if (second) {
            // The null slots of working are walked in order, and the nth one takes the nth
            // second-round entry when there is one. Without a second answer they stay null.
            int j = 0;
            for (EventPtr& slot : working) {
                if (slot) continue;
                if (j < second->size()) slot = (*second)[j];
                ++j;
            }
        }
    }
    return working;
}

std::optional<HubService::EventList> HubService::insertPendingRecurringEvents(const EventList& exceptions, const EventList& masters,
                                                                              const SourcePtr& source) {
    for (int i = 0; i < exceptions.size(); ++i) {
        // A master that is missing or still has no address leaves the exception's original address
        // as it was. The exception is sent anyway.
        const QString masterAddress = i < masters.size() && masters[i] ? itemAddress(*masters[i], *source) : QString();
        if (!masterAddress.isEmpty()) {
            exceptions[i]->setOriginalSourceString(masterAddress);
        } else {
            console(QStringLiteral("original event of ") + exceptions[i]->getName() + QStringLiteral(" is not uploaded yet"));
        }
    }
    const HttpClient::Response response = postOperation(host_, username_, password_, exceptions, source, IcsOperationType::INSERT_EVENT);
    if (response.status != 201 && response.status != 206) {
        console(QStringLiteral("Unknown return code %1:%2").arg(response.status).arg(reasonPhrase(response.status)));
        return std::nullopt;
    }
    const QList<EventOperationResult> results = readResults(response.body);
    EventList created;
    // Results are matched by position. A missing or non-201 result leaves a null slot, so the list
    // has one entry per exception.
    for (int i = 0; i < exceptions.size(); ++i) {
        if (i < results.size() && results[i].getStatusCode() == 201) {
            takeInsertResult(*exceptions[i], results[i], source);
            created.append(exceptions[i]);
        } else {
            created.append(nullptr);
        }
    }
    return created;
}

HubService::EventList HubService::updateEvents(const EventList& events, const SourcePtr& source) {
    const HttpClient::Response response = postOperation(host_, username_, password_, events, source, IcsOperationType::UPDATE_EVENT);
    if (!acceptedOperation(response.status)) return {};
    EventList updated;
    // Every result taken stamps its last-modified time on the link. A 409 means the Hub kept its
    // own newer version, and the event still counts as updated.
    forEachAnswered(events, readResults(response.body), *source, [&](const EventPtr& event, EventSource& link, const EventOperationResult& result) {
        link.setEventLastSynchronized(result.getLastModifiedDate());
        if (result.getStatusCode() == 202) {
            updated.append(event);
        } else if (result.getStatusCode() == 409) {
            console(QStringLiteral("event w/ uri: ") + link.getSourceString() +
                    QStringLiteral(" has a more up-to-dated version on hub, this event is not written to HUB!"));
            updated.append(event);
        } else {
            console(QString::number(result.getStatusCode()) + QStringLiteral(" failed: ") + event->getName());
            // Any other result code leaves a null slot, which answered later logs as a failure.
            updated.append(nullptr);
        }
    });
    return updated;
}

HubService::EventList HubService::deleteEvents(const EventList& events, const SourcePtr& source) {
    const HttpClient::Response response = postOperation(host_, username_, password_, events, source, IcsOperationType::DELETE_EVENT);
    if (!acceptedOperation(response.status)) return {};
    EventList deleted;
    forEachAnswered(events, readResults(response.body), *source, [&](const EventPtr& event, EventSource& link, const EventOperationResult& result) {
        // Only a 204 result counts as deleted and stamps its time on the link.
        if (result.getStatusCode() == 204) {
            link.setEventLastSynchronized(result.getLastModifiedDate());
            deleted.append(event);
        } else {
            deleted.append(nullptr);
        }
    });
    return deleted;
}

// ---------------------------------------------------------------------------------
// Calendars

QString HubService::insertCalendarInfo(const QString& calendarId, const SourcePtr& source) {
    // The calendar is created under the account's own user name. Only a 201 yields the new
    // calendar address, read from the trimmed body; any other status gives a null string.
    const QByteArray body = HubDomUtil::toBytes(CalendarInfoDomUtil::createCalendarInfoDomDoc(*source));
    const HttpClient::Response response = exchange("PUT", host_ + UriPatternParser::buildCreateCalendarUri(username_, calendarId),
                                                   agentFor(source.get()), username_, password_, body);
    raiseFor(response.status, Call{false, true, Call::On500::NONE}, QString());
    if (response.status != 201) return QString();
    return QString::fromUtf8(response.body).trimmed();
}

HubService::SourcePtr HubService::shareNewCalendar(const SourcePtr& source) { return shareNewCalendar(QLatin1String(""), source); }

HubService::SourcePtr HubService::shareNewCalendar(const QString& calendarId, const SourcePtr& source) {
    const QString address = insertCalendarInfo(calendarId, source);
    // A null address, from a non-201 answer, leaves the source's address unchanged. The source is
    // still tied to the account and given an epoch sync date.
    if (!address.isNull()) source->setSource(address);
    source->setAccount(account_);
    source->setLastSynchronizedDate(epoch());
    return source;
}

int HubService::updateCalendarInfo(const SourcePtr& source) {
    const QString address = source->getSource().trimmed();
    const Ids ids = idsOf(address);
    const QByteArray body = HubDomUtil::toBytes(CalendarInfoDomUtil::createCalendarInfoDomDoc(*source));
    const HttpClient::Response response = exchange("PUT", host_ + UriPatternParser::buildCalendarInfoUri(ids.owner, ids.calendar),
                                                   agentFor(source.get()), username_, password_, body);
    // Returns the raw status after 404, 403 and 400 have been raised. Other codes are left to the
    // caller.
    raiseFor(response.status, Call{true, true, Call::On500::NONE}, host_ + address);
    return response.status;
}

int HubService::deleteCalendar(const QString& calendarAddress) {
    const QString address = calendarAddress.trimmed();
    idsOf(address);
    const HttpClient::Response response = exchange("DELETE", host_ + address, getUserAgent(), username_, password_);
    // 404, 403 and 500 raise. Any other status, success or not, is returned to the caller.
    raiseFor(response.status, Call{true, false, Call::On500::CORRUPTED}, host_ + address);
    return response.status;
}

} // namespace brelvo
