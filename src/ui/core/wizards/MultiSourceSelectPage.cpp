/*
 * Builds a wizard page of radio choices for one side of a connector and turns the checked one into
 * a wizard value. The controller feeds it the wizard's values through setValues, which recovers
 * the first side's calendar, restores the choice and then applies the online state. getValues(n)
 * with a positive n asks the Google question before handing back the choice; with zero or less it
 * returns the page's keys emptied, so they can be dropped. isPageValid combines the Hub warning
 * with that question's outcome, and an arrow-key filter moves the choice past hidden or disabled
 * buttons.
 */
#include "ui/core/wizards/MultiSourceSelectPage.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/SystemProperties.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvBalloonTip.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

namespace brelvo {
namespace {
// Reads the value under key as a calendar list; a missing key or an empty list gives null, so
// callers test the result before storing it.
std::shared_ptr<BrCalendar> firstOf(const WizardValues& values, const QString& key) {
    const auto list = values.value(key).value<WizardCalendarList>();
    return list.isEmpty() ? nullptr : list.first();
}
} // namespace

MultiSourceSelectPage::MultiSourceSelectPage(int index, QWidget* parent) : MultiSourceSelectPage(index, QString(), parent) {}

MultiSourceSelectPage::MultiSourceSelectPage(int index, const QString& textPrefix, QWidget* parent)
    : RvWizardPanel(parent), textPrefix_(textPrefix) {
    // The index is set before init because init picks the explanation text from it, and the page
    // announces itself valid once built because a choice is already checked.
    setIndex(index);
    init();
    drawGui();
    firePageValidEvent();
}

MultiSourceSelectPage::~MultiSourceSelectPage() = default;

void MultiSourceSelectPage::init() {
    // A non-empty prefix selects the single-choice variant, whose texts come from locale keys
    // built on the prefix instead of the shared wizard keys.
    const bool single = !textPrefix_.isEmpty();
    const auto keyed = [](const QString& key) { return BConfiguration::getLocaleString(key); };
    titleLbl_ = new QLabel(single ? keyed(textPrefix_ + QStringLiteral(".title")) : text("wizard.calendar.sourceselect.title"), this);
    titleLbl_->setFont(RvFont(RvFont::H2).font());
    // The first and second page each get their own explanation; any other index falls back to the
    // generic text.
    const char* explainKey = getIndex() == 1   ? "wizard.calendar.sourceselect.explain.first"
                             : getIndex() == 2 ? "wizard.calendar.sourceselect.explain.second"
                                               : "wizard.calendar.sourceselect.explain.generic";
    explainLbl_ = new QLabel(QStringLiteral("<html>") + (single ? keyed(textPrefix_ + QStringLiteral(".explain")) : text(explainKey)), this);
    explainLbl_->setWordWrap(true);
    notOnlineErrorLbl_ = createOfflineNote(text("wizard.calendar.start.error"));
    notOnlineErrorLbl_->setTextFormat(Qt::PlainText);

    group_ = new QButtonGroup(this);
    // Builds one choice. In the single variant its label is the locale string prefix.command and
    // its tooltip prefix.command.tooltip, so prefix "x" and command "hub" give "x.hub" and
    // "x.hub.tooltip". The command property is what button() and selectedType() match on, and the
    // installed filter routes arrow keys to step.
    auto make = [this, single, keyed](IconFactory icon, const char* key, const char* command, const char* name) {
        auto* b = new QRadioButton(single ? keyed(textPrefix_ + QLatin1Char('.') + QString::fromLatin1(command)) : text(key), this);
        if (single) b->setToolTip(keyed(textPrefix_ + QLatin1Char('.') + QString::fromLatin1(command) + QStringLiteral(".tooltip")));
        b->setIcon(icon.getIcon());
        b->setIconSize(QSize(24, 24));
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("command", QString::fromLatin1(command));
        group_->addButton(b);
        b->installEventFilter(this);
        // A click fires the page-valid event again, so a choice made after an invalid state is
        // announced.
        connect(b, &QRadioButton::clicked, this, [this] { firePageValidEvent(); });
        return b;
    };
    googleRdBtn_ = make(IconFactory::ICON_GOOGLE_24, "wizard.calendar.sourceselect.google", "google", "GOOGLE_SOURCE");
    outlookRdBtn_ = make(IconFactory::ICON_OUTLOOK_24, "wizard.calendar.sourceselect.outlook", "outlook", "OUTLOOK_SOURCE");
    appleICalRdBtn_ = make(IconFactory::ICON_APPLEICAL_24, "wizard.calendar.sourceselect.appleical", "appleical", "APPLEICAL_SOURCE");
    hubRdBtn_ = make(IconFactory::ICON_HUB_24, "wizard.calendar.sourceselect.hub", "hub", "HUB_SOURCE");
    thirtyBoxesRdBtn_ = make(IconFactory::ICON_THIRTYBOXES_24, "wizard.calendar.sourceselect.thirtyboxes", "thirtyboxes", "THIRTY_BOXES_SOURCE");
    icalRdBtn_ = make(IconFactory::ICON_ICAL_24, "wizard.calendar.sourceselect.ical", "ical", "ICAL_SOURCE");
    // Google is the default choice until setValues restores a stored one.
    googleRdBtn_->setChecked(true);

    // One of the two local choices is hidden per platform: Windows hides appleical, Mac hides
    // outlook, and elsewhere outlook stays visible but disabled while appleical is hidden.
    // applyOnlineState and step choose between these two buttons by their hidden state.
    if (BConfiguration::isWindows()) {
        appleICalRdBtn_->hide();
    } else if (BConfiguration::isMac()) {
        outlookRdBtn_->hide();
    } else {
        outlookRdBtn_->setEnabled(false);
        appleICalRdBtn_->hide();
    }

    balloonTipLbl_ = new QLabel(this);
    balloonTipLbl_->setPixmap(IconFactory(IconFactory::QUESTION).getPixmap());
    hubTip_ = new RvBalloonTip(balloonTipLbl_, RvBalloonTip::PanelType::HUB);
    // Only the single variant gets a tip beside the thirtyboxes choice; drawGui tests the pointer
    // for null to leave it out.
    if (single) {
        thirtyBoxesTipLbl_ = new QLabel(this);
        thirtyBoxesTipLbl_->setPixmap(IconFactory(IconFactory::QUESTION).getPixmap());
        thirtyBoxesTip_ = new RvBalloonTip(thirtyBoxesTipLbl_, RvBalloonTip::PanelType::THIRTY_BOXES);
    }

    // The duplicate note and its link show only for one value of the product system property; the
    // shared tooltips below apply only to another value and only outside the single variant.
    std::tie(duplicateLbl_, infoLnk_) = createDuplicateInfo();
    const auto product = SystemProperties::get(QStringLiteral("brelvo.product"));
    const bool connectorProduct = product == QStringLiteral("Brelvo Vuzivad");
    duplicateLbl_->setVisible(connectorProduct);
    infoLnk_->setVisible(connectorProduct);
    if (product == QStringLiteral("Brelvo") && !single) {
        googleRdBtn_->setToolTip(text("wizard.calendar.start.google.tooltip"));
        outlookRdBtn_->setToolTip(text("wizard.calendar.start.outlook.tooltip"));
        hubRdBtn_->setToolTip(text("wizard.calendar.start.hub.tooltip"));
        thirtyBoxesRdBtn_->setToolTip(text("wizard.calendar.start.thirtyboxes.tooltip"));
        appleICalRdBtn_->setToolTip(text("wizard.calendar.start.appleical.tooltip"));
    }
}

void MultiSourceSelectPage::drawGui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, BORDER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explainLbl_);
    auto* choices = new QVBoxLayout;
    choices->setSpacing(RBGAP);
    // Both local choices are laid out; the platform check in init has already hidden one of them.
    for (auto* b : {googleRdBtn_, outlookRdBtn_, appleICalRdBtn_}) choices->addWidget(b);
    auto* hubRow = new QHBoxLayout;
    hubRow->setSpacing(7);
    hubRow->addWidget(hubRdBtn_);
    hubRow->addWidget(balloonTipLbl_);
    hubRow->addStretch(1);
    choices->addLayout(hubRow);
    auto* thirtyBoxesRow = new QHBoxLayout;
    thirtyBoxesRow->setSpacing(7);
    thirtyBoxesRow->addWidget(thirtyBoxesRdBtn_);
    if (thirtyBoxesTipLbl_) thirtyBoxesRow->addWidget(thirtyBoxesTipLbl_);
    thirtyBoxesRow->addStretch(1);
    choices->addLayout(thirtyBoxesRow);
    choices->addWidget(icalRdBtn_);
    layout->addLayout(choices);
    layout->addStretch(1);
    layout->addWidget(notOnlineErrorLbl_);
    auto* hint = new QHBoxLayout;
    hint->addWidget(duplicateLbl_, 1);
    hint->addWidget(infoLnk_);
    layout->addLayout(hint);
}

