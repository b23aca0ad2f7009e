#pragma once

#include "UI/theme/LookAndFeel.h"

class QApplication;
class QWidget;

namespace brelvo {

// The program's look: dark window chrome with light text, light command bars and
// menus, white content panels.
class BlackLookAndFeel : public LookAndFeel {
public:
    static constexpr const char* ID = "BrelvoBlackLAF";
    static constexpr const char* NAME = "BrelvoBlackLookAndFeel";

    QString getID() const override { return QString::fromLatin1(ID); }
    QString getName() const override { return QString::fromLatin1(NAME); }
    QPalette palette() const override;

    // The background of dark chrome (dialogs, main window).
    static QColor windowColor() { return QColor(0x2e, 0x30, 0x35); }
    // The look-and-feel step of the start-up: fixes the font catalogue's base size from
    // the plain look, then installs this look (elsewhere than on Mac OS, where the
    // platform's look stays and only the default font changes). False when nothing was
    // installed.
    static bool installAtStartUp(QApplication& app);
};

// A blue variant of the look; nothing installs it.
class BlueLookAndFeel : public LookAndFeel {
public:
    static constexpr const char* ID = "BrelvoBlueLAF";
    static constexpr const char* NAME = "BrelvoBlueLookAndFeel";

    QString getID() const override { return QString::fromLatin1(ID); }
    QString getName() const override { return QString::fromLatin1(NAME); }
    QPalette palette() const override;
};

// Named by the painter's colour table only; no look of the program has it.
class SilverLookAndFeel {
public:
    SilverLookAndFeel() = default;
    static constexpr const char* ID = "BrelvoSilverLAF";
};

} // namespace brelvo
