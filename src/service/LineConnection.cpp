/*
 * Wraps one owned socket and turns its byte stream into text lines. Incoming bytes gather in
 * buffer_, and extractLine() cuts off one line at a time, carrying skipLineFeed_ to the next read
 * when a CR was the last byte. readLine() waits with waitForReadyRead() until a line, the end of
 * the stream, an error or the deadline; writeLine() blocks until its bytes are flushed. After
 * close() the socket is gone: reads give Closed and writes false.
 */
#include "service/LineConnection.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace brelvo {
namespace {
#ifdef Q_OS_WIN
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
#else
const QByteArray kLineEnd = QByteArrayLiteral("\n");
#endif
} // namespace

LineConnection::LineConnection(std::unique_ptr<QTcpSocket> socket) : socket_(std::move(socket)) {}

LineConnection::~LineConnection() { close(); }

// Example: a buffer of A CR gives "A" and sets skipLineFeed_; a later LF B LF drops that LF and
// gives "B"; A CR LF B gives "A" and leaves B waiting for its line end.
bool LineConnection::extractLine(QString& line) {
    if (skipLineFeed_ && !buffer_.isEmpty()) {
        if (buffer_.at(0) == '\n') buffer_.remove(0, 1);
        skipLineFeed_ = false;
    }
    qsizetype end = -1;
    for (qsizetype i = 0; i < buffer_.size(); ++i) {
        if (buffer_.at(i) == '\r' || buffer_.at(i) == '\n') {
            end = i;
            break;
        }
    }
    if (end < 0) return false;
    line = QString::fromUtf8(buffer_.constData(), end);
    qsizetype consumed = end + 1;
    if (buffer_.at(end) == '\r') {
        if (end + 1 < buffer_.size()) {
            if (buffer_.at(end + 1) == '\n') ++consumed;
        } else {
            skipLineFeed_ = true; // the LF of a CR LF may still be on its way
        }
    }
    buffer_.remove(0, consumed);
    return true;
}

LineConnection::ReadStatus LineConnection::readLine(QString& line, int timeoutMs) {
    if (!socket_) return ReadStatus::Closed;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        buffer_ += socket_->readAll();
        if (extractLine(line)) return ReadStatus::Line;
        // Checked after extraction, so only a buffer over 64 KiB that holds no line end at all is
        // Broken.
        if (buffer_.size() > MAX_LINE_BYTES) return ReadStatus::Broken;
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            if (!buffer_.isEmpty()) {
                line = QString::fromUtf8(buffer_);
                buffer_.clear();
                return ReadStatus::Line;
            }
            return ReadStatus::Closed;
        }
        if (deadline.hasExpired()) return ReadStatus::TimedOut;
        // At least 1 ms, so the -1 that an endless deadline reports is never passed on as a wait
        // without end.
        if (!socket_->waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            if (socket_->bytesAvailable() > 0) continue;
            const auto error = socket_->error();
            // The peer closed: loop back so that the top returns the unterminated tail as a line,
            // or Closed.
            if (error == QAbstractSocket::RemoteHostClosedError || socket_->state() != QAbstractSocket::ConnectedState) continue;
            if (error == QAbstractSocket::SocketTimeoutError) {
                if (deadline.hasExpired()) return ReadStatus::TimedOut;
                continue;
            }
            return ReadStatus::Broken;
        }
    }
}

bool LineConnection::writeLine(const QString& line, int timeoutMs) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return false;
    const QByteArray data = line.toUtf8() + kLineEnd;
    if (socket_->write(data) != data.size()) return false;
    QDeadlineTimer deadline(timeoutMs);
    while (socket_->bytesToWrite() > 0) {
        if (deadline.hasExpired()) return false;
        if (!socket_->waitForBytesWritten(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            if (socket_->bytesToWrite() == 0) break;
            if (socket_->error() != QAbstractSocket::SocketTimeoutError) return false;
        }
    }
    return true;
}

void LineConnection::close() {
    if (!socket_) return;
    socket_->disconnectFromHost();
    // Waits at most 50 ms for the disconnect; a second close() returns at once because the socket
    // is then gone.
    if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->waitForDisconnected(50);
    socket_->close();
    socket_.reset();
}

} // namespace brelvo