// Linear search of the group by the command property; an unknown or empty command returns null,
// which setValues replaces with the Google choice.
QRadioButton* MultiSourceSelectPage::button(const QString& command) const {
    for (auto* b : group_->buttons())
        if (b->property("command").toString() == command) return static_cast<QRadioButton*>(b);
    return nullptr;
}

// setChecked emits no clicked signal, so the valid event is fired here in place of the click
// handler.
void MultiSourceSelectPage::selectAndClick(QRadioButton* b) {
    b->setChecked(true);
    firePageValidEvent();
}

// The first checked button in this order wins; with none checked the result is an empty string,
// which getValues then stores as the type.
QString MultiSourceSelectPage::selectedType() const {
    for (auto* b : {googleRdBtn_, outlookRdBtn_, hubRdBtn_, thirtyBoxesRdBtn_, appleICalRdBtn_, icalRdBtn_})
        if (b->isChecked()) return b->property("command").toString();
    return QString();
}

WizardValues MultiSourceSelectPage::getValues() {
    // The type goes under calendar.multisync.type plus this page's index suffix; the first-source
    // key is added only once setValues has found a first-side calendar.
    WizardValues values{{QStringLiteral("calendar.multisync.type") + getIndexString(), selectedType()}};
    if (firstCal_) values.insert(QStringLiteral("calendar.multisync.first_source"), QVariant::fromValue(firstCal_));
    return values;
}

