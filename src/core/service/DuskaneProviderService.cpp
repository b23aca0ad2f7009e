/*
 * Builds and sends the usage report. Two hooks, the source summary and the screen size provider,
 * live in file-scope state guarded by hooksMutex. statsMap copies both hooks under the lock, calls
 * them after releasing it, and then adds the system, runtime, product, version and country
 * entries. encode flattens the map into key=value lines. sendStats posts that body and turns any
 * std::exception into debug log lines.
 */
#include "core/service/DuskaneProviderService.h"

#include "core/business/BConfiguration.h"
#include "core/service/MakerWebService.h"
#include "core/util/Platform.h"
#include "core/util/SystemProperties.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("DuskaneProviderService");

// Guards both hooks, which the setters may replace while a report is being built on another
// thread.
QMutex hooksMutex;
DuskaneProviderService::SourceSummary sourceSummary;
std::function<QSizeF()> screenSize;

// Carriage returns and line feeds become spaces, so a key or value can never break its line and
// appear to add a separate entry.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
} // namespace

void DuskaneProviderService::setSourceSummary(SourceSummary summary) {
    QMutexLocker lock(&hooksMutex);
    sourceSummary = std::move(summary);
}

void DuskaneProviderService::setScreenSizeProvider(std::function<QSizeF()> provider) {
    QMutexLocker lock(&hooksMutex);
    screenSize = std::move(provider);
}

// After a reset, statsMap reports "calendars" as 0 and a 0.0 × 0.0 screen.
void DuskaneProviderService::resetForTesting() {
    setSourceSummary({});
    setScreenSizeProvider({});
}

QMap<QString, QString> DuskaneProviderService::statsMap() const {
    SourceSummary summary;
    std::function<QSizeF()> screen;
    {
        QMutexLocker lock(&hooksMutex);
        summary = sourceSummary;
        screen = screenSize;
    }
    QMap<QString, QString> map;
    int total = 0;
    if (summary) {
        // Each kind adds its own entry plus its share of the total: {A:2, B:3} gives
        // calendars.A=2, calendars.B=3 and calendars=5.
        const QMap<QString, int> counts = summary();
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
            map.insert(QStringLiteral("calendars.") + it.key(), QString::number(it.value()));
            total += it.value();
        }
    }
    map.insert(QStringLiteral("calendars"), QString::number(total));
    map.insert(QStringLiteral("os"), Platform::osName());
    map.insert(QString::fromLatin1(RUNTIME_VERSION_KEY), QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    // Without a provider the size is 0 × 0. Values are written with one decimal, e.g. 1920 becomes
    // "1920.0".
    const QSizeF size = screen ? screen() : QSizeF(0, 0);
    map.insert(QStringLiteral("screenHeight"), QString::number(size.height(), 'f', 1));
    map.insert(QStringLiteral("screenWidth"), QString::number(size.width(), 'f', 1));
    const auto variant = BConfiguration::getProductVersion();
    // When no product version is configured, the name comes from the brelvo.product system
    // property, or is empty.
    map.insert(QStringLiteral("productName"), variant ? variant->getName() : SystemProperties::get(QStringLiteral("brelvo.product"), QString()));
    map.insert(QStringLiteral("versionNumber"), BConfiguration::getInstance().get(QString::fromLatin1(BConfiguration::VERSION)).value_or(QString()));
    map.insert(QStringLiteral("userCountry"), QLocale::territoryToCode(QLocale().territory()));
    return map;
}

QByteArray DuskaneProviderService::encode(const QMap<QString, QString>& map) {
    QByteArray body;
    // QMap iterates in key order, so the lines are sorted by key. An empty map gives an empty
    // body.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) body += (oneLine(it.key()) + QLatin1Char('=') + oneLine(it.value())).toUtf8() + '\n';
    return body;
}

void DuskaneProviderService::sendStats() {
    try {
        // The protocol number travels in the query string, and the body is sent as raw octets
        // rather than as a form.
        HttpClient::Request request = MakerWebService::post(QString::fromLatin1(PATH) + QStringLiteral("?statsProtocol=") + QString::number(STATS_PROTOCOL));
        request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/octet-stream")});
        request.body = encode(statsMap());
        HttpClient::execute(request); // the status is read and not used
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Stat service error");
        LOG4CXX_DEBUG(logger, e.what());
    }
}

} // namespace brelvo
