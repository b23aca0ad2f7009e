#pragma once

#include "core/model/Account.h"
#include "core/model/calendar/AccessLevel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace brelvo {

class BrCalendar;

// What the core asks of the Google connector (the set-up pages' calendar list, the
// address and credential checks). The connector implements it and installs it at
// start-up; without one installed, Google counts as not reachable.
class GoogleAccess {
public:
    virtual ~GoogleAccess() = default;

    // The account's Google calendars, each a new connector carrying its Google source.
    // Throws HttpException when the service cannot be reached and GoogleServiceException
    // when it reports a failure.
    virtual QList<std::shared_ptr<BrCalendar>> listCalendars(const Account& account) = 0;
    // The access level these credentials have on a Google calendar feed address.
    virtual std::optional<AccessLevel> validateURL(const QUrl& address, const QString& login,
                                                   const QString& password) = 0;
    // Signs in once; throws AuthenticationException when Google refuses the pair.
    virtual void signIn(const QString& login, const QString& password) = 0;

    static void install(std::shared_ptr<GoogleAccess> access);
    // The installed access, or nullptr.
    static std::shared_ptr<GoogleAccess> installed();
};

} // namespace brelvo