// The controller's Next path calls this with 1, so the Google question runs before the page's
// validity is read. Its Back path calls it with -1 and removes every returned key from the wizard
// values, which is why the values here are empty.
WizardValues MultiSourceSelectPage::getValues(int n) {
    if (n > 0) {
        googleCheck();
        return getValues();
    }
    WizardValues owned{{QStringLiteral("calendar.multisync.type") + getIndexString(), QString()}};
    // The page with index 2 also owns the first-source key, which getValues adds when a first-side
    // calendar is known.
    if (getIndex() == 2) owned.insert(QStringLiteral("calendar.multisync.first_source"), QString());
    return owned;
}

// Sets continueWizard_, which isPageValid returns. A dialog answer of 1 holds the wizard and fires
// the invalid event; any other answer lets it go on.
void MultiSourceSelectPage::googleCheck() {
    const auto ask = [this] {
        if (CustomOptionPane::showGoogleWarningDialog(this) == 1) {
            continueWizard_ = false;
            firePageInvalidEvent();
        } else {
            continueWizard_ = true;
        }
    };
    // With a first-side calendar known, its sources are walked in order: each source before the
    // first Google one marks the wizard free to go on, and at the first Google source the question
    // is asked only if the Google choice is checked, then the walk stops. Without one, the flag
    // found by setValues decides.
    if (firstCal_) {
        for (const auto& source : firstCal_->getSyncSources()) {
            if (source->getCalendarType() == CalendarType::GOOGLE) {
                if (googleRdBtn_->isChecked()) ask();
                break;
            }
            continueWizard_ = true;
        }
        return;
    }
    if (originalCalContainsGoogle_ && googleRdBtn_->isChecked()) ask();
    else continueWizard_ = true;
}

void MultiSourceSelectPage::setValues(const WizardValues& values) {
    // The per-visit flags are reset first so nothing from an earlier visit carries over; firstCal_
    // is replaced only when a calendar is found, so an earlier one stays otherwise.
    continueWizard_ = true;
    containsHubSource_ = false;
    originalCalContainsGoogle_ = false;
    const QString sideOneType = values.value(QStringLiteral("calendar.multisync.type.1")).toString();
    if (values.contains(QStringLiteral("calendar.multisync.type.1"))) {
        std::shared_ptr<BrCalendar> found;
        // An outlook first side stores a single calendar under its folder key; google, hub and
        // appleical store a list whose first entry is taken. Any other type leaves firstCal_ as it
        // was.
        if (sideOneType == QStringLiteral("outlook"))
            found = values.value(QStringLiteral("outlook.calendar.folder.1")).value<std::shared_ptr<BrCalendar>>();
        else if (sideOneType == QStringLiteral("google") || sideOneType == QStringLiteral("hub") || sideOneType == QStringLiteral("appleical"))
            found = firstOf(values, sideOneType + QStringLiteral(".calendar_list.1"));
        if (found) firstCal_ = found;
    }
    // The stored choice under this page's key is restored, falling back to Google when it is
    // absent or unknown.
    QRadioButton* chosen = button(values.value(QStringLiteral("calendar.multisync.type") + getIndexString()).toString());
    selectAndClick(chosen ? chosen : googleRdBtn_);

    // Runs after the restore, so being offline overrides the restored choice with a local one.
    applyOnlineState();

    // A hub first side with a Hub calendar list marks a Hub source at once; otherwise the calendar
    // the user created is scanned for Hub and Google sources, and the Google flag feeds
    // googleCheck when no first-side calendar is known.
    if (sideOneType == QStringLiteral("hub") && values.contains(QStringLiteral("hub.calendar_list.1"))) {
        containsHubSource_ = true;
    } else if (values.contains(QStringLiteral("user.created_calendar"))) {
        const auto extended = values.value(QStringLiteral("user.created_calendar")).value<std::shared_ptr<BrCalendar>>();
        if (extended) {
            for (const auto& source : extended->getSyncSources()) {
                if (source->getCalendarType() == CalendarType::HUB) containsHubSource_ = true;
                if (source->getCalendarType() == CalendarType::GOOGLE) originalCalContainsGoogle_ = true;
            }
        }
    }
    firePageValidEvent();
}

