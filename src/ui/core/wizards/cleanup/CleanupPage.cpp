/*
 * Builds the cleanup page: a title, an introduction carrying the calendar's name, a box of
 * duplicate criteria and three notes, one with a help link. Summary and date/time are always
 * ticked and cannot be changed, so only the other three criteria are user choices and only they go
 * into getValues. setValues takes the calendar from the wizard's values and shows its name inside
 * the introduction sentence.
 */
#include "ui/core/wizards/cleanup/CleanupPage.h"

#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brelvo {
namespace {
// Top alignment lines the icon up with the first line of the wrapped text beside it.
QLabel* iconLabel(IconFactory icon, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icon.getPixmap());
    label->setAlignment(Qt::AlignTop);
    return label;
}

QLabel* wrapped(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
} // namespace

CleanupPage::CleanupPage(QWidget* parent) : RvWizardPanel(parent) {
    setCanCancel(true);
    setIsCleanupPage(true);
    const QFont textFont = RvFont(RvFont::Point11).font();
    auto* titleLbl = new QLabel(text("wizard.calendar.calendar_cleanup.title"), this);
    titleLbl->setFont(RvFont(RvFont::H2).font());
    // The "<html>" prefix makes QLabel treat the localized text as rich text.
    auto* explainStartLbl = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.calendar_cleanup.explain.start"), this);
    calNameLbl_ = new QLabel(this);
    // Plain text format shows a calendar name containing markup characters as typed.
    calNameLbl_->setTextFormat(Qt::PlainText);
    QFont bold = textFont;
    bold.setBold(true);
    calNameLbl_->setFont(bold);
    auto* explainEndLbl = wrapped(QStringLiteral("<html>") + text("wizard.calendar.calendar_cleanup.explain.end"), this);

    auto* criteriaPnl = new QGroupBox(text("preferences.duplicate_removal.defaults.criteria.title"), this);
    criteriaPnl->setFixedHeight(120);
    // Each box gets an object name so that criterion() can find it later.
    auto make = [criteriaPnl](const char* key, const char* name) {
        auto* box = new QCheckBox(BConfiguration::getLocaleString(QString::fromLatin1(key)), criteriaPnl);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    summaryCB_ = make("preferences.duplicate_removal.defaults.criteria.summary", "summary");
    dateTimeCB_ = make("preferences.duplicate_removal.defaults.criteria.date_time", "date_time");
    originalCalCB_ = make("preferences.duplicate_removal.defaults.criteria.orginal_calendar", "original");
    locationCB_ = make("preferences.duplicate_removal.defaults.criteria.location", "location");
    attendeesCB_ = make("preferences.duplicate_removal.defaults.criteria.attendees", "attendees");
    for (auto* required : {summaryCB_, dateTimeCB_}) {
        required->setChecked(true);
        required->setEnabled(false);
    }
    auto* criteria = new QGridLayout(criteriaPnl);
    criteria->setContentsMargins(HGAP, VGAP, HGAP, VGAP);
    // The right column starts 50 pixels after the left one, and the stretch on column 2 keeps both
    // columns to the left.
    criteria->setHorizontalSpacing(rightColumn);
    criteria->setVerticalSpacing(0);
    // The header line spans both criteria columns.
    criteria->addWidget(new QLabel(text("preferences.duplicate_removal.defaults.criteria"), criteriaPnl), 0, 0, 1, 2);
    criteria->addWidget(summaryCB_, 1, 0);
    criteria->addWidget(dateTimeCB_, 2, 0);
    criteria->addWidget(originalCalCB_, 3, 0);
    criteria->addWidget(locationCB_, 1, 1);
    criteria->addWidget(attendeesCB_, 2, 1);
    criteria->setColumnStretch(2, 1);

    helpLink_ = new LinkLabel(QStringLiteral(" here."), IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true, this);
    // Places the link text to the left of the icon.
    helpLink_->setTextLeftOfImage(true);
    const QString url = URLFactory(URLFactory::CALENDAR_CLEANUP).getURL();
    // The address is copied into the lambda, and each click is handed to a URLActionListener built
    // for that address.
    helpLink_->addActionListener([url](const ActionEvent& e) { URLActionListener(url).actionPerformed(e); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BGAP, BGAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl);
    layout->addSpacing(VGAP);
    auto* intro = new QHBoxLayout;
    intro->setSpacing(0);
    intro->addWidget(explainStartLbl);
    intro->addWidget(calNameLbl_);
    intro->addStretch(1);
    layout->addLayout(intro);
    layout->addWidget(explainEndLbl);
    layout->addSpacing(VGAP);
    layout->addWidget(criteriaPnl);
    layout->addSpacing(VGAP);
    // Adds one icon-and-text row. Without an extra widget the text takes the free width; with one,
    // the text keeps its own size and a trailing stretch keeps the text and the extra widget
    // together.
    const auto note = [this, &layout](IconFactory icon, QWidget* textWidget, QWidget* extra = nullptr) {
        auto* row = new QHBoxLayout;
        row->setSpacing(HGAP);
        row->addWidget(iconLabel(icon, this));
        row->addWidget(textWidget, extra ? 0 : 1);
        if (extra) {
            row->addWidget(extra);
            row->addStretch(1);
        }
        layout->addLayout(row);
    };
    note(IconFactory::BULLET, wrapped(QStringLiteral("<html>") + text("wizard.calendar.calendar_cleanup.info.email"), this));
    note(IconFactory::BULLET, wrapped(QStringLiteral("<html>") + text("wizard.calendar.calendar_cleanup.info.edit"), this));
    // The help note carries the link as its extra widget, so " here." follows the note text
    // directly.
    note(IconFactory::QUESTION, new QLabel(QStringLiteral("<html>") + text("wizard.calendar.calendar_cleanup.info.help"), this), helpLink_);
    layout->addStretch(1);
}

// Returns null when no box has that name; the names are summary, date_time, original, location and
// attendees.
QCheckBox* CleanupPage::criterion(const QString& name) const {
    return findChild<QCheckBox*>(name);
}

// The two fixed criteria are left out because they are always on.
WizardValues CleanupPage::getValues() {
    return {{QStringLiteral("original"), originalCalCB_->isChecked()},
            {QStringLiteral("location"), locationCB_->isChecked()},
            {QStringLiteral("attendees"), attendeesCB_->isChecked()}};
}

void CleanupPage::setValues(const WizardValues& values) {
    cal_ = values.value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>();
    // The blank and period fit the name into the sentence; without a calendar only " . " is shown.
    calNameLbl_->setText(QStringLiteral(" ") + (cal_ ? cal_->getName() : QString()) + QStringLiteral(". "));
}

} // namespace brelvo
