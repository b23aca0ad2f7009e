/*
 * Offers the kinds of connector as radio buttons in one exclusive group, built from the KINDS
 * table, with icons and two balloon tips beside them. Each button carries its kind in a "kind"
 * property, which button(), getValues and setEnabledLook all look up, so the table is the single
 * list of kinds. init hides or disables kinds by platform and checks a default. drawGui places the
 * buttons by their table index. setValues restores the stored kind and re-reads the online state
 * each time the page is entered.
 */
#include "UI/wizards/calendar/StartPage.h"

#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvBalloonTip.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

namespace brelvo {
namespace {
// One row of KINDS. kind is the value written under "nav.calendar_type", key is the localized
// label, command is the button's object name, and tooltip is a localized key, or nullptr for no
// tooltip.
struct Kind {
    const char* kind;
    const char* key;
    const char* command;
    const char* tooltip;
};
// In row order: each Outlook kind shares its row with its Apple iCal twin.
const Kind KINDS[] = {
    {"outlook_google", "wizard.calendar.start.outlook_google", "OUTLOOK_GOOGLE", nullptr},
    {"appleical_google", "wizard.calendar.start.appleical_google", "APPLEICAL_GOOGLE", nullptr},
    {"hub_outlook", "wizard.calendar.start.hub_outlook", "HUB_OUTLOOK", "wizard.calendar.start.hub_outlook.tooltip"},
    {"hub_appleical", "wizard.calendar.start.hub_appleical", "HUB_APPLEICAL", "wizard.calendar.start.hub_appleical.tooltip"},
    {"outlook_thirtyboxes", "wizard.calendar.start.outlook_thirtyboxes", "OUTLOOK_THIRTYBOXES", nullptr},
    {"appleical_thirtyboxes", "wizard.calendar.start.appleical_thirtyboxes", "APPLEICAL_THIRTYBOXES", nullptr},
    {"multisync", "wizard.calendar.start.multisync", "MULTISYNC", nullptr},
};

// Wraps an icon's pixmap in a label owned by parent, so Qt deletes it together with the page.
QLabel* iconLabel(IconFactory icon, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icon.getPixmap());
    return label;
}
} // namespace

StartPage::StartPage(QWidget* parent) : RvWizardPanel(parent) {
    init();
    drawGui();
    // The page counts as valid from the start, because isPageValid is always true, even on
    // platforms where init checks no kind.
    firePageValidEvent();
}

StartPage::~StartPage() = default;

void StartPage::init() {
    titleLbl_ = new QLabel(text("wizard.calendar.start.title"), this);
    titleLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = new QLabel(this);
    explainLbl_->setWordWrap(true);
    notOnlineErrorLbl_ = createOfflineNote(QStringLiteral("<html>") + text("wizard.calendar.start.error") + QStringLiteral("</html>"));

    calendarTypeBtns_ = new QButtonGroup(this);
    for (const auto& k : KINDS) {
        auto* b = new QRadioButton(text(k.key), this);
        // The object name and the kind property both come from the table. Kinds are found by the
        // property, not by position in the list.
        b->setObjectName(QString::fromLatin1(k.command));
        b->setProperty("kind", QString::fromLatin1(k.kind));
        if (k.tooltip) b->setToolTip(text(k.tooltip));
        calendarTypeBtns_->addButton(b);
        // Clicking any kind only reasserts validity, because no choice is invalid.
        connect(b, &QRadioButton::clicked, this, [this] { firePageValidEvent(); });
        kindButtons_.append(b);
    }
    outlookImageLbl_ = iconLabel(IconFactory::ICON_OUTLOOK_16, this);
    appleICalImageLbl_ = iconLabel(IconFactory::ICON_APPLEICAL_16, this);
    googleImageLbl_ = iconLabel(IconFactory::ICON_GOOGLE_16, this);
    hubImageLbl_ = iconLabel(IconFactory::ICON_HUB_16, this);
    thirtyBoxesImageLbl_ = iconLabel(IconFactory::ICON_THIRTYBOXES_16, this);
    hubTipLbl_ = iconLabel(IconFactory::QUESTION, this);
    hubTipICalLbl_ = iconLabel(IconFactory::QUESTION, this);
    hubTip_ = new RvBalloonTip(hubTipLbl_, RvBalloonTip::PanelType::HUB);
    hubTipICal_ = new RvBalloonTip(hubTipICalLbl_, RvBalloonTip::PanelType::HUB);

    // createDuplicateInfo returns the note and its link as a pair, which is unpacked here into
    // both members.
    std::tie(duplicateLbl_, infoLnk_) = createDuplicateInfo();

    const QStringList appleKinds{"appleical_google", "appleical_thirtyboxes", "hub_appleical"};
    const QStringList outlookKinds{"outlook_google", "outlook_thirtyboxes", "hub_outlook"};
    // On Windows only the Outlook kinds show, with outlook_google checked. On Mac only the Apple
    // iCal kinds show, with appleical_google checked. Elsewhere the Apple kinds are hidden and the
    // Outlook kinds are shown but disabled, and nothing starts checked.
    if (BConfiguration::isWindows()) {
        for (const auto& k : appleKinds) button(k)->hide();
        appleICalImageLbl_->hide();
        hubTipICalLbl_->hide();
        button(QStringLiteral("outlook_google"))->setChecked(true);
    } else if (BConfiguration::isMac()) {
        for (const auto& k : outlookKinds) button(k)->hide();
        outlookImageLbl_->hide();
        hubTipLbl_->hide();
        button(QStringLiteral("appleical_google"))->setChecked(true);
    } else {
        for (const auto& k : appleKinds) button(k)->hide();
        appleICalImageLbl_->hide();
        hubTipICalLbl_->hide();
        for (const auto& k : outlookKinds) button(k)->setEnabled(false);
    }
}

