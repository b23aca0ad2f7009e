/*
 * Captures log4cxx output for assertions. A LogCapture attaches a CaptureAppender to the root
 * logger, and the appender turns each event into a CapturedLine of level, logger name and rendered
 * message. The root level is raised to ALL while the capture lives and restored when it ends.
 * Every query copies the lines under the appender's mutex and then searches the copy, so other
 * threads can keep logging meanwhile.
 */
#include "support/LogCapture.h"

#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

using namespace log4cxx;

namespace brelvo::test {

class CaptureAppender : public log4cxx::AppenderSkeleton {
public:
    DECLARE_LOG4CXX_OBJECT(CaptureAppender)
    BEGIN_LOG4CXX_CAST_MAP()
    LOG4CXX_CAST_ENTRY(CaptureAppender)
    LOG4CXX_CAST_ENTRY_CHAIN(AppenderSkeleton)
    END_LOG4CXX_CAST_MAP()

    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override {
        CapturedLine line;
        // Transcoder turns log4cxx's strings into std::string. The message is then converted with
        // QString::fromStdString, which reads it as UTF-8.
        log4cxx::helpers::Transcoder::encode(event->getLevel()->toString(), line.level);
        log4cxx::helpers::Transcoder::encode(event->getLoggerName(), line.logger);
        std::string message;
        log4cxx::helpers::Transcoder::encode(event->getRenderedMessage(), message);
        line.message = QString::fromStdString(message);
        // The lock covers only the push, not the conversions above.
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(std::move(line));
    }
    void close() override {}
    // Returning false lets the appender work without a layout.
    bool requiresLayout() const override { return false; }

    mutable std::mutex mutex;
    std::vector<CapturedLine> lines;
};

IMPLEMENT_LOG4CXX_OBJECT(CaptureAppender)

LogCapture::LogCapture() : appender_(std::make_shared<CaptureAppender>()) {
    auto root = ::log4cxx::Logger::getRootLogger();
    // The old level is kept so the destructor can restore it. ALL lets events below the configured
    // threshold reach the appender.
    previousLevel_ = root->getLevel();
    root->setLevel(::log4cxx::Level::getAll());
    root->addAppender(appender_);
}

LogCapture::~LogCapture() {
    auto root = ::log4cxx::Logger::getRootLogger();
    // The appender is removed before the level is restored, reversing the constructor's steps.
    root->removeAppender(appender_);
    root->setLevel(previousLevel_);
}

std::vector<CapturedLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(appender_->mutex);
    return appender_->lines;
}

QStringList LogCapture::messages() const {
    QStringList result;
    for (const auto& line : lines()) result << line.message;
    return result;
}

bool LogCapture::contains(const QString& message, const std::string& level) const {
    for (const auto& line : lines()) {
        // An empty `level` matches any level. A message matches only when it is equal, not merely
        // contained.
        if (line.message == message && (level.empty() || line.level == level)) return true;
    }
    return false;
}

bool LogCapture::containsFragment(const QString& fragment) const {
    for (const auto& line : lines()) {
        if (line.message.contains(fragment)) return true;
    }
    return false;
}

int LogCapture::count(const QString& message) const {
    int n = 0;
    for (const auto& line : lines()) n += line.message == message ? 1 : 0;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(appender_->mutex);
    // Only the stored lines are cleared. The appender stays attached and keeps collecting.
    appender_->lines.clear();
}

} // namespace brelvo::test
