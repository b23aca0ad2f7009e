/*
 * Opens the Hub administration page in the browser for a user. It fetches the Hub's current server
 * time, enciphers the password with that time, and builds a form-encoded launch address from the
 * user name, the resulting key and the selected calendar. A failure at any step comes back as a
 * null QString, which getEncryptedPassword passes on; launchHub then prints a message and opens
 * nothing.
 */
#include "core/source/hub/BrelvoHubLauncher.h"

#include "core/source/hub/HubService.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/EncryptionUtils.h"
#include "core/util/HttpClient.h"

#include <iostream>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BrelvoHubLauncher");

// application/x-www-form-urlencoded over ISO-8859-1: a character outside it is sent as "?".
QString formEncode(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '*' || u == '_') {
            out += c;
        } else if (u == ' ') {
            out += QLatin1Char('+');
        } else {
            // For example, 'é' (0xE9) becomes "%E9", while '€' (above 0xFF) is sent as "%3F", the
            // encoded '?'.
            const unsigned byte = u <= 0xFF ? u : '?';
            out += QLatin1Char('%');
            out += QLatin1Char(hex[byte >> 4]);
            out += QLatin1Char(hex[byte & 0xF]);
        }
    }
    return out;
}

} // namespace

QString BrelvoHubLauncher::getServerTimeString() {
    try {
        HttpClient::Request request;
        request.url = HubService::SERVER_TIME();
        // These limits bound how long the Hub can stall a launch, and keep a large answer from
        // being read whole.
        request.connectTimeoutMs = 1000;
        request.totalTimeoutMs = 5000;
        request.maxBodyBytes = 64 * 1024;
        const HttpClient::Response response = HttpClient::execute(request);
        if (!response.isSuccess()) throw std::runtime_error("status " + std::to_string(response.status));
        const QString body = QString::fromLocal8Bit(response.body);
        if (body.isEmpty()) throw std::runtime_error("empty answer");
        // Only the first line of the answer is taken as the time. A trailing CR from CRLF line
        // ends is dropped so it does not enter the encryption key.
        QString line = body.section(QLatin1Char('\n'), 0, 0);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        return line;
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Unable to retrieve server time from Hub");
        // A null string, rather than just an empty one, is the failure signal that
        // getEncryptedPassword tests.
        return QString();
    }
}

QString BrelvoHubLauncher::getEncryptedPassword(const QString& password) {
    const QString serverTime = getServerTimeString();
    if (serverTime.isNull()) return QString();
    try {
        return EncryptionUtils::encrypt(password, serverTime);
    } catch (const std::exception&) {
        LOG4CXX_DEBUG(logger, "Unable to encipher the password with the server time");
        return QString();
    }
}

QString BrelvoHubLauncher::buildLaunchAddress(const QString& userName, const QString& key, const QString& calendarAddress) {
    // Each value is form-encoded so that '&', '=' or spaces inside it cannot split the query.
    return HubService::BRELVO_HUB_ADMIN() + QStringLiteral("?userName=") + formEncode(userName) + QStringLiteral("&key=") + formEncode(key) +
           QStringLiteral("&selectedCalendarUri=") + formEncode(calendarAddress) + QStringLiteral("&showAcTable=true");
}

void BrelvoHubLauncher::launchHub(const QString& userName, const QString& password, const QString& calendarAddress) {
    const QString key = getEncryptedPassword(password);
    // A null key means either the time fetch or the encryption failed.
    if (key.isNull()) {
        std::cout << "Unable to encrpyt the password, check Hub server connection!" << std::endl;
        return;
    }
    ApplicationLauncher::openURL(buildLaunchAddress(userName, key, calendarAddress));
}

} // namespace brelvo
