/*
 * Records every page and file the program asks the desktop to open, in call order, in one
 * mutex-guarded list, and answers every request as successful. The scoped installer hands its
 * shared opener to the launcher for its lifetime, and formDecoded turns a form-encoded query value
 * back into text.
 */
#include "support/RecordingUrlOpener.h"

#include "core/util/ApplicationLauncher.h"

#include <QUrlQuery>

namespace brelvo::test {

bool RecordingUrlOpener::openUrl(const QUrl& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    urls_ << url;
    return true;
}

bool RecordingUrlOpener::openFile(const QUrl& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    urls_ << file;
    return true;
}

QList<QUrl> RecordingUrlOpener::urls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return urls_;
}

// The list is copied under the lock by urls() and converted after the lock is released, so this
// never takes the non-recursive mutex twice.
QStringList RecordingUrlOpener::opened() const {
    QStringList texts;
    for (const QUrl& url : urls()) texts << url.toString();
    return texts;
}

void RecordingUrlOpener::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    urls_.clear();
}

ScopedRecordingUrlOpener::ScopedRecordingUrlOpener() { ApplicationLauncher::setDesktopLauncher(opener); }

ScopedRecordingUrlOpener::~ScopedRecordingUrlOpener() { ApplicationLauncher::setDesktopLauncher(nullptr); }

// The value is read still percent-encoded and '+' becomes a space before decoding, so an encoded
// plus survives: "a+b%2B" gives "a b+".
QString formDecoded(const QUrl& url, const QString& name) {
    QString raw = QUrlQuery(url.query(QUrl::FullyEncoded)).queryItemValue(name, QUrl::FullyEncoded);
    raw.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(raw.toLatin1());
}

} // namespace brelvo::test
