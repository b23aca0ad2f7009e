#include "service/BrelvoProtocolListener.h"

#include "core/util/ApplicationLauncher.h"
#include "service/BrelvoProtocol.h"
#include "service/LineConnection.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <chrono>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BrelvoProtocolListener");
}

BrelvoProtocolListener::BrelvoProtocolListener() : BrelvoProtocolListener(Options{}) {}

BrelvoProtocolListener::BrelvoProtocolListener(Options options) : options_(std::move(options)) {
    if (options_.ports.isEmpty()) options_.ports = BrelvoProtocol::ports();
    applicationPath_ = ApplicationLauncher::getBrelvoDirectory();
    BrelvoProtocol::BRELVO_AUTH(); // fail now, not in the first conversation
}

// Stops and joins before the members go, since the thread's lambda uses this.
BrelvoProtocolListener::~BrelvoProtocolListener() { stop(); }

void BrelvoProtocolListener::start() {
    // A second start() while the thread object exists does nothing; stop_ is cleared so that a
    // start after stop() runs again.
    if (thread_) return;
    stop_ = false;
    thread_.reset(QThread::create([this] { run(); }));
    thread_->setObjectName(QStringLiteral("BrelvoProtocolListener"));
    thread_->start();
}

void BrelvoProtocolListener::stop() {
    {
        // stop_ is set under the mutex that pause() waits on, so the wake cannot fall between its
        // check of stop_ and its wait.
        std::lock_guard<std::mutex> lock(pauseMutex_);
        stop_ = true;
    }
    pauseWake_.notify_all();
    if (thread_) {
        thread_->wait();
        thread_.reset();
    }
}

bool BrelvoProtocolListener::waitUntilListening(int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    // listeningPort_ falls back to 0 between conversations, so true only says that a socket was
    // open at one moment.
    while (listeningPort_.load() == 0) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

void BrelvoProtocolListener::run() {
    // An exception, such as a throw from the BrelvoProtocol constructor, ends the thread;
    // listening resumes only after stop() and a new start().
    try {
        while (!stop_) {
            if (!listenOnce()) pause();
        }
    } catch (const std::exception& e) {
        LOG4CXX_ERROR(logger, "Single-instance listener stopped: " << e.what());
    }
    listeningPort_ = 0;
}

void BrelvoProtocolListener::pause() {
    std::unique_lock<std::mutex> lock(pauseMutex_);
    pauseWake_.wait_for(lock, std::chrono::milliseconds(options_.pauseMs), [this] { return stop_.load(); });
}

// One round over the ports: true when a port could be opened (and a conversation was
// held or stop() was asked for), false when every port was taken.
bool BrelvoProtocolListener::listenOnce() {
    for (quint16 port : options_.ports) {
        if (stop_) return true;
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, port)) continue; // another instance holds it
        listeningPort_ = port;
        QTcpSocket* socket = nullptr;
        bool failed = false;
        while (!stop_ && !socket && !failed) {
            bool timedOut = false;
            // A poll that expires sets timedOut and the loop looks at stop_ again; any other false
            // return is an error of the listening socket.
            if (server.waitForNewConnection(options_.acceptPollMs, &timedOut)) {
                socket = server.nextPendingConnection();
            } else if (!timedOut) {
                failed = true; // the listening socket broke: pause, then try the ports again
                LOG4CXX_DEBUG(logger, "Listening on port " << port << " failed: " << server.errorString().toStdString());
            }
        }
        if (socket) {
            // Accepted sockets are children of the server; detaching keeps the server's
            // destruction from deleting a socket that the LineConnection now owns.
            socket->setParent(nullptr);
            converse(socket, port);
        }
        // Closed after every conversation: the next round takes the first free port again.
        server.close();
        listeningPort_ = 0;
        if (socket) ++conversations_;
        return !failed;
    }
    return false;
}

void BrelvoProtocolListener::converse(QTcpSocket* socket, quint16 port) {
    LOG4CXX_DEBUG(logger, "Listen on port " << port);
    LineConnection connection{std::unique_ptr<QTcpSocket>(socket)};
    BrelvoProtocol protocol(applicationPath_);
    // The server speaks first; a greeting that cannot be written ends the conversation at once.
    if (!connection.writeLine(QStringLiteral("BRELVO"), options_.lineTimeoutMs)) return;
    QString line;
    while (!stop_) {
        const auto status = connection.readLine(line, options_.lineTimeoutMs);
        if (status != LineConnection::ReadStatus::Line) {
            if (status == LineConnection::ReadStatus::TimedOut) LOG4CXX_DEBUG(logger, "Single-instance peer went silent; conversation closed");
            break;
        }
        const QString answer = protocol.processInput(line);
        const bool sent = connection.writeLine(answer.isEmpty() ? QStringLiteral("null") : answer, options_.lineTimeoutMs);
        protocol.dispatchPendingEffect(); // the request stands even when the peer is already gone
        if (!sent) break;
    }
    connection.close();
}

} // namespace brelvo