// The layout depends on the order of KINDS. Indices 0–1, 2–3 and 4–5 are twin pairs that share one
// icon row beside the first of each pair, and index 6 spans both columns. Reordering KINDS puts
// buttons beside the wrong icons.
void StartPage::drawGui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explainLbl_);
    auto* choices = new QGridLayout;
    choices->setVerticalSpacing(RBGAP);
    choices->setHorizontalSpacing(HGAP);
    const auto icons = [this](std::initializer_list<QLabel*> labels) {
        auto* row = new QHBoxLayout;
        row->setSpacing(3);
        for (auto* l : labels) row->addWidget(l);
        row->addStretch(1);
        return row;
    };
    choices->addWidget(kindButtons_[0], 0, 0);
    choices->addWidget(kindButtons_[1], 1, 0);
    choices->addLayout(icons({outlookImageLbl_, appleICalImageLbl_, googleImageLbl_}), 0, 1);
    choices->addWidget(kindButtons_[2], 2, 0);
    choices->addWidget(kindButtons_[3], 3, 0);
    choices->addLayout(icons({hubTipLbl_, hubTipICalLbl_, hubImageLbl_}), 2, 1);
    choices->addWidget(kindButtons_[4], 4, 0);
    choices->addWidget(kindButtons_[5], 5, 0);
    choices->addLayout(icons({thirtyBoxesImageLbl_}), 4, 1);
    choices->addWidget(kindButtons_[6], 6, 0, 1, 2);
    layout->addLayout(choices);
    layout->addWidget(notOnlineErrorLbl_);
    layout->addStretch(1);
    auto* hint = new QHBoxLayout;
    hint->addWidget(duplicateLbl_, 1);
    hint->addWidget(infoLnk_);
    layout->addLayout(hint);
}

// A linear search by the kind property. An unknown or empty kind gives nullptr, and setValues
// relies on that.
QRadioButton* StartPage::button(const QString& kind) const {
    for (auto* b : kindButtons_)
        if (b->property("kind").toString() == kind) return b;
    return nullptr;
}

// Returns the kind of the first checked button. With none checked, the map is empty and
// "nav.calendar_type" is absent.
WizardValues StartPage::getValues() {
    for (auto* b : kindButtons_)
        if (b->isChecked()) return {{QStringLiteral("nav.calendar_type"), b->property("kind").toString()}};
    return {};
}

// multisync is skipped, so this method never disables it, even while offline.
void StartPage::setEnabledLook(bool enabled) {
    for (auto* b : kindButtons_)
        if (b->property("kind").toString() != QStringLiteral("multisync")) b->setEnabled(enabled);
}

void StartPage::setValues(const WizardValues& values) {
    // A stored kind overrides the platform default. A missing or unknown kind leaves the current
    // check as it is.
    if (auto* b = button(values.value(QStringLiteral("nav.calendar_type")).toString())) {
        b->setChecked(true);
        firePageValidEvent();
    }
    // The online state is read afresh on each entry, so the offline note and the disabled kinds
    // follow the connection at that moment.
    const bool online = BConfiguration::isOnline();
    notOnlineErrorLbl_->setVisible(!online);
    setEnabledLook(online);
    firePageValidEvent();
    explainLbl_->setText(QStringLiteral("<html>") + text("wizard.calendar.start.choose_type"));
}

} // namespace brelvo
