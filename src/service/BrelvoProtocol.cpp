/*
 * Serves one side of a single-instance handshake: "BRELVO" earns a random challenge, the challenge
 * XOR the installation key in decimal earns "ACCEPT", then one request is answered ("DB", "DATE",
 * or any other text queued as a calendar import) and a final "TO_FRONT" may queue bring-to-front.
 * processInput only records the effect; dispatchPendingEffect, called before the next input, posts
 * it to the application's thread.
 */
#include "service/BrelvoProtocol.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/util/Clock.h"
#include "core/util/InstallationProperties.h"
#include "service/ProtocolIOException.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BrelvoProtocol");

QMutex portsMutex;
QList<quint16> testPorts;

void post(UIEventType type, const QString& source) {
    auto fire = [type, source] {
        try {
            BrelvoEventHandler::getInstance().fireEvent(std::any(source), type);
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Posting a single-instance request failed: " << e.what());
        }
    };
    // Queued onto the application's thread when one exists; without a QCoreApplication the event
    // fires inline.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, fire, Qt::QueuedConnection);
    } else {
        fire();
    }
}
} // namespace

qint64 BrelvoProtocol::BRELVO_AUTH() {
    const QString text = InstallationProperties::get(QString::fromLatin1(AUTH_KEY_SETTING)).trimmed();
    bool ok = false;
    const qint64 key = text.toLongLong(&ok);
    // Values outside the 64-bit range fail toLongLong too; the key is read anew on every call.
    if (!ok) throw ProtocolIOException("The installation setting protocol.auth_key is missing or not a 64-bit integer");
    return key;
}

QList<quint16> BrelvoProtocol::ports() {
    QMutexLocker lock(&portsMutex);
    // A non-empty test list replaces the default run of MAX_INSTANCES consecutive ports from
    // BRELVO_PORT.
    if (!testPorts.isEmpty()) return testPorts;
    QList<quint16> result;
    for (int i = 0; i < MAX_INSTANCES; ++i) result << static_cast<quint16>(BRELVO_PORT + i);
    return result;
}

void BrelvoProtocol::setPortsForTesting(const QList<quint16>& ports) {
    QMutexLocker lock(&portsMutex);
    testPorts = ports;
}

void BrelvoProtocol::resetForTesting() { setPortsForTesting({}); }

// Constructing throws ProtocolIOException when the key setting is absent or unreadable.
BrelvoProtocol::BrelvoProtocol(const QString& applicationPath)
    : applicationPath_(applicationPath), instanceDate_(Clock::now()), authKey_(BRELVO_AUTH()) {}

QString BrelvoProtocol::processInput(const QString& input) {
    // Cleared on every input, so an effect not dispatched before the next input is lost.
    pending_ = Effect::None;
    switch (state_) {
    case INIT:
        if (input == QStringLiteral("BRELVO")) {
            authValue_ = QString::number(static_cast<qint64>(QRandomGenerator::system()->generate64()));
            state_ = VALIDATE;
            return authValue_;
        }
        return QStringLiteral("ERROR");
    case VALIDATE: {
        // Text comparison: only the canonical decimal rendering is accepted.
        const QString expected = QString::number(authValue_.toLongLong() ^ authKey_);
        if (input == expected) {
            state_ = WAIT;
            return QStringLiteral("ACCEPT");
        }
        // Any wrong answer sends the peer back to sending "BRELVO" for a fresh challenge.
        state_ = INIT;
        return QStringLiteral("ERROR");
    }
    case WAIT:
        // Exactly one request is served per handshake; CLOSE follows whatever it was.
        state_ = CLOSE;
        if (input == QStringLiteral("DB")) return applicationPath_;
        if (input == QStringLiteral("DATE")) return QString::number(instanceDate_.toMSecsSinceEpoch());
        pending_ = Effect::ImportCalendar;
        pendingText_ = input;
        return QStringLiteral("OPEN");
    case CLOSE:
    default:
        if (input == QStringLiteral("TO_FRONT")) pending_ = Effect::BringToFront;
        state_ = INIT;
        return QString();
    }
}

void BrelvoProtocol::dispatchPendingEffect() {
    // Cleared before posting so a second call dispatches nothing.
    const Effect effect = pending_;
    pending_ = Effect::None;
    switch (effect) {
    case Effect::BringToFront:
        post(UIEventType::BRING_TO_FRONT, QStringLiteral("BrelvoProtocol"));
        break;
    case Effect::ImportCalendar:
        post(UIEventType::IMPORT_CALENDAR, pendingText_);
        break;
    case Effect::None:
        break;
    }
}

} // namespace brelvo
