/*
 * Loads an iCalendar feed or file for one sync source and reports its events as creations. call
 * gets the text through readText and compares its change value with the one stored on the source.
 * Only when the two differ does it parse, import and range-filter the events, then store the new
 * value through BCalendar. Failures are sorted by exception type into a CAL_NOT_FOUND state, an
 * ERROR state or an import-error UI event, and each caught failure returns no changes. The
 * download time-outs are shared process-wide.
 */
#include "core/source/ical/ICalLoadTask.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/exception/HttpException.h"
#include "core/exception/ICalParseException.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/HttpClient.h"
#include "core/util/UrlRedactor.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <atomic>
#include <stdexcept>

namespace brelvo {
namespace {

// Used by the static generateHashValue, which has no task instance whose logger it could use.
log4cxx::LoggerPtr hashLogger = log4cxx::Logger::getLogger("ICalLoadTask");

// Shared by every task and changed by setTimeouts; atomics let that change and the reads in
// readText run on different threads without a data race.
std::atomic<int> connectTimeoutMs{15000};
std::atomic<int> lowSpeedTimeSeconds{30};

// The feed or file could not be read: the source is set to CAL_NOT_FOUND.
class FeedAccessError : public std::runtime_error {
public:
    explicit FeedAccessError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Any other failure of the load: the source's state stays as it is.
class FeedLoadError : public std::runtime_error {
public:
    // call has no handler of its own for it: it reaches the std::exception branch, which leaves
    // the source's state alone.
    explicit FeedLoadError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Both a failed open and a failed read become FeedAccessError, so an unreadable file marks the
// source CAL_NOT_FOUND.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FeedAccessError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw FeedAccessError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

} // namespace

ICalLoadTask::ICalLoadTask(std::shared_ptr<SyncSource> source) : AbstractLoadTask(std::move(source), "ICalLoadTask") {}

void ICalLoadTask::install() {
    TaskFactory::registerKind(CalendarType::ICAL, [](const std::shared_ptr<SyncSource>& source) {
        return std::make_shared<ICalLoadTask>(source);
    }, {});
}

void ICalLoadTask::setTimeouts(int connectMs, int lowSpeedSeconds) {
    connectTimeoutMs = connectMs;
    lowSpeedTimeSeconds = lowSpeedSeconds;
}

QString ICalLoadTask::readText() {
    const QString address = syncSource->getSource().trimmed();
    const QString target = ICalTransformation::toWebAddress(address);
    // An address invalid under strict parsing gets an empty scheme, and a drive path such as
    // C:/cal.ics gets scheme c; both reach the path branch.
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.isValid() ? url.scheme().toLower() : QString();
    QByteArray bytes;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        HttpClient::Request request;
        request.url = target;
        request.connectTimeoutMs = connectTimeoutMs;
        request.lowSpeedTimeSeconds = lowSpeedTimeSeconds;
        HttpClient::Response response;
        try {
            response = HttpClient::execute(request);
        } catch (const HttpException& e) {
            throw FeedAccessError(QString::fromStdString(e.what()));
        }
        if (!response.isSuccess()) {
            throw FeedAccessError(QStringLiteral("HTTP status %1 from %2").arg(response.status).arg(UrlRedactor::redact(response.url)));
        }
        bytes = std::move(response.body);
    } else if (scheme == QLatin1String("file")) {
        bytes = readFile(url.toLocalFile());
    } else {
        // Not an address: a path on this machine.
        const QFileInfo file(address);
        // A missing path or a directory is a load error, so the state stays as it was, while an
        // unopenable file: address is marked CAL_NOT_FOUND.
        if (!file.exists() || file.isDir()) throw FeedLoadError(QStringLiteral("No calendar file at ") + address);
        LOG4CXX_DEBUG(logger, "Read ics from file");
        bytes = readFile(address);
    }
    QString text = QString::fromUtf8(bytes);
    // Only a real byte-order mark goes; any other first character is the feed's own.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Trimmed so that whitespace around the text changes neither the emptiness check nor the
    // change value.
    return text.trimmed();
}

QList<SyncEvent> ICalLoadTask::call() {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Load from ICAL " << name.toStdString());
    QList<SyncEvent> result;
    try {
        const QString text = readText();
        if (text.isEmpty()) throw FeedLoadError(QStringLiteral("The calendar text is empty"));
        const qint64 hashValue = generateHashValue(text);
        // Same value as the last stored one: the text is not parsed and the pass reports no
        // changes.
        if (hashValue == syncSource->getHashValue()) {
            LOG4CXX_DEBUG(logger, "No changes found in ICAL calendar '" << name.toStdString() << "'");
            return {};
        }

        // Text that holds no VCALENDAR throws ICalParseException here, which sends the source to
        // ERROR.
        const IcalComponentPtr calendar = ICalTransformation::build(text);
        QList<std::shared_ptr<Event>> events;
        // Conversion failures are rewrapped so they skip the ERROR branch and reach the generic
        // handler.
        try {
            events = ICalTransformation::importEvents(calendar.get(), syncSource);
        } catch (const ICalParseException& e) {
            // The text parsed: what failed is one event's conversion.
            throw FeedLoadError(QString::fromStdString(e.what()));
        }

        const BConfiguration& config = BConfiguration::getInstance();
        const QDateTime start = config.getSyncRangeStart().value_or(QDateTime());
        const QDateTime end = config.getSyncRangeEnd().value_or(QDateTime());
        for (const auto& event : events) {
            // Null events and events outside the window are dropped; every kept one is sent as
            // CREATE.
            if (!event || !BEvent::isInRange(*event, start, end)) continue;
            result.append(SyncEvent(syncSource, event, SyncAction::CREATE));
        }

        const qint64 previous = syncSource->getHashValue();
        // Set before saving so it is persisted; on a failed save the old value returns, so the
        // next pass does not skip this unsaved text.
        syncSource->setHashValue(hashValue);
        try {
            saveSource();
        } catch (...) {
            syncSource->setHashValue(previous);
            throw;
        }
        return result;
    } catch (const FeedAccessError& e) {
        LOG4CXX_DEBUG(logger, "Failed to access ICAL calendar: " << name.toStdString());
        LOG4CXX_WARN(logger, e.what());
        syncSource->setCalSyncState(CalSyncState::CAL_NOT_FOUND);
        postMessage(QStringLiteral("Failed to synchronize with ICAL calendar: ") + name);
    } catch (const ICalParseException& e) {
        LOG4CXX_DEBUG(logger, "Invalid format in ICAL calendar: " << name.toStdString());
        LOG4CXX_WARN(logger, e.what());
        syncSource->setCalSyncState(CalSyncState::ERROR);
        postMessage(QStringLiteral("Failed to synchronize with ICAL calendar: ") + name);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Failed to load events from ICAL calendar: " << name.toStdString() << " " << e.what());
        postMessage(QStringLiteral("Failed to synchronize with ICAL calendar: ") + name);
        brelvoEventHandler.fireEvent(std::any(this), UIEventType::SYNCHRONIZE_ICAL_IMPORT_ERROR);
    }
    // A failed load reports no changes: a part of a feed would make the engine drop the
    // rest of what came from it.
    return {};
}

void ICalLoadTask::saveSource() { BCalendar::getInstance().saveSource(syncSource); }

qint64 ICalLoadTask::generateHashValue(const QString& text) {
    // Digits followed by a non-word character: X-WR-LASTMOD=1234 and a line break yield 1234. An
    // empty or overflowing number fails toLongLong and falls through to the digest.
    const QRegularExpression marker(QStringLiteral("X-WR-LASTMOD=(\\d*)\\W"));
    const QRegularExpressionMatch match = marker.match(text);
    if (match.hasMatch()) {
        bool ok = false;
        const qint64 value = match.captured(1).toLongLong(&ok, 10);
        if (ok) {
            LOG4CXX_DEBUG(hashLogger, "Extracted last modification value: " << value);
            return value;
        }
    }
    LOG4CXX_DEBUG(hashLogger, "Prepare ics stream for hash comparison");
    QString normalised = text;
    // Whitespace goes first, so a line folded inside a DTSTAMP or CN value is joined before the
    // patterns below run, and refolding alone never changes the value.
    normalised.remove(QRegularExpression(QStringLiteral("\\s")));
    normalised.remove(QRegularExpression(QStringLiteral("DTSTAMP:\\d{8}T\\d{6}Z")));
    // Any common name before an X-NUM-GUESTS parameter is cut away, so only the guest count that
    // follows takes part.
    normalised.replace(QRegularExpression(QStringLiteral("CN=[^;]*;\\W*X-NUM-GUESTS")), QStringLiteral("X-NUM-GUESTS"));
    // Any change of the normalised text changes the value: the first 64 bits of its digest.
    const QByteArray digest = QCryptographicHash::hash(normalised.toUtf8(), QCryptographicHash::Sha256);
    quint64 folded = 0;
    // The first eight digest bytes read big-endian; a first byte of 0x80 or more gives a negative
    // value.
    for (int i = 0; i < 8; ++i) folded = (folded << 8) | static_cast<quint8>(digest[i]);
    return static_cast<qint64>(folded);
}

} // namespace brelvo
