#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

#include <QByteArray>

namespace brelvo {

class RvAutoCompletionComboBox;

// The section that chooses the clock ("time_format_24") and the time zone in which
// times are shown ("time_zone").
class TimeFormatPanel : public PreferencesPanel {
    Q_OBJECT
public:
    // One entry of the zone box: an identifier and its offset from UTC without daylight
    // saving, in milliseconds. The first entry is the pseudo-zone "Default".
    struct Zone {
        QString id;
        qint32 rawOffset = 0;
    };
    static const QString DEFAULT_ZONE;

    // The zones offered for the given platform identifiers, in their order, after the
    // "Default" entry: regional names only (with a "/", not under "Etc" or "System",
    // and with no digit after the first character).
    static QList<Zone> getSupportedTimeZones(const QList<QByteArray>& platformIds);
    // How the zone box shows a zone: "(GMT+05:00) Asia, Kolkata".
    static QString zoneText(const Zone& zone);

    explicit TimeFormatPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::GENERAL; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    QSize sizeHint() const override;

    RvAutoCompletionComboBox* timeFormatBox() const { return timeFormatCbx_; }
    RvAutoCompletionComboBox* timeZoneBox() const { return timeZoneCbx_; }
    const QList<Zone>& timeZones() const { return timeZones_; }

private:
    QList<Zone> timeZones_;
    RvAutoCompletionComboBox* timeFormatCbx_;
    RvAutoCompletionComboBox* timeZoneCbx_;
};

} // namespace brelvo
