#pragma once

#include <QDateTime>
#include <QString>

namespace brelvo {

// The Hub's outcome for one event of an event operation: the event's item address on
// the Hub, an HTTP status number and the Hub's last-modified time of the event.
class EventOperationResult {
public:
    EventOperationResult(QString sourceString, qint32 statusCode, QDateTime lastModifiedDate)
        : sourceString_(std::move(sourceString)), statusCode_(statusCode), lastModifiedDate_(std::move(lastModifiedDate)) {}
    virtual ~EventOperationResult() = default;

    virtual QDateTime getLastModifiedDate() const { return lastModifiedDate_; }
    // Null when the answer carried none.
    virtual QString getSourceString() const { return sourceString_; }
    virtual qint32 getStatusCode() const { return statusCode_; }

private:
    QString sourceString_;
    qint32 statusCode_;
    QDateTime lastModifiedDate_;
};

} // namespace brelvo
