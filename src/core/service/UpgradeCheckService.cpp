/*
 * Asks the maker's service whether an upgrade exists. It posts the product name and configured
 * version as a query and reads the answer line by line. The second line is stored as the download
 * address only when the first line announces an upgrade and the address passes the web-address
 * check.
 */
#include "core/service/UpgradeCheckService.h"

#include "core/business/BConfiguration.h"
#include "core/service/MakerWebService.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/StringUtils.h"
#include "core/util/SystemProperties.h"

#include <QRegularExpression>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UpgradeCheckService");

// The configured product version's name wins; otherwise the "brelvo.product" system property is
// used, or "" when neither exists.
QString productDisplayName() {
    if (const auto variant = BConfiguration::getProductVersion()) return variant->getName();
    return SystemProperties::get(QStringLiteral("brelvo.product"), QString());
}
} // namespace

QString UpgradeCheckService::requestPath(const QString& productName, const QString& version) {
    // For "My App" and "2.1" this gives PATH +
    // "?upgradeCheckProtocol=1&lkpName=My%20App&version=2.1".
    return QString::fromLatin1(PATH) + QStringLiteral("?upgradeCheckProtocol=") + QString::number(UPGRADE_CHECK_PROTOCOL) +
           QStringLiteral("&lkpName=") + QString::fromLatin1(MakerWebService::encode(productName)) + QStringLiteral("&version=") +
           QString::fromLatin1(MakerWebService::encode(version));
}

bool UpgradeCheckService::isUpgradeAvailable() {
    try {
        BConfiguration& settings = BConfiguration::getInstance();
        const QString version = settings.get(QString::fromLatin1(BConfiguration::VERSION)).value_or(QString());
        const HttpClient::Response response = MakerWebService::execute(MakerWebService::post(requestPath(productDisplayName(), version)));
        // Any of CRLF, CR or LF ends a line. value() gives "" for a line the answer lacks, so a
        // one-line "UPGRADE_AVAILABLE" answer ends at the empty-address check.
        const QStringList lines = QString::fromUtf8(response.body).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        const QString first = StringUtils::trim(lines.value(0));
        if (first.isEmpty() || !first.startsWith(QLatin1String(UPGRADE_AVAILABLE))) return false;
        const QString address = StringUtils::trim(lines.value(1));
        if (address.isEmpty()) return false;
        if (!ApplicationLauncher::validateWebUrl(address)) {
            LOG4CXX_DEBUG(logger, "The upgrade answer's download address is not a web address");
            return false;
        }
        settings.setUpdateDownloadURL(address);
        return true;
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Unable to check for upgrade");
        LOG4CXX_DEBUG(logger, e.what());
        return false;
    }
}

} // namespace brelvo
