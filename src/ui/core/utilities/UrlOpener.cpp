/*
 * Opens absolute http or https addresses with a host in the desktop browser, or hands them to a
 * test sink instead. Refused or failed addresses are logged without their user info, query or
 * fragment.
 */
#include "ui/core/utilities/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UrlOpener");
std::function<void(const QString&)> sink;

// Strips user info, query and fragment, so passwords or tokens carried in an address are kept out
// of the log.
QString redacted(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}
} // namespace

bool UrlOpener::isOpenable(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // Strict parsing rejects malformed text. For example, "//host/p" is relative and "mailto:x"
    // has no host, so both are refused.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool UrlOpener::open(const QString& text) {
    if (!isOpenable(text)) {
        LOG4CXX_WARN(logger, "Refused to open a page that is not an http or https address: "
                                 << redacted(QUrl(text)).toStdString());
        return false;
    }
    // While a test sink is set, the browser is never started and the call always reports success.
    if (sink) {
        sink(text);
        return true;
    }
    if (!QDesktopServices::openUrl(QUrl(text, QUrl::StrictMode))) {
        LOG4CXX_ERROR(logger, "The web browser could not open " << redacted(QUrl(text)).toStdString());
        return false;
    }
    return true;
}

void UrlOpener::setSinkForTesting(std::function<void(const QString&)> s) { sink = std::move(s); }
void UrlOpener::resetForTesting() { sink = nullptr; }

} // namespace brelvo
