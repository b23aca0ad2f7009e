#pragma once

#include <QString>

namespace brelvo {

// Where the start-up shows its message boxes. The program installs one that shows a
// real box; tests install one that records title and text.
class StartupMessageSink {
public:
    virtual ~StartupMessageSink() = default;
    virtual void showError(const QString& title, const QString& text) = 0;
};

} // namespace brelvo
