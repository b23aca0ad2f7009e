#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"

#include <QStringList>
#include <mutex>

namespace brelvo::test {

// Collects the message-log lines (DISPLAY_MESSAGE_LOG) posted on the bus while it lives;
// tasks post them from worker threads, so every access is locked.
class MessageLog : public BrelvoEventListener {
public:
    MessageLog();
    ~MessageLog() override;
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void uiEventOccurred(const BrelvoEvent& event) override;

    QStringList lines() const;
    // The lines so far, forgetting them.
    QStringList take();
    void clear();

private:
    mutable std::mutex mutex_;
    QStringList lines_;
};

} // namespace brelvo::test
