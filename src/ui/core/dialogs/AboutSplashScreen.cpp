/*
 * Builds the About box in two passes. `init` creates every widget and fills its text from locale
 * strings, then `drawGui` places each one at a fixed point with an `ExplicitLayout`. The edition
 * name read from the "brelvo.product" system property fills the window title and picks the logo.
 * The two links open their URLs when clicked. OK goes through `actionPerformed`, which closes the
 * dialog.
 */
#include "ui/core/dialogs/AboutSplashScreen.h"

#include "core/business/BConfiguration.h"
#include "core/model/ProductVersion.h"
#include "core/util/SystemProperties.h"
#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/RvStyle.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QLabel>
#include <QPushButton>
#include <exception>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("AboutSplashScreen");

// Looks up a localised string by a Latin-1 key.
QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

QLabel* plainLabel(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    // Plain text, so locale strings are never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The logo of the edition the process runs as.
IconFactory logoOf(const QString& product) {
    // A product other than the two named editions gets the third logo; an empty name does too.
    if (product == QLatin1String("Brelvo")) return IconFactory::CALENDAR_LOGO_180;
    if (product == QLatin1String("Brelvo Hub Plugin")) return IconFactory::HUB_LOGO_180;
    return IconFactory::ZOVADIV_LOGO_180;
}

QWidget* mainWindow() { return ManagerFactory::getUIView(); }

} // namespace

AboutSplashScreen::AboutSplashScreen(const std::optional<QString>& version, QWidget* owner)
    : RvDialog(owner ? owner : mainWindow(), true) {
    init(version);
    drawGui();
}

void AboutSplashScreen::init(const std::optional<QString>& version) {
    // An unset property gives an empty product name.
    const QString product = SystemProperties::get(QStringLiteral("brelvo.product")).value_or(QString());
    QString title = text("about.title");
    // The title's "<version>" placeholder is replaced with the product name.
    title.replace(QStringLiteral("<version>"), product);
    setWindowTitle(title);
    setFixedSize(290, 360);
    // Dark texts on the light backdrop.
    ContentPanel::apply(this);

    backgroundLbl_ = new QLabel(this);
    backgroundLbl_->setPixmap(IconFactory(IconFactory::ABOUT_DIALOG_BACKGROUND).getPixmap());
    owlLbl_ = new QLabel(this);
    owlLbl_->setPixmap(logoOf(product).getPixmap());

    QString versionText = text("about.version");
    // A build id is appended after "-b": build 42 adds "-b42" to the version text.
    if (version) versionText += QStringLiteral("-b") + *version;
    versionLbl_ = plainLabel(versionText, this);
    versionLbl_->setFont(QFont(QStringLiteral("Sans Serif"), 11, QFont::Bold));
    rightsLbl_ = plainLabel(text("about.rights"), this);
    copyrightLbl_ = plainLabel(text("about.copyright"), this);

    const QIcon linkIcon = IconFactory(IconFactory::EXTERNAL_LINK).getIcon();
    termsUseLnkLbl_ = new LinkLabel(text("about.legal"), linkIcon, this);
    termsUseLnkLbl_->addActionListener(
        [url = URLFactory(URLFactory::LEGAL_TOS).getURL()](const ActionEvent& event) { URLActionListener(url).actionPerformed(event); });
    visitWebsiteLnkLbl_ = new LinkLabel(text("about.visit"), linkIcon, this);
    visitWebsiteLnkLbl_->addActionListener(
        [url = URLFactory(URLFactory::APP_HOME).getURL()](const ActionEvent& event) { URLActionListener(url).actionPerformed(event); });

    okBtn_ = new QPushButton(text("about.ok"), this);
    okBtn_->setDefault(true);
    // OK is routed through `actionPerformed` with command "OK", the same path an outside listener
    // call takes.
    connect(okBtn_, &QPushButton::clicked, this, [this] {
        ActionEvent event;
        event.source = okBtn_;
        event.actionCommand = QStringLiteral("OK");
        actionPerformed(event);
    });
}

void AboutSplashScreen::drawGui() {
    auto* layout = new ExplicitLayout(this);
    const int left = RvStyle::GAP_DIALOG_BORDER;
    int top = TOP_GAP;
    // Places a widget at (x, y) at its preferred size and returns its bottom edge, so the next
    // widget stacks below it.
    auto at = [layout](QWidget* widget, int x, int y) {
        const QSize size = widget->sizeHint();
        layout->addWidget(widget, {[x, y, size](const QRect&) { return QRect(QPoint(x, y), size); }, nullptr});
        return y + size.height();
    };
    // Stacking example: the logo starts at TOP_GAP 85; a 180-pixel-high logo puts the version line
    // at 85 + 180 + 10 = 275.
    top = at(owlLbl_, left, top) + VGAP;
    top = at(versionLbl_, left, top) + VGAP;
    top = at(rightsLbl_, left, top);
    top = at(copyrightLbl_, left, top) + 20;
    top = at(termsUseLnkLbl_, left, top) + VGAP;
    at(visitWebsiteLnkLbl_, left, top);
    const QSize ok = okBtn_->sizeHint();
    // OK sits in the bottom-right corner, GAP_DIALOG_BORDER from both edges, and its position is
    // worked out from the dialog's rectangle.
    layout->addWidget(okBtn_, {[ok](const QRect& r) {
                                   return QRect(r.width() - RvStyle::GAP_DIALOG_BORDER - ok.width(),
                                                r.height() - RvStyle::GAP_DIALOG_BORDER - ok.height(), ok.width(), ok.height());
                               },
                               nullptr});
    // The background fills the dialog and is lowered behind every other child.
    layout->addWidget(backgroundLbl_, ExplicitConstraints::fill());
    backgroundLbl_->lower();
}

void AboutSplashScreen::actionPerformed(const ActionEvent& event) {
    try {
        // Exceptions raised while closing are logged at debug level and dropped.
        if (event.actionCommand == QLatin1String("OK")) dispose();
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "About box: " << e.what());
    }
}

} // namespace brelvo
