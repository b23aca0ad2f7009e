/*
 * Builds the request address of an event feed query by adding each set parameter to the feed
 * address's own query.
 */
#include "core/source/google/CalendarQuery.h"

#include <QUrl>
#include <QUrlQuery>

namespace brelvo {
namespace {
// Written in UTC with milliseconds: 10:00 at +02:00 becomes "...T08:00:00.000Z".
QString utc(const QDateTime& time) { return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")); }
} // namespace

QString CalendarQuery::toUrl() const {
    QUrl url(feedUrl_);
    QUrlQuery query(url);
    // An invalid (unset) time and a count of zero or less add no parameter.
    if (updatedMin_.isValid()) query.addQueryItem(QStringLiteral("updated-min"), utc(updatedMin_));
    if (minimumStartTime_.isValid()) query.addQueryItem(QStringLiteral("start-min"), utc(minimumStartTime_));
    if (maximumStartTime_.isValid()) query.addQueryItem(QStringLiteral("start-max"), utc(maximumStartTime_));
    if (maxResults_ > 0) query.addQueryItem(QStringLiteral("max-results"), QString::number(maxResults_));
    if (startIndex_ > 0) query.addQueryItem(QStringLiteral("start-index"), QString::number(startIndex_));
    QString text = query.toString(QUrl::FullyEncoded);
    // Form decoding would read a literal '+' in the query as a space; %2B keeps it a plus.
    text.replace(QLatin1Char('+'), QStringLiteral("%2B"));
    url.setQuery(text, QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace brelvo
