/*
 * Static helpers that append lines to one process-wide MessageModel and copy them to the debug
 * log. Each add takes classLock, builds its line and appends it, so lines from concurrent writers
 * cannot interleave between building and appending. For an exception, errorLine picks a fixed
 * sentence by the exception's kind, while the raw what() text goes to standard error and the debug
 * log. The model is created on the first getModel call and moved to the application's thread.
 */
#include "ui/core/UIMessageMgr.h"

#include "core/business/BConfiguration.h"
#include "core/exception/HttpException.h"
#include "core/exception/ICalParseException.h"
#include "core/util/Clock.h"
#include "ui/core/message/MessageModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <SQLiteCpp/Exception.h>
#include <cxxabi.h>
#include <cstdlib>
#include <iostream>
#include <log4cxx/logger.h>
#include <typeinfo>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UIMessageMgr");

// Serialises the writers: one line is stamped and appended as one step.
QMutex classLock;

// The simple name of an exception's type: its class name without namespaces.
QString simpleName(const std::exception& e) {
    // Example: an exception of type brelvo::HttpException gives "HttpException"; when demangling
    // fails, the raw mangled name is used.
    const char* mangled = typeid(e).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    const qsizetype at = name.lastIndexOf(QLatin1String("::"));
    if (at >= 0) name = name.mid(at + 2);
    return name;
}

} // namespace

MessageModel* UIMessageMgr::getModel() {
    // A static local, so the model is created once, even with several threads calling at the same
    // time.
    static MessageModel* model = [] {
        auto* m = new MessageModel();
        // Made by whichever thread writes first; the view always uses it on the GUI thread.
        if (QCoreApplication::instance() && m->thread() != QCoreApplication::instance()->thread())
            m->moveToThread(QCoreApplication::instance()->thread());
        return m;
    }();
    return model;
}

QString UIMessageMgr::currentTime() {
    // The clock setting is read on every call, so a change applies from the next line on.
    const bool h24 = BConfiguration::getInstance().isTimeIn24HourFormat();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis());
    return QLocale().toString(now.time(), h24 ? QStringLiteral("H:mm:ss") : QStringLiteral("h:mm:ss AP"));
}

void UIMessageMgr::add(const QString& text) {
    QMutexLocker lock(&classLock);
    getModel()->addMessage(currentTime() + QStringLiteral(": ") + text);
    LOG4CXX_DEBUG(logger, text.toStdString());
}

// The specific kinds are tested before std::runtime_error because SQLite::Exception derives from
// std::runtime_error and would otherwise get the generic sentence. Example: an HttpException with
// source "Work" gives "Work - Error communicating with remote calendar." Kinds matched by no test
// show their simple name, a colon and their what() text.
QString UIMessageMgr::errorLine(const std::exception& e, const QString& source) {
    const QString prefix = source.isEmpty() ? QString() : source + QStringLiteral(" - ");
    if (dynamic_cast<const SQLite::Exception*>(&e)) return prefix + QStringLiteral("Database error.");
    if (dynamic_cast<const HttpException*>(&e)) return prefix + QStringLiteral("Error communicating with remote calendar.");
    if (dynamic_cast<const ICalParseException*>(&e)) return prefix + QStringLiteral("Parser Error. Calendar source is not well formed.");
    if (dynamic_cast<const std::runtime_error*>(&e) || dynamic_cast<const std::logic_error*>(&e))
        return prefix + QStringLiteral("Unexpected Error. Please consult error logs.");
    return prefix + simpleName(e) + QStringLiteral(": ") + QString::fromUtf8(e.what());
}

// Unlike add(text), the line appended here carries no time of day.
void UIMessageMgr::add(const std::exception& e, const QString& source) {
    QMutexLocker lock(&classLock);
    const QString line = errorLine(e, source);
    // Standard error always gets the type name and raw what() text, whichever fixed sentence the
    // model receives.
    std::cerr << simpleName(e).toStdString() << ": " << e.what() << std::endl;
    getModel()->addMessage(line);
    const QString prefix = source.isEmpty() ? QString() : source + QStringLiteral(" - ");
    LOG4CXX_DEBUG(logger, prefix.toStdString() << e.what());
}

void UIMessageMgr::add(const std::exception& e) { add(e, QString()); }

void UIMessageMgr::debug(const QString& text) { LOG4CXX_DEBUG(logger, text.toStdString()); }

void UIMessageMgr::removeAllMessages() { getModel()->clearAllMessages(); }

} // namespace brelvo
