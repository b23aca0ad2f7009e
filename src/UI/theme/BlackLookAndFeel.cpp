/*
 * Builds the palettes of the dark and blue looks from one helper that takes a window and a button
 * colour, and runs the look step of start-up. installAtStartUp prepares fonts and the style first,
 * then either keeps the platform look on Mac OS or installs the dark look through
 * LookAndFeel::install, which records its ID.
 */
#include "UI/theme/BlackLookAndFeel.h"

#include "core/util/Platform.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/RvFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BlackLookAndFeel");

// Chrome text is light while Base stays white with black Text, so content panels stay light.
// Light, Midlight, Mid and Dark scale the button colour's brightness: for the dark look's button
// (0x3a, 0x3d, 0x42), lighter(150) gives roughly (87, 92, 99). The Disabled group overrides only
// three text roles; the others keep the active colours.
QPalette darkPalette(const QColor& window, const QColor& button) {
    QPalette p;
    const QColor light(0xec, 0xec, 0xec);
    const QColor disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, light);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xf4, 0xf4, 0xf4));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, light);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, button.lighter(150));
    p.setColor(QPalette::Midlight, button.lighter(120));
    p.setColor(QPalette::Mid, button.darker(120));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, RvColors(RvColors::SELECTED_LIST).color());
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Link, RvColors(RvColors::LINK_COLOR).color());
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return p;
}

} // namespace

QPalette BlackLookAndFeel::palette() const { return darkPalette(windowColor(), QColor(0x3a, 0x3d, 0x42)); }

bool BlackLookAndFeel::installAtStartUp(QApplication& app) {
    // The windows name "Tahoma"; where it is missing a similar sans serif stands in.
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        // The substitutes are tried in the order listed, so DejaVu Sans is used wherever it is
        // present.
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    }
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
    // The catalogue takes its base size from the plain label font, before the theme's
    // style sheet changes any font.
    RvFont(RvFont::Default).font();
    // On Mac OS the smaller default font becomes the application font, and false tells the caller
    // that no look was installed.
    if (Platform::isMac()) {
        QApplication::setFont(RvFont(RvFont::DefaultSmaller).font());
        LOG4CXX_DEBUG(logger, "Mac OS keeps the platform's look");
        return false;
    }
    return BlackLookAndFeel().install(app);
}

QPalette BlueLookAndFeel::palette() const { return darkPalette(QColor(0x24, 0x3b, 0x5a), QColor(0x2f, 0x4e, 0x75)); }

} // namespace brelvo
