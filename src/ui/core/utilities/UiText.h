#pragma once

#include <QString>

namespace brelvo {

// The user-interface texts of the message bundle by key, for the widgets of this
// layer. A missing bundle or key gives an empty text and a log line.
class UiText {
public:
    static QString get(const QString& key);
    // Tests: read the bundle again on next use.
    static void resetForTesting();
};

} // namespace brelvo
