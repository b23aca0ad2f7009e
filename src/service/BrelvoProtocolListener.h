#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <condition_variable>

class QThread;
class QTcpSocket;

namespace brelvo {

// The server loop of the single-instance protocol, on a thread of its own: listens on
// the first free port of the protocol's list (127.0.0.1 only), holds one conversation,
// closes both sockets and listens again. When no port is free it pauses before the
// next round so that the thread does not spin.
class BrelvoProtocolListener {
public:
    struct Options {
        QList<quint16> ports;       // empty: BrelvoProtocol::ports()
        int lineTimeoutMs = 5000;   // a conversation ends when the peer stays silent this long
        int pauseMs = 1000;         // pause after a round in which no port could be opened
        int acceptPollMs = 100;     // how often a waiting accept looks at stop()
    };

    // Reads the installation directory and the shared key; throws ProtocolIOException
    // when the key is unusable.
    BrelvoProtocolListener();
    explicit BrelvoProtocolListener(Options options);
    ~BrelvoProtocolListener();
    BrelvoProtocolListener(const BrelvoProtocolListener&) = delete;
    BrelvoProtocolListener& operator=(const BrelvoProtocolListener&) = delete;

    // The loop itself, on the calling thread, until stop().
    void run();
    // Runs run() on a new thread.
    void start();
    // Ends the loop (at the latest after one accept poll or line time-out) and joins.
    void stop();

    // The port listened on right now; 0 while no listening socket is open.
    quint16 listeningPort() const { return listeningPort_.load(); }
    // Conversations held so far (counted once their sockets are closed).
    int conversationCount() const { return conversations_.load(); }
    // Waits until a listening socket is open; false when none opened in time.
    bool waitUntilListening(int timeoutMs) const;

private:
    bool listenOnce();
    void converse(QTcpSocket* socket, quint16 port);
    void pause();

    Options options_;
    QString applicationPath_;
    std::atomic<quint16> listeningPort_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> conversations_{0};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    std::unique_ptr<QThread> thread_;
};

} // namespace brelvo