void MultiSourceSelectPage::applyOnlineState() {
    if (BConfiguration::isOnline()) {
        notOnlineErrorLbl_->hide();
        for (auto* b : {googleRdBtn_, hubRdBtn_, thirtyBoxesRdBtn_}) b->setEnabled(true);
    } else {
        for (auto* b : {googleRdBtn_, hubRdBtn_, thirtyBoxesRdBtn_}) b->setEnabled(false);
        // Offline, the visible one of outlook and appleical is preferred; if it is hidden or
        // disabled, ical is used. Where outlook is visible but disabled, outlook is picked first
        // and then replaced by ical.
        QRadioButton* local = !outlookRdBtn_->isHidden() ? outlookRdBtn_ : appleICalRdBtn_;
        if (local->isHidden() || !local->isEnabled()) local = icalRdBtn_;
        local->setEnabled(true);
        local->setChecked(true);
        notOnlineErrorLbl_->show();
    }
    firePageValidEvent();
}

bool MultiSourceSelectPage::isPageValid() {
    // Outside the CALENDAR product, choosing the Hub when the connector already has a Hub source
    // fails. The suppress flag alternates: it starts true, so the first such check clears it and
    // fails quietly; the next shows the warning, fires the invalid event and sets it again, so the
    // dialog appears on every second check.
    if (getProductVersion() != QStringLiteral("CALENDAR") && containsHubSource_ && hubRdBtn_->isChecked()) {
        if (suppressHubWarning_) {
            suppressHubWarning_ = false;
            return false;
        }
        CustomOptionPane::showCustomConfirmDialog(this, text("wizard.calendar.multisync.hubwarn.explain"),
                                                  text("wizard.calendar.multisync.hubwarn.title"), 0,
                                                  CustomOptionPane::WARNING_MESSAGE, {text("option.ok")});
        firePageInvalidEvent();
        suppressHubWarning_ = true;
        return false;
    }
    // Otherwise the outcome of the Google question decides.
    return continueWizard_;
}

// Installed on each choice button. Arrow presses are consumed so the button's own arrow handling
// never runs; Right and Down step forward, Left and Up step back.
bool MultiSourceSelectPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Right || key == Qt::Key_Down) {
            step(1);
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Up) {
            step(-1);
            return true;
        }
    }
    return RvWizardPanel::eventFilter(watched, event);
}

// The choices in keyboard order; a hidden or disabled choice is stepped over, and the
// walk wraps around at both ends.
void MultiSourceSelectPage::step(int increment) {
    incrementValue_ = increment;
    // The second slot is whichever local choice is not hidden, matching the layout.
    QRadioButton* second = !outlookRdBtn_->isHidden() ? outlookRdBtn_ : appleICalRdBtn_;
    const QList<QRadioButton*> order{googleRdBtn_, second, hubRdBtn_, thirtyBoxesRdBtn_, icalRdBtn_};
    // The checked button's position is the starting point; if none is checked, the previous
    // itemSelection_ is used.
    for (int i = 0; i < order.size(); ++i)
        if (order[i]->isChecked()) itemSelection_ = i;
    for (int tries = 0; tries < order.size(); ++tries) {
        // Adding the size keeps the index non-negative when stepping back: from 0 with -1 it gives
        // (0 - 1 + 5) % 5 = 4, the ical choice. Stepping forward from ical while google is
        // disabled skips slot 0 and takes slot 1 if that choice is enabled.
        itemSelection_ = (itemSelection_ + increment + static_cast<int>(order.size())) % static_cast<int>(order.size());
        QRadioButton* candidate = order[itemSelection_];
        // The fifth try lands back on the starting button, so if no other choice is usable, the
        // current one is checked again.
        if (candidate->isEnabled() && !candidate->isHidden()) {
            candidate->setChecked(true);
            candidate->setFocus();
            firePageValidEvent();
            return;
        }
    }
}

} // namespace brelvo
