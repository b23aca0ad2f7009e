#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"

#include <QString>
#include <functional>
#include <memory>

namespace brelvo {

class AbstractCalendar;

// Turns the engine's warning before a large deletion into a modal question. It runs on
// the synchronisation thread, which waits for the answer; a refusal (Cancel, or the
// question closed) keeps that connector's events in the pass under way.
class EventDeletionListener : public BrelvoEventListener {
public:
    using Skipper = std::function<void(const std::shared_ptr<AbstractCalendar>&)>;

    void uiEventOccurred(const BrelvoEvent& event) override;

    // The question's text with the connector's name and the count put in.
    static QString questionText(const QString& name, int count);

    // Tests: what a refusal calls (default: the synchronisation manager's skipDeletionFor).
    static void setSkipperForTesting(Skipper skipper);
};

} // namespace brelvo
