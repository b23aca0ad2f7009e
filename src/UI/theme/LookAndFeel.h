#pragma once

#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace brelvo {

// A look of the whole program: a palette, the theme's style sheet and its name.
// Installing one replaces the look of every window; only one is in effect at a time.
class LookAndFeel {
public:
    virtual ~LookAndFeel() = default;
    virtual QString getID() const = 0;
    virtual QString getName() const = 0;
    virtual QPalette palette() const = 0;
    // The theme's style sheet ("/brelvo/UI/theme/CustomLookAndFeel.qss" among the resources).
    virtual QString styleSheet() const;
    virtual bool isSupported() const { return true; }

    // Makes this the look of the application; false (and nothing changed) when unsupported.
    bool install(QApplication& app) const;
    // The identifier of the look installed last; empty while the platform's own is in effect.
    static QString installedID();
    static void resetForTesting();

    static constexpr const char* STYLE_FILE = ":/brelvo/UI/theme/CustomLookAndFeel.qss";
};

} // namespace brelvo
