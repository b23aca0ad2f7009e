#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace brelvo {

// The server's side of one single-instance conversation: a state machine fed one line
// at a time. One object per accepted connection; it knows this instance's installation
// directory and the moment the connection was accepted.
class BrelvoProtocol {
public:
    static constexpr quint16 BRELVO_PORT = 6272;
    static constexpr int MAX_INSTANCES = 3;
    static constexpr int INIT = 0;
    static constexpr int VALIDATE = 1;
    static constexpr int WAIT = 2;
    static constexpr int CLOSE = 3;
    // Installation setting that holds the shared 64-bit key of the challenge.
    static constexpr const char* AUTH_KEY_SETTING = "protocol.auth_key";

    // The shared key; throws ProtocolIOException when the setting is missing or is
    // not the decimal text of a signed 64-bit integer.
    static qint64 BRELVO_AUTH();
    // The ports that the listener and the client try, in order (6272 to 6274); tests
    // replace them with ports the system chose.
    static QList<quint16> ports();
    static void setPortsForTesting(const QList<quint16>& ports);
    static void resetForTesting();

    // Throws ProtocolIOException when the shared key is unusable.
    explicit BrelvoProtocol(const QString& applicationPath);

    // One step; the answer to send ("" is sent as "null").
    QString processInput(const QString& input);
    int getState() const { return state_; }
    QDateTime getInstanceDate() const { return instanceDate_; }

    // Posts the notification that the last step asked for (BRING_TO_FRONT or
    // IMPORT_CALENDAR) on the user-interface event thread; called once the answer
    // has been sent. Without an application object it posts on the calling thread.
    void dispatchPendingEffect();

private:
    enum class Effect { None, ImportCalendar, BringToFront };

    int state_ = INIT;
    QString authValue_;
    QString applicationPath_;
    QDateTime instanceDate_;
    qint64 authKey_;
    Effect pending_ = Effect::None;
    QString pendingText_;
};

} // namespace brelvo
