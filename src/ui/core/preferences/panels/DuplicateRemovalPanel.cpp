/*
 * A duplicate-removal section with a master check box, a group of match criteria, and a help line
 * whose link opens an external page. Summary and date/time are checked and disabled at
 * construction, so only the master box and three optional criteria are stored, each as true or
 * false text. A user click on the master box goes through actionPerformed to
 * setEnableAllComponents, which enables or disables the optional criteria and their label to
 * match. setValues ends with the same call, so the enabled state also follows loaded values.
 */
#include "ui/core/preferences/panels/DuplicateRemovalPanel.h"

#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/utilities/UrlOpener.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brelvo {

namespace {
const QString AUTOMATIC = QStringLiteral("dup_removal.automatic");
const QString ORIGINAL = QStringLiteral("dup_removal.match.original_calendar");
const QString LOCATION = QStringLiteral("dup_removal.match.location");
const QString ATTENDEES = QStringLiteral("dup_removal.match.attendees");
} // namespace

DuplicateRemovalPanel::DuplicateRemovalPanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.duplicate_removal.defaults"));
    QLabel* explainLbl = smallLabel(text("calendar.dialog.duplication.explain"), this, true);
    removeDupsCB_ = new QCheckBox(text("preferences.duplicate_removal.defaults.enable"), this);
    // Removal starts on, matching the value setValues uses when the stored key is missing.
    removeDupsCB_->setChecked(true);
    // clicked is emitted only for user clicks, not for setChecked. That is why setValues has to
    // call setEnableAllComponents itself.
    connect(removeDupsCB_, &QCheckBox::clicked, this, [this] { actionPerformed(QStringLiteral("REMOVE_DUPS")); });

    criteriaPnl_ = new QGroupBox(text("preferences.duplicate_removal.defaults.criteria.title"), this);
    criteriaLbl_ = smallLabel(text("preferences.duplicate_removal.defaults.criteria"), criteriaPnl_);
    summaryCB_ = new QCheckBox(text("preferences.duplicate_removal.defaults.criteria.summary"), criteriaPnl_);
    dateTimeCB_ = new QCheckBox(text("preferences.duplicate_removal.defaults.criteria.date_time"), criteriaPnl_);
    originalCalCB_ = new QCheckBox(text("preferences.duplicate_removal.defaults.criteria.orginal_calendar"), criteriaPnl_);
    locationCB_ = new QCheckBox(text("preferences.duplicate_removal.defaults.criteria.location"), criteriaPnl_);
    attendeesCB_ = new QCheckBox(text("preferences.duplicate_removal.defaults.criteria.attendees"), criteriaPnl_);
    // Summary and date/time are the fixed criteria. They show as checked but cannot be changed,
    // and they are left out of getComponentList and getValues.
    for (QCheckBox* required : {summaryCB_, dateTimeCB_}) {
        required->setChecked(true);
        required->setEnabled(false);
    }
    // Original calendar starts checked, but setValues unchecks it unless the stored value is
    // exactly true.
    originalCalCB_->setChecked(true);
    auto* grid = new QGridLayout(criteriaPnl_);
    // The criteria label spans both columns. Location and attendees fill the right column beside
    // the left column's three boxes.
    grid->addWidget(criteriaLbl_, 0, 0, 1, 2);
    grid->addWidget(summaryCB_, 1, 0);
    grid->addWidget(dateTimeCB_, 2, 0);
    grid->addWidget(originalCalCB_, 3, 0);
    grid->addWidget(locationCB_, 1, 1);
    grid->addWidget(attendeesCB_, 2, 1);

    auto* tip = new QLabel(this);
    tip->setPixmap(IconFactory(IconFactory::QUESTION).getIcon().pixmap(16, 16));
    QLabel* infoLbl = smallLabel(text("calendar.dialog.duplication.info"), this, true);
    helpLink_ = new LinkLabel(QStringLiteral(" here."), IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), this);
    helpLink_->setLayoutDirection(Qt::RightToLeft);
    // The listener ignores its event and opens the event-duplication address that URLFactory
    // gives.
    helpLink_->addActionListener([](const ActionEvent&) { UrlOpener::open(URLFactory(URLFactory::EVENT_DUPLICATION).getURL()); });

    auto* layout = new QVBoxLayout(this);
    // The top margin leaves room for the section title plus one VGAP, and the stretch added last
    // keeps the content at the top.
    layout->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, HGAP, 0);
    layout->setSpacing(VGAP);
    layout->addWidget(explainLbl);
    layout->addWidget(removeDupsCB_);
    layout->addWidget(criteriaPnl_);
    auto* info = new QHBoxLayout();
    info->addWidget(tip, 0, Qt::AlignTop);
    info->addWidget(infoLbl, 1);
    info->addWidget(helpLink_, 0, Qt::AlignBottom);
    layout->addLayout(info);
    layout->addStretch();
}

// Only the editable boxes are listed. The fixed summary and date/time boxes, the criteria label
// and the help link are not.
QList<QWidget*> DuplicateRemovalPanel::getComponentList() const { return {removeDupsCB_, originalCalCB_, locationCB_, attendeesCB_}; }

void DuplicateRemovalPanel::setEnableAllComponents(bool enabled) {
    // The fixed summary and date/time boxes are not in this list, so they stay disabled whether
    // removal is on or off.
    for (QWidget* box : {static_cast<QWidget*>(originalCalCB_), static_cast<QWidget*>(locationCB_), static_cast<QWidget*>(attendeesCB_),
                         static_cast<QWidget*>(criteriaLbl_)})
        box->setEnabled(enabled);
}

// Every command, whatever its text, just makes the optional criteria's enabled state match the
// master box.
void DuplicateRemovalPanel::actionPerformed(const QString&) { setEnableAllComponents(removeDupsCB_->isChecked()); }

QMap<QString, QString> DuplicateRemovalPanel::getValues() const {
    const auto flag = [](const QCheckBox* box) { return box->isChecked() ? QStringLiteral("true") : QStringLiteral("false"); };
    return {{AUTOMATIC, flag(removeDupsCB_)}, {ORIGINAL, flag(originalCalCB_)}, {LOCATION, flag(locationCB_)}, {ATTENDEES, flag(attendeesCB_)}};
}

void DuplicateRemovalPanel::setValues(const QMap<QString, QString>& values) {
    const auto automatic = values.constFind(AUTOMATIC);
    // A missing automatic key means on. Any present value other than exactly true means off.
    removeDupsCB_->setChecked(automatic == values.cend() || *automatic == QLatin1String("true"));
    // The criteria have no such default: a missing value, or any text other than exactly true,
    // leaves a box unchecked.
    originalCalCB_->setChecked(values.value(ORIGINAL) == QLatin1String("true"));
    locationCB_->setChecked(values.value(LOCATION) == QLatin1String("true"));
    attendeesCB_->setChecked(values.value(ATTENDEES) == QLatin1String("true"));
    // setChecked above emits no clicked signal, so without this call the criteria would keep their
    // old enabled state after loading.
    setEnableAllComponents(removeDupsCB_->isChecked());
}

} // namespace brelvo
