/*
 * Builds the time-format section: a three-entry clock box and a time-zone box filled from the
 * platform's zone identifiers. getSupportedTimeZones filters the identifiers and records each
 * zone's standard offset, and zoneText turns each zone into a "(GMT+hh:00) Region, City" label.
 * The constructor stores the list in timeZones_ and adds one box item per entry in the same order.
 * Because box index and list index match, getValues and setValues convert between box positions
 * and stored strings through timeZones_ and the FormatEntry order.
 */
#include "ui/core/preferences/panels/TimeFormatPanel.h"

#include "core/util/Clock.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"

#include <QGridLayout>
#include <QRegularExpression>
#include <QTimeZone>

namespace brelvo {

namespace {
// Preference keys shared by getValues and setValues; time_format_24 holds "true", "false" or
// "default".
const QString TIME_FORMAT = QStringLiteral("time_format_24");
const QString TIME_ZONE = QStringLiteral("time_zone");
// Entries of the format box, in order.
enum FormatEntry { FORMAT_DEFAULT, FORMAT_12, FORMAT_24 };
} // namespace

const QString TimeFormatPanel::DEFAULT_ZONE = QStringLiteral("Default");

QList<TimeFormatPanel::Zone> TimeFormatPanel::getSupportedTimeZones(const QList<QByteArray>& platformIds) {
    // Static, so the pattern is compiled once; any character followed by a digit matches, which
    // rejects identifiers with a digit anywhere after the first character.
    static const QRegularExpression digitAfterAnyCharacter(QStringLiteral(".[0-9]"));
    // The pseudo-zone is always first with offset 0, so box index 0 is "Default".
    QList<Zone> zones{{DEFAULT_ZONE, 0}};
    // One instant is used for every zone, so all offsets are taken at the same moment.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), QTimeZone::utc());
    for (const QByteArray& raw : platformIds) {
        const QString id = QString::fromUtf8(raw);
        // Keeps only region/city names: "Europe/Paris" passes, while "UTC" (no slash) and names
        // under Etc or System are skipped.
        if (!id.contains(QLatin1Char('/')) || id.startsWith(QLatin1String("Etc")) || id.startsWith(QLatin1String("System")) ||
            digitAfterAnyCharacter.match(id).hasMatch())
            continue;
        // standardTimeOffset returns seconds without daylight saving; times 1000 gives the
        // milliseconds rawOffset holds, e.g. 19800 s becomes 19800000.
        const QTimeZone zone(raw);
        // An identifier the zone database cannot resolve stands for GMT.
        zones.append({id, zone.isValid() ? zone.standardTimeOffset(now) * 1000 : 0});
    }
    return zones;
}

QString TimeFormatPanel::zoneText(const Zone& zone) {
    if (zone.id == DEFAULT_ZONE) return text("preferences.general.time_zone.default");
    // Integer division truncates toward zero, so minutes are dropped: 19800000 ms gives 5, and
    // -12600000 ms gives -3, because the label always ends in ":00".
    const int hours = zone.rawOffset / 1000 / 60 / 60;
    QString hourText;
    // Pads to two digits with the sign in front: -5 gives "-05", -10 gives "-10", and 0 gives
    // "+00".
    if (hours < 0) hourText = (hours >= -9 ? QStringLiteral("-0") : QStringLiteral("-")) + QString::number(-hours);
    else hourText = (hours <= 9 ? QStringLiteral("+0") : QStringLiteral("+")) + QString::number(hours);
    QString name = zone.id;
    // "America/New_York" becomes "America, New York".
    name.replace(QLatin1Char('/'), QStringLiteral(", ")).replace(QLatin1Char('_'), QLatin1Char(' '));
    return QStringLiteral("(GMT") + hourText + QStringLiteral(":00) ") + name;
}

TimeFormatPanel::TimeFormatPanel(QWidget* parent)
    : PreferencesPanel(parent), timeZones_(getSupportedTimeZones(QTimeZone::availableTimeZoneIds())) {
    setSectionTitle(text("preferences.general.time_format"));
    QLabel* timeFormatLbl = smallLabel(text("preferences.general.time_format.description"), this);
    QLabel* timeZoneLbl = smallLabel(text("preferences.general.time_zone.description"), this);
    // Entries follow the FormatEntry order: 0 default, 1 twelve-hour, 2 twenty-four-hour.
    // getValues and setValues rely on these positions.
    timeFormatCbx_ = new RvAutoCompletionComboBox(
        {text("preferences.general.time_format.default"), text("preferences.general.time_format.12"), text("preferences.general.time_format.24")},
        this);
    timeFormatCbx_->setEditable(false);
    timeFormatCbx_->setFixedWidth(120);
    timeZoneCbx_ = new RvAutoCompletionComboBox(QStringList(), this);
    timeZoneCbx_->setEditable(false);
    // Item i carries timeZones_[i].id as its data, so box index and list index stay aligned.
    for (const Zone& zone : timeZones_) timeZoneCbx_->addItem(zoneText(zone), zone.id);
    timeFormatCbx_->setCurrentIndex(FORMAT_DEFAULT);
    timeZoneCbx_->setCurrentIndex(0);

    auto* grid = new QGridLayout(this);
    // The top margin leaves room for the section header above the grid.
    grid->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, PANEL_INTERNAL_GAP, 0);
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(VGAP);
    grid->addWidget(timeFormatLbl, 0, 0, Qt::AlignTop);
    grid->addWidget(timeFormatCbx_, 0, 1, Qt::AlignLeft);
    grid->addWidget(timeZoneLbl, 1, 0, Qt::AlignTop);
    grid->addWidget(timeZoneCbx_, 1, 1);
    // Column 1 takes the spare width and the empty row 2 takes the spare height, keeping both rows
    // at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
}

