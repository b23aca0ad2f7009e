#pragma once

#include <QDateTime>
#include <QString>

namespace brelvo {

// A query on a Google calendar event feed: entries changed since a moment, starting
// inside a window, one page at a time.
class CalendarQuery {
public:
    explicit CalendarQuery(QString feedUrl) : feedUrl_(std::move(feedUrl)) {}

    void setUpdatedMin(const QDateTime& time) { updatedMin_ = time; }
    void setMinimumStartTime(const QDateTime& time) { minimumStartTime_ = time; }
    void setMaximumStartTime(const QDateTime& time) { maximumStartTime_ = time; }
    void setMaxResults(int count) { maxResults_ = count; }
    void setStartIndex(int index) { startIndex_ = index; }
    int getStartIndex() const { return startIndex_; }
    const QString& getFeedUrl() const { return feedUrl_; }

    // The feed address with the query's parameters (moments in UTC).
    QString toUrl() const;

private:
    QString feedUrl_;
    QDateTime updatedMin_;
    QDateTime minimumStartTime_;
    QDateTime maximumStartTime_;
    int maxResults_ = 0;
    int startIndex_ = 0;
};

} // namespace brelvo
