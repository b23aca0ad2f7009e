/*
 * Finds a running instance on the protocol's loopback ports and talks to it from the client side.
 * zovadivToBrelvo() probes every port with a GET_DATE dialogue, keeps the instance with the
 * smallest date and opens a fresh connection to it; checkForDatabase() then runs a CHECK_DB
 * dialogue on that connection. Each sendRequest() takes the connection out of connection_ and
 * always closes it, so every dialogue needs its own open(). chosenPort_ and linesRead_ carry what
 * one step learned to the next.
 */
#include "service/BrelvoProtocolHandler.h"

#include "core/util/ApplicationLauncher.h"
#include "service/BrelvoProtocol.h"
#include "service/LineConnection.h"
#include "service/ProtocolIOException.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BrelvoProtocolHandler");

// Reads decimal text as a signed 64-bit value; text that toLongLong rejects (empty, non-digits,
// out of range) throws ProtocolIOException, with what naming the value in the message.
qint64 parseNumber(const QString& text, const char* what) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) throw ProtocolIOException(std::string(what) + " is not a number");
    return value;
}
} // namespace

BrelvoProtocolHandler::BrelvoProtocolHandler() : BrelvoProtocolHandler(Options{}) {}

// BRELVO_AUTH() runs here, so an unusable key fails construction instead of a later dialogue; an
// empty port list falls back to the protocol's own list.
BrelvoProtocolHandler::BrelvoProtocolHandler(Options options) : options_(std::move(options)), authKey_(BrelvoProtocol::BRELVO_AUTH()) {
    if (options_.ports.isEmpty()) options_.ports = BrelvoProtocol::ports();
}

BrelvoProtocolHandler::~BrelvoProtocolHandler() = default;

bool BrelvoProtocolHandler::open(quint16 port, int connectTimeoutMs) {
    // Any earlier connection is dropped first, so a failed open leaves connection_ empty and the
    // next sendRequest() returns an empty Result.
    connection_.reset();
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(connectTimeoutMs)) return false;
    connection_ = std::make_unique<LineConnection>(std::move(socket));
    return true;
}

BrelvoProtocolHandler::Result BrelvoProtocolHandler::sendRequest(RequestType type, const QString& url) {
    Result result;
    if (!connection_) return result;
    // Moved out so the connection is closed on every exit, including a throw from parseNumber(),
    // and cannot serve a second dialogue.
    std::unique_ptr<LineConnection> connection = std::move(connection_);
    int counter = 0;
    QString line;
    linesRead_ = 0;
    while (connection->readLine(line, options_.lineTimeoutMs) == LineConnection::ReadStatus::Line) {
        ++linesRead_;
        // Counter 4 means all four replies have gone out; ERROR or DONE from the peer ends the
        // dialogue at any step, even in place of the greeting.
        if (counter == 4 || line == QStringLiteral("ERROR") || line == QStringLiteral("DONE")) break;
        QString reply;
        switch (counter) {
        case 0: // the greeting, whatever its text
            reply = QStringLiteral("BRELVO");
            break;
        case 1:
            // The challenge XOR the shared key: a challenge of 10 with a key of 6 gives the reply
            // 12.
            reply = QString::number(parseNumber(line, "The challenge") ^ authKey_);
            break;
        case 2: // the verdict, whatever its text
            reply = type == RequestType::CHECK_DB ? QStringLiteral("DB") : type == RequestType::GET_DATE ? QStringLiteral("DATE") : url;
            break;
        default:
            if (line == QStringLiteral("OPEN")) {
                LOG4CXX_DEBUG(logger, "OPEN URL");
                reply = QStringLiteral("DONE");
            } else if (type == RequestType::CHECK_DB) {
                const bool same = ApplicationLauncher::getBrelvoDirectory() == line;
                LOG4CXX_DEBUG(logger, "CHECK FOR DB: " << (same ? "true" : "false"));
                result.sameDirectory = same;
                reply = same ? QStringLiteral("TO_FRONT") : QStringLiteral("DONE");
            } else if (type == RequestType::GET_DATE) {
                const qint64 millis = parseNumber(line, "The instance date");
                LOG4CXX_DEBUG(logger, "CHECK DATE: " << QDateTime::fromMSecsSinceEpoch(millis).toString(Qt::ISODateWithMs).toStdString());
                result.date = millis;
                reply = QStringLiteral("DONE");
            } else {
                reply = QStringLiteral("DONE");
            }
            break;
        }
        ++counter;
        if (!connection->writeLine(reply, options_.lineTimeoutMs)) break;
    }
    connection->close();
    return result;
}

bool BrelvoProtocolHandler::zovadivToBrelvo() {
    std::optional<qint64> best;
    quint16 bestPort = 0;
    for (quint16 port : options_.ports) {
        try {
            if (!open(port, options_.connectTimeoutMs)) continue;
            const Result answer = sendRequest(RequestType::GET_DATE);
            // Strict less-than keeps the first port when two dates are equal; an instance that
            // gave no date is skipped.
            if (answer.date && (!best || *answer.date < *best)) {
                best = answer.date;
                bestPort = port;
            }
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "No usable instance on port " << port << ": " << e.what());
        }
        connection_.reset();
    }
    if (!best) return false;
    chosenPort_ = bestPort;
    // True is still returned when this reconnect fails, since an instance was found; connection_
    // is then empty for checkForDatabase().
    if (!reconnect()) LOG4CXX_ERROR(logger, "Cannot reconnect to the running instance on port " << bestPort);
    return true;
}

// The instance closes its listening socket after every conversation and opens it again,
// so a connection made in between is refused or dropped: retry for a short moment.
bool BrelvoProtocolHandler::reconnect() {
    // Each open() may take up to connectTimeoutMs, so the retry can overrun the window by one
    // attempt: with 500 and 200, an attempt begun at 490 ms may end near 690 ms.
    QDeadlineTimer window(options_.reconnectWindowMs);
    while (!open(chosenPort_, options_.connectTimeoutMs)) {
        if (window.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

bool BrelvoProtocolHandler::checkForDatabase() {
    try {
        QDeadlineTimer window(options_.reconnectWindowMs);
        // Repeats only while a dialogue read no line at all, a port was chosen, the window is
        // still open and reconnect() succeeds; any answer, even a refusal, ends the loop with
        // sameDirectory or false.
        for (;;) {
            const Result result = sendRequest(RequestType::CHECK_DB);
            // Dropped before the greeting: the instance was re-opening its port.
            if (linesRead_ > 0 || chosenPort_ == 0 || window.hasExpired() || !reconnect()) return result.sameDirectory.value_or(false);
        }
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Directory check failed: " << e.what());
        return false;
    }
}

} // namespace brelvo
