#pragma once

#include "core/source/google/CalendarService.h"

#include <QList>
#include <QString>
#include <memory>

namespace brelvo {

class Account;
class BrCalendar;

// Makes the Google calendar services every Google operation runs with (a new one per
// request, signed in when credentials are given), reads an account's calendar list,
// checks credentials and Google's reachability. Installs the Google side of the core's
// GoogleAccess.
class GoogleServicePool {
public:
    static constexpr const char* APPLICATION_NAME = "bv";

    // A new service, signed in when both texts are non-empty (anonymous otherwise).
    // Throws AuthenticationException when Google refuses the pair.
    static std::shared_ptr<CalendarService> getInstance(const QString& userName, const QString& password);
    static std::shared_ptr<CalendarService> newInstance(const QString& userName, const QString& password);
    static std::shared_ptr<CalendarService> getInstance();
    static bool isValidCredentialsFormat(const QString& userName, const QString& password);
    // The account's calendars as new connectors, ordered by name. Failures reach the caller.
    static QList<std::shared_ptr<BrCalendar>> listCalendars(const Account& account);
    // False for a user name that is not an e-mail address (Google is not asked) and for a
    // pair Google refuses.
    static bool verifyGoogleCredentials(const QString& userName, const QString& password);
    // Whether Google's home page accepts a connection within a second.
    static bool testGoogleZovadivion();

    // Installs the connector's answers to the core's Google questions.
    static void install();
};

} // namespace brelvo
