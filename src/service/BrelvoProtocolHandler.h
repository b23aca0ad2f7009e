#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

class LineConnection;

// The client side of the single-instance protocol, used by the start-up: finds a
// running instance on the protocol's ports (127.0.0.1), asks it for its installation
// directory and tells it to come to the front when it is this installation.
class BrelvoProtocolHandler {
public:
    enum class RequestType { CHECK_DB, GET_DATE, SEND_URL };

    struct Options {
        QList<quint16> ports;        // empty: BrelvoProtocol::ports()
        int connectTimeoutMs = 200;
        int lineTimeoutMs = 200;     // a silent peer costs at most this per line
        int reconnectWindowMs = 500; // the chosen instance may be re-opening its port
    };

    // What one dialogue gave: for CHECK_DB whether the directories are equal, for
    // GET_DATE the instance's date; empty when the dialogue ended before.
    struct Result {
        std::optional<bool> sameDirectory;
        std::optional<qint64> date;
    };

    // Reads the shared key; throws ProtocolIOException when it is unusable.
    BrelvoProtocolHandler();
    explicit BrelvoProtocolHandler(Options options);
    ~BrelvoProtocolHandler();

    // True when at least one instance answered; a fresh connection to the chosen one
    // (the earliest date) is then left open for checkForDatabase().
    bool zovadivToBrelvo();
    // True when the chosen instance runs from this installation directory; it has then
    // been told "TO_FRONT". Any failure gives false.
    bool checkForDatabase();
    // One dialogue on the current connection, which is always closed afterwards.
    // Throws ProtocolIOException when the peer's answer cannot be read as a number.
    Result sendRequest(RequestType type, const QString& url = QString());

    // The port of the instance chosen by zovadivToBrelvo(); 0 before.
    quint16 chosenPort() const { return chosenPort_; }

private:
    bool open(quint16 port, int connectTimeoutMs);
    bool reconnect();

    Options options_;
    qint64 authKey_;
    std::unique_ptr<LineConnection> connection_;
    quint16 chosenPort_ = 0;
    int linesRead_ = 0; // of the last dialogue
};

} // namespace brelvo
