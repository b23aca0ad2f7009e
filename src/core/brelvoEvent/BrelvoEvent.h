#pragma once

#include "core/brelvoEvent/UIEventType.h"

#include <QString>
#include <any>

namespace brelvo {

// One notification: a source (never empty) and its kind. The source is whatever the
// poster hands over: a Message or a QString for DISPLAY_MESSAGE_LOG, a QVariantMap for
// the deletion question, or a pointer to the posting object when only its identity counts.
class BrelvoEvent {
public:
    // Throws std::invalid_argument for an empty source.
    BrelvoEvent(std::any source, UIEventType type);
    // A text literal becomes a QString source, so listeners can look for one type only.
    BrelvoEvent(const char* source, UIEventType type);

    const std::any& getSource() const { return source_; }

    // The source as a T, or nullptr when it holds something else.
    template <class T>
    const T* sourceAs() const {
        return std::any_cast<T>(&source_);
    }
    // True when the source is the pointer `object` (of exactly the type T*).
    template <class T>
    bool isSource(const T* object) const {
        if (const auto* p = std::any_cast<T*>(&source_)) return *p == object;
        if (const auto* p = std::any_cast<const T*>(&source_)) return *p == object;
        return false;
    }

    UIEventType type;

private:
    std::any source_;
};

} // namespace brelvo
