/*
 * Builds the Google calendar services the connector works with, making a new one on each call, and
 * answers the core's GoogleAccess questions through a private adapter. getInstance with
 * credentials only forwards to newInstance, which signs in only when both texts are non-empty.
 * listCalendars and verifyGoogleCredentials go through the same path. install() hands the adapter
 * to GoogleAccess.
 */
#include "core/source/google/GoogleServicePool.h"

#include "core/exception/AuthenticationException.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/source/google/GoogleTransformation.h"
#include "core/util/Endpoints.h"
#include "core/util/GoogleAccess.h"
#include "core/util/HttpClient.h"
#include "core/util/StringUtils.h"

#include <algorithm>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("GoogleServicePool");

// The core's questions answered by this connector.
class GoogleConnectorAccess : public GoogleAccess {
public:
    QList<std::shared_ptr<BrCalendar>> listCalendars(const Account& account) override {
        return GoogleServicePool::listCalendars(account);
    }
    std::optional<AccessLevel> validateURL(const QUrl& address, const QString& login, const QString& password) override {
        // Forwards to the QUrl overload, which answers only for addresses containing the feeds
        // host and path.
        return GoogleTransformation::validateURL(address, login, password);
    }
    // The service made is dropped; only an exception raised while signing in reaches the caller.
    void signIn(const QString& login, const QString& password) override { GoogleServicePool::newInstance(login, password); }
};

} // namespace

std::shared_ptr<CalendarService> GoogleServicePool::getInstance(const QString& userName, const QString& password) {
    return newInstance(userName, password);
}

std::shared_ptr<CalendarService> GoogleServicePool::newInstance(const QString& userName, const QString& password) {
    auto service = std::make_shared<CalendarService>(QString::fromLatin1(APPLICATION_NAME));
    // An empty user name or password leaves the service anonymous without raising anything here.
    if (isValidCredentialsFormat(userName, password)) service->setUserCredentials(userName, password);
    return service;
}

std::shared_ptr<CalendarService> GoogleServicePool::getInstance() {
    return std::make_shared<CalendarService>(QString::fromLatin1(APPLICATION_NAME));
}

bool GoogleServicePool::isValidCredentialsFormat(const QString& userName, const QString& password) {
    return !userName.isEmpty() && !password.isEmpty();
}

QList<std::shared_ptr<BrCalendar>> GoogleServicePool::listCalendars(const Account& account) {
    // The feed address is the feeds base followed by the login as given.
    const QString address = GoogleTransformation::feedsBase() + account.getLogin();
    const auto service = newInstance(account.getLogin(), account.getPassword());
    const CalendarFeed feed = service->getCalendarFeed(address);
    // One shared copy of the account is given to every calendar made.
    const auto shared = std::make_shared<Account>(account);
    QList<std::shared_ptr<BrCalendar>> calendars;
    for (const CalendarFeed::Entry& entry : feed.entries) calendars.append(GoogleTransformation::toCalendar(entry, shared));
    // stable_sort keeps the feed's order among calendars with equal names.
    std::stable_sort(calendars.begin(), calendars.end(), [](const auto& a, const auto& b) { return StringUtils::compareTo(a->getName(), b->getName()) < 0; });
    return calendars;
}

bool GoogleServicePool::verifyGoogleCredentials(const QString& userName, const QString& password) {
    // Google is asked only for a user name that passes the e-mail check; exceptions other than
    // AuthenticationException reach the caller.
    if (!StringUtils::validEmailAddress(userName)) return false;
    try {
        newInstance(userName, password);
        return true;
    } catch (const AuthenticationException& e) {
        LOG4CXX_DEBUG(logger, "Google refused the credentials: " << e.what());
        return false;
    }
}

bool GoogleServicePool::testGoogleZovadivion() {
    // The 1000 is passed to the probe as its wait limit.
    return HttpClient::probe(Endpoints::get(QStringLiteral("google.home")), 1000);
}

void GoogleServicePool::install() { GoogleAccess::install(std::make_shared<GoogleConnectorAccess>()); }

} // namespace brelvo
