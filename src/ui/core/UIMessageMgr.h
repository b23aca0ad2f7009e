#pragma once

#include <QString>
#include <exception>

namespace brelvo {

class MessageModel;

// The one way lines enter the message log: each line is stamped with the time of day
// ("H:mm:ss" or "h:mm:ss AP" by the user's clock setting), appended to the process's
// one log model and copied to the debug log. Writers on several threads are serialised
// so every line is stamped and appended as one step.
class UIMessageMgr {
public:
    UIMessageMgr() = delete;

    static void add(const QString& text);
    // An error line chosen by the kind of `e`, without a time; `source`, when not empty,
    // goes first with " - ".
    static void add(const std::exception& e, const QString& source);
    static void add(const std::exception& e);
    static void debug(const QString& text);

    // The log model (made on first use, living on the GUI thread).
    static MessageModel* getModel();
    static void removeAllMessages();

    // The line of an error, as add(e, source) appends it.
    static QString errorLine(const std::exception& e, const QString& source);
    // The time of day as the log shows it now.
    static QString currentTime();
};

} // namespace brelvo