QList<QWidget*> TimeFormatPanel::getComponentList() const { return {timeFormatCbx_, timeZoneCbx_}; }

QSize TimeFormatPanel::sizeHint() const {
    // Height covers the header, two combo-box rows and four vertical gaps; width 0 leaves the
    // width to the parent.
    return {0, headerLbl_->sizeHint().height() + 2 * RvAutoCompletionComboBox::PREFERRED_HEIGHT + 4 * VGAP};
}

// The choice is read by its position, not its text: the three entries may show the same
// (empty) text, and the user's choice must still be what is stored.
QMap<QString, QString> TimeFormatPanel::getValues() const {
    QString format;
    switch (timeFormatCbx_->currentIndex()) {
    case FORMAT_24: format = QStringLiteral("true"); break;
    case FORMAT_12: format = QStringLiteral("false"); break;
    // Any other index, including -1 when nothing is selected, stores "default".
    default: format = QStringLiteral("default"); break;
    }
    const int zone = timeZoneCbx_->currentIndex();
    // An index of -1 means no current item, so "Default" is stored instead of indexing the list.
    return {{TIME_FORMAT, format}, {TIME_ZONE, zone >= 0 ? timeZones_[zone].id : DEFAULT_ZONE}};
}

void TimeFormatPanel::setValues(const QMap<QString, QString>& values) {
    const QString format = values.value(TIME_FORMAT);
    // Any value other than "true" or "false", including an absent one, selects the default entry.
    timeFormatCbx_->setCurrentIndex(format == QLatin1String("true") ? FORMAT_24 : format == QLatin1String("false") ? FORMAT_12 : FORMAT_DEFAULT);
    // Absent or "Default" means the system zone; an identifier not offered leaves the box as it is.
    const QString target = values.value(TIME_ZONE, DEFAULT_ZONE);
    // Linear search by id; the matching list index is also the box index.
    for (int i = 0; i < timeZones_.size(); ++i) {
        if (timeZones_[i].id == target) {
            timeZoneCbx_->setCurrentIndex(i);
            break;
        }
    }
}

} // namespace brelvo
