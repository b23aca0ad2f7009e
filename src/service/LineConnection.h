#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTcpSocket;

namespace brelvo {

// Text lines over one TCP connection, for the single-instance dialogue. Reads accept
// CR, LF or CR LF as line end and give up after a per-line time-out, so a silent or
// endless peer never holds the caller; writes end with the platform's line end.
class LineConnection {
public:
    enum class ReadStatus { Line, Closed, TimedOut, Broken };

    explicit LineConnection(std::unique_ptr<QTcpSocket> socket);
    ~LineConnection();
    LineConnection(const LineConnection&) = delete;
    LineConnection& operator=(const LineConnection&) = delete;

    // Waits at most `timeoutMs` for the next line. A final line without line end is
    // still returned before Closed. Broken: a socket error or an over-long line.
    ReadStatus readLine(QString& line, int timeoutMs);
    // False when the line could not be handed to the peer within `timeoutMs`.
    bool writeLine(const QString& line, int timeoutMs);
    void close();

    static constexpr int MAX_LINE_BYTES = 64 * 1024;

private:
    bool extractLine(QString& line);

    std::unique_ptr<QTcpSocket> socket_;
    QByteArray buffer_;
    bool skipLineFeed_ = false;
};

} // namespace brelvo
