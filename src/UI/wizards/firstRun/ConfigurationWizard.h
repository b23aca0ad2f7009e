#pragma once

#include <QObject>

namespace brelvo {

// The first-run wizard as the controller starts it. Its pages are not built yet: shown,
// it completes at once (posting CONF_WIZARD_COMPLETE) and marks nothing as installed,
// so every start takes the first-run path until the pages exist.
class ConfigurationWizard : public QObject {
    Q_OBJECT
public:
    ConfigurationWizard() = default;

    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Closes the wizard's window.
    void close() { visible_ = false; }

private:
    bool visible_ = false;
};

} // namespace brelvo
