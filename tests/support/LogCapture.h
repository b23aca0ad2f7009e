#pragma once

#include <QString>
#include <QStringList>
#include <log4cxx/appenderskeleton.h>
#include <log4cxx/level.h>
#include <memory>
#include <mutex>
#include <vector>

namespace brelvo::test {

class CaptureAppender;

struct CapturedLine {
    std::string level;  // "DEBUG", "INFO", "WARN", "ERROR", "FATAL"
    std::string logger; // the logger's name
    QString message;
};

// Collects every log line while it lives (all levels, all loggers), for assertions.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> lines() const;
    QStringList messages() const;
    // True when a line's message equals `message` (and, when given, has that level).
    bool contains(const QString& message, const std::string& level = {}) const;
    // True when a line's message contains `fragment`.
    bool containsFragment(const QString& fragment) const;
    int count(const QString& message) const;
    void clear();

private:
    std::shared_ptr<CaptureAppender> appender_;
    log4cxx::LevelPtr previousLevel_;
};

} // namespace brelvo::test
