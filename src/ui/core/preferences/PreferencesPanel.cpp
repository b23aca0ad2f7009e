/*
 * Base of the preference pages. Static tables map each preference kind to its list text key and
 * its 24- and 32-pixel icons. An instance owns a hidden decoration band and a hidden section
 * title. A subclass shows one of them through showHeader or setSectionTitle, and resizeEvent
 * places whichever is visible before calling the layoutPanel hook so the subclass can arrange its
 * own children.
 */
#include "ui/core/preferences/PreferencesPanel.h"

#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QPainter>

namespace brelvo {

namespace {
const QColor panelHeaderColor(113, 113, 113);
} // namespace

QString PreferencesPanel::listTextKey(PreferenceType type) {
    switch (type) {
    case PreferenceType::EVENT: return QStringLiteral("preferences.list.event");
    case PreferenceType::DUPLICATION: return QStringLiteral("preferences.list.duplication");
    case PreferenceType::VIEW: return QStringLiteral("preferences.list.view");
    case PreferenceType::NETWORK: return QStringLiteral("preferences.list.network");
    case PreferenceType::SYNCHRONIZATION: return QStringLiteral("preferences.list.sync");
    case PreferenceType::GENERAL: return QStringLiteral("preferences.list.general");
    }
    // Each switch covers every kind. The empty result after it is reached only for a value outside
    // the enum.
    return {};
}

QIcon PreferencesPanel::listIcon(PreferenceType type) {
    switch (type) {
    case PreferenceType::EVENT: return IconFactory(IconFactory::PREFS_EVENT_24).getIcon();
    case PreferenceType::DUPLICATION: return IconFactory(IconFactory::PREFS_DUPLICATION_24).getIcon();
    case PreferenceType::VIEW: return IconFactory(IconFactory::PREFS_VIEW_24).getIcon();
    case PreferenceType::NETWORK: return IconFactory(IconFactory::PREFS_NETWORK_24).getIcon();
    case PreferenceType::SYNCHRONIZATION: return IconFactory(IconFactory::PREFS_SYNCHRONIZATION_24).getIcon();
    case PreferenceType::GENERAL: return IconFactory(IconFactory::PREFS_GENERAL_24).getIcon();
    }
    return {};
}

QIcon PreferencesPanel::headerIcon(PreferenceType type) {
    switch (type) {
    case PreferenceType::EVENT: return IconFactory(IconFactory::PREFS_EVENT_32).getIcon();
    case PreferenceType::DUPLICATION: return IconFactory(IconFactory::PREFS_DUPLICATION_32).getIcon();
    case PreferenceType::VIEW: return IconFactory(IconFactory::PREFS_VIEW_32).getIcon();
    case PreferenceType::NETWORK: return IconFactory(IconFactory::PREFS_NETWORK_32).getIcon();
    case PreferenceType::SYNCHRONIZATION: return IconFactory(IconFactory::PREFS_SYNCHRONIZATION_32).getIcon();
    case PreferenceType::GENERAL: return IconFactory(IconFactory::PREFS_GENERAL_32).getIcon();
    }
    return {};
}

QList<PreferencesPanel::PreferenceType> PreferencesPanel::preferenceTypes() {
    // The order of this list is the order the kinds are listed in.
    return {PreferenceType::EVENT, PreferenceType::DUPLICATION, PreferenceType::VIEW,
            PreferenceType::NETWORK, PreferenceType::SYNCHRONIZATION, PreferenceType::GENERAL};
}

PreferencesPanel::PreferencesPanel(QWidget* parent) : QWidget(parent) {
    ContentPanel::apply(this);
    headerPnl_ = new PreferencesDecorationPanel(this);
    headerLbl_ = new QLabel(this);
    headerLbl_->setTextFormat(Qt::PlainText);
    QFont font = RvFont(RvFont::DefaultSmaller).font();
    font.setBold(true);
    headerLbl_->setFont(font);
    // The title line is drawn grey with a grey rule under it.
    headerLbl_->setStyleSheet(QStringLiteral("color: rgb(113,113,113); border-bottom: 1px solid rgb(113,113,113);"));
    // Hidden until setSectionTitle, so a page with a decoration band never shows it.
    headerLbl_->setVisible(false);
}

// Does nothing by default. Subclasses that react to commands override it.
void PreferencesPanel::actionPerformed(const QString&) {}

QString PreferencesPanel::text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

QLabel* PreferencesPanel::smallLabel(const QString& text, QWidget* parent, bool html) {
    auto* label = new QLabel(parent);
    label->setTextFormat(html ? Qt::RichText : Qt::PlainText);
    // Rich text is wrapped in "<html>" and word-wrapped. Plain text stays on one line.
    label->setText(html ? QStringLiteral("<html>") + text + QStringLiteral("</html>") : text);
    label->setWordWrap(html);
    label->setFont(RvFont(RvFont::Point11).font());
    return label;
}

void PreferencesPanel::setSectionTitle(const QString& title) {
    headerLbl_->setText(title);
    headerLbl_->setVisible(true);
}

void PreferencesPanel::showHeader(const QString& title, const QString& description, const QIcon& icon) {
    headerPnl_->setComponentValues(title, description, icon);
}

void PreferencesPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // isVisibleTo checks visibility relative to this panel, so a band or title that was never
    // filled is not placed, even while the panel itself is hidden. The band spans the full width
    // and is componentTop, 75 pixels, high.
    if (headerPnl_->isVisibleTo(this)) headerPnl_->setGeometry(0, 0, width(), componentTop);
    if (headerLbl_->isVisibleTo(this))
        headerLbl_->setGeometry(0, 0, static_cast<int>(width() / PANEL_BORDER_LENGTH), headerLbl_->sizeHint().height() + 2);
    // Runs after the header has been placed, so the subclass can lay out below it.
    layoutPanel();
}

} // namespace brelvo
