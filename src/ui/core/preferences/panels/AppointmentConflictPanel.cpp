/*
 * Maps two check boxes to two stored flags: whether the time-conflict question is asked, and
 * whether it is also asked for events in the past. getValues writes "true" or "false", and
 * setValues reads any case of "true" as checked.
 */
#include "ui/core/preferences/panels/AppointmentConflictPanel.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace brelvo {

namespace {
const QString CONFLICT = QStringLiteral("show.timeconflict_dialog");
const QString CONFLICT_PAST = QStringLiteral("show.timeconflict_dialog.past");

QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("true") : QStringLiteral("false"); }
bool readsTrue(const QMap<QString, QString>& values, const QString& key) {
    // An absent key gives an empty value and reads as false, so a fresh configuration leaves both
    // boxes unchecked.
    return values.value(key).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

AppointmentConflictPanel::AppointmentConflictPanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.event.conflict"));
    timeConflictChk_ = new QCheckBox(text("preferences.event.conflict.time"), this);
    timeConflictPastChk_ = new QCheckBox(text("preferences.event.conflict.time_past"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP / 2, HGAP, 0);
    layout->setSpacing(COMPONENT_GAP);
    layout->addWidget(timeConflictChk_);
    layout->addWidget(timeConflictPastChk_);
    layout->addStretch();
}

// Both check boxes are watched for edits by the dialog.
QList<QWidget*> AppointmentConflictPanel::getComponentList() const { return {timeConflictChk_, timeConflictPastChk_}; }

QMap<QString, QString> AppointmentConflictPanel::getValues() const {
    return {{CONFLICT_PAST, flag(timeConflictPastChk_)}, {CONFLICT, flag(timeConflictChk_)}};
}

void AppointmentConflictPanel::setValues(const QMap<QString, QString>& values) {
    timeConflictPastChk_->setChecked(readsTrue(values, CONFLICT_PAST));
    timeConflictChk_->setChecked(readsTrue(values, CONFLICT));
}

} // namespace brelvo
