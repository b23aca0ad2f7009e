#include "core/exception/BadInputException.h"
#include "core/exception/CalendarNotFoundException.h"
#include "core/exception/ClientInternalException.h"
#include "core/exception/DatabaseDataCorruptedException.h"
#include "core/exception/ExceptionSeverity.h"
#include "core/exception/InternalServerErrorException.h"
#include "core/exception/NoPermissionException.h"
#include "core/exception/ZovadivionFailureException.h"

#include <functional>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

struct Kind {
    const char* name;
    std::function<void()> raise;
    const char* message;
    bool server;
};

const Kind kKinds[] = {
    {"InternalServerError", [] { throw InternalServerErrorException(); }, "Internal server error in Brelvo Hub", true},
    {"DatabaseDataCorrupted", [] { throw DatabaseDataCorruptedException(); }, "Data in database corrupted on Brelvo Hub server", true},
    {"ZovadivionFailure", [] { throw ZovadivionFailureException(); }, "Failed to connect to the Brelvo Hub server", true},
    {"CalendarNotFound", [] { throw CalendarNotFoundException(QStringLiteral("/cal/u/c")); },
     "Calendar(s) requested not found on server side:\r\n/cal/u/c\r\n", true},
    {"NoPermission", [] { throw NoPermissionException(); }, "User is forbidden", false},
    {"ClientInternal", [] { throw ClientInternalException(); }, "Exceptions thrown within class HubClient", false},
    {"BadInput", [] { throw BadInputException(); }, "Bad input data from client/data corrupted during transmission", false},
};

TEST(BrelvoHubExceptionTest, EachKindHasItsFixedMessageAndBranch) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        bool caughtAsServer = false;
        bool caughtAsClient = false;
        try {
            try {
                kind.raise();
            } catch (const ServerException& e) {
                caughtAsServer = true;
                throw;
            } catch (const ClientException& e) {
                caughtAsClient = true;
                throw;
            }
        } catch (const BrelvoHubException& e) {
            EXPECT_EQ(e.getMessage(), QString::fromLatin1(kind.message));
            EXPECT_STREQ(e.what(), kind.message);
        }
        EXPECT_EQ(caughtAsServer, kind.server);
        EXPECT_EQ(caughtAsClient, !kind.server);
    }
}

TEST(BrelvoHubExceptionTest, CalendarNotFoundListsEveryAddressWithCrLf) {
    const CalendarNotFoundException two(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(two.getMessage(), QStringLiteral("Calendar(s) requested not found on server side:\r\na\r\nb\r\n"));
    EXPECT_EQ(two.getCalendarUri(), QStringLiteral("a"));
    EXPECT_EQ(two.getCalendarUris().size(), 2);

    const CalendarNotFoundException none{QStringList{}};
    EXPECT_EQ(none.getMessage(), QStringLiteral("Calendar(s) requested not found on server side:\r\n"));
    EXPECT_TRUE(none.getCalendarUri().isEmpty());
}

TEST(BrelvoHubExceptionTest, SeverityOrdinalsAreFixed) {
    EXPECT_EQ(static_cast<int>(ExceptionSeverity::LOG), 0);
    EXPECT_EQ(static_cast<int>(ExceptionSeverity::SHOW_WARNING), 1);
    EXPECT_EQ(static_cast<int>(ExceptionSeverity::STOP_CURRENT_ITERATION), 2);
    EXPECT_EQ(static_cast<int>(ExceptionSeverity::STOP_ENTIRE_TASK), 3);
    EXPECT_EQ(static_cast<int>(ExceptionSeverity::EXIT_APPLICATION), 4);
}

} // namespace
